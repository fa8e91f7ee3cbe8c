# Placeholder until the resource table lands: an empty object library.
file(WRITE ${CMAKE_BINARY_DIR}/generated/empty_resources.cpp "// no resources yet\n")
add_library(veltarion_resources OBJECT ${CMAKE_BINARY_DIR}/generated/empty_resources.cpp)
