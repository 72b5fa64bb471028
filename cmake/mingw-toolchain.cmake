# What the MinGW-w64 toolchain files share; each sets `mingw_target` (the
# GNU triplet) and CMAKE_SYSTEM_PROCESSOR, then includes this. The posix
# thread model gives the tests std::mutex and std::thread; the DLL links no
# runtime at all and the programs link theirs statically, so everything
# built imports system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)
set(CMAKE_DLLTOOL ${mingw_target}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)  # packages installed anywhere
