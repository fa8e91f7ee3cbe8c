# GLFW from Debian's glfw3 source package, unpacked into the build tree with one of the
# project's patches applied. The including file sets VELTARION_GLFW_PATCH (the patch) and
# VELTARION_GLFW_PURPOSE (which build needs it, for the error messages), then calls
# veltarion_glfw_prepare() and veltarion_glfw_add(). GLFW's source never enters the repository.

set(VELTARION_GLFW_DEPS_DIR ${CMAKE_BINARY_DIR}/deps)
set(VELTARION_GLFW_SOURCE_DIR ${VELTARION_GLFW_DEPS_DIR}/glfw3-source)
# A changed patch must re-run the configuration that applies it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELTARION_GLFW_PATCH})

function(veltarion_glfw_download)
    file(GLOB dsc ${VELTARION_GLFW_DEPS_DIR}/glfw3_*.dsc)
    if(dsc)
        return()
    endif()
    file(MAKE_DIRECTORY ${VELTARION_GLFW_DEPS_DIR})
    message(STATUS "Downloading Debian's glfw3 source package into ${VELTARION_GLFW_DEPS_DIR}")
    execute_process(
        COMMAND apt-get source --download-only glfw3
        WORKING_DIRECTORY ${VELTARION_GLFW_DEPS_DIR}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    file(GLOB dsc ${VELTARION_GLFW_DEPS_DIR}/glfw3_*.dsc)
    if(NOT result EQUAL 0 OR NOT dsc)
        message(FATAL_ERROR
            "apt-get source glfw3 failed (${VELTARION_GLFW_PURPOSE} builds GLFW from Debian's source "
            "package, which needs a deb-src entry and dpkg-dev): run scripts/setup.\n${output}")
    endif()
endfunction()

function(veltarion_glfw_unpack)
    file(GLOB dsc ${VELTARION_GLFW_DEPS_DIR}/glfw3_*.dsc)
    file(REMOVE_RECURSE ${VELTARION_GLFW_SOURCE_DIR})
    execute_process(
        COMMAND dpkg-source -x ${dsc} ${VELTARION_GLFW_SOURCE_DIR}
        WORKING_DIRECTORY ${VELTARION_GLFW_DEPS_DIR}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT EXISTS ${VELTARION_GLFW_SOURCE_DIR}/CMakeLists.txt)
        message(FATAL_ERROR
            "dpkg-source -x ${dsc} failed (is dpkg-dev installed? run scripts/setup).\n${output}")
    endif()
endfunction()

# patch -p1 with the given extra arguments on the unpacked tree; sets ${out} to TRUE on success.
function(veltarion_glfw_patch out)
    execute_process(
        COMMAND patch -p1 --force --silent ${ARGN} -i ${VELTARION_GLFW_PATCH}
        WORKING_DIRECTORY ${VELTARION_GLFW_SOURCE_DIR}
        RESULT_VARIABLE result
        OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Leaves the unpacked tree with exactly the current patch applied, whatever state an earlier
# configuration left it in.
function(veltarion_glfw_prepare)
    veltarion_glfw_download()
    if(NOT EXISTS ${VELTARION_GLFW_SOURCE_DIR}/CMakeLists.txt)
        veltarion_glfw_unpack()
    endif()
    veltarion_glfw_patch(already_applied --reverse --dry-run)
    if(already_applied)
        return()
    endif()
    veltarion_glfw_patch(applies --forward --dry-run)
    if(NOT applies)
        # The tree carries an older version of the patch: start again from the package.
        veltarion_glfw_unpack()
    endif()
    veltarion_glfw_patch(applied --forward)
    if(NOT applied)
        message(FATAL_ERROR
            "${VELTARION_GLFW_PATCH} does not apply to ${VELTARION_GLFW_SOURCE_DIR}: "
            "${VELTARION_GLFW_PURPOSE} expects GLFW 3.3.8 from Debian's glfw3 source package.")
    endif()
    message(STATUS "Applied ${VELTARION_GLFW_PATCH} to ${VELTARION_GLFW_SOURCE_DIR}")
endfunction()

# In a function so that GLFW's options stay local to it. Arguments: GLFW options to switch on.
function(veltarion_glfw_add)
    foreach(option IN LISTS ARGN)
        set(${option} ON)
    endforeach()
    set(BUILD_SHARED_LIBS OFF)
    set(GLFW_BUILD_EXAMPLES OFF)
    set(GLFW_BUILD_TESTS OFF)
    set(GLFW_BUILD_DOCS OFF)
    set(GLFW_INSTALL OFF)
    add_subdirectory(${VELTARION_GLFW_SOURCE_DIR} ${CMAKE_BINARY_DIR}/deps/glfw3-build
                     EXCLUDE_FROM_ALL)
endfunction()

