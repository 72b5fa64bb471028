# The MinGW-w64 GCC toolchain for an arch of cmake/arch/, which sets
# VORNQX_MINGW_TARGET (the GNU triplet) and VORNQX_SYSTEM_PROCESSOR, then
# includes this. The posix thread model gives the tests std::mutex and
# std::thread; the DLL links no runtime at all and the programs link theirs
# statically, so everything built imports system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VORNQX_SYSTEM_PROCESSOR})

set(CMAKE_C_COMPILER ${VORNQX_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORNQX_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${VORNQX_MINGW_TARGET}-windres)
set(CMAKE_DLLTOOL ${VORNQX_MINGW_TARGET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${VORNQX_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)  # packages installed anywhere
