"""Prints what a PE file holds, as pefile reads it, one "NAME: VALUE" a line,
for tests/windows/check_pe.sh and check_pdb.sh to hold against what the
DLL must be. Numbers are hex; lists are words. A fact the file lacks is
left out, so its check fails by name.
usage: pe_facts.py FILE
"""

import hashlib
import sys
import uuid

import pefile

# The extended DLL characteristics' flags (a debug entry of their own),
# which pefile does not name.
EX_FLAGS = {"CET_COMPAT": 0x1}


def flag_names(value, flags):
    """The names of the flags set in value, then any bits left unnamed."""
    names = []
    for name, bit in flags.items():
        if value & bit:
            names.append(name)
            value &= ~bit
    return sorted(names) + ([f"0x{value:X}"] if value else [])


def pefile_flags(prefix, table):
    """pefile's flags of that prefix, by their names without it."""
    return {name[len(prefix):]: bit for name, bit in pefile.retrieve_flags(table, prefix)}


def main(path):
    pe = pefile.PE(path)
    header, optional = pe.FILE_HEADER, pe.OPTIONAL_HEADER
    base = optional.ImageBase
    facts = {}

    def directory(name):
        return optional.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY[name]]

    def section_at(rva):
        for section in pe.sections:
            if section.VirtualAddress <= rva < section.VirtualAddress + section.Misc_VirtualSize:
                return section
        return None

    def name_of(section):
        return section.Name.rstrip(b"\0").decode()

    def access(rva):
        """How the loader maps rva: writable, executable, both, read-only."""
        section = section_at(rva)
        if section is None:
            return "outside"
        write, execute = section.IMAGE_SCN_MEM_WRITE, section.IMAGE_SCN_MEM_EXECUTE
        return {(True, True): "writable+executable", (True, False): "writable",
                (False, True): "executable"}.get((write, execute), "read-only")

    facts["machine"] = (f"{pefile.MACHINE_TYPE.get(header.Machine, '?')} "
                        f"(0x{header.Machine:X}) 0x{optional.Magic:X}")
    facts["file_flags"] = flag_names(
        header.Characteristics, pefile_flags("IMAGE_FILE_", pefile.IMAGE_CHARACTERISTICS))
    facts["dll_flags"] = flag_names(
        optional.DllCharacteristics,
        pefile_flags("IMAGE_DLLCHARACTERISTICS_", pefile.DLL_CHARACTERISTICS))
    facts["image_base"] = f"0x{base:X}"
    facts["entry"] = f"0x{optional.AddressOfEntryPoint:X}"
    tls = directory("IMAGE_DIRECTORY_ENTRY_TLS")
    facts["tls"] = f"0x{tls.VirtualAddress:X} 0x{tls.Size:X}"

    facts["sections"] = [name_of(s) for s in pe.sections]
    facts["section_rvas"] = [f"0x{s.VirtualAddress:X}" for s in pe.sections]
    facts["writable_executable"] = [name_of(s) for s in pe.sections
                                    if s.IMAGE_SCN_MEM_WRITE and s.IMAGE_SCN_MEM_EXECUTE]
    facts["writable_bytes"] = str(sum(s.Misc_VirtualSize for s in pe.sections
                                      if s.IMAGE_SCN_MEM_WRITE))

    exports = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    symbols = exports.symbols if exports else []
    facts["exports"] = sorted(f"{s.ordinal}={(s.name or b'').decode()}" for s in symbols)
    facts["export_rvas"] = sorted(f"{(s.name or b'').decode()}=0x{s.address:X}" for s in symbols)

    imports = []
    for entries, mark in (("DIRECTORY_ENTRY_IMPORT", ""),
                          ("DIRECTORY_ENTRY_DELAY_IMPORT", "(delayed)")):
        for module in getattr(pe, entries, []):
            for symbol in module.imports:
                name = symbol.name.decode() if symbol.name else f"#{symbol.ordinal}"
                imports.append(f"{module.dll.decode().upper()}!{name}{mark}")
    facts["imports"] = sorted(imports)

    # The load configuration: its size by the directory and by its own
    # field, the guard flags and function table, the cookie and check slot.
    config_dir = directory("IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG")
    config = getattr(pe, "DIRECTORY_ENTRY_LOAD_CONFIG", None)
    if config:
        config = config.struct
        pointer = 8 if optional.Magic == pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS else 4
        facts["load_config_size"] = f"0x{config_dir.Size:X} 0x{config.Size:X}"
        facts["guard_flags"] = f"0x{config.GuardFlags:X}"
        # Each entry: an RVA and as many bytes of metadata as the flags'
        # top nibble says.
        stride = 4 + (config.GuardFlags >> 28)
        table = config.GuardCFFunctionTable - base if config.GuardCFFunctionTable else 0
        facts["guard_targets"] = sorted(
            f"0x{pe.get_dword_at_rva(table + i * stride):X}"
            for i in range(config.GuardCFFunctionCount if table else 0))
        cookie = config.SecurityCookie - base
        read = pe.get_qword_at_rva if pointer == 8 else pe.get_dword_at_rva
        facts["cookie"] = f"{access(cookie)} 0x{read(cookie):X}"
        facts["guard_check_slot"] = access(config.GuardCFCheckFunctionPointer - base)

    kinds, config_start = set(), config_dir.VirtualAddress
    for block in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []):
        for relocation in block.entries:
            if relocation.type == pefile.RELOCATION_TYPE["IMAGE_REL_BASED_ABSOLUTE"]:
                continue  # a block's padding
            if config_start <= relocation.rva < config_start + config_dir.Size:
                kinds.add("load-config")
            else:
                section = section_at(relocation.rva)
                name = name_of(section) if section else "outside"
                kinds.add("code" if name == ".text" else name)
    facts["relocations"] = sorted(kinds)

    # Type, name, language: the language is the third level's ID.
    languages = set()
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        for name in kind.directory.entries:
            languages.update(str(language.id) for language in name.directory.entries)
    facts["resource_languages"] = sorted(languages)
    # The version record's bytes, by their SHA-256.
    for kind in resources.entries if resources else []:
        if kind.id == pefile.RESOURCE_TYPE["RT_VERSION"]:
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    record = pe.get_data(data.OffsetToData, data.Size)
                    facts["version_record"] = hashlib.sha256(record).hexdigest()

    # The debug directory's entries by type, the extended DLL
    # characteristics' by their flags; the CodeView record's fields.
    entries = []
    for debug in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        kind = pefile.DEBUG_TYPE.get(debug.struct.Type, f"0x{debug.struct.Type:X}")
        kind = kind.replace("IMAGE_DEBUG_TYPE_", "")
        if kind == "EX_DLLCHARACTERISTICS":
            entries += flag_names(pe.get_dword_at_rva(debug.struct.AddressOfRawData), EX_FLAGS)
            continue
        entries.append(kind)
        if kind == "CODEVIEW" and debug.entry:
            record = debug.entry
            guid = pe.get_data(debug.struct.AddressOfRawData + 4, 16)
            facts["pdb_signature"] = record.CvSignature.decode(errors="replace")
            facts["pdb_guid"] = "{" + str(uuid.UUID(bytes_le=guid)).upper() + "}"
            facts["pdb_age"] = str(record.Age)
            facts["pdb_name"] = record.PdbFileName.rstrip(b"\0").decode(errors="replace")
    facts["debug_entries"] = entries

    for name, value in facts.items():
        print(f"{name}: {value if isinstance(value, str) else ' '.join(value)}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)  # a bad command line, as the scripts' usage exits
    main(sys.argv[1])
