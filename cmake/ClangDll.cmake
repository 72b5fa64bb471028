# The DLLs are compiled by clang and linked by lld, in MinGW mode for the
# toolchain's target, also where the toolchain's compiler is GCC: GCC writes
# DWARF only and Debian's MinGW GCC links with GNU ld alone, so only clang's
# CodeView and lld give a PDB that Windows debuggers read in full (types,
# lines, locals). The programs keep the toolchain's compiler. Included once,
# at the top.
include_guard(GLOBAL)

include(${CMAKE_CURRENT_LIST_DIR}/newest-llvm.cmake)

# VORNQX_DLL_LLVM: the bin folder of that LLVM, where the toolchain's
# compiler is not clang.
function(vornqx_find_dll_llvm)
  if(NOT MINGW OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR VORNQX_DLL_LLVM)
    return()
  endif()
  vornqx_newest_llvm(llvm_bin "The DLLs and their PDBs need" clang++ ld.lld)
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
