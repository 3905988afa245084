# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64-posix), in
# its POSIX threads model, which the C++ standard library's threads need. Everything is linked
# statically, so the programs need only the DLLs that come with Windows itself, and the tests run
# them through Wine (tools/wine-run) in a Wine prefix of the build's own, never the user's ~/.wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)

# Libraries and headers only from the cross toolchain's own tree, never the host's; programs
# (Wine, wixl) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest, the test discovery and the scripts of the suite put the wrapper and the build's prefix in
# front of each Windows program; the wrapper makes the prefix on first use. It runs Wine from the
# path: a missing Wine stops the configuration here rather than the first test.
find_program(ZANDIRO_WINE wine REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_filename_component(ZANDIRO_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZANDIRO_WINE_RUN} ${CMAKE_BINARY_DIR}/wineprefix)
