# The OpenGL entry-point table, generated at build time from the Khronos headers that the
# build machine's libgl-dev installs (glcorearb.h, and glext.h for the older extensions); src/gl/CMakeLists.txt builds it into veltarion_gl. Both
# targets read the same host header, so the table is identical; the cross build only gets the
# __stdcall calling convention, and compiles a generated check that every pointer's type
# equals the system's prototype. The generated header needs KHR/khrplatform.h, which is copied
# next to it so the cross build never depends on the mingw sysroot's copy.
set(VELTARION_GLCOREARB_H /usr/include/GL/glcorearb.h CACHE FILEPATH "Khronos GL/glcorearb.h")
set(VELTARION_GLEXT_H /usr/include/GL/glext.h CACHE FILEPATH "Khronos GL/glext.h")
set(VELTARION_KHRPLATFORM_H /usr/include/KHR/khrplatform.h CACHE FILEPATH "Khronos KHR/khrplatform.h")
foreach(header ${VELTARION_GLCOREARB_H} ${VELTARION_GLEXT_H} ${VELTARION_KHRPLATFORM_H})
  if(NOT EXISTS ${header})
    message(FATAL_ERROR "${header} not found: install libgl-dev (scripts/setup)")
  endif()
endforeach()

set(VELTARION_GL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/gl)
set(VELTARION_GL_GENERATOR ${CMAKE_SOURCE_DIR}/tools/gl/gen_gl_entry_points.py)
set(VELTARION_GL_OUTPUTS ${VELTARION_GL_GENERATED_DIR}/include/gl/entry_points.h
                         ${VELTARION_GL_GENERATED_DIR}/entry_points.cpp)
if(VELTARION_TARGET STREQUAL "windows")
  # Compares against the Windows system headers and defines nothing: a table whose pointers
  # lost __stdcall fails to build here instead of crashing the 32-bit program.
  list(APPEND VELTARION_GL_OUTPUTS ${VELTARION_GL_GENERATED_DIR}/calling_convention_check.cpp)
endif()
set(VELTARION_GL_KHRPLATFORM_COPY ${VELTARION_GL_GENERATED_DIR}/include/KHR/khrplatform.h)

set(VELTARION_GL_GENERATOR_ARGS --glcorearb ${VELTARION_GLCOREARB_H} --glext ${VELTARION_GLEXT_H}
                                --out ${VELTARION_GL_GENERATED_DIR})
if(VELTARION_TARGET STREQUAL "windows")
  list(APPEND VELTARION_GL_GENERATOR_ARGS --stdcall)
endif()

add_custom_command(
  OUTPUT ${VELTARION_GL_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} ${VELTARION_GL_GENERATOR} ${VELTARION_GL_GENERATOR_ARGS}
  DEPENDS ${VELTARION_GL_GENERATOR} ${VELTARION_GLCOREARB_H} ${VELTARION_GLEXT_H}
  COMMENT "Generating the OpenGL entry-point table"
  VERBATIM)
add_custom_command(
  OUTPUT ${VELTARION_GL_KHRPLATFORM_COPY}
  COMMAND ${CMAKE_COMMAND} -E copy ${VELTARION_KHRPLATFORM_H} ${VELTARION_GL_KHRPLATFORM_COPY}
  DEPENDS ${VELTARION_KHRPLATFORM_H}
  VERBATIM)
