"""The project's one reader of PE files, by pefile; run by scripts/pe-facts,
which checks its command line.
  facts FILE           what the file holds, one "NAME: VALUE" a line, for the
                       checks to hold against what it must be. Numbers are
                       hex; lists are words. A fact the file lacks is left
                       out, so its check fails by name.
  managed FILE...      those that are managed assemblies (a CLI header), one
                       a line; a file pefile cannot read is none.
  certificate FILE OUT the PKCS#7 SignedData of the certificate table into
                       OUT; exit 1 when there is none.
  differ MODE A B      where A and B differ (exit 1), or nothing (exit 0);
                       MODE without-pdb-fields sets aside the fields that
                       follow from the PDB (CodeView GUID and age, CheckSum).
"""

import hashlib
import struct
import sys
import uuid

try:
    import pefile
except ImportError:
    print(f"pe-facts: {sys.executable} does not import pefile; install python3-pefile"
          " (scripts/install-deps, as root)", file=sys.stderr)
    sys.exit(1)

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


def print_facts(path):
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
    facts["windows_versions"] = (
        f"{optional.MajorOperatingSystemVersion}.{optional.MinorOperatingSystemVersion} "
        f"{optional.MajorSubsystemVersion}.{optional.MinorSubsystemVersion}")
    facts["checksum_offset"] = f"0x{optional.get_field_absolute_offset('CheckSum'):X}"
    facts["image_base"] = f"0x{base:X}"
    facts["entry"] = f"0x{optional.AddressOfEntryPoint:X}"
    tls = directory("IMAGE_DIRECTORY_ENTRY_TLS")
    facts["tls"] = f"0x{tls.VirtualAddress:X} 0x{tls.Size:X}"

    facts["sections"] = [name_of(s) for s in pe.sections]
    facts["section_rvas"] = [f"0x{s.VirtualAddress:X}" for s in pe.sections]
    facts["section_offsets"] = [f"{name_of(s)}=0x{s.PointerToRawData:X}" for s in pe.sections]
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


def managed(paths):
    cli = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_COM_DESCRIPTOR"]
    for path in paths:
        try:
            if pefile.PE(path, fast_load=True).OPTIONAL_HEADER.DATA_DIRECTORY[cli].VirtualAddress:
                print(path)
        except pefile.PEFormatError:
            pass


def certificate(path, out):
    """The certificate table's signature as it is stored: osslsigncode's
    extract-signature writes it in other forms in other versions (Debian
    12's with the table entry's header)."""
    pe = pefile.PE(path, fast_load=True)
    table = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]]
    entry = pe.__data__[table.VirtualAddress:table.VirtualAddress + table.Size]
    # WIN_CERTIFICATE: its length, revision and type (2: PKCS#7 SignedData).
    if not table.VirtualAddress or len(entry) < 12 or struct.unpack_from("<IHH", entry)[2] != 2:
        sys.exit(1)
    der = entry[8:struct.unpack_from("<I", entry)[0]]
    # Without the table's padding: the outer SEQUENCE's own length.
    if der[0] != 0x30:
        sys.exit(1)
    count = der[1] & 0x7F  # of the length's own bytes, in the long form
    size = 2 + der[1] if der[1] < 0x80 else 2 + count + int.from_bytes(der[2:2 + count], "big")
    with open(out, "wb") as file:
        file.write(der[:size])


def differ(mode, *paths):
    data = [bytearray(open(path, "rb").read()) for path in paths]

    def parse(blob):
        try:
            pe = pefile.PE(data=bytes(blob), fast_load=True)
        except pefile.PEFormatError:
            return None
        pe.parse_data_directories(
            directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DEBUG"]])
        return pe

    pes = [parse(blob) for blob in data]
    if mode == "without-pdb-fields" and all(pes):
        for pe, blob in zip(pes, data):
            fields = [(pe.OPTIONAL_HEADER.get_field_absolute_offset("CheckSum"), 4)]
            for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
                cv = entry.entry
                if entry.struct.Type == 2 and cv is not None and cv.CvSignature == b"RSDS":
                    start = entry.struct.PointerToRawData
                    fields += [(start + 4, 16), (start + 20, 4)]  # GUID, age
            for start, size in fields:
                blob[start:start + size] = bytes(size)
    if data[0] == data[1]:
        return

    def where(pe, blob, offset):
        if pe is None:
            line = blob[:offset].count(b"\n") + 1
            return f"byte {offset:#x}" + (f" (line {line})" if b"\0" not in blob else "")
        best = None  # the innermost structure of pefile's that holds the byte
        for s in pe.__structures__:
            start = s.get_file_offset()
            if start <= offset < start + s.sizeof() and (best is None or start >= best.get_file_offset()):
                best = s
        field = ""
        if best is not None:
            rel = offset - best.get_file_offset()
            names = [n for n, o in sorted(best.__field_offsets__.items(), key=lambda i: i[1]) if o <= rel]
            field = f" ({best.name}.{names[-1]})" if names else f" ({best.name})"
        for section in pe.sections:
            start = section.PointerToRawData
            if start <= offset < start + section.SizeOfRawData:
                name = section.Name.rstrip(b"\0").decode("ascii", "replace")
                return f"section {name} at {offset - start:#x} (file offset {offset:#x}){field}"
        if offset < pe.OPTIONAL_HEADER.SizeOfHeaders:
            return f"the PE headers at {offset:#x}{field}"
        return f"after the sections (a signature or appended data) at {offset:#x}"

    a, b = data
    runs, offset = [], 0  # (start, size): a run takes in gaps of up to 8 equal bytes
    end = min(len(a), len(b))
    while offset < end:
        if a[offset] != b[offset]:
            if runs and offset - sum(runs[-1]) <= 8:
                runs[-1] = (runs[-1][0], offset + 1 - runs[-1][0])
            else:
                runs.append((offset, 1))
        offset += 1
    lines = [f"{where(pes[0], a, start)}, {size} byte{'s' if size > 1 else ''}" for start, size in runs]
    if len(a) != len(b):
        lines.append(f"size {len(a)} bytes, the second file's {len(b)}")
    shown = lines[:8] + ([f"and {len(lines) - 8} more places"] if len(lines) > 8 else [])
    print("\n".join(shown))
    sys.exit(1)


COMMANDS = {"facts": print_facts, "managed": lambda *paths: managed(paths),
            "certificate": certificate, "differ": differ}

if __name__ == "__main__":
    COMMANDS[sys.argv[1]](*sys.argv[2:])
