# Placeholder until the generated OpenGL entry-point table lands.
file(WRITE ${CMAKE_BINARY_DIR}/generated/empty_gl.cpp "// no entry points yet\n")
add_library(veltarion_gl STATIC ${CMAKE_BINARY_DIR}/generated/empty_gl.cpp)
