# The project's own runtime, for clang-mingw-toolchain.cmake, on every arch:
# import libraries that llvm-dlltool makes from the small export lists
# beside this (the functions used, nothing more), msvcrt as the C runtime
# and crt.c as the start-up, compiled against the arch-neutral mingw-w64
# headers. C++ programs get libc++'s headers over it but no C++ library, so
# they may use what is inline alone. Nothing of the build machine's MinGW-w64
# libraries or GCC comes into what links it, so the same source gives the
# same code whichever Debian builds it: the release's files (VornQX.dll,
# qxlist) run on it on every arch (clang-mingw/runtimes.cmake), and every
# program does where Debian has no MinGW GCC for the arch (arm64).
# Gives vornqx_own_compile_<LANG> and vornqx_own_link, the options of a
# compile and a link on it, and vornqx_own_include_<LANG>, its headers.

# libc++'s headers of the same LLVM (Debian: libc++-19-dev).
find_path(libcxx_headers cstdio PATHS ${llvm_bin}/../include/c++/v1
  NO_DEFAULT_PATH NO_CACHE)
if(NOT libcxx_headers)
  message(FATAL_ERROR "libc++'s headers (libc++-19-dev) are needed for "
    "${VORNQX_MINGW_TARGET}")
endif()
set(vornqx_own_include_C ${mingw_headers})
set(vornqx_own_include_CXX ${libcxx_headers} ${mingw_headers})
# msvcrt's own printf family: MinGW's C99 one lives in libmingwex, which is
# not linked.
set(vornqx_own_compile_C -D__USE_MINGW_ANSI_STDIO=0)
set(vornqx_own_compile_CXX -D__USE_MINGW_ANSI_STDIO=0 -nostdinc++)
set(vornqx_own_link -nostdlib)
if(VORNQX_CXX_RUNTIME)
  # clang takes the MinGW GCC's folders where one is installed (x86, x64):
  # its headers, and its libraries on every link, -nostdlib or not. LLVM's
  # own folder as the root, where clang looks when there is none, keeps
  # them out as on arm64.
  get_filename_component(llvm_root ${llvm_bin} DIRECTORY)
  foreach(options vornqx_own_compile_C vornqx_own_compile_CXX vornqx_own_link)
    list(APPEND ${options} --sysroot=${llvm_root})
  endforeach()
endif()

# The import libraries and the start-up, made once per build tree (the
# compiler checks only compile, so their trees need none).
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
  # The folders of earlier sources go, so that the tree holds one runtime,
  # the one its links take.
  file(GLOB earlier LIST_DIRECTORIES true ${CMAKE_BINARY_DIR}/clang-mingw/*)
  list(REMOVE_ITEM earlier ${runtime})
  if(earlier)
    file(REMOVE_RECURSE ${earlier})
  endif()
  file(MAKE_DIRECTORY ${runtime})
  include(${CMAKE_CURRENT_LIST_DIR}/../import-libraries.cmake)
  vornqx_import_libraries(${dlltool} ${runtime} libNAME.a)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/crt.c ${runtime}/crt.c COPYONLY)
  execute_process(COMMAND ${clang} --target=${VORNQX_MINGW_TARGET}
    ${vornqx_own_compile_C} -isystem ${mingw_headers} -O2 -Wall -Wextra -Werror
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
  foreach(up "" ../ ../../ ../../../)
    list(APPEND vornqx_own_link -L${up}clang-mingw/${digest})
  endforeach()
  list(APPEND vornqx_own_link -lvornqx_crt -lmsvcrt -lkernel32)
endif()
