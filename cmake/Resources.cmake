# The embedded resources, from resources/resources.rc (the one list of types, ids, files).
#   windows: windres compiles the .rc itself into the executable's resource section.
#   linux:   tools/resources/rc_to_table.py turns it into a C++ table of the files' bytes.
# Either way the result is the OBJECT library veltarion_resources; link it directly into
# every executable that reads resources (an object library's objects reach only the
# targets that name it, and an unreferenced .rc object in a static archive would be lost).
set(VELTARION_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/resources.rc)
set(VELTARION_RC_TO_TABLE ${CMAKE_SOURCE_DIR}/tools/resources/rc_to_table.py)

# Every file the .rc names, so that a change to any of them rebuilds the resources. The
# list itself comes from the .rc, so editing the .rc re-runs this configure step.
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${VELTARION_RC_TO_TABLE} ${VELTARION_RESOURCE_SCRIPT} --list
  OUTPUT_VARIABLE VELTARION_RESOURCE_INPUTS
  ERROR_VARIABLE resource_list_error
  RESULT_VARIABLE resource_list_result)
if(NOT resource_list_result EQUAL 0)
  message(FATAL_ERROR "Cannot read ${VELTARION_RESOURCE_SCRIPT}: ${resource_list_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VELTARION_RESOURCE_SCRIPT} ${VELTARION_RC_TO_TABLE})

# The resource ids (resources/resource_ids.h), which the .rc includes too. Code includes them
# as "resources/resource_ids.h" through an include root that holds nothing but that folder.
set(resource_ids_root ${CMAKE_BINARY_DIR}/include-roots/resources)
file(MAKE_DIRECTORY ${resource_ids_root})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/resources ${resource_ids_root}/resources SYMBOLIC)
add_library(veltarion_resource_ids INTERFACE)
target_include_directories(veltarion_resource_ids INTERFACE ${resource_ids_root})

if(VELTARION_TARGET STREQUAL "windows")
  enable_language(RC)
  # The file properties (version resource) take their numbers from project(VERSION).
  set(version_header_dir ${CMAKE_BINARY_DIR}/generated/version)
  configure_file(${CMAKE_SOURCE_DIR}/resources/veltarion_version.h.in
                 ${version_header_dir}/veltarion_version.h @ONLY)
  add_library(veltarion_resources OBJECT ${VELTARION_RESOURCE_SCRIPT}
                                         ${CMAKE_SOURCE_DIR}/resources/version.rc)
  # windres looks for the named files in its include directories.
  target_include_directories(veltarion_resources PRIVATE ${CMAKE_SOURCE_DIR}/resources
                                                         ${version_header_dir})
  set_source_files_properties(${VELTARION_RESOURCE_SCRIPT} PROPERTIES
                              OBJECT_DEPENDS "${VELTARION_RESOURCE_INPUTS}")
else()
  set(resource_table ${CMAKE_BINARY_DIR}/generated/resource_table.cpp)
  add_custom_command(
    OUTPUT ${resource_table}
    COMMAND ${Python3_EXECUTABLE} ${VELTARION_RC_TO_TABLE} ${VELTARION_RESOURCE_SCRIPT}
            --out ${resource_table}
    DEPENDS ${VELTARION_RESOURCE_INPUTS} ${VELTARION_RC_TO_TABLE}
    COMMENT "Generating the resource table from resources.rc"
    VERBATIM)
  add_library(veltarion_resources OBJECT ${resource_table})
  target_link_libraries(veltarion_resources PRIVATE veltarion_platform)
  veltarion_warnings(veltarion_resources)
endif()
