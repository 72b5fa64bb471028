# 64-bit x86 Windows: 64-bit Office, .NET x64 (and AnyCPU on x64 Windows),
# 64-bit Python. One entry of the table of architectures (see x86.cmake).
set(VORNQX_ARCH x64)
set(VORNQX_SYSTEM_PROCESSOR AMD64)
set(VORNQX_MINGW_TARGET x86_64-w64-mingw32)
set(VORNQX_DECORATED_EXPORTS OFF)  # one calling convention, plain names
set(VORNQX_DLL_ENTRY DllMain)
set(VORNQX_CODE_OPTIONS "")
# Shadow-stack (CET) compatible: a host that enforces CET loads it. Nothing
# here longjmps, throws or switches stacks.
set(VORNQX_DLL_LINK_OPTIONS -cetcompat)
# The preferred base (see x86.cmake), above 4 GiB as 64-bit images go, clear
# of lld's and MSVC's default (0x1_80000000), Wine's DLLs (0x1_70000000 to
# 0x3_C0000000, and a few below 4 GiB), GNU ld's bases from the file name
# (0x2_00000000 to 0x4_00000000) and Windows' own DLLs (0x7FF8_00000000 up).
set(VORNQX_IMAGE_BASE 0x64C000000)
set(VORNQX_DLLTOOL_MACHINE i386:x86-64)
set(VORNQX_MSVC_TARGET x86_64-pc-windows-msvc)
# ARM64EC code (_M_ARM64EC, also _M_X64) loads x64 DLLs.
set(VORNQX_TARGET_TEST "defined(_M_X64) || defined(__x86_64__)")
# A WoW64 prefix, which also runs 32-bit programs.
set(VORNQX_WINE_PREFIX win64)
set(VORNQX_HOST_SNIPPETS ON)
set(VORNQX_GOARCH amd64)
set(VORNQX_FPC_TARGET win64)
set(VORNQX_FPC_CPU x86_64)
set(VORNQX_NODE_ARCH x64)
set(VORNQX_WINE_ROOT "")
set(VORNQX_CXX_RUNTIME ON)
# x64 frames hold more: saved registers of 8 bytes, the 32 bytes of home
# space that every call reserves for its callee, and 16-byte alignment.
set(VORNQX_STACK_LIMIT 768)
set(VORNQX_PE_MACHINE "IMAGE_FILE_MACHINE_AMD64 (0x8664) 0x20B")
set(VORNQX_PE_FLAGS "DYNAMIC_BASE GUARD_CF HIGH_ENTROPY_VA NX_COMPAT")
set(VORNQX_PE_ENTRY "movl $0x1, %eax; retq")
# clang reaches all the DLL uses RIP-relative, so the only base
# relocations are those of the load configuration's addresses: when the
# loader moves the image, nothing else needs fixing up. Its size: the whole
# 64-bit layout (see x86.cmake).
set(VORNQX_PE_RELOCATIONS load-config)
set(VORNQX_PE_LOAD_CONFIG_SIZE 0x140)
set(VORNQX_PE_DEBUG_ENTRIES "CODEVIEW CET_COMPAT")

if(NOT VORNQX_ARCH_FACTS_ONLY)
  include(${CMAKE_CURRENT_LIST_DIR}/../clang-mingw-toolchain.cmake)
endif()
