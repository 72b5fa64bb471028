#!/usr/bin/env bash
# Holds the DLL of MSVC mode (clang-cl, lld-link) to the MinGW one of the
# same source and arch: the same machine, preferred base, DLL and file
# characteristics, Windows versions, exports, imports, sections, version
# record, debug entries, base relocations, load configuration and Control
# Flow Guard flags and resource languages, and no TLS
# or runtime section, as pefile reads them (scripts/pe-facts). They differ where
# they must: their code (each compiler's, padded with int3 by lld-link and
# with nop by MinGW's lld) and their PDBs, which hold each compiler's
# objects and linker's command line, so the PDB's GUID, its hash, too.
# usage: msvc_dll_test.sh MSVC-DLL MINGW-DLL
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 2)) || usage
for dll in "$@"; do
  [[ -f $dll ]] || bad_argument "'$dll' is not a file"
done
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$here/pe_facts.sh"

read_pe "$2"
mingw=$facts
read_pe "$1"
for name in machine image_base dll_flags file_flags windows_versions exports imports sections \
  version_record debug_entries relocations load_config_size guard_flags resource_languages; do
  expect "the same $name as the MinGW DLL" "$(facts=$mingw fact "$name")" "$(fact "$name")"
done
expect "no TLS directory" "0x0 0x0" "$(fact tls)"
expect "no runtime, constructor, TLS or CRT load-configuration section" "" \
  "$(fact sections | tr ' ' '\n' | grep -xE '\.(CRT|tls|ctors|dtors|bss|00cfg|gfids)' || true)"
expect "a PDB of its own, so another GUID" different \
  "$([[ $(fact pdb_guid) != "$(facts=$mingw fact pdb_guid)" ]] && echo different)"
finish
