# The DLLs are compiled by clang and linked by lld, in MinGW mode for the
# toolchain's target, also where the toolchain's compiler is GCC: GCC writes
# DWARF only and Debian's MinGW GCC links with GNU ld alone, so only clang's
# CodeView and lld give a PDB that Windows debuggers read in full (types,
# lines, locals). The programs keep the toolchain's compiler. Included once,
# at the top.
include_guard(GLOBAL)

# VORNQX_DLL_LLVM: the bin folder of the newest LLVM of 19 or later, where
# the toolchain's compiler is not clang. Older lld writes an export table
# with ordinal base 0 and an empty first slot, and leaves .debug_frame in a
# stripped DLL.
function(vornqx_find_dll_llvm)
  if(NOT MINGW OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR VORNQX_DLL_LLVM)
    return()
  endif()
  set(llvm_least 19)
  set(names "")
  foreach(version RANGE ${llvm_least} 30)
    list(PREPEND names clang-${version})
  endforeach()
  find_program(clang NAMES ${names} clang NO_CACHE)
  set(version 0)
  set(found none)
  if(clang)
    execute_process(COMMAND ${clang} --version OUTPUT_VARIABLE about)
    string(REGEX MATCH "clang version ([0-9]+)" _ "${about}")
    set(version ${CMAKE_MATCH_1})
    set(found "${clang}, version ${version}")
    # clang++ and ld.lld of the same LLVM, where the real binary lives.
    file(REAL_PATH ${clang} clang)
    get_filename_component(llvm_bin ${clang} DIRECTORY)
  endif()
  if(version LESS llvm_least OR NOT EXISTS ${llvm_bin}/clang++
     OR NOT EXISTS ${llvm_bin}/ld.lld)
    message(FATAL_ERROR "The DLLs and their PDBs need clang and lld of LLVM "
      "${llvm_least} or later (found: ${found}); on Debian 12 and "
      "13: apt-get install clang-${llvm_least} lld-${llvm_least}, as "
      "scripts/install-deps does")
  endif()
  set(VORNQX_DLL_LLVM ${llvm_bin} CACHE PATH
    "The LLVM whose clang compiles the DLLs and whose lld links them" FORCE)
  message(STATUS "DLLs: clang and lld of ${llvm_bin}")
endfunction()
vornqx_find_dll_llvm()

# vornqx_dll_by_clang(COMPILE | LINK...): in the calling folder, clang
# compiles all C and C++ (COMPILE: a folder of DLL code only), and lld links
# the shared libraries, which are DLLs (LINK).
function(vornqx_dll_by_clang)
  if(NOT VORNQX_DLL_LLVM)
    return()  # not MinGW, or the toolchain is clang and lld already
  endif()
  foreach(lang C CXX)
    set(driver ${VORNQX_DLL_LLVM}/clang)
    if(lang STREQUAL "CXX")
      set(driver ${VORNQX_DLL_LLVM}/clang++)
    endif()
    set(driver "${driver} --target=${VORNQX_MINGW_TARGET}")
    if(COMPILE IN_LIST ARGN)
      string(REPLACE "<CMAKE_${lang}_COMPILER>" "${driver}" rule
        "${CMAKE_${lang}_COMPILE_OBJECT}")
      set(CMAKE_${lang}_COMPILE_OBJECT "${rule}" PARENT_SCOPE)
    endif()
    if(LINK IN_LIST ARGN)
      string(REPLACE "<CMAKE_${lang}_COMPILER>"
        "${driver} -fuse-ld=lld --ld-path=${VORNQX_DLL_LLVM}/ld.lld" rule
        "${CMAKE_${lang}_CREATE_SHARED_LIBRARY}")
      set(CMAKE_${lang}_CREATE_SHARED_LIBRARY "${rule}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
