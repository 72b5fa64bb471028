#!/usr/bin/env bash
# Builds host.c as an MSVC toolchain would (clang for the *-windows-msvc
# target, no C runtime, lld-link against VornQX.lib only), or with ABI
# mingw in MinGW mode (clang for the *-w64-mingw32 target, no C runtime,
# lld against libVornQX.dll.a only), and runs it under Wine in the layout
# of DRIVES-FILE, where the library must report the QX drives the file
# expects. A second build that expects other letters must fail, so a host
# that cannot see the library's answer does not pass.
# usage: host_test.sh ARCH INCLUDE-DIR LIB-DIR BIN-DIR BASE-PREFIX WORK-DIR DRIVES-FILE [msvc|mingw]
# LIB-DIR holds the ABI's import library (VornQX.lib by default), BIN-DIR
# VornQX.dll; BASE-PREFIX is a Wine prefix of the arch's bitness or a win64
# one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
# shellcheck source=scripts/arches
source "$top/scripts/arches"
(($# == 7 || $# == 8)) || usage
abi=${8:-msvc}
case $abi in
  msvc) target_fact=VORNQX_MSVC_TARGET implib=VornQX.lib ;;
  mingw) target_fact=VORNQX_MINGW_TARGET implib=libVornQX.dll.a ;;
  *) bad_argument "ABI '$abi' is neither msvc nor mingw" ;;
esac
target=$(arch_fact "$1" "$target_fact" 2>/dev/null) ||
  bad_argument "ARCH '$1' is not an arch of cmake/arch/"
[[ -f $3/$implib ]] || bad_argument "LIB-DIR '$3' holds no $implib"
[[ -f $4/VornQX.dll ]] || bad_argument "BIN-DIR '$4' holds no VornQX.dll"
arch=$1 include=$2 lib=$3 bin=$4 base=$5 work=$6 drives=$7
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$top/tests/windows/pe_facts.sh"
expected=$("$top/scripts/drives-expectation" "$drives")
other=${expected}C  # never a list: C would come first

fresh_folder "$work"
mkdir -p "$work/bin"
build() {  # build EXE EXPECTED-LETTERS
  clang --target="$target" -ffreestanding -O2 -Wall -Wextra -Werror \
    -I"$include" -DVORNQX_EXPECTED="\"$2\"" -c "$here/host.c" -o "$work/$1.obj"
  if [[ $abi == msvc ]]; then
    lld-link /nologo /nodefaultlib /subsystem:console /entry:host_main \
      /out:"$work/bin/$1.exe" "$work/$1.obj" "$lib/$implib"
  else
    clang --target="$target" -fuse-ld=lld -nostdlib -Wl,-e,host_main -Wl,--subsystem,console \
      -o "$work/bin/$1.exe" "$work/$1.obj" "$lib/$implib"
  fi
}
echo "building the $arch $abi-ABI host against $lib/$implib"
build host "$expected"
build host_other "$other"
cp "$bin/VornQX.dll" "$work/bin/"

# The hints, which GNU dlltool 2.40 writes as ordinals and later ones as
# places in the name table, aside: the loader binds by name.
read_pe "$work/bin/host.exe"
expect "the host imports FindNewQX and GetQXList by name from VornQX.dll only" \
  "VORNQX.DLL!FindNewQX VORNQX.DLL!GetQXList" "$(fact imports)"

# The command fails, so that wine-drives keeps the prefix, unless both hosts
# exit as they should.
# shellcheck disable=SC2016  # the inner shell's variables
"$top/scripts/wine-drives" "$base" "$work/run" "$drives" "$work/bin" sh -c \
  'wine host.exe; host=$?; wine host_other.exe; other=$?; echo "exits $host $other"
   [ "$host" = 0 ] && [ "$other" != 0 ]' >"$work/run.log" || true
read -r host_exit other_exit < <(sed -n 's/^exits \([0-9]*\) \([0-9]*\)\r\{0,1\}$/\1 \2/p' \
  "$work/run.log") || true
expect "the $arch $abi-ABI host sees '$expected' through $implib (exit codes: host.c)" \
  0 "${host_exit:-none}"
expect "the $arch host that expects '$other' fails" \
  failed "$( ((${other_exit:-0} != 0)) && echo failed || echo "exit ${other_exit:-none}")"
finish
