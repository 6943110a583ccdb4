# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The posix thread variant of the
# compilers gives std::thread; naming it here leaves the machine's alternatives alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# VORLUND_WINDOWS_PREFIX: where scripts/windows_deps.sh installed the libraries.
if(NOT VORLUND_WINDOWS_PREFIX AND DEFINED ENV{VORLUND_WINDOWS_PREFIX})
  set(VORLUND_WINDOWS_PREFIX $ENV{VORLUND_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${VORLUND_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the cross-built libraries, with what a static link needs.
if(VORLUND_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${VORLUND_WINDOWS_PREFIX}/lib/pkgconfig:${VORLUND_WINDOWS_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(PKG_CONFIG_ARGN --static)

# One self-contained vorlund.exe: the C and C++ runtimes and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and the test discovery) run under Wine.
find_program(VORLUND_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(VORLUND_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLUND_WINE})
endif()
