# 64-bit ARM Windows (Windows 11 on ARM): native ARM64 processes, such as
# AnyCPU .NET, ARM64 Python or an ARM64 C program, which load neither the
# x86 nor the x64 DLL. One entry of the table of architectures (see
# x86.cmake). Debian has no aarch64 MinGW GCC, whose runtime the other
# arches' programs take.
set(VORNQX_ARCH arm64)
set(VORNQX_SYSTEM_PROCESSOR ARM64)
set(VORNQX_MINGW_TARGET aarch64-w64-mingw32)
set(VORNQX_DECORATED_EXPORTS OFF)  # one calling convention, plain names
set(VORNQX_DLL_ENTRY DllMain)
set(VORNQX_CODE_OPTIONS "")
set(VORNQX_DLL_LINK_OPTIONS "")
# The preferred base, as x64's (see x86.cmake and x64.cmake): above 4 GiB,
# clear of lld's and MSVC's default (0x1_80000000), of Wine's arm64 DLLs
# (all based at 0x10000000, so Wine moves them where there is room) and of
# Windows' own (0x7FF8_00000000 up).
set(VORNQX_IMAGE_BASE 0x64C000000)
set(VORNQX_DLLTOOL_MACHINE arm64)
set(VORNQX_MSVC_TARGET aarch64-pc-windows-msvc)
set(VORNQX_WINE_PREFIX win64)
# Not ARM64EC, whose processes load the x64 DLL (x64.cmake).
set(VORNQX_TARGET_TEST "(defined(_M_ARM64) || defined(__aarch64__)) && !defined(_M_ARM64EC)")
# No host snippets: their C is built with a MinGW GCC and their Pascal
# with a Free Pascal for the arch, which Debian has for neither (the
# release tests build arm64's C hosts with clang instead).
set(VORNQX_HOST_SNIPPETS OFF)
set(VORNQX_GOARCH arm64)
set(VORNQX_FPC_TARGET win64)
set(VORNQX_FPC_CPU aarch64)
set(VORNQX_NODE_ARCH arm64)
# Its programs run in Debian 12's arm64 Wine, in the emulated arm64 root
# of this name in the user's cache (scripts/arm64-root); the other arches
# use the host's Wine.
set(VORNQX_WINE_ROOT arm64-root)
# Only msvcrt as the programs' C runtime (clang-mingw/own-runtime.cmake):
# no C++ library to link, so no GoogleTest either.
set(VORNQX_CXX_RUNTIME OFF)
# Most of an export's need is the scan's two path buffers; ARM64 frames
# add 16-byte alignment and saved register pairs, as x64's add home space,
# so it shares x64's bound: a little above what clang needs, so that a
# frame that grows fails check_stack.
set(VORNQX_STACK_LIMIT 768)
set(VORNQX_PE_MACHINE "IMAGE_FILE_MACHINE_ARM64 (0xAA64) 0x20B")
set(VORNQX_PE_FLAGS "DYNAMIC_BASE GUARD_CF HIGH_ENTROPY_VA NX_COMPAT")
set(VORNQX_PE_ENTRY "mov w0, #0x1; ret")
# ARM64 code reaches all it uses PC-relative, so the only base
# relocations are those of the load configuration's addresses: when the
# loader moves the image, nothing else needs fixing up. Its size: the whole
# 64-bit layout (see x86.cmake).
set(VORNQX_PE_RELOCATIONS load-config)
set(VORNQX_PE_LOAD_CONFIG_SIZE 0x140)
set(VORNQX_PE_DEBUG_ENTRIES "CODEVIEW")

if(NOT VORNQX_ARCH_FACTS_ONLY)
  include(${CMAKE_CURRENT_LIST_DIR}/../clang-mingw-toolchain.cmake)
endif()
