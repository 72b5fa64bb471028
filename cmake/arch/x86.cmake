# 32-bit x86 Windows: 32-bit Office and VB6, .NET x86, 32-bit Python.
# Each file of cmake/arch/ is one architecture's entry in the table of what
# differs by architecture, read by the build, the tests and the scripts
# (scripts/arches), and its toolchain file (the presets name it).
set(VORNQX_ARCH x86)
set(VORNQX_SYSTEM_PROCESSOR x86)
set(VORNQX_MINGW_TARGET i686-w64-mingw32)
# __stdcall names carry their argument bytes (FindNewQX@4): the export list
# spells them so, and the link and the import libraries strip them.
set(VORNQX_DECORATED_EXPORTS ON)
set(VORNQX_DLL_ENTRY _DllMain@12)
# 32-bit Windows guarantees a 4-byte aligned stack only, and clang, which
# compiles the DLL's code, keeps to that for this
# target: no frame is padded to 16 bytes, and the scan's frame is the
# library's whole stack cost. It writes no unwind tables for it either.
# Nothing unwinds through the library, so it installs no SEH handler.
set(VORNQX_CODE_OPTIONS "")
# The DLL's link options of the arch, in lld-link's spelling, which the
# MinGW link passes through (library/CMakeLists.txt).
set(VORNQX_DLL_LINK_OPTIONS -noseh)
# The DLL's preferred base, where a loader that honours it (Wine 8) maps it
# when that is free; Windows' ASLR and Wine 10 map a DYNAMIC_BASE DLL where
# they choose (Wine 10 just below its own DLLs). lld's default, 0x10000000
# as MSVC's, is that of every DLL linked without one and of Wine's resource
# DLLs; GNU ld's, from the file name, fell inside Wine's gdi32. This lies
# below Wine's own DLLs (0x61500000 up) and Windows' (0x50000000 to
# 0x78000000 under ASLR, 0x70000000 up before it), high in the range Wine
# keeps free for the process (0x00110000 to 0x68000000), whose heaps grow
# from the bottom.
set(VORNQX_IMAGE_BASE 0x4C000000)
set(VORNQX_DLLTOOL_MACHINE i386)
set(VORNQX_MSVC_TARGET i686-pc-windows-msvc)
# The C preprocessor's test that a compiler targets the arch, by which the
# CMake package tells which arch a project builds for
# (cmake/VornQXTargetArch.cmake.in): what the compiler targets, not what the
# toolchain calls the processor, which many toolchain files leave unset and
# which a 32-bit build on 64-bit Windows may give as the host's. At most
# one arch's test holds for any compiler.
set(VORNQX_TARGET_TEST "defined(_M_IX86) || defined(__i386__)")
set(VORNQX_WINE_PREFIX win32)
# The user's README's host programs are built and run for it
# (tests/release/snippets_test.sh), with these names of the arch in Go and
# Free Pascal.
set(VORNQX_HOST_SNIPPETS ON)
set(VORNQX_GOARCH 386)
set(VORNQX_FPC_TARGET win32)
set(VORNQX_FPC_CPU i386)
# Node.js's name of the arch (process.arch; npm's "cpu"): the npm package's
# win32-<name>/ folder (scripts/npm-package).
set(VORNQX_NODE_ARCH ia32)
# The host's Wine runs the programs; an arch whose Wine lives in an
# emulated root names the root (arm64.cmake).
set(VORNQX_WINE_ROOT "")
# Programs link the MinGW GCC's libstdc++ statically, so tests may use
# GoogleTest and the whole C++ library (cmake/clang-mingw/gcc-runtime.cmake;
# arm64's programs have msvcrt alone).
set(VORNQX_CXX_RUNTIME ON)
# Bytes an exported call may take of the stack (tests/windows/check_stack.sh).
set(VORNQX_STACK_LIMIT 640)
# What tests/windows/check_pe.sh requires of the DLL: the machine and the
# optional header's magic, the DLL characteristics, the entry point's code
# (TRUE, popping DllMain's three arguments), where the image carries base
# relocations (32-bit code holds absolute addresses; the load configuration
# holds the addresses of the cookie, the guard check slot and the guard
# table), and the size of the load configuration, which
# library/load_config.cpp is built to: the whole layout of current Windows,
# 0xC0 bytes on 32-bit.
# NO_SEH rather than a SafeSEH table: the code installs no exception
# handler, so the table would be empty, and NO_SEH makes the loader refuse
# every handler in the image, which an empty table does too but only for
# loaders that read it.
set(VORNQX_PE_MACHINE "IMAGE_FILE_MACHINE_I386 (0x14C) 0x10B")
set(VORNQX_PE_FLAGS "DYNAMIC_BASE GUARD_CF NO_SEH NX_COMPAT")
set(VORNQX_PE_ENTRY "movl $0x1, %eax; retl $0xc")
set(VORNQX_PE_RELOCATIONS "code load-config")
set(VORNQX_PE_LOAD_CONFIG_SIZE 0xC0)
# The DLL's debug directory (tests/windows/check_pdb.sh): the CodeView
# record of its PDB, and on x64 the extended characteristics' flags.
set(VORNQX_PE_DEBUG_ENTRIES "CODEVIEW")

if(NOT VORNQX_ARCH_FACTS_ONLY)
  include(${CMAKE_CURRENT_LIST_DIR}/../clang-mingw-toolchain.cmake)
endif()
