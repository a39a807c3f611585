# Cross build for 64-bit Windows with Debian's mingw-w64 toolchain
# (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
#   cmake --build build-windows
# gives build-windows/relalg.exe, linked statically so that it needs no DLL
# of the toolchain beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(relalg_mingw x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${relalg_mingw}-g++-posix ${relalg_mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${relalg_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${relalg_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread go into the exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Programs built here run under wine when tests call them.
find_program(CMAKE_CROSSCOMPILING_EMULATOR NAMES wine)
