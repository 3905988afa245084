# Cross build for aarch64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu). Everything
# is linked statically, into position-independent executables as on amd64 (app/CMakeLists.txt), so
# the programs need nothing of the target's on this machine, and the tests run them through
# qemu-aarch64-static (qemu-user-static) without any system-wide binfmt registration: CTest, the
# test discovery and the end-to-end tests put the emulator in front of each aarch64 program
# themselves.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers only from the cross toolchain's own tree, never the host's; programs
# (the emulator, tmux, dpkg-deb) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static-pie)

find_program(ZANDIRO_QEMU_AARCH64 qemu-aarch64-static REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZANDIRO_QEMU_AARCH64})
