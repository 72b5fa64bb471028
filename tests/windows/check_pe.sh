#!/usr/bin/env bash
# Checks the built DLL's file, as pefile reads it (scripts/pe-facts), and
# the entry point's code as llvm-objdump reads it: the machine; exactly the
# export table's exports at their ordinals; the four imports; an entry that
# returns TRUE; no runtime sections or TLS, and exactly the sections of
# code, read-only data (the debug record and 64-bit's unwind table merged
# in), the loader's data, resources and relocations; the hardening flags
# and no W+X section; a load configuration of the arch's size with Control
# Flow Guard's flags and a guard table of exactly the exports and the
# entry, the default cookie, no writable data but the cookie and the guard
# check slot, base relocations only where the arch's facts say; neutral
# resources; at most 8 KiB.
# usage: check_pe.sh VornQX.dll LLVM-OBJDUMP MACHINE FLAGS ENTRY RELOCATIONS LOAD-CONFIG-SIZE EXPORTS
# MACHINE, FLAGS, ENTRY, RELOCATIONS and LOAD-CONFIG-SIZE are the arch's
# VORNQX_PE_* facts (cmake/arch/); EXPORTS is the export table's
# "ORDINAL=NAME ..." (library/exports.table).
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 8)) || usage
dll=$1 objdump=$2 machine=$3 flags=$4 entry=$5 relocations=$6 config_size=$7 table=$8
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/measure.sh
source "$here/measure.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$here/pe_facts.sh"

# words: the words of standard input, sorted, as one line
words() { tr -s ' ' '\n' | sed '/^$/d' | sort | paste -sd ' '; }
# has WORD LIST: whether WORD is one of LIST's words
has() { if [[ " $2 " == *" $1 "* ]]; then echo yes; else echo no; fi; }

read_pe "$dll"
expect "machine and image format" "$machine" "$(fact machine)"
expect "a DLL" yes "$(has DLL "$(fact file_flags)")"
expect "exports exactly the export table" "$(words <<<"$table")" "$(fact exports | words)"
expect "imports the three drive services and msvcrt's _snprintf only" \
  "KERNEL32.DLL!GetDriveTypeA KERNEL32.DLL!GetLogicalDrives MSVCRT.DLL!_snprintf SHLWAPI.DLL!PathFileExistsA" \
  "$(fact imports | words)"

# The entry point is DllMain itself: TRUE, and back to the loader.
# Start-up code, constructors, TLS callbacks and globals would each bring a
# section or a directory of their own. Newer llvm-objdump adds comments
# (ARM64: "// =1"), which go.
start=$(($(fact image_base) + $(fact entry)))
entry_code=$("$objdump" -d --no-show-raw-insn --print-imm-hex --start-address="$start" \
  --stop-address=$((start + 16)) "$dll" | grep -E '^ *[0-9a-f]+:' |
  sed -E 's/^ *[0-9a-f]+:[[:space:]]*//; s|[[:space:]]*//.*||; s/[[:space:]]+/ /g' | sed -n '1,/^ret/p' |
  tr '\n' ';' | sed 's/;$//; s/;/; /g')
expect "the entry point returns TRUE and does nothing else" "$entry" "$entry_code"
expect "no TLS directory" "0x0 0x0" "$(fact tls)"
sections=$(fact sections | words)
runtime=$(tr ' ' '\n' <<<"$sections" | grep -xE '\.(CRT|tls|ctors|dtors|bss)' | words || true)
expect "no runtime, constructor or TLS sections (of: $sections)" "" "$runtime"
# The debug record and the unwind table (64-bit) share .rdata; the loader's
# writable data, the resources and the relocations cannot.
expect "the sections of code, read-only data, the loader's data, resources and relocations" \
  ".data .rdata .reloc .rsrc .text" "$sections"

expect "hardening flags $flags, the only DLL characteristics" "$flags" "$(fact dll_flags | words)"
expect "relocations not stripped, so the loader may move it" no \
  "$(has RELOCS_STRIPPED "$(fact file_flags)")"
expect "no section both writable and executable" "" "$(fact writable_executable)"

# The load configuration: the loader's cookie and the Control Flow Guard
# table, whose call targets are RVAs.
pointer=4 cookie=0xBB40E64E
[[ $(fact machine) == *" 0x20B" ]] && pointer=8 cookie=0x2B992DDFA232
expect "a load configuration of $config_size bytes, as its Size says" "$config_size $config_size" \
  "$(fact load_config_size)"
guard_flags=$(fact guard_flags)
expect "guard flags: instrumented, with a function table (of ${guard_flags:-none})" 0x500 \
  "$(printf '0x%X' $((${guard_flags:-0} & 0x500)))"
calls=$(fact export_rvas | sed 's/[^ ]*=//g')
expect "the guard table holds the exports and the entry point, the only call targets" \
  "$(tr ' ' '\n' <<<"$calls $(fact entry)" | sort -u | paste -sd ' ')" "$(fact guard_targets | words)"
read -r cookie_place cookie_value <<<"$(fact cookie)"
expect "the security cookie and the guard check slot lie in writable, not executable data" \
  "writable writable" "$cookie_place $(fact guard_check_slot)"
expect "the security cookie holds the default value" "$cookie" "$cookie_value"
expect "the only writable data: the cookie and the guard check slot" "$((2 * pointer))" \
  "$(fact writable_bytes)"

# Where the loader fixes addresses up when it moves the image: in the load
# configuration, which holds addresses, and on x86 in the code.
expect "base relocations for ASLR: $relocations" "$relocations" "$(fact relocations)"

expect "resources filed as language neutral" "0" "$(fact resource_languages)"

bytes=$(file_bytes "$dll")
expect "at most 8 KiB ($bytes bytes)" "yes" "$( ((bytes <= 8192)) && echo yes)"

finish
