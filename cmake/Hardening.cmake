# The Linux product is built with Debian's hardening flags, as dpkg-buildflags gives them for a
# package that asks for all of them: _FORTIFY_SOURCE, the stack protector, format checks, full
# RELRO with BIND_NOW (PIE is the compiler's default on Debian). The source directory is mapped
# to "." in debug information, so the build does not depend on where the tree lies. Debug,
# sanitizer and fuzzer builds keep their own flags (_FORTIFY_SOURCE needs optimisation, and it
# hides calls from the sanitizers).
find_program(VELTARION_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VELTARION_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found: the Linux build is not hardened")
  return()
endif()

function(veltarion_dpkg_buildflags name output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VELTARION_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

veltarion_dpkg_buildflags(CPPFLAGS VELTARION_HARDENING_CPPFLAGS)
veltarion_dpkg_buildflags(CFLAGS VELTARION_HARDENING_CFLAGS)
veltarion_dpkg_buildflags(CXXFLAGS VELTARION_HARDENING_CXXFLAGS)
veltarion_dpkg_buildflags(LDFLAGS VELTARION_HARDENING_LDFLAGS)

add_compile_options(${VELTARION_HARDENING_CPPFLAGS}
                    "$<$<COMPILE_LANGUAGE:C>:${VELTARION_HARDENING_CFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${VELTARION_HARDENING_CXXFLAGS}>")
add_link_options(${VELTARION_HARDENING_LDFLAGS})
