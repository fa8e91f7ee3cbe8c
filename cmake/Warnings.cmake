# Warnings as errors on the project's own code. Dependencies built in the tree (GLFW,
# GoogleTest) are compiled without these flags.
set(VELTARION_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# GCC 12 reports false overlaps inside libstdc++'s std::string copies at -O2 (GCC bug
# 105329); the mingw builds hit it. Keep it a warning there, not an error.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VELTARION_WARNINGS -Wno-error=restrict)
endif()

function(veltarion_warnings target)
  target_compile_options(${target} PRIVATE ${VELTARION_WARNINGS})
endfunction()
