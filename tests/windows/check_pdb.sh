#!/usr/bin/env bash
# Checks the DLL's PDB: it lies beside the DLL, the DLL's debug directory
# names it bare and carries its GUID and age, holds the arch's entries, it
# places the DLL's own functions at the DLL's addresses and at lines of
# their sources (every export among them), none of its modules is a
# library of the build machine (MinGW-w64's or GCC's), and it holds the
# SHA-256 of each source. The DLL as pefile reads it (scripts/pe-facts), the PDB
# as llvm-pdbutil does.
# usage: check_pdb.sh VornQX.dll LLVM-PDBUTIL EXPORTS DEBUG-ENTRIES
# EXPORTS is the export table's "ORDINAL=NAME ..." (library/exports.table);
# DEBUG-ENTRIES is the arch's VORNQX_PE_DEBUG_ENTRIES (cmake/arch/).
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 4)) || usage
dll=$1 pdbutil=$2 table=$3 debug_entries=$4 pdb=${1%.dll}.pdb
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$here/pe_facts.sh"

# Each function, where it is exported, and its source file: every export
# of the table, then the DLL's own functions beneath them.
functions=()
for export in $table; do
  functions+=("${export#*=} ${export#*=} library/qx_exports.cpp")
done
((${#functions[@]} > 0)) || fail "no exports in the table '$table'"
functions+=(
  "DllMain - library/dll_main.cpp"
  "vornqx::ScanMarkedDrives - detect/drive_scan.cpp"
  "vornqx::BuildLetterList - detect/letter_list.cpp"
)

if [[ ! -s $pdb ]]; then
  fail "no $(basename "$pdb") beside $dll"
  finish
fi
echo "ok: $(basename "$pdb") lies beside the DLL"

field() {  # field NAME TEXT: the value of the first "NAME: value" in TEXT
  sed -n "s/^ *$1: *//p" <<<"$2" | head -n 1
}

# The entries by type, the extended DLL characteristics' by their flags.
read_pe "$dll"
expect "the debug directory's entries: $debug_entries" "$debug_entries" "$(fact debug_entries)"
expect "the CodeView record is RSDS (PDB 7.0)" RSDS "$(fact pdb_signature)"
expect "the DLL names the bare PDB, no path" "$(basename "$pdb")" "$(fact pdb_name)"
summary=$("$pdbutil" dump --summary "$pdb")
expect "the PDB's GUID and age are the DLL's" "$(fact pdb_guid) $(fact pdb_age)" \
  "$(field GUID "$summary") $(field Age "$summary")"

# A procedure's place in the PDB: "SECTION OFFSET", in decimal.
symbols=$("$pdbutil" dump --symbols "$pdb")
place() {
  sed -n "/ S_GPROC32 .* \`$1\`\$/{n;s/.* addr = \([0-9]*\):\([0-9]*\),.*/\1 \2/p;}" \
    <<<"$symbols" | head -n 1
}
# Where the line table starts a run of lines: "FILE SECTION:OFFSET" lines.
line_runs=$("$pdbutil" dump --l "$pdb" | while read -r first _; do
  case $first in
    *:\\*) file=$first ;;
    [0-9][0-9][0-9][0-9]:*-*) echo "$file ${first%-*}" ;;
  esac
done)
# Section start addresses, in the DLL's order.
read -r -a sections <<<"$(fact section_rvas)"

for entry in "${functions[@]}"; do
  read -r name export source <<<"$entry"
  read -r section offset <<<"$(place "$name")"
  if [[ -z ${section:-} ]]; then
    fail "the PDB has no procedure $name"
    continue
  fi
  section=$((10#$section)) offset=$((10#$offset))
  rva=$(printf '0x%X' $((sections[section - 1] + offset)))
  echo "ok: the PDB has the procedure $name, at $rva"
  if [[ $export != - ]]; then
    expect "$name is where the DLL exports it" \
      "$(tr ' ' '\n' <<<"$(fact export_rvas)" | sed -n "s/^$export=//p")" "$rva"
  fi
  run=$(printf '%04d:%08X' "$section" "$offset")
  expect "$name starts a run of lines of $source" "yes" \
    "$(grep -qF -e "\\${source//\//\\} $run" <<<"$line_runs" && echo yes)"
done

# Every module's object or library is of the build, which the PDB names
# below its fixed root: none is the build machine's (MinGW-w64's import
# libraries, GCC's runtime), whose version would follow Debian's.
# shellcheck disable=SC2016  # the backquotes are llvm-pdbutil's
machine_libraries=$("$pdbutil" dump --modules "$pdb" | sed -n 's/^ *Obj: `\(\/[^`]*\)`.*/\1/p' | sort -u)
expect "the DLL links nothing of the build machine's libraries" "" "$machine_libraries"

# Each source's checksum in the PDB: SHA-256, and that of the file in this
# checkout (the PDB names it below its fixed root, C:\VornQX).
top=$(cd "$(dirname "$0")/../.." && pwd)
# One line per source: PATH (KIND: CHECKSUM).
checksums=$("$pdbutil" dump --l "$pdb" | grep -E '^[A-Z]:[\\]' | sort -u || true)
expect "the PDB holds the checksums of the sources" "yes" "$([[ -n $checksums ]] && echo yes)"
while read -r file checksum; do
  [[ -n $file ]] || continue
  source=${file#"C:\\VornQX\\"}
  source=${source//\\//}
  actual=$(sha256sum "$top/$source" 2>/dev/null | cut -d' ' -f1 | tr a-f A-F)
  expect "$source: its checksum is the SHA-256 of the source" "(SHA-256: $actual)" "$checksum"
done <<<"$checksums"

finish
