# Cross build for arm64 (aarch64) Linux with Debian's cross compiler and multi-arch libraries
# (scripts/deps.sh: mc_install_arm64). Tests run under qemu's user-mode emulator, which takes
# the interpreter and the C library from the installed arm64 packages ("-L /"): with the cross
# compiler's own sysroot the first thread start spins for ever.
#   cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Only arm64 libraries and their .pc files; programs (the build's tools) stay the host's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

find_program(MC_QEMU_AARCH64 qemu-aarch64)
if(MC_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MC_QEMU_AARCH64} -L /)
endif()
