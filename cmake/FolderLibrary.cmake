# veltarion_folder_library(NAME FOLDER SOURCE...): the static library of one folder of src/.
# Its headers are included as "FOLDER/name.h" through an include root that holds nothing but
# this folder (a link in the build tree). A file therefore finds the headers of its own folder
# and of the libraries its library links, and an include against the direction of
# src/CMakeLists.txt fails to compile instead of quietly working.
function(veltarion_folder_library name folder)
  add_library(${name} STATIC ${ARGN})
  veltarion_folder_include_root(${name} PUBLIC ${folder})
  target_compile_definitions(${name} PUBLIC GLFW_INCLUDE_NONE)
  veltarion_warnings(${name})
endfunction()

# veltarion_folder_include_root(TARGET PUBLIC|PRIVATE FOLDER): the include root of one folder
# of src/, for its library or, PRIVATE, for the program made of the entry functions in main/.
function(veltarion_folder_include_root target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
