# The programs' runtime where Debian ships a MinGW GCC for the arch (x86,
# x64), for clang-mingw-toolchain.cmake: that GCC's C++ library, libgcc and
# mingw-w64's CRT, of the posix thread model (winpthreads), which gives the
# tests std::thread and std::mutex. Programs link them statically, so
# everything built imports system DLLs only. The release's files link the
# project's own runtime instead (runtimes.cmake).
# clang finds mingw-w64's headers and CRT through the GCC on the PATH, but
# would take the win32 thread model's C++ headers and libraries where both
# are installed, so the posix ones come first: from the newest posix GCC's
# folder, whose name carries its version (12 on Debian 12, 14 on 13).
file(GLOB gcc_dirs LIST_DIRECTORIES true
  /usr/lib/gcc/${VORNQX_MINGW_TARGET}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL)
list(POP_BACK gcc_dirs gcc)
if(NOT EXISTS ${gcc}/libstdc++.a OR NOT EXISTS ${gcc}/include/c++)
  string(REGEX REPLACE "-.*" "" gcc_arch ${VORNQX_MINGW_TARGET})
  string(REPLACE _ - gcc_arch ${gcc_arch})
  message(FATAL_ERROR "${VORNQX_MINGW_TARGET}'s programs need the C++ "
    "runtime of its MinGW GCC of the posix thread model (no "
    "/usr/lib/gcc/${VORNQX_MINGW_TARGET}/*-posix holds libstdc++): "
    "apt-get install g++-mingw-w64-${gcc_arch}-posix")
endif()
set(CMAKE_CXX_FLAGS_INIT -nostdinc++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${gcc}/include/c++
  ${gcc}/include/c++/${VORNQX_MINGW_TARGET} ${gcc}/include/c++/backward)
# winpthreads, which libstdc++ and libgcc of this thread model call.
list(APPEND vornqx_link -L${gcc} -lpthread)
