# Cross-compile for 64-bit Windows on x86-64 with MinGW-w64: the twin of
# mingw-i686.cmake, for hosts that cannot load a 32-bit DLL (64-bit Office,
# .NET on x64, 64-bit Python).
set(mingw_target x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
