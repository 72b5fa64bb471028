#!/usr/bin/env bash
# Makes Debian's Free Pascal build Windows programs: Debian ships the
# compiler for Linux and the sources of every RTL, but no Windows units and
# no i386 compiler on amd64. From fp-compiler and fpc-source this builds,
# in DIR, the cross compiler ppcross386 and the units a console program
# needs (system, sysinit, objpas, fpintres) in DIR/win32 and DIR/win64.
# Then: fpc -n -Twin32 -Pi386 -XpDIR -FuDIR/win32 PROGRAM.pas (or -Twin64
# -Px86_64 -FuDIR/win64, with Debian's own ppcx64).
# usage: fpc_windows.sh DIR
set -euo pipefail
# shellcheck source=scripts/arguments
source "$(dirname "$0")/../../scripts/arguments"
(($# == 1)) || usage
dir=$(realpath -m "$1")
fresh_folder "$dir"
version=$(fpc -iV)
source=/usr/share/fpcsrc/$version
messages=$(dirname "$(readlink -f "$(fpc -PB)")")/msg/errore.msg
for need in "$source/compiler/pp.pas" "$source/rtl/win64/system.pp" "$messages"; do
  [[ -f $need ]] || { echo "fpc_windows: no $need (packages fp-compiler, fpc-source)" >&2; exit 1; }
done
mkdir -p "$dir/build/msg2inc" "$dir/build/msg" "$dir/build/compiler"

echo "building Free Pascal $version's i386 cross compiler in $dir"
quiet() { "$@" >"$dir/build/last.log" 2>&1 || { cat "$dir/build/last.log"; exit 1; }; }
# The compiler's message tables are generated from its message file.
quiet fpc -FE"$dir/build/msg2inc" "$source/compiler/utils/msg2inc.pp"
(cd "$dir/build/msg" && quiet "$dir/build/msg2inc/msg2inc" "$messages" msg msg)
(cd "$source/compiler" && quiet fpc -dI386 -Fui386 -Fusystems -Fux86 -Fii386 -Fix86 \
  -Fiinc -Fi"$dir/build/msg" -FU"$dir/build/compiler" -o"$dir/ppcross386" pp.pas)

# os cpu units: the RTL of each Windows target, system unit first.
while read -r os cpu units; do
  echo "building the $os units in $dir/$os"
  mkdir -p "$dir/$os"
  paths=(-Fi"$source/rtl/inc" -Fi"$source/rtl/$cpu" -Fi"$source/rtl/x86" -Fi"$source/rtl/win"
    -Fi"$source/rtl/$os" -Fi"$source/rtl/objpas")
  (cd "$source/rtl" && quiet fpc -n -T"$os" -P"$cpu" -Xp"$dir" -Us -Sg "${paths[@]}" \
    -FE"$dir/$os" "$os/system.pp")
  for unit in $units; do
    (cd "$source/rtl" && quiet fpc -n -T"$os" -P"$cpu" -Xp"$dir" "${paths[@]}" \
      -Fu"$dir/$os" -FE"$dir/$os" "$unit")
  done
done <<'EOF'
win32 i386 win32/sysinitpas.pp objpas/objpas.pp inc/fpintres.pp
win64 x86_64 win64/sysinit.pp objpas/objpas.pp inc/fpintres.pp
EOF
rm -rf "$dir/build"
