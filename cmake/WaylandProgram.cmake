# The Wayland program, veltarion-wayland: the same sources built once more, in a build tree of
# their own (wayland/ inside this one), against GLFW's Wayland backend (cmake/GlfwWayland.cmake).
# GLFW 3.3 holds one window system per library, so the X11 program and the Wayland one cannot
# share a link. The result is copied beside the X11 program, which hands a full-screen launch
# in a Wayland session over to it.
#
# Sanitizer and fuzzer builds test the portable code and skip it (VELTARION_WAYLAND_PROGRAM).
include(ExternalProject)

if(VELTARION_SANITIZE OR VELTARION_FUZZERS)
  set(VELTARION_WAYLAND_PROGRAM_DEFAULT OFF)
else()
  set(VELTARION_WAYLAND_PROGRAM_DEFAULT ON)
endif()
option(VELTARION_WAYLAND_PROGRAM "Build veltarion-wayland beside veltarion"
       ${VELTARION_WAYLAND_PROGRAM_DEFAULT})
if(NOT VELTARION_WAYLAND_PROGRAM)
  return()
endif()

set(VELTARION_WAYLAND_EXE ${CMAKE_BINARY_DIR}/veltarion-wayland)
set(VELTARION_WAYLAND_BUILD ${CMAKE_BINARY_DIR}/wayland)
if(DEFINED ENV{VELTARION_JOBS})
  set(VELTARION_WAYLAND_JOBS $ENV{VELTARION_JOBS})
else()
  set(VELTARION_WAYLAND_JOBS 2)
endif()

ExternalProject_Add(veltarion_wayland_program
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${VELTARION_WAYLAND_BUILD}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DVELTARION_WAYLAND_ONLY=ON -DVELTARION_TESTS=OFF
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
             -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VELTARION_WAYLAND_BUILD} -j ${VELTARION_WAYLAND_JOBS}
  # Its sources are this tree's: always ask its own build whether anything changed.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different
                  ${VELTARION_WAYLAND_BUILD}/veltarion-wayland ${VELTARION_WAYLAND_EXE}
  BUILD_BYPRODUCTS ${VELTARION_WAYLAND_EXE})
