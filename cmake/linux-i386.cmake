# A 32-bit x86 Linux build of the portable code and its unit tests (VELTARION_PORTABLE_ONLY),
# with the floating-point flags of the shipped 32-bit Windows program. Where the kernel runs
# 64-bit code only, the tests run under qemu-i386 (Debian's qemu-user); g++-multilib supplies
# the 32-bit C and C++ libraries.
#
# The test program links no window system: code that would call one is never reached by the
# unit tests, and dropping unused sections keeps it from needing those libraries at all.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -Wl,--gc-sections")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
