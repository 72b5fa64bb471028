#!/usr/bin/env bash
# Checks the built DLL's file: machine, exports, imports, what it carries
# besides its code, and hardening.
# usage: check_pe.sh VornQX.dll LLVM-READOBJ LLVM-OBJDUMP MACHINE FLAGS ENTRY
#          RELOCATIONS EXPORTS
# MACHINE, FLAGS, ENTRY and RELOCATIONS are the arch's VORNQX_PE_* facts
# (cmake/arch/); EXPORTS is the export table's "ORDINAL=NAME ..."
# (library/exports.table).
set -euo pipefail
if (($# != 8)); then
  echo "usage: check_pe.sh VornQX.dll LLVM-READOBJ LLVM-OBJDUMP MACHINE FLAGS ENTRY RELOCATIONS EXPORTS" >&2
  exit 2
fi
dll=$1 readobj=$2 objdump=$3 machine=$4 flags=$5 entry=$6 relocations=$7 table=$8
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
runtime=$(tr ' ' '\n' <<<"$sections" | grep -xE '\.(CRT|tls|ctors|dtors|data|bss)' | words || true)
expect "no runtime, constructor, TLS or global data sections (of: $sections)" "" "$runtime"

expect "hardening flags $flags" "$flags" "$(grep -oE 'IMAGE_DLL_CHARACTERISTICS_(DYNAMIC_BASE|HIGH_ENTROPY_VA|NO_SEH|NX_COMPAT)' <<<"$headers" |
  sed 's/IMAGE_DLL_CHARACTERISTICS_//' | words)"
size=$(field BaseRelocationTableSize)
expect "base relocations for ASLR: $relocations" "$relocations" \
  "$([[ $size != 0x0 ]] && echo present || echo none)"
expect "relocations not stripped, so the loader may move it" "" \
  "$(grep -o 'IMAGE_FILE_RELOCS_STRIPPED' <<<"$headers" || true)"

# Each section's flags are one number: MEM_EXECUTE 0x20000000, MEM_WRITE
# 0x80000000.
wx=$("$readobj" --sections "$dll" | while read -r key value rest; do
  case $key in
    Name:) name=$value ;;
    Characteristics)
      flags=${rest//[()]/}
      (((flags & 0xA0000000) == 0xA0000000)) && echo "$name" ;;
  esac
done | words)
expect "no section both writable and executable" "" "$wx"

languages=$("$readobj" --coff-resources "$dll" | sed -n 's/^ *Language: (ID \([0-9]*\)).*/\1/p' | words)
expect "resources filed as language neutral" "0" "$languages"

bytes=$(file_bytes "$dll")
expect "at most 8 KiB ($bytes bytes)" "yes" "$( ((bytes <= 8192)) && echo yes)"

finish
