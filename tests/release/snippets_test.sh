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
# and, compiled once with Mono's C# compiler for AnyCPU (dotnet_test.sh runs
# the two programs on .NET; PowerShell's class is compiled only):
#   listqx.cs   alone, and with anycpu.cs, its Main calling VornQXFolder.Use()
#   anycpu.cs   alone, as a library
#   listqx.ps1  the C# class its Add-Type compiles, made as Add-Type makes it
# The pkg-config and Meson ones are pkgconfig_test.sh's.
# usage: snippets_test.sh UNPACKED-RELEASE-DIR WORK-DIR
# The Wine base prefixes are the preset builds' (shared_release.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 2)) || usage
release=$(realpath "$1") work=$(realpath -m "$2")
readme=$top/package/README.md
# shellcheck source=tests/release/host_layout.sh
source "$here/host_layout.sh"
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=tests/release/readme_snippets.sh
source "$here/readme_snippets.sh"
snippets=(anycpu.cs list.c listqx.cs listqx.go listqx.pas listqx.ps1 load.c)

fresh_folder "$work"
mkdir -p "$work/src"

echo "== extracting the snippets of $readme"
readme_snippets "$readme" "$work/src"
pkgconfig_snippets=(meson-setup.sh meson.build pkg-config.sh)
for arch in "${arches[@]}"; do
  pkgconfig_snippets+=("windows-$arch.ini")
done
expect "the README marks the snippets that this test and pkgconfig_test.sh build" \
  "$(printf '%s\n' "${snippets[@]}" "${pkgconfig_snippets[@]}" | LC_ALL=C sort)" \
  "$(cd "$work/src" && find . -type f | cut -c3- | LC_ALL=C sort)"

clang_format=$(build_llvm "$(preset_build x86)" clang-format)/clang-format
for source in list.c load.c; do
  "$clang_format" --style=file:"$top/.clang-format" --dry-run --Werror "$work/src/$source" ||
    fail "$source is not as clang-format writes it"
done
[[ -z $(gofmt -l "$work/src/listqx.go") ]] || fail "listqx.go is not as gofmt writes it"

echo "== compiling the C# snippets with mcs"
cs=(mcs -warn:4 -warnaserror -platform:anycpu)
mkdir -p "$work/cs"
"${cs[@]}" -out:"$work/cs/listqx.exe" "$work/src/listqx.cs"
"${cs[@]}" -target:library -out:"$work/cs/anycpu.dll" "$work/src/anycpu.cs"
# The AnyCPU program the README makes of the two.
readme_anycpu "$work/src" "$work/cs/listqx-anycpu.cs"
expect "listqx.cs's Main calls VornQXFolder.Use() first" 1 \
  "$(grep -c '{ VornQXFolder.Use();' "$work/cs/listqx-anycpu.cs")"
"${cs[@]}" -out:"$work/cs/listqx-anycpu.exe" "$work/cs/listqx-anycpu.cs" "$work/src/anycpu.cs"
# Add-Type -MemberDefinition puts the members into a class -Name of the
# namespace -Namespace, after using lines for System,
# System.Runtime.InteropServices and each -UsingNamespace; PowerShell
# expands $dll in the here-string to the DLL's path.
ps=$work/src/listqx.ps1
add_type=$(grep -m 1 '^Add-Type ' "$ps")
add_type_option() { sed -n "s/.* -$1 \([^ ]*\).*/\1/p" <<<"$add_type"; }
class=$(add_type_option Name) namespace=$(add_type_option Namespace)
usings=$(add_type_option UsingNamespace)
[[ -n $class && -n $namespace ]] || fail "listqx.ps1's Add-Type names no -Name and -Namespace: $add_type"
{
  for using in System System.Runtime.InteropServices ${usings//,/ }; do
    echo "using $using;"
  done
  echo "namespace $namespace { public class $class {"
  # shellcheck disable=SC2016  # $dll is PowerShell's
  sed -n '/^Add-Type .*@"$/,/^"@$/p' "$ps" | sed '1d;$d' | sed 's/\$dll/C:\\vornqx\\VornQX.dll/g'
  echo "} }"
} >"$work/cs/listqx-ps1.cs"
"${cs[@]}" -target:library -out:"$work/cs/listqx-ps1.dll" "$work/cs/listqx-ps1.cs"
expect "listqx.ps1's class declares both exports" 2 \
  "$(grep -cE 'static extern .* (FindNewQX|GetQXList)\(' "$work/cs/listqx-ps1.cs")"

"$here/fpc_windows.sh" "$work/fpc"

for arch in "${arches[@]}"; do
  [[ $(arch_fact "$arch" VORNQX_HOST_SNIPPETS) == ON ]] ||
    { skipped "$arch's host snippets (VORNQX_HOST_SNIPPETS: cmake/arch/$arch.cmake says why)"; continue; }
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
      "$printed" "$(tr -d '\r' <"$build/out/$program.out")"
  done
done

finish && echo "== snippets test passed"
