#!/usr/bin/env bash
# Builds host.c as an MSVC toolchain would (clang for the *-windows-msvc
# target, no C runtime, lld-link against VornQX.lib only) and runs it under
# Wine in the layout of DRIVES-FILE, where the library must report the QX
# drives the file expects. A second build that expects other letters must
# fail, so a host that cannot see the library's answer does not pass.
# usage: host_test.sh ARCH INCLUDE-DIR LIB-DIR BIN-DIR BASE-PREFIX WORK-DIR
#          DRIVES-FILE
# LIB-DIR holds VornQX.lib, BIN-DIR VornQX.dll; BASE-PREFIX is a Wine prefix
# of the arch's bitness or a win64 one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/arches
source "$here/../../../scripts/arches"
if (($# != 7)) || ! target=$(arch_fact "$1" VORNQX_MSVC_TARGET); then
  echo "usage: host_test.sh ARCH INCLUDE-DIR LIB-DIR BIN-DIR BASE-PREFIX WORK-DIR DRIVES-FILE" >&2
  echo "  ARCH: one of ${arches[*]}" >&2
  exit 2
fi
arch=$1 include=$2 lib=$3 bin=$4 base=$5 work=$6 drives=$7
expected=$("$here/../../../scripts/drives-expectation" "$drives")
other=${expected}C  # never a list: C would come first

rm -rf "$work"
mkdir -p "$work/bin"
build() {  # build EXE EXPECTED-LETTERS
  clang --target="$target" -ffreestanding -O2 -Wall -Wextra -Werror \
    -I"$include" -DVORNQX_EXPECTED="\"$2\"" -c "$here/host.c" -o "$work/$1.obj"
  lld-link /nologo /nodefaultlib /subsystem:console /entry:host_main \
    /out:"$work/bin/$1.exe" "$work/$1.obj" "$lib/VornQX.lib"
}
echo "building the $arch MSVC-ABI host against $lib/VornQX.lib"
build host "$expected"
build host_other "$other"
cp "$bin/VornQX.dll" "$work/bin/"

imports=$(llvm-readobj --coff-imports "$work/bin/host.exe" | grep -E '^ *(Name|Symbol):' | tr '\n' ' ' | tr -s ' ')
want_imports=" Name: VornQX.dll Symbol: FindNewQX (1) Symbol: GetQXList (2) "
if [[ $imports != "$want_imports" ]]; then
  printf 'FAIL: the host should import the undecorated exports only\n  expected:%s\n  actual:  %s\n' \
    "$want_imports" "$imports"
  exit 1
fi
echo "ok: the host imports FindNewQX and GetQXList by name from VornQX.dll only"

status=0
"$here/../../../scripts/wine-drives" "$base" "$work/run" "$drives" \
  "$work/bin" bash -c 'wine host.exe; echo "host: $?"; wine host_other.exe; echo "host_other: $?"' \
  >"$work/run.log" || status=$?
cat "$work/run.log"
if ((status != 0)) || ! grep -qx 'host: 0' "$work/run.log" || grep -qx 'host_other: 0' "$work/run.log"; then
  echo "FAIL: the $arch host should exit 0 for '$expected' and nonzero for '$other' (codes: host.c);"
  echo "  its Wine prefix is kept in $work/run"
  exit 1
fi
rm -rf "$work/run"  # a copy of the base prefix: hundreds of MB
echo "ok: the $arch MSVC-ABI host sees '$expected' through VornQX.lib"
