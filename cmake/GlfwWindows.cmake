# Placeholder until GLFW is built from Debian's source package for the windows target.
add_library(veltarion_glfw INTERFACE)
