# The programs' runtime where Debian has no MinGW GCC for the arch (arm64),
# for clang-mingw-toolchain.cmake: compiled against the arch-neutral
# mingw-w64 headers and linked against import libraries that llvm-dlltool
# makes from the small export lists beside this (the functions used, nothing
# more). Programs get msvcrt as their C runtime, with crt.c as their
# start-up; C++ programs get libc++'s headers over it but no C++ library, so
# they build with -fno-exceptions -fno-rtti and may use what is inline alone.

# libc++'s headers of the same LLVM (Debian: libc++-19-dev).
find_path(libcxx_headers cstdio PATHS ${llvm_bin}/../include/c++/v1
  NO_DEFAULT_PATH NO_CACHE)
if(NOT libcxx_headers)
  message(FATAL_ERROR "libc++'s headers (libc++-19-dev) are needed for "
    "${VORNQX_MINGW_TARGET}")
endif()
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${mingw_headers})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${libcxx_headers} ${mingw_headers})
# msvcrt's own printf family: MinGW's C99 one lives in libmingwex, which
# this target does not have.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=0")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=0 -nostdinc++")

# The import libraries and the start-up, made once per build tree (the
# compiler checks only compile, so their trees need none).
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
  # Each source is copied first, so that a change to one configures the
  # tree anew, into a folder named by their hash, so that it gives every
  # link line another folder and everything links anew.
  file(GLOB import_lists ${CMAKE_CURRENT_LIST_DIR}/*.def)
  set(digest "")
  foreach(source IN LISTS import_lists ITEMS ${CMAKE_CURRENT_LIST_DIR}/crt.c)
    file(SHA256 ${source} one)
    string(APPEND digest ${one})
  endforeach()
  string(SHA256 digest "${digest}")
  string(SUBSTRING ${digest} 0 12 digest)
  set(runtime ${CMAKE_BINARY_DIR}/clang-mingw/${digest})
  file(MAKE_DIRECTORY ${runtime})
  foreach(list IN LISTS import_lists)
    get_filename_component(dll ${list} NAME_WE)
    configure_file(${list} ${runtime}/${dll}.def COPYONLY)
    execute_process(COMMAND ${dlltool} -m ${VORNQX_DLLTOOL_MACHINE}
      -d ${runtime}/${dll}.def
      -l ${runtime}/lib${dll}.a COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/crt.c ${runtime}/crt.c COPYONLY)
  execute_process(COMMAND ${clang} --target=${VORNQX_MINGW_TARGET}
    -isystem ${mingw_headers} -D__USE_MINGW_ANSI_STDIO=0 -O2 -Wall -Wextra -Werror
    -c ${runtime}/crt.c -o ${runtime}/crt.o
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${llvm_ar} rcsD ${runtime}/libvornqx_crt.a ${runtime}/crt.o
    COMMAND_ERROR_IS_FATAL ANY)
  # No MinGW runtime, these import libraries. Programs also take the
  # start-up and msvcrt; a DLL that calls neither takes nothing of them, as
  # archive members come in only when needed. lld writes its command line
  # and the libraries it read into the PDB, so they are found by paths
  # relative to the folder each link runs in (a folder of the build tree,
  # up to three below its top), which hold no path of the build or checkout.
  list(APPEND vornqx_link -nostdlib)
  foreach(up "" ../ ../../ ../../../)
    list(APPEND vornqx_link -L${up}clang-mingw/${digest})
  endforeach()
  list(APPEND vornqx_link -lvornqx_crt -lmsvcrt -lkernel32)
endif()
