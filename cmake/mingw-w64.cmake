# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix-thread compilers). Used for Qt, the
# libraries and the program alike. The cross-built Qt and libraries are looked for in the cache folder
# scripts/windows.sh fills (VENDRO_WINDOWS_CACHE, /var/cache/vendro-windows unless set); the environment is
# read rather than a cache variable so that CMake's own try-compile projects see the same roots.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VENDRO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${VENDRO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${VENDRO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${VENDRO_MINGW}-windres)
set(CMAKE_AR /usr/bin/${VENDRO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${VENDRO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(DEFINED ENV{VENDRO_WINDOWS_CACHE})
  set(VENDRO_WINDOWS_CACHE "$ENV{VENDRO_WINDOWS_CACHE}")
else()
  set(VENDRO_WINDOWS_CACHE /var/cache/vendro-windows)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${VENDRO_MINGW} ${VENDRO_WINDOWS_CACHE}/qt ${VENDRO_WINDOWS_CACHE}/deps)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
