# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads),
# against the Qt for Windows of scripts/windows-toolchain.sh. Qt itself is
# built with the copy of this file inside the toolchain folder; the program
# names that folder in KORVEX_WINDOWS_TOOLCHAIN (the windows preset does).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

if(NOT KORVEX_WINDOWS_TOOLCHAIN)
  set(KORVEX_WINDOWS_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR})
endif()
# Checks of the compiler see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVEX_WINDOWS_TOOLCHAIN)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KORVEX_WINDOWS_TOOLCHAIN})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

