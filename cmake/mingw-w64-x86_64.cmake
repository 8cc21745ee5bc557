# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threading variant, so that the C++ library's threads and mutexes exist).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         "-DMASHMETER_WIN_PREFIXES=<SDL2 prefix>;<FreeType prefix>" ...
#
# Test programs run through Wine: CMAKE_CROSSCOMPILING_EMULATOR is
# tests/wine/run.sh, which runs them in a Wine prefix of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-ranlib CACHE FILEPATH "")

# Headers and libraries of the target come from the mingw-w64 sysroot and the
# prefixes of the libraries built for Windows; programs from the build machine.
set(MASHMETER_WIN_PREFIXES "" CACHE STRING "Prefixes of the libraries built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MASHMETER_WIN_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${MASHMETER_WIN_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: the program needs no DLL beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run.sh)
