// The load configuration directory, which the DLL has no C runtime to
// bring: what a loader reads of the image before it runs any of it. lld
// finds it by its name, _load_config_used, and writes the Control Flow
// Guard tables and the __guard_* symbols it refers to, but fills in no
// field itself. In assembly, as a 64-bit image cannot hold the 32-bit
// GuardFlags of an absolute symbol in a C initializer.
//
// Its Size, the arch's VORNQX_PE_LOAD_CONFIG_SIZE, covers the whole layout
// of current Windows (0xC0 bytes on 32-bit, 0x140 on 64-bit), so every
// loader finds the guard fields. The cookie holds the default value, which
// the loader replaces with a random one at load (Wine's writes it without
// changing the page's protection: the cookie must lie in a writable
// section). The guard check slot is
// where a CFG loader writes its check; nothing here calls through it, as
// the code's only indirect calls go through the import table, which CFG
// leaves unchecked. The code reads and writes neither.
#if defined(_WIN64)
#define PTR ".quad "
#define ALIGN ".p2align 3\n"
#define COOKIE "0x00002B992DDFA232"
#else
#define PTR ".long "
#define ALIGN ".p2align 2\n"
#define COOKIE "0xBB40E64E"
#endif
#define STRING(x) #x
#define EXPAND(x) STRING(x)
#define SIZE EXPAND(VORNQX_LOAD_CONFIG_SIZE)
// A C name as the assembler spells it (i686 prefixes an underscore).
#define SYMBOL(name) EXPAND(__USER_LABEL_PREFIX__) #name

// clang-format off
asm(".data\n" ALIGN
    ".globl " SYMBOL(__security_cookie) "\n"
    SYMBOL(__security_cookie) ":\n"
    PTR COOKIE "\n"
    ".globl " SYMBOL(__guard_check_icall_fptr) "\n"
    SYMBOL(__guard_check_icall_fptr) ":\n"
    PTR "0\n"

    ".section .rdata,\"dr\"\n" ALIGN
    ".globl " SYMBOL(_load_config_used) "\n"
    SYMBOL(_load_config_used) ":\n"
    ".long " SIZE "\n"               // Size
    ".long 0\n"                      // TimeDateStamp
    ".short 0, 0\n"                  // MajorVersion, MinorVersion
    ".long 0, 0, 0\n"                // GlobalFlagsClear, GlobalFlagsSet,
                                     // CriticalSectionDefaultTimeout
    PTR "0, 0, 0, 0, 0\n"            // DeCommitFreeBlockThreshold,
                                     // DeCommitTotalFreeThreshold,
                                     // LockPrefixTable, MaximumAllocationSize,
                                     // VirtualMemoryThreshold
    PTR "0\n"                        // ProcessAffinityMask (32-bit: both
    ".long 0\n"                      // ProcessHeapFlags     in this order)
    ".short 0, 0\n"                  // CSDVersion, DependentLoadFlags
    PTR "0\n"                        // EditList
    PTR SYMBOL(__security_cookie) "\n"
    PTR "0, 0\n"                     // SEHandlerTable, SEHandlerCount: none
    PTR SYMBOL(__guard_check_icall_fptr) "\n"
    PTR "0\n"                        // GuardCFDispatchFunctionPointer
    PTR SYMBOL(__guard_fids_table) ", " SYMBOL(__guard_fids_count) "\n"
    ".long " SYMBOL(__guard_flags) "\n"
    ".short 0, 0\n"                  // CodeIntegrity: Flags, Catalog,
    ".long 0, 0\n"                   // CatalogOffset, Reserved
    PTR SYMBOL(__guard_iat_table) ", " SYMBOL(__guard_iat_count) "\n"
    PTR SYMBOL(__guard_longjmp_table) ", " SYMBOL(__guard_longjmp_count) "\n"
    PTR "0, 0, 0, 0\n"               // DynamicValueRelocTable,
                                     // CHPEMetadataPointer,
                                     // GuardRFFailureRoutine and its pointer
    ".long 0\n"                      // DynamicValueRelocTableOffset
    ".short 0, 0\n"                  // DynamicValueRelocTableSection,
                                     // Reserved2
    PTR "0\n"                        // GuardRFVerifyStackPointerFunctionPointer
    ".long 0, 0\n"                   // HotPatchTableOffset, Reserved3
    PTR "0, 0\n"                     // EnclaveConfigurationPointer,
                                     // VolatileMetadataPointer
    PTR SYMBOL(__guard_eh_cont_table) ", " SYMBOL(__guard_eh_cont_count) "\n"
    PTR "0, 0, 0, 0, 0\n"            // the three GuardXFG pointers,
                                     // CastGuardOsDeterminedFailureMode,
                                     // GuardMemcpyFunctionPointer
    ".if . - " SYMBOL(_load_config_used) " != " SIZE "\n"
    ".error \"the load configuration is not Size bytes long\"\n"
    ".endif\n"
    ".text\n");
// clang-format on
