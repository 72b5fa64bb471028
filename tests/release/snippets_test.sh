#!/usr/bin/env bash
# Builds the host snippets of the user's README (package/README.md) from the
# README itself, for each arch that has them (VORNQX_HOST_SNIPPETS), and
# runs each under Wine in the two.drives layout against the unpacked
# release's DLL: each must print the letters the layout expects. A snippet is the fenced block after a line
# `<!-- snippet: NAME -->`; every NAME below must be there, and no other.
#   list.c      MinGW GCC with libVornQX.dll.a, and clang's MSVC mode with
#               VornQX.lib (lld-link, printf from msvcrt.dll: msvc_crt/)
#   load.c      MinGW GCC (it needs <windows.h>, whose MinGW version does
#               not compile in MSVC mode)
#   listqx.go   Go, GOOS=windows, no cgo
#   listqx.pas  Free Pascal, with the Windows units of fpc_windows.sh
# usage: snippets_test.sh UNPACKED-RELEASE-DIR WORK-DIR
# The Wine base prefixes are the preset builds' (tests/release/run.sh).
set -euo pipefail
if (($# != 2)); then
  echo "usage: snippets_test.sh UNPACKED-RELEASE-DIR WORK-DIR" >&2
  exit 2
fi
release=$(realpath "$1") work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
readme=$top/package/README.md
drives=$top/tests/windows/drives/two.drives
expected=$("$top/scripts/drives-expectation" "$drives")
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
snippets="list.c listqx.go listqx.pas load.c"

fresh_folder "$work"
mkdir -p "$work/src"

echo "== extracting the snippets of $readme"
marker='^<!-- snippet: ([A-Za-z0-9_.-]+) -->$'
name="" in_block=false
while IFS= read -r line; do
  if $in_block; then
    if [[ $line == '```' ]]; then
      in_block=false name=""
    else
      printf '%s\n' "$line" >>"$work/src/$name"
    fi
  elif [[ -n $name ]]; then
    [[ $line == '```'* ]] || { echo "snippets: no fenced block after the $name marker" >&2; exit 1; }
    in_block=true
    : >"$work/src/$name"
  elif [[ $line =~ $marker ]]; then
    name=${BASH_REMATCH[1]}
  fi
done <"$readme"
expect "the README marks the snippets this test builds" "$snippets" \
  "$(cd "$work/src" && find . -type f | cut -c3- | sort | tr '\n' ' ' | sed 's/ $//')"

for source in list.c load.c; do
  clang-format --style=file:"$top/.clang-format" --dry-run --Werror "$work/src/$source" ||
    fail "$source is not as clang-format writes it"
done
[[ -z $(gofmt -l "$work/src/listqx.go") ]] || fail "listqx.go is not as gofmt writes it"

"$here/fpc_windows.sh" "$work/fpc"

for arch in "${arches[@]}"; do
  [[ $(arch_fact "$arch" VORNQX_HOST_SNIPPETS) == ON ]] || continue
  use_wine_of "$arch"
  base=$(base_prefix "$arch")
  goarch=$(arch_fact "$arch" VORNQX_GOARCH)
  fpc_os=$(arch_fact "$arch" VORNQX_FPC_TARGET) fpc_cpu=$(arch_fact "$arch" VORNQX_FPC_CPU)
  mingw=$(arch_fact "$arch" VORNQX_MINGW_TARGET)-gcc-posix
  msvc=$(arch_fact "$arch" VORNQX_MSVC_TARGET)
  machine=$(arch_fact "$arch" VORNQX_DLLTOOL_MACHINE)
  prefix=$release/$arch
  include=$prefix/include
  build=$work/$arch
  mkdir -p "$build/bin" "$build/out"
  cd "$build"

  echo "== $arch: building the snippets against $prefix"
  strict=(-Wall -Wextra -Werror)
  "$mingw" "${strict[@]}" -I"$include" "$work/src/list.c" "$prefix/lib/libVornQX.dll.a" \
    -o bin/list-mingw.exe
  "$mingw" "${strict[@]}" "$work/src/load.c" -o bin/load-mingw.exe

  msvc_cc=(clang --target="$msvc" -ffreestanding "${strict[@]}" -isystem "$here/msvc_crt")
  "${msvc_cc[@]}" -I"$include" -c "$work/src/list.c" -o list.obj
  "${msvc_cc[@]}" -c "$here/msvc_crt/start.c" -o start.obj
  llvm-dlltool -m "$machine" -d "$here/msvc_crt/msvcrt.def" -l msvcrt.lib
  lld-link /nologo /nodefaultlib /subsystem:console /entry:start /out:bin/list-msvc.exe \
    list.obj start.obj "$prefix/lib/VornQX.lib" msvcrt.lib

  (cd "$work/src" && GOOS=windows GOARCH=$goarch CGO_ENABLED=0 go vet listqx.go &&
    GOOS=windows GOARCH=$goarch CGO_ENABLED=0 go build -o "$build/bin/listqx-go.exe" listqx.go)

  mkdir -p fpc
  fpc -n -T"$fpc_os" -P"$fpc_cpu" -Xp"$work/fpc" -Fu"$work/fpc/$fpc_os" -FUfpc \
    -o"$build/bin/listqx-fpc.exe" "$work/src/listqx.pas" >fpc.log || { cat fpc.log; exit 1; }

  cp "$prefix/bin/VornQX.dll" bin/
  echo "== $arch: running each snippet in $drives"
  # shellcheck disable=SC2016  # expanded by the inner shell
  "$top/scripts/wine-drives" "$base" "$build/run" "$drives" "$build/bin" bash -c \
    'for exe in *.exe; do { wine "$exe"; echo "exit $?"; } >"$0/${exe%.exe}.out" 2>&1; done' \
    "$build/out"
  for program in list-mingw list-msvc load-mingw listqx-go listqx-fpc; do
    expect "the $arch $program prints the drives" \
      "$(printf 'GetQXList: %s\nFindNewQX: %s\nexit 0' "$expected" "${expected:0:1}")" \
      "$(tr -d '\r' <"$build/out/$program.out")"
  done
done

finish && echo "== snippets test passed"
