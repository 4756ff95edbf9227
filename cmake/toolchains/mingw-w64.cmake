# What both Windows cross builds share: Debian's mingw-w64 compilers with
# POSIX threads (g++-mingw-w64-*-posix), given KALVO_MINGW_TRIPLE by the
# toolchain file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KALVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KALVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into every binary, so a DLL or test
# program needs no DLL of the toolchain beside it: only the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
