# Warnings as errors on the project's own code. Dependencies built in the tree (GLFW,
# GoogleTest) are compiled without these flags.
set(VELTARION_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

function(veltarion_warnings target)
  target_compile_options(${target} PRIVATE ${VELTARION_WARNINGS})
endfunction()
