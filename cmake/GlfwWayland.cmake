# GLFW for the Wayland program: Debian's glfw3 source package built with its Wayland backend
# into the build tree (GLFW 3.3 holds one window system per library, and the system's
# libglfw3 is the X11 one). The project's patch (cmake/glfw/glfw-wayland.patch)
# leaves the compositor's idle inhibitor unbound, so that full-screen windows never keep the
# outputs lit; reads each output's place in the compositor's layout through xdg-output, so
# that outputs side by side are told from mirrored ones; and takes the window icon and
# position, which Wayland lacks, without an error (GLFW itself sets a position when a
# window's output goes away); has windows forget an output that goes away, whose
# surface leave event then names no output (GLFW would read the freed monitor); and starts
# a full-screen window at its output's scale and at its size in the compositor's units
# rather than the video mode's pixels (KWin keeps the size of a first buffer larger than the
# output and shows a quarter of it).
#
# Defines the target veltarion_glfw: GLFW's headers and the static glfw library.

set(VELTARION_GLFW_PATCH ${CMAKE_CURRENT_LIST_DIR}/glfw/glfw-wayland.patch)
set(VELTARION_GLFW_PURPOSE "the Wayland program")
include(${CMAKE_CURRENT_LIST_DIR}/GlfwSource.cmake)

veltarion_glfw_prepare()
veltarion_glfw_add(GLFW_USE_WAYLAND)

add_library(veltarion_glfw INTERFACE)
target_link_libraries(veltarion_glfw INTERFACE glfw)
