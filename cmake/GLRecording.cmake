# The recording OpenGL backend for tests and benchmarks, generated from the same header
# blocks as the entry-point table (cmake/GLEntryPoints.cmake), so it always covers every
# entry point the table has.
set(VELTARION_GL_RECORDING_GENERATOR ${CMAKE_SOURCE_DIR}/tools/gl/gen_gl_recording.py)
set(VELTARION_GL_RECORDING_OUTPUTS ${VELTARION_GL_GENERATED_DIR}/include/gl/recording_gl.h
                                   ${VELTARION_GL_GENERATED_DIR}/recording_gl.cpp)
add_custom_command(
  OUTPUT ${VELTARION_GL_RECORDING_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} ${VELTARION_GL_RECORDING_GENERATOR}
          --glcorearb ${VELTARION_GLCOREARB_H} --glext ${VELTARION_GLEXT_H}
          --out ${VELTARION_GL_GENERATED_DIR}
  DEPENDS ${VELTARION_GL_RECORDING_GENERATOR} ${VELTARION_GL_GENERATOR} ${VELTARION_GLCOREARB_H}
          ${VELTARION_GLEXT_H}
  COMMENT "Generating the recording OpenGL backend"
  VERBATIM)

add_library(veltarion_gl_recording STATIC ${VELTARION_GL_RECORDING_OUTPUTS}
            ${CMAKE_SOURCE_DIR}/tools/gl/recording/recorded_call.cpp)
target_include_directories(veltarion_gl_recording PUBLIC ${CMAKE_SOURCE_DIR}/tools/gl/recording)
target_link_libraries(veltarion_gl_recording PUBLIC veltarion_gl)
veltarion_warnings(veltarion_gl_recording)
