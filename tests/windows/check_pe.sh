#!/usr/bin/env bash
# Checks the built DLL's file: machine, exports, imports and hardening.
# usage: check_pe.sh VornQX.dll
set -euo pipefail
dll=$1
readobj=llvm-readobj-14
failures=0

expect() {  # expect WHAT EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

headers=$($readobj --file-headers "$dll")
expect "32-bit x86 DLL" "IMAGE_FILE_MACHINE_I386 DLL" \
  "$(grep -o 'IMAGE_FILE_MACHINE_I386' <<<"$headers" | head -1) $(grep -q 'IMAGE_FILE_DLL ' <<<"$headers" && echo DLL)"

exports=$($readobj --coff-exports "$dll" | awk '/Ordinal:/ {o=$2} /Name:/ {printf "%s=%s ", o, $2}')
expect "exports exactly FindNewQX at 1 and GetQXList at 2" "1=FindNewQX 2=GetQXList " "$exports"

imports=$($readobj --coff-imports "$dll" | awk '/^  Name:/ {print toupper($2)}' | sort | tr '\n' ' ')
expect "imports system DLLs only" "KERNEL32.DLL MSVCRT.DLL SHLWAPI.DLL " "$imports"

flags=$(grep -oE 'IMAGE_DLL_CHARACTERISTICS_(DYNAMIC_BASE|NX_COMPAT)' <<<"$headers" | sort | tr '\n' ' ')
expect "ASLR and DEP" "IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE IMAGE_DLL_CHARACTERISTICS_NX_COMPAT " "$flags"

relocs=$(awk '/BaseRelocationTableSize:/ {print ($2 != "0x0") ? "present" : "none"}' <<<"$headers")
expect "base relocations for ASLR" "present" "$relocs"

wx=$($readobj --sections "$dll" | awk '
  /Name:/ {name=$2; w=0; x=0}
  /IMAGE_SCN_MEM_WRITE/ {w=1}
  /IMAGE_SCN_MEM_EXECUTE/ {x=1}
  /^  }/ {if (w && x) printf "%s ", name}')
expect "no section both writable and executable" "" "$wx"

((failures == 0))
