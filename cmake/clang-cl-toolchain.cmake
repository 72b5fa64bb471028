# MSVC mode: the toolchain of a Windows developer's build, tried here. clang-cl,
# lld-link, llvm-rc, llvm-lib and llvm-mt of the newest LLVM (19 or later)
# over the Windows headers that Wine builds its own PE modules with
# (Debian's libwine-dev). CMake takes clang-cl as MSVC's compiler, so every
# if(MSVC) branch of the project runs. The arch comes from the cache
# (-DVORNQX_ARCH=x86, as the msvc-ARCH presets give it), its facts from its
# file of cmake/arch/. There is no C or C++ runtime for this mode: only what
# links none (VornQX.dll, a host like tests/windows/msvc_host/) builds with it.
if(NOT VORNQX_ARCH)
  message(FATAL_ERROR "MSVC mode needs -DVORNQX_ARCH=NAME, for a file of cmake/arch/")
endif()
# The compiler checks configure projects of their own, which get the arch
# only so.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNQX_ARCH)
set(VORNQX_ARCH_FACTS_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/arch/${VORNQX_ARCH}.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VORNQX_SYSTEM_PROCESSOR})

include(${CMAKE_CURRENT_LIST_DIR}/newest-llvm.cmake)
vornqx_newest_llvm(llvm_bin "MSVC mode (${VORNQX_MSVC_TARGET}) needs"
  clang-cl lld-link llvm-rc llvm-lib llvm-mt llvm-dlltool)
set(VORNQX_LLVM_BIN ${llvm_bin} CACHE INTERNAL "the LLVM of the build")
set(CMAKE_C_COMPILER ${llvm_bin}/clang-cl)
set(CMAKE_CXX_COMPILER ${llvm_bin}/clang-cl)
set(CMAKE_C_COMPILER_TARGET ${VORNQX_MSVC_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${VORNQX_MSVC_TARGET})
set(CMAKE_LINKER ${llvm_bin}/lld-link)
set(CMAKE_AR ${llvm_bin}/llvm-lib)
set(CMAKE_RC_COMPILER ${llvm_bin}/llvm-rc)
set(CMAKE_MT ${llvm_bin}/llvm-mt)

# Wine's headers: its C runtime's, then Windows'. _MSVCR_VER=0 is
# msvcrt.dll's runtime, not the UCRT's.
foreach(part msvcrt windows)
  find_path(wine_${part} NAMES stdio.h windows.h
    PATHS /usr/include/wine/wine/${part} NO_DEFAULT_PATH NO_CACHE)
  if(NOT wine_${part})
    message(FATAL_ERROR "MSVC mode needs Wine's Windows headers (libwine-dev), "
      "as scripts/install-deps installs them")
  endif()
endforeach()
# Flags that hold paths are quoted, for a path with a space.
set(flags "/imsvc \"${wine_msvcrt}\" /imsvc \"${wine_windows}\" /D_MSVCR_VER=0")
# Wine 8's winnt.h defines _Interlocked* functions that clang has as
# builtins: renamed out of their way (Wine 10's headers build as well with
# them renamed).
if(VORNQX_ARCH STREQUAL x86)
  set(clashes And64 CompareExchangePointer Decrement64 ExchangeAdd64
    ExchangePointer Increment64 Or64 Xor64)
else()
  set(clashes CompareExchange128)
endif()
foreach(name IN LISTS clashes)
  string(APPEND flags " /D_Interlocked${name}=wine_Interlocked${name}")
endforeach()
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_RC_FLAGS_INIT "/I \"${wine_windows}\"")
# The checks compile only: an executable would need a C runtime's start-up.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Nothing standard to link: no runtime, and the project's own import
# libraries (cmake/msvc-imports.cmake).
foreach(lang C CXX)
  set(CMAKE_${lang}_STANDARD_LIBRARIES "" CACHE STRING
    "no runtime in MSVC mode (cmake/clang-cl-toolchain.cmake)" FORCE)
endforeach()
