# GLFW for the windows target: built from Debian's glfw3 source package into the build tree,
# with Veltarion's glfwAttachWin32Window compiled into the library. Only the project's own
# addition lives in the repository (cmake/glfw, beside the Wayland program's patch): its
# source file and header, and a small patch that exposes GLFW's window procedure and lets
# window destruction leave an adopted window alive.
#
# Defines the target veltarion_glfw: GLFW's headers, the static glfw library and the attach
# header.

set(VELTARION_GLFW_ATTACH_DIR ${CMAKE_CURRENT_LIST_DIR}/glfw)
set(VELTARION_GLFW_PATCH ${VELTARION_GLFW_ATTACH_DIR}/glfw-attach.patch)
set(VELTARION_GLFW_PURPOSE "the windows target")
include(${CMAKE_CURRENT_LIST_DIR}/GlfwSource.cmake)

veltarion_glfw_prepare()
veltarion_glfw_add()

# Compiled inside the library so that it sees GLFW's internal records; held to the project's
# warning rules like any other project source, except -Wpedantic, which GLFW's own internal.h
# fails (an unnamed struct member).
set(VELTARION_GLFW_ATTACH_SOURCE ${VELTARION_GLFW_ATTACH_DIR}/win32_window_attach.c)
target_sources(glfw PRIVATE ${VELTARION_GLFW_ATTACH_SOURCE})
target_include_directories(glfw PUBLIC ${VELTARION_GLFW_ATTACH_DIR})
set(VELTARION_GLFW_ATTACH_WARNINGS ${VELTARION_WARNINGS})
list(REMOVE_ITEM VELTARION_GLFW_ATTACH_WARNINGS -Wpedantic)
set_source_files_properties(${VELTARION_GLFW_ATTACH_SOURCE} TARGET_DIRECTORY glfw
                            PROPERTIES COMPILE_OPTIONS "${VELTARION_GLFW_ATTACH_WARNINGS}")

add_library(veltarion_glfw INTERFACE)
target_link_libraries(veltarion_glfw INTERFACE glfw)
