# Cross-building the Windows console edition with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix-threads variant of GCC: the win32-threads one has no std::mutex, which GoogleTest
# needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MENSURATOR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MENSURATOR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MENSURATOR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MENSURATOR_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MENSURATOR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One executable with nothing beside it: the C++ runtime, libgcc and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The test programs run under Wine on the build machine.
find_program(MENSURATOR_WINE wine)
if(MENSURATOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MENSURATOR_WINE})
endif()
