# The Linux target's install layout and its Debian package, laid out as Debian's own GL
# hacks for xscreensaver are. scripts/package runs cpack on the linux build tree.
include(GNUInstallDirs)

set(VELTARION_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(VELTARION_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(VELTARION_DATA_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(VELTARION_PROGRAM_PERMISSIONS ${VELTARION_DATA_PERMISSIONS} OWNER_EXECUTE GROUP_EXECUTE
                                  WORLD_EXECUTE)

# Debian wants the man page and the changelog compressed with gzip -9n (no name, no time).
find_program(VELTARION_GZIP gzip REQUIRED)
function(veltarion_gzip_file source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${VELTARION_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

file(MAKE_DIRECTORY ${VELTARION_PACKAGING_OUT})
configure_file(${VELTARION_PACKAGING_DIR}/veltarion.6 ${VELTARION_PACKAGING_OUT}/veltarion.6 @ONLY)
configure_file(${VELTARION_PACKAGING_DIR}/veltarion-idle.1 ${VELTARION_PACKAGING_OUT}/veltarion-idle.1
               @ONLY)
configure_file(${VELTARION_PACKAGING_DIR}/changelog.in ${VELTARION_PACKAGING_OUT}/changelog @ONLY)
veltarion_gzip_file(${VELTARION_PACKAGING_OUT}/veltarion.6 ${VELTARION_PACKAGING_OUT}/veltarion.6.gz)
veltarion_gzip_file(${VELTARION_PACKAGING_OUT}/veltarion-idle.1
                    ${VELTARION_PACKAGING_OUT}/veltarion-idle.1.gz)
veltarion_gzip_file(${VELTARION_PACKAGING_OUT}/changelog ${VELTARION_PACKAGING_OUT}/changelog.gz)
add_custom_target(veltarion_package_docs ALL
                  DEPENDS ${VELTARION_PACKAGING_OUT}/veltarion.6.gz
                          ${VELTARION_PACKAGING_OUT}/veltarion-idle.1.gz
                          ${VELTARION_PACKAGING_OUT}/changelog.gz)

set(VELTARION_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(TARGETS veltarion RUNTIME DESTINATION ${VELTARION_HACK_DIR}
        PERMISSIONS ${VELTARION_PROGRAM_PERMISSIONS})
set(VELTARION_PROGRAMS ${VELTARION_HACK_DIR}/veltarion)
# The Wayland program, where veltarion looks for it (../veltarion/ beside the hack).
if(VELTARION_WAYLAND_PROGRAM)
  install(PROGRAMS ${VELTARION_WAYLAND_EXE} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/veltarion
          PERMISSIONS ${VELTARION_PROGRAM_PERMISSIONS})
  list(APPEND VELTARION_PROGRAMS ${CMAKE_INSTALL_LIBEXECDIR}/veltarion/veltarion-wayland)
endif()
# The GNOME idle hook, a command of the user's; veltarion is beside it in bin/.
install(TARGETS veltarion_idle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        PERMISSIONS ${VELTARION_PROGRAM_PERMISSIONS})
list(APPEND VELTARION_PROGRAMS ${CMAKE_INSTALL_BINDIR}/veltarion-idle)
# A stripped install (cpack's) also drops the sections that dh_strip drops: the compilers'
# version notes in .comment and .note say nothing at run time.
foreach(program IN LISTS VELTARION_PROGRAMS)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
# Relative, as Debian policy wants for a link inside /usr.
file(RELATIVE_PATH VELTARION_BIN_TO_HACK /${CMAKE_INSTALL_BINDIR} /${VELTARION_HACK_DIR}/veltarion)
file(CREATE_LINK ${VELTARION_BIN_TO_HACK} ${VELTARION_PACKAGING_OUT}/veltarion SYMBOLIC)
install(FILES ${VELTARION_PACKAGING_OUT}/veltarion DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${VELTARION_PACKAGING_DIR}/saver_veltarion
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/veltarion PERMISSIONS ${VELTARION_PROGRAM_PERMISSIONS})
install(FILES ${VELTARION_PACKAGING_DIR}/veltarion.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
        PERMISSIONS ${VELTARION_DATA_PERMISSIONS})
install(FILES ${VELTARION_PACKAGING_DIR}/veltarion.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
        PERMISSIONS ${VELTARION_DATA_PERMISSIONS})
# The idle hook's autostart entry, kept out of every autostart folder: each user who wants it
# copies it into ~/.config/autostart/.
install(FILES ${VELTARION_PACKAGING_DIR}/veltarion-idle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/veltarion PERMISSIONS ${VELTARION_DATA_PERMISSIONS})
install(FILES ${VELTARION_PACKAGING_OUT}/veltarion.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        PERMISSIONS ${VELTARION_DATA_PERMISSIONS})
install(FILES ${VELTARION_PACKAGING_OUT}/veltarion-idle.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 PERMISSIONS ${VELTARION_DATA_PERMISSIONS})
install(FILES ${VELTARION_PACKAGING_DIR}/copyright ${VELTARION_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltarion PERMISSIONS ${VELTARION_DATA_PERMISSIONS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltarion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvanta)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The synopsis; the extended description follows it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight through volumetric clouds, a screensaver")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "An endless flight through a layer of volumetric clouds with the sun low on\n"
       "the horizon, ray-marched per pixel in an OpenGL fragment shader. It runs as\n"
       "an xscreensaver hack (also under xsecurelock) or full screen on its own,\n"
       "on X11 and on Wayland compositors (from an idle daemon such as swayidle,\n"
       "or in GNOME from its own idle hook, veltarion-idle).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvanta <support@orvanta.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvanta.com")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries opened with dlopen at run time, which the computed list cannot see: libGL, and
# for the Wayland program (GLFW's Wayland backend) libEGL, the cursor, EGL window and keyboard
# map libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1, libegl1, libwayland-cursor0, libwayland-egl1, libxkbcommon0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VELTARION_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VELTARION_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME veltarion_${PROJECT_VERSION}_${VELTARION_DEB_ARCH}.deb)
include(CPack)
