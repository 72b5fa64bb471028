# The toolchain of every arch of cmake/arch/, which sets VORNQX_MINGW_TARGET,
# VORNQX_SYSTEM_PROCESSOR, VORNQX_DLLTOOL_MACHINE and VORNQX_CXX_RUNTIME,
# then includes this: clang and lld in MinGW mode compile and link the DLL
# and every program. Only clang's CodeView and lld give a PDB that Windows
# debuggers read in full (types, lines, locals); Debian's MinGW GCC writes
# DWARF and links with GNU ld alone. The programs' runtime is the MinGW
# GCC's, where Debian ships one for the arch (clang-mingw/gcc-runtime.cmake),
# else the project's own, msvcrt alone (clang-mingw/own-runtime.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VORNQX_SYSTEM_PROCESSOR})

# The newest clang of LLVM 19 or later, and the rest from the same LLVM.
include(${CMAKE_CURRENT_LIST_DIR}/newest-llvm.cmake)
vornqx_newest_llvm(llvm_bin "${VORNQX_MINGW_TARGET} needs"
  clang clang++ ld.lld llvm-windres llvm-dlltool llvm-ar)
# Kept for the scripts that take the same LLVM's clang-tidy and
# clang-format (build_llvm of scripts/arches).
set(VORNQX_LLVM_BIN ${llvm_bin} CACHE INTERNAL "the LLVM of the build")
set(clang ${llvm_bin}/clang)
set(lld ${llvm_bin}/ld.lld)
set(dlltool ${llvm_bin}/llvm-dlltool)
set(llvm_ar ${llvm_bin}/llvm-ar)

set(CMAKE_C_COMPILER ${clang})
set(CMAKE_CXX_COMPILER ${llvm_bin}/clang++)
set(CMAKE_C_COMPILER_TARGET ${VORNQX_MINGW_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${VORNQX_MINGW_TARGET})
set(CMAKE_RC_COMPILER ${llvm_bin}/llvm-windres)
set(CMAKE_AR ${llvm_ar})
# llvm-dlltool is told its machine. The MSVC import library comes from the
# same tool.
set(CMAKE_DLLTOOL ${dlltool} -m ${VORNQX_DLLTOOL_MACHINE})
set(LLVM_DLLTOOL ${dlltool})

# The arch-neutral mingw-w64 headers (mingw-w64-common), for the resource
# compiler; clang finds the arch's own where a MinGW GCC brings them.
find_path(mingw_headers windows.h PATHS /usr/share/mingw-w64/include
  NO_DEFAULT_PATH NO_CACHE)
if(NOT mingw_headers)
  message(FATAL_ERROR "the mingw-w64 headers (mingw-w64-common) are needed "
    "for ${VORNQX_MINGW_TARGET}")
endif()
set(CMAKE_RC_FLAGS_INIT "--target=${VORNQX_MINGW_TARGET} -I${mingw_headers}")
# The PE checksum, which lld leaves at 0 unless told and signing tools
# write: with it, removing a signature gives back the unsigned bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-Xlink=-release")

# Every link is lld's, given with the runtime's libraries as the standard
# libraries (vornqx_link), which a project's own linker flags leave be.
# They are cache entries, which the platform's defaults then leave be (and
# a build tree of an older toolchain takes): a normal variable of that name
# would be lost in a project of policies older than CMake 3.21's (CMP0126).
# The project's own runtime is made on every arch; where the arch has a
# MinGW GCC, the GCC's is the toolchain's, and the project links its own
# only for the programs that ask for it (clang-mingw/runtimes.cmake).
set(vornqx_lld --ld-path=${lld})
set(vornqx_link "")
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw/own-runtime.cmake)
if(VORNQX_CXX_RUNTIME)
  include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw/gcc-runtime.cmake)
else()
  # The compiler checks only compile: the start-up and import libraries are
  # not made in their trees.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  foreach(lang C CXX)
    set(CMAKE_${lang}_STANDARD_INCLUDE_DIRECTORIES ${vornqx_own_include_${lang}})
    list(JOIN vornqx_own_compile_${lang} " " CMAKE_${lang}_FLAGS_INIT)
  endforeach()
  set(vornqx_link ${vornqx_own_link})
endif()
list(JOIN vornqx_link " " link)
foreach(lang C CXX)
  set(CMAKE_${lang}_STANDARD_LIBRARIES "${vornqx_lld} ${link}" CACHE STRING
    "lld and the runtime's libraries (cmake/clang-mingw-toolchain.cmake)"
    FORCE)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw/host-paths.cmake)
