#!/usr/bin/env bash
# Follows the C and C++ instructions of the user's README (package/README.md)
# against the unpacked release, taking every command and file from the
# README itself: a block marked `<!-- test: NAME -->` (or `snippet:`) is the
# fenced block after it. For each arch, in a folder that holds the arch's
# folder as the README names it:
#   compile, compile-l   each command line of the arch, run as written;
#                        clang's in MinGW mode also gets the mingw-w64
#                        headers, msvcrt's printf and the preset build's
#                        start-up and import libraries
#                        (clang-mingw-toolchain.cmake), as an llvm-mingw
#                        installation has them in its sysroot
#   import-libraries     each command of the arch, run as written (`lib` is
#                        llvm-lib of LLVM 19 or later: older ones do not read
#                        /def:), its import library linked into
#                        msvc_host/host.c in the matching ABI
#   CMakeLists.txt       with list.c, built through find_package with the
#                        release's top folder as CMAKE_PREFIX_PATH; VornQX.dll
#                        must lie beside list.exe; and in a cross build whose
#                        packages are rooted in CMAKE_FIND_ROOT_PATH, which
#                        finds it by VornQX_DIR alone, as the README says
#   runtime-dlls.cmake   the same with this copy of the DLL in place of the
#                        one after the CMakeLists.txt's "# VornQX.dll beside"
#                        comment, on CMake 3.21 as it needs
# Every program's machine and imports are checked, and each runs under the
# arch's Wine (arm64's in its emulated root) in the two.drives layout.
# usage: c_hosts_test.sh UNPACKED-RELEASE-DIR WORK-DIR
# The Wine base prefixes and the toolchains are the preset builds'
# (shared_release.sh).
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
# shellcheck source=tests/windows/pe_facts.sh
source "$top/tests/windows/pe_facts.sh"
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"

# shellcheck source=tests/release/readme_snippets.sh
source "$here/readme_snippets.sh"

fresh_folder "$2"  # as given, so that a refusal names it so
mkdir -p "$work/src" "$work/tools"

echo "== extracting the C and C++ instructions of $readme"
readme_snippets "$readme" "$work/src" 'test|snippet'
for block in list.c compile compile-l import-libraries CMakeLists.txt runtime-dlls.cmake; do
  [[ -s $work/src/$block ]] || fail "the README has no '$block' block"
done
finish

# `lib` and `clang` of the newest LLVM of 19 or later.
llvm=""
for version in $(seq 30 -1 19); do
  if command -v "clang-$version" >/dev/null; then
    llvm=$(dirname "$(realpath "$(command -v "clang-$version")")")
    break
  fi
done
[[ -x $llvm/llvm-lib ]] || { echo "c_hosts: no clang and llvm-lib of LLVM 19 or later (llvm-19)" >&2; exit 1; }
ln -s "$llvm/llvm-lib" "$work/tools/lib"
ln -s "$llvm/clang" "$work/tools/clang"
export PATH=$work/tools:$PATH
echo "lib and clang: $llvm"

mingw_headers=/usr/share/mingw-w64/include
# commands ARCH BLOCK: the lines of the README's BLOCK for ARCH's folder.
commands() { grep -E "(^| |/def:)$1/" "$work/src/$2" || true; }
# machine_imports EXE: its machine, then what it imports from VornQX.dll.
machine_imports() {
  read_pe "$1"
  echo "$(fact machine | cut -d' ' -f1) $(imports_of VORNQX.DLL)"
}

for arch in "${arches[@]}"; do
  use_wine_of "$arch"
  build=$(preset_build "$arch") base=$(base_prefix "$arch")
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:FILEPATH=//p' "$build/CMakeCache.txt")
  machine=$(arch_fact "$arch" VORNQX_PE_MACHINE)
  machine=${machine%% *}
  runtimes=("$build"/clang-mingw/*/)  # the build's one runtime
  runtime=${runtimes[0]%/}
  ((${#runtimes[@]} == 1)) || fail "$build holds ${#runtimes[@]} clang-mingw runtimes, not one"
  dir=$work/$arch
  mkdir -p "$dir/bin"
  cp "$release/$arch/bin/VornQX.dll" "$dir/bin/"

  echo "== $arch: the compile lines"
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    mkdir -p "$dir/compile-$n"
    cp -r "$release/$arch" "$work/src/list.c" "$dir/compile-$n/"
    extra=""
    if [[ $line == clang\ * ]]; then
      [[ -f $runtime/libvornqx_crt.a ]] || { fail "no clang-mingw runtime in $build"; continue; }
      extra="-isystem $mingw_headers -D__USE_MINGW_ANSI_STDIO=0 -nostdlib -L$runtime"
      extra+=" -lvornqx_crt -lmsvcrt -lkernel32"
    fi
    echo "$line ${extra:+(+ $extra)}"
    if (cd "$dir/compile-$n" && eval "$line $extra"); then
      cp "$dir/compile-$n/list.exe" "$dir/bin/list-$n.exe"
      expect "the $arch list-$n.exe is $machine and imports both functions" \
        "$machine FindNewQX GetQXList " "$(machine_imports "$dir/bin/list-$n.exe")"
    else
      fail "$arch: the README's '$line'"
    fi
  done < <(commands "$arch" compile; commands "$arch" compile-l)
  ((n > 0)) || fail "the README has no compile line for $arch/"

  echo "== $arch: the import libraries of one's own"
  routes=0
  while IFS= read -r line; do
    routes=$((routes + 1))
    route=$dir/route-$routes
    mkdir -p "$route"
    cp -r "$release/$arch" "$route/"
    echo "$line"
    (cd "$route" && eval "$line") || { fail "$arch: the README's '$line'"; continue; }
    abi=mingw
    [[ -f $route/VornQX.lib ]] && abi=msvc
    "$top/tests/windows/msvc_host/host_test.sh" "$arch" "$release/$arch/include" "$route" \
      "$release/$arch/bin" "$base" "$route/host" "$drives" "$abi" ||
      fail "$arch: the $abi-ABI host against the import library of '$line'"
  done < <(commands "$arch" import-libraries)
  expect "the README makes $arch import libraries with lib and dlltool" 2 "$routes"

  echo "== $arch: the README's CMakeLists.txt, and with the copy of CMake 3.21"
  project=$dir/cmake-src
  mkdir -p "$project" "$dir/cmake-3.21-src"
  cp "$work/src/CMakeLists.txt" "$work/src/list.c" "$project/"
  cp "$work/src/list.c" "$dir/cmake-3.21-src/"
  { sed -n '/^# VornQX.dll beside/q; s/^cmake_minimum_required(.*/cmake_minimum_required(VERSION 3.21)/; p' \
    "$work/src/CMakeLists.txt"; cat "$work/src/runtime-dlls.cmake"; } >"$dir/cmake-3.21-src/CMakeLists.txt"
  for kind in cmake cmake-3.21; do
    if cmake -S "$dir/$kind-src" -B "$dir/$kind" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_PREFIX_PATH="$release" >"$dir/$kind.log" 2>&1 &&
      cmake --build "$dir/$kind" >>"$dir/$kind.log" 2>&1; then
      if cmp "$dir/$kind/VornQX.dll" "$release/$arch/bin/VornQX.dll"; then
        echo "ok: the $kind build put the $arch VornQX.dll beside list.exe"
      else
        fail "no $arch VornQX.dll beside the $kind build's list.exe"
      fi
      cp "$dir/$kind/list.exe" "$dir/bin/list-$kind.exe"
    else
      cat "$dir/$kind.log"
      fail "$arch: the README's CMakeLists.txt ($kind)"
    fi
  done

  # A cross build that roots its packages, as many MinGW toolchain files do.
  rooted=$dir/rooted-toolchain.cmake
  printf 'include("%s")\nset(CMAKE_FIND_ROOT_PATH "%s")\nset(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)\n' \
    "$toolchain" "$dir/root" >"$rooted"
  mkdir -p "$dir/root"
  if cmake -S "$project" -B "$dir/rooted-prefix" -DCMAKE_TOOLCHAIN_FILE="$rooted" \
    -DCMAKE_PREFIX_PATH="$release" >"$dir/rooted-prefix.log" 2>&1; then
    fail "$arch: a rooted cross build found the package by CMAKE_PREFIX_PATH, which the README says it does not"
  else
    echo "ok: a rooted $arch cross build does not find the package by CMAKE_PREFIX_PATH"
  fi
  if cmake -S "$project" -B "$dir/rooted" -DCMAKE_TOOLCHAIN_FILE="$rooted" \
    -DVornQX_DIR="$release/lib/cmake/VornQX" >"$dir/rooted.log" 2>&1 &&
    cmake --build "$dir/rooted" >>"$dir/rooted.log" 2>&1 &&
    [[ $(machine_imports "$dir/rooted/list.exe") == "$machine FindNewQX GetQXList " ]]; then
    echo "ok: a rooted $arch cross build builds list.exe with VornQX_DIR"
  else
    cat "$dir/rooted.log"
    fail "$arch: a rooted cross build with VornQX_DIR"
  fi

  echo "== $arch: running the README's builds in $drives"
  # shellcheck disable=SC2016  # expanded by the inner shell
  "$top/scripts/wine-drives" "$base" "$dir/run" "$drives" "$dir/bin" bash -c \
    'for exe in list-*.exe; do { wine "$exe"; echo "exit $?"; } >"$0/${exe%.exe}.out" 2>&1; done' \
    "$dir"
  for exe in "$dir"/bin/list-*.exe; do
    program=$(basename "$exe" .exe)
    expect "the $arch $program prints the drives" \
      "$printed" "$(tr -d '\r' <"$dir/$program.out")"
  done
done

finish && echo "== C and C++ hosts test passed"
