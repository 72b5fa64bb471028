#!/usr/bin/env bash
# Checks the built DLL's file: machine, exports, imports, what it carries
# besides its code, hardening, and the load configuration.
# usage: check_pe.sh VornQX.dll LLVM-READOBJ LLVM-OBJDUMP MACHINE FLAGS ENTRY
#          RELOCATIONS LOAD-CONFIG-SIZE EXPORTS
# MACHINE, FLAGS, ENTRY, RELOCATIONS and LOAD-CONFIG-SIZE are the arch's
# VORNQX_PE_* facts (cmake/arch/); EXPORTS is the export table's
# "ORDINAL=NAME ..." (library/exports.table).
set -euo pipefail
if (($# != 9)); then
  echo "usage: check_pe.sh VornQX.dll LLVM-READOBJ LLVM-OBJDUMP MACHINE FLAGS ENTRY RELOCATIONS LOAD-CONFIG-SIZE EXPORTS" >&2
  exit 2
fi
dll=$1 readobj=$2 objdump=$3 machine=$4 flags=$5 entry=$6 relocations=$7
config_size=$8 table=$9
# shellcheck source=tests/common/expect.sh
source "$(dirname "$0")/../common/expect.sh"
# shellcheck source=tests/windows/measure.sh
source "$(dirname "$0")/measure.sh"

field() {  # field NAME: the value of "NAME: value" in the file headers
  sed -n "s/^ *$1: *//p" <<<"$headers" | head -n 1
}

# words: the lines of standard input, sorted, as one line
words() { sort | tr '\n' ' ' | sed 's/ $//'; }

headers=$("$readobj" --file-headers "$dll")
expect "machine and image format" "$machine" "$(field Machine) $(field Magic)"
expect "a DLL" "IMAGE_FILE_DLL" "$(grep -o 'IMAGE_FILE_DLL\b' <<<"$headers" | head -n 1)"

exports=$("$readobj" --coff-exports "$dll" | sed -n 's/^ *\(Ordinal\|Name\): *//p' |
  paste -d= - - | words)
expect "exports exactly the export table" "$(tr ' ' '\n' <<<"$table" | words)" "$exports"

imports=$("$readobj" --coff-imports "$dll" | while read -r key value _; do
  case $key in
    Name:) module=${value^^} ;;
    Symbol:) echo "$module!$value" ;;
  esac
done | words)
expect "imports the three drive services and msvcrt's _snprintf only" \
  "KERNEL32.DLL!GetDriveTypeA KERNEL32.DLL!GetLogicalDrives MSVCRT.DLL!_snprintf SHLWAPI.DLL!PathFileExistsA" \
  "$imports"

# The entry point is DllMain itself: TRUE, and back to the loader.
# Start-up code, constructors, TLS callbacks and globals would each bring a
# section or a directory of their own. Newer llvm-objdump adds comments
# (ARM64: "// =1"), which go.
start=$(($(field ImageBase) + $(field AddressOfEntryPoint)))
code=$("$objdump" -d --no-show-raw-insn --print-imm-hex --start-address="$start" \
  --stop-address=$((start + 16)) "$dll" | grep -E '^ *[0-9a-f]+:' |
  sed -E 's/^ *[0-9a-f]+:[[:space:]]*//; s|[[:space:]]*//.*||; s/[[:space:]]+/ /g' | sed -n '1,/^ret/p' |
  tr '\n' ';' | sed 's/;$//; s/;/; /g')
expect "the entry point returns TRUE and does nothing else" "$entry" "$code"
expect "no TLS directory" "0x0 0x0" "$(field TLSTableRVA) $(field TLSTableSize)"
sections=$("$readobj" --sections "$dll" | sed -n 's/^ *Name: \([^ ]*\) .*/\1/p' | words)
runtime=$(tr ' ' '\n' <<<"$sections" | grep -xE '\.(CRT|tls|ctors|dtors|bss)' | words || true)
expect "no runtime, constructor or TLS sections (of: $sections)" "" "$runtime"
# The debug record and the unwind table (64-bit) share .rdata; the loader's
# writable data, the resources and the relocations cannot.
expect "the sections of code, read-only data, the loader's data, resources and relocations" \
  ".data .rdata .reloc .rsrc .text" "$sections"

expect "hardening flags $flags" "$flags" "$(grep -oE 'IMAGE_DLL_CHARACTERISTICS_(DYNAMIC_BASE|GUARD_CF|HIGH_ENTROPY_VA|NO_SEH|NX_COMPAT)' <<<"$headers" |
  sed 's/IMAGE_DLL_CHARACTERISTICS_//' | words)"
expect "relocations not stripped, so the loader may move it" "" \
  "$(grep -o 'IMAGE_FILE_RELOCS_STRIPPED' <<<"$headers" || true)"

# The sections, one a line: NAME RVA VIRTUAL-SIZE FILE-OFFSET FLAGS. The
# flags are one number: MEM_EXECUTE 0x20000000, MEM_WRITE 0x80000000.
layout=$("$readobj" --sections "$dll" | while read -r key value rest; do
  case $key in
    Name:) name=$value ;;
    VirtualSize:) size=$value ;;
    VirtualAddress:) rva=$value ;;
    PointerToRawData:) offset=$value ;;
    Characteristics) echo "$name $rva $size $offset ${rest//[()]/}" ;;
  esac
done)
wx=$(while read -r name _ _ _ flags; do
  if (((flags & 0xA0000000) == 0xA0000000)); then echo "$name"; fi
done <<<"$layout" | words)
expect "no section both writable and executable" "" "$wx"

section_at() {  # section_at RVA: the layout line of the section holding RVA
  local name rva size offset flags
  while read -r name rva size offset flags; do
    if (($1 >= rva && $1 < rva + size)); then
      echo "$name $rva $size $offset $flags"
      return
    fi
  done <<<"$layout"
}
writable() {  # writable RVA: whether RVA lies in a writable, not executable section
  local flags
  read -r _ _ _ _ flags <<<"$(section_at "$1")"
  if [[ -n $flags ]] && (((flags & 0xA0000000) == 0x80000000)); then echo yes; else echo no; fi
}
read_at() {  # read_at RVA BYTES: the little-endian number stored at RVA
  local rva offset
  read -r _ rva _ offset _ <<<"$(section_at "$1")"
  printf '0x%X\n' "0x$(od -An -v -tx1 -j $((offset + $1 - rva)) -N "$2" "$dll" |
    tr -s ' \n' '\n' | tac | tr -d '\n')"
}

# The load configuration: the loader's cookie and the Control Flow Guard
# table. The guard flags print as a number (LLVM 14) or as names after it.
config=$("$readobj" --coff-load-config "$dll")
config_field() { sed -n "s/^ *$1:* *\[* *(*\(0x[0-9A-Fa-f]*\).*/\1/p" <<<"$config" | head -n 1; }
base=$(field ImageBase) pointer=4 cookie=0xBB40E64E
[[ $(field Magic) == 0x20B ]] && pointer=8 cookie=0x2B992DDFA232
config_rva=$(field LoadConfigTableRVA)
expect "a load configuration of $config_size bytes, as its Size says" "$config_size $config_size" \
  "$(field LoadConfigTableSize) $(config_field Size)"
guard_flags=$(config_field GuardFlags)
expect "guard flags: instrumented, with a function table (of ${guard_flags:-none})" 0x500 \
  "$(printf '0x%X' $((${guard_flags:-0} & 0x500)))"
targets=$(sed -n '/^GuardFidTable \[/,/^\]/ s/^ *\(0x[0-9A-Fa-f]*\)$/\1/p' <<<"$config" |
  while read -r va; do printf '0x%X\n' $((va - base)); done | words)
export_rvas=$("$readobj" --coff-exports "$dll" | sed -n 's/^ *RVA: *//p' | while read -r rva; do
  printf '0x%X\n' "$rva"
done)
expect "the guard table holds the exports and the entry point, the only call targets" \
  "$(printf '%s\n0x%X\n' "$export_rvas" "$(field AddressOfEntryPoint)" | sort -u | words)" "$targets"
cookie_rva=$(($(config_field SecurityCookie) - base))
slot_rva=$(($(config_field GuardCFCheckFunction) - base))
expect "the security cookie and the guard check slot lie in writable, not executable data" \
  "yes yes" "$(writable "$cookie_rva") $(writable "$slot_rva")"
expect "the security cookie holds the default value" "$cookie" "$(read_at "$cookie_rva" "$pointer")"
writable_bytes=0
while read -r _ _ size _ flags; do
  if (((flags & 0x80000000) != 0)); then writable_bytes=$((writable_bytes + size)); fi
done <<<"$layout"
expect "the only writable data: the cookie and the guard check slot" "$((2 * pointer))" \
  "$writable_bytes"

# Where the loader fixes addresses up when it moves the image: in the load
# configuration, which holds addresses, and on x86 in the code.
kinds=$("$readobj" --coff-basereloc "$dll" | while read -r key value; do
  case $key in
    Type:) type=$value ;;
    Address:)
      if [[ $type == ABSOLUTE ]]; then  # the padding of a block
        continue
      elif ((value >= config_rva && value < config_rva + config_size)); then
        echo load-config
      else
        read -r name _ <<<"$(section_at "$value")"
        if [[ $name == .text ]]; then echo code; else echo "$name"; fi
      fi ;;
  esac
done | sort -u | words)
expect "base relocations for ASLR: $relocations" "$relocations" "$kinds"

languages=$("$readobj" --coff-resources "$dll" | sed -n 's/^ *Language: (ID \([0-9]*\)).*/\1/p' | words)
expect "resources filed as language neutral" "0" "$languages"

bytes=$(file_bytes "$dll")
expect "at most 8 KiB ($bytes bytes)" "yes" "$( ((bytes <= 8192)) && echo yes)"

finish
