#!/usr/bin/env bash
# Runs scripts/release from a copy of the tree at a path with spaces in a
# hostile environment and, at the same time, twice more from this tree, side
# by side, and requires the bytes of the shared release (shared_release.sh:
# this tree, a clean environment) from each, and that no file names a
# folder of any; requires a tool of no Debian package to stop it before it
# builds anything; checks BUILDINFO, the zip's file list, its times, its
# documents (the README saying that the release is unsigned), SHA256SUMS
# without a signature, and that the export lists name files of the zip
# only; requires the DLLs of the presets' builds, and that every program
# and DLL names the README's Windows version in its PE headers. Then, for
# each arch and with toolchains that set the processor and that leave it
# unset: builds the consumer project through find_package
# from a copy of the arch folder alone and from the release's top folder,
# and runs them and qxlist under Wine; builds the MSVC-ABI host against
# VornQX.lib; and requires the package of every other arch, and a top folder
# without this arch, to refuse a project of this arch, naming both arches.
# A C++ project gets its arch too; one of neither language is refused by
# the top folder. The packages' CMake check is the README's minimum, and
# refuses an older CMake.
# usage: release_test.sh RELEASE-OUTDIR WORK-DIR
# RELEASE-OUTDIR is the shared release, its zip unpacked beside it; the
# preset builds and their Wine base prefixes: shared_release.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 2)) || usage
first=$(realpath "$1") work=$(realpath -m "$2")  # absolute: CMake takes the paths below it
windows=$top/tests/windows
# shellcheck source=tests/release/host_layout.sh
source "$here/host_layout.sh"
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/release/buildinfo.sh
source "$here/buildinfo.sh"
# shellcheck source=tests/release/archive_layout.sh
source "$here/archive_layout.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$windows/pe_facts.sh"

version=$("$top/scripts/version")
name=VornQX-$version-windows
fresh_folder "$work"

# Runs that must give the shared release's bytes: one in a hostile
# environment, from a copy of the tree at a path with spaces. This is
# what Debian's reprotest does, by hand: reprotest varies the build path,
# time zone, locale, umask and HOME but cannot set the compilers' and
# CMake's variables to values that break a build that reads them.
hostile="$work/hostile env"
mkdir -p "$hostile/include dir" "$hostile/lib dir" "$hostile/bin dir" "$hostile/path dir" \
  "$hostile/home dir" "$hostile/prefix dir" "$hostile/pkgconfig dir" "$hostile/tmp dir"
# Headers, libraries and tools that break any compile or link that takes them.
for header in windows.h stdint.h stddef.h stdio.h stdlib.h string.h; do
  echo "#error the caller's include path reached the build" >"$hostile/include dir/$header"
done
for library in kernel32 msvcrt user32 advapi32 shlwapi; do
  echo "not an archive" >"$hostile/lib dir/lib$library.a"
done
for tool in cc c++ ld ld.lld as clang clang++; do
  printf '#!/bin/sh\necho "the caller'"'"'s %s ran" >&2\nexit 1\n' "$tool" >"$hostile/bin dir/$tool"
  chmod +x "$hostile/bin dir/$tool"
done
echo 'message(FATAL_ERROR "the caller'"'"'s toolchain file reached the build")' >"$hostile/toolchain.cmake"
copy="$work/hostile tree/VornQX source"
echo "copying the tree, with its uncommitted changes, to $copy"
git clone -q "$top" "$copy"
git -C "$copy" checkout -q --detach "$(git -C "$top" rev-parse HEAD)"
(cd "$top" && git ls-files -z -c -o --exclude-standard |
  while IFS= read -rd '' file; do [[ ! -e $file ]] || printf '%s\0' "$file"; done |
  tar -c --null -T - -f -) | tar -x -C "$copy" -f -
(cd "$top" && git ls-files -z -d) | (cd "$copy" && xargs -0 rm -f)
parallel=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && parallel=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
# Two releases of this tree at once, each into its own OUTDIR, while the
# hostile one runs.
for side in 1 2; do
  echo "== scripts/release $work/side-$side, beside the others"
  env -i PATH="$PATH" HOME="$work/clean home" "${parallel[@]}" "$top/scripts/release" \
    "$work/side-$side" >"$work/side-$side.log" 2>&1 &
  sides[side]=$!
done
echo "== scripts/release $work/second, from $copy in a hostile environment"
(
  umask 077
  cd "$hostile"
  env -i PATH="$hostile/path dir:$PATH" HOME="$hostile/home dir" TZ=Pacific/Kiritimati \
    LC_ALL=C.UTF-8 LANG=C.UTF-8 CDPATH="$hostile" TMPDIR="$hostile/tmp dir" "${parallel[@]}" \
    LIBRARY_PATH="$hostile/lib dir" CPATH="$hostile/include dir" \
    C_INCLUDE_PATH="$hostile/include dir" CPLUS_INCLUDE_PATH="$hostile/include dir" \
    COMPILER_PATH="$hostile/bin dir" CC="$hostile/bin dir/cc" CXX="$hostile/bin dir/c++" \
    CFLAGS="-O0 -I$hostile/include dir" CXXFLAGS="-O0 -I$hostile/include dir" \
    CPPFLAGS="-DVORNQX_VERSION_MAJOR=9 -I$hostile/include dir" \
    LDFLAGS="-L$hostile/lib dir -Wl,--no-such-option" \
    CMAKE_TOOLCHAIN_FILE="$hostile/toolchain.cmake" CMAKE_BUILD_TYPE=Debug \
    CMAKE_PREFIX_PATH="$hostile/prefix dir" PKG_CONFIG_PATH="$hostile/pkgconfig dir" \
    CMAKE_GENERATOR=Ninja MAKEFLAGS="--no-such-option" DESTDIR="$hostile/destdir" \
    "$copy/scripts/release" "$work/second"
)
for side in 1 2; do
  status=0
  wait "${sides[side]}" || status=$?
  expect "the release into side-$side, beside the others, exits 0" 0 "$status"
  ((status == 0)) || tail -n 20 "$work/side-$side.log"
done
expect "the hostile release leaves no work folder in its TMPDIR" "" "$(ls -A "$hostile/tmp dir")"
# A tool that no Debian package installed (here a zip of the caller's own,
# first on PATH) is one that BUILDINFO cannot name: the release stops
# before it builds anything, its OUTDIR empty and its work folder gone.
foreign="$work/foreign tools"
mkdir -p "$foreign" "$work/foreign-tmp"
cp "$(command -v zip)" "$foreign/zip"
status=0
env -i PATH="$foreign:$PATH" TMPDIR="$work/foreign-tmp" "${parallel[@]}" "$top/scripts/release" \
  "$work/foreign-out" >"$work/foreign.log" 2>&1 || status=$?
expect "a zip of no package first on PATH stops the release before it builds, naming the zip and writing nothing" \
  "2: release: $foreign/zip, which the release runs, belongs to no Debian package, so BUILDINFO \
cannot name it (put Debian's tools first on PATH); building lines: 0; in OUTDIR: ; left in TMPDIR: " \
  "$status: $(tail -n 1 "$work/foreign.log"); building lines: $(grep -c '^building' "$work/foreign.log");\
 in OUTDIR: $(ls -A "$work/foreign-out" 2>&1); left in TMPDIR: $(ls -A "$work/foreign-tmp")"

for run in second side-1 side-2; do
  for file in "$name.zip" "VornQX.$version.nupkg" "vornqx-$version.tgz" SHA256SUMS; do
    if cmp "$first/$file" "$work/$run/$file"; then
      echo "ok: the shared release and the $run run give the same $file"
    else
      fail "the shared release and the $run run give different bytes in $file"
    fi
  done
done
zip=$first/$name.zip

expected_list=$(
  for file in README.md LICENSE CHANGELOG.md BUILDINFO lib/cmake/VornQX/VornQXConfig.cmake \
    lib/cmake/VornQX/VornQXConfigVersion.cmake lib/cmake/VornQX/VornQXArchPackage.cmake; do
    echo "$name/$file"
  done
  for arch in "${arches[@]}"; do
    for file in bin/VornQX.dll bin/VornQX.pdb bin/qxlist.exe include/VornQX.h lib/VornQX.lib \
      lib/libVornQX.dll.a lib/VornQX.def lib/pkgconfig/vornqx.pc lib/cmake/VornQX/VornQXConfig.cmake \
      lib/cmake/VornQX/VornQXConfigVersion.cmake lib/cmake/VornQX/VornQXBasicConfigVersion.cmake \
      lib/cmake/VornQX/VornQXTargetArch.cmake \
      lib/cmake/VornQX/VornQXTargets.cmake lib/cmake/VornQX/VornQXTargets-release.cmake; do
      echo "$name/$arch/$file"
    done
    # The decorated names' list for MinGW's dlltool (VornQX.def is lib's).
    [[ $(arch_fact "$arch" VORNQX_DECORATED_EXPORTS) == ON ]] && echo "$name/$arch/lib/VornQX-mingw.def"
  done
)
expected_list=$(LC_ALL=C sort <<<"$expected_list")
# Every entry carries the commit's time; the programs and DLLs can be run.
commit_time=$(git -C "$top" log -1 --format=%ct)
archive_layout "the zip" "$zip" "$commit_time" \
  "$(sed -E '/\.(dll|exe)$/s/^/755 /; /^755 /!s/^/644 /' <<<"$expected_list")"

if (cd "$first" && sha256sum --quiet --strict -c SHA256SUMS); then
  echo "ok: SHA256SUMS holds for every file"
else
  fail "SHA256SUMS does not hold"
fi
sums_list=$(cut -c67- "$first/SHA256SUMS")
[[ $sums_list == "$(printf '%s\n%s\n%s\n%s' "$name.zip" "VornQX.$version.nupkg" "vornqx-$version.tgz" \
  "$expected_list")" ]] ||
  fail "SHA256SUMS should list the zip, the NuGet package, the npm package, then every file in the zip"

unpacked=$first/$name
check_buildinfo "$unpacked" no "$commit_time"

# No file names a folder of any build or of its caller: the trees, the
# HOMEs, the work folders (scripts/release's, in TMPDIR) and the hostile
# variables' folders.
folders=("$top" "$copy" "$hostile" "clean home" "hostile env" "hostile tree" vornqx-release.)
[[ ${HOME:-/} != / ]] && folders+=("$HOME")
IFS=: read -ra caller_paths <<<"${LIBRARY_PATH:-}:${CPATH:-}:${C_INCLUDE_PATH:-}:${CPLUS_INCLUDE_PATH:-}"
for folder in "${caller_paths[@]}"; do
  [[ -n $folder ]] && folders+=("$folder")
done
for folder in "${folders[@]}"; do
  expect "no file of the zip names $folder" "" "$(grep -rlaF -- "$folder" "$unpacked" | tr '\n' ' ')"
done
for document in "LICENSE $top/LICENSE" "CHANGELOG.md $top/CHANGELOG.md"; do
  read -r file source <<<"$document"
  if cmp "$unpacked/$file" "$source"; then
    echo "ok: the zip's $file is $source"
  else
    fail "the zip's $file differs from $source"
  fi
done
# The user's README, whose one "This release:" line says it is unsigned.
statement='^This release: '
if diff <(sed "s/$statement.*//" "$top/package/README.md") <(sed "s/$statement.*//" "$unpacked/README.md"); then
  echo "ok: the zip's README.md is $top/package/README.md but for the line that says who signed it"
else
  fail "the zip's README.md differs from $top/package/README.md"
fi
# shellcheck disable=SC2016  # Markdown's backquotes
expect "the zip's README says the release is unsigned" \
  'This release: **unsigned**. Its programs carry no signature, and no `SHA256SUMS.p7s` comes with it.' \
  "$(grep "$statement" "$unpacked/README.md")"
expect "an unsigned release has no SHA256SUMS.p7s" no \
  "$([[ -e $first/SHA256SUMS.p7s ]] && echo yes || echo no)"

# The export lists' comments name files of the zip only.
zip_names=$(while read -r file; do echo "${file##*/}"; done <<<"$expected_list" | sort -u)
for def in "$unpacked"/*/lib/*.def; do
  named=$(grep '^;' "$def" | grep -oE '[A-Za-z0-9_-]+(\.[A-Za-z0-9_]+)+' | sort -u)
  expect "${def#"$unpacked"/} names only files of the zip" "" \
    "$(comm -23 <(echo "$named") <(echo "$zip_names") | tr '\n' ' ')"
done

toolchain() { sed -n 's/^CMAKE_TOOLCHAIN_FILE:FILEPATH=//p' "$1/CMakeCache.txt"; }
windows_version=$(sed -n 's/.*their PE headers name Windows \([0-9]*\.[0-9]*\)\..*/\1/p' "$top/package/README.md")
[[ -n $windows_version ]] || fail "the README does not say which Windows version the PE headers name"
for arch in "${arches[@]}"; do
  build=$(preset_build "$arch")
  for file in VornQX.dll VornQX.pdb; do
    if cmp "$unpacked/$arch/bin/$file" "$build/bin/$file"; then
      echo "ok: the $arch $file is the one the windows-$arch preset builds"
    else
      fail "the $arch $file differs from $build/bin/$file"
    fi
  done
  pe_machine=$(arch_fact "$arch" VORNQX_PE_MACHINE)
  for file in bin/VornQX.dll bin/qxlist.exe; do
    read_pe "$unpacked/$arch/$file"
    expect "$arch/$file is ${pe_machine%% *}" "$pe_machine" "$(fact machine)"
    expect "$arch/$file names Windows $windows_version as its system and subsystem" \
      "$windows_version $windows_version" "$(fact windows_versions)"
  done
done

# Each arch's project with two toolchains: the preset's, which sets
# CMAKE_SYSTEM_PROCESSOR, and one that leaves it unset, as many do.
declare -A toolchains
for arch in "${arches[@]}"; do
  toolchains[$arch-set]=$(toolchain "$(preset_build "$arch")")
  toolchains[$arch-unset]=$work/toolchain-$arch-unset.cmake
  printf 'include("%s")\nunset(CMAKE_SYSTEM_PROCESSOR)\n' "${toolchains[$arch-set]}" \
    >"${toolchains[$arch-unset]}"
done
# processor DIR: the processor that CMake took for the build in DIR.
processor() { sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeSystem.cmake; }

# refused WHAT TOOLCHAIN PREFIX REASON: the consumer project, built with
# TOOLCHAIN, must not take the package at PREFIX, and CMake must say that it
# considered it and why: REASON, its version and what follows.
refused() {
  local what=$1 toolchain=$2 prefix=$3 reason=$4 log
  log=$work/refused-$(tr ' /' '--' <<<"$what").log
  if cmake -S "$windows/consumer" -B "${log%.log}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$log" 2>&1; then
    fail "$what: the project takes the package"
  elif grep -qF 'considered but not accepted' "$log" &&
    grep -qF "$prefix/lib/cmake/VornQX/VornQXConfig.cmake, version: $reason" "$log"; then
    echo "ok: $what: refused ($(grep -F ', version: ' "$log" | sed 's/^ *//'))"
  else
    fail "$what: not refused with the reason '$reason':"
    cat "$log"
  fi
}
for project in "${arches[@]}"; do
  for processor in set unset; do
    toolchain=${toolchains[$project-$processor]}
    others=()
    for folder in "${arches[@]}"; do
      [[ $folder == "$project" ]] && continue
      refused "$project project, processor $processor, with the $folder folder" "$toolchain" \
        "$unpacked/$folder" "$version ($folder, not for the project's $project)"
      others+=("$version ($folder, not for the project's $project) in $folder/")
    done
    lacking=$work/lacking-$project/$name
    if [[ ! -d $lacking ]]; then
      mkdir -p "$(dirname "$lacking")"
      cp -r "$unpacked" "$lacking"
      rm -r "${lacking:?}/$project"
    fi
    refused "$project project, processor $processor, with a top folder that lacks $project/" \
      "$toolchain" "$lacking" "$(printf '%s, ' "${others[@]}" | sed 's/, $//')"
  done
done

# The CMake that the packages need: the README's, which its CMakeLists.txt
# asks for, is what every package checks; a project on an older one (here
# one that says so) is refused with it.
cmake_minimum=$(sed -n 's/^The CMake packages need CMake \([0-9.]*\) or later.*/\1/p' "$top/package/README.md")
expect "the README's CMakeLists.txt asks for the CMake it says the packages need" \
  "cmake_minimum_required(VERSION $cmake_minimum)" \
  "$(grep -o 'cmake_minimum_required(VERSION [0-9.]*)' "$top/package/README.md")"
for package in "${arches[@]/#/$unpacked/}" "$unpacked"; do
  expect "${package#"$work"/} checks for CMake $cmake_minimum" "if(CMAKE_VERSION VERSION_LESS $cmake_minimum)" \
    "$(grep -o 'if(CMAKE_VERSION VERSION_LESS [0-9.]*)' "$package/lib/cmake/VornQX/VornQXConfigVersion.cmake")"
done
old_cmake=$work/old-cmake
mkdir -p "$old_cmake/src"
older=${cmake_minimum%.*}.$((${cmake_minimum##*.} - 1))
printf 'cmake_minimum_required(VERSION 3.13)\nproject(Old LANGUAGES C)\nset(CMAKE_VERSION %s)\nfind_package(VornQX REQUIRED)\n' \
  "$older" >"$old_cmake/src/CMakeLists.txt"
for prefix in "$unpacked/x64" "$unpacked"; do
  if cmake -S "$old_cmake/src" -B "$old_cmake/build-${prefix##*/}" -DCMAKE_TOOLCHAIN_FILE="${toolchains[x64-set]}" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$old_cmake/${prefix##*/}.log" 2>&1; then
    fail "a project on CMake $older takes the package at $prefix"
  elif grep -qF "needs CMake $cmake_minimum or later" "$old_cmake/${prefix##*/}.log"; then
    echo "ok: a project on CMake $older is refused by $prefix, which names CMake $cmake_minimum"
  else
    fail "a project on CMake $older: no refusal that names CMake $cmake_minimum by $prefix"
    cat "$old_cmake/${prefix##*/}.log"
  fi
done

# A C++ project's arch comes from its C++ compiler; a project of neither
# language has none, which the top folder refuses and an arch folder leaves
# to CMake's own check.
languages=$work/languages
for case in "CXX $unpacked takes x64" "NONE $unpacked refused" "NONE $unpacked/x64 takes"; do
  read -r language prefix answer arch <<<"$case"
  src=$languages/src-$language
  mkdir -p "$src"
  printf 'cmake_minimum_required(VERSION 3.17)\nproject(P LANGUAGES %s)\nfind_package(VornQX REQUIRED)\n' \
    "$language" >"$src/CMakeLists.txt"
  dir=$languages/$language-${prefix##*/}
  if cmake -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="${toolchains[x64-unset]}" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$dir.log" 2>&1; then
    taken=$(sed -n 's/^_VornQX_TARGET_ARCH:INTERNAL=//p' "$dir/CMakeCache.txt")
    got="takes${taken:+ $taken}"
  elif grep -qF 'version: the project enables neither C nor C++, so its arch is unknown' "$dir.log"; then
    got=refused
  else
    got="fails: $(grep -m 1 -A 3 'CMake Error' "$dir.log")"
  fi
  expect "a $language project with the prefix $prefix: $answer${arch:+ $arch}" "$answer${arch:+ $arch}" "$got"
done

# consumer DIR TOOLCHAIN PREFIX: builds the consumer project in DIR through
# find_package with CMAKE_PREFIX_PATH=PREFIX, which must be the package's.
consumer() {
  local dir=$1 toolchain=$2 prefix=$3 found
  if ! { cmake -S "$windows/consumer" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS=-static &&
    cmake --build "$dir"; } >"$dir.log" 2>&1; then
    cat "$dir.log"
    return 1
  fi
  found=$(sed -n 's/^VornQX_DIR:PATH=//p' "$dir/CMakeCache.txt")
  [[ $found == "$prefix/lib/cmake/VornQX" ]] || { echo "found the package in $found"; return 1; }
}

for arch in "${arches[@]}"; do
  use_wine_of "$arch"
  base=$(base_prefix "$arch")
  bin=$work/bin-$arch
  mkdir -p "$bin"
  cp "$unpacked/$arch/bin/"*.* "$bin/"
  # The arch folder copied alone, as into a project's third_party/.
  alone=$work/alone-$arch/third_party/vornqx-$arch
  mkdir -p "$(dirname "$alone")"
  cp -r "$unpacked/$arch" "$alone"
  for from in "alone $alone" "top $unpacked"; do
    read -r kind prefix <<<"$from"
    for processor in set unset; do
      echo "== $arch: building the consumer with find_package(VornQX), processor $processor, prefix $prefix"
      dir=$work/consumer-$kind-$processor-$arch
      if consumer "$dir" "${toolchains[$arch-$processor]}" "$prefix"; then
        cp "$dir/consumer.exe" "$bin/consumer-$kind-$processor.exe"
        [[ $processor == set ]] || expect "the $arch toolchain that leaves the processor unset" "" "$(processor "$dir")"
      else
        fail "the $arch consumer, processor $processor, with the prefix $prefix"
      fi
    done
  done
  status=0
  # shellcheck disable=SC2016  # wine-drives sets VORNQX_EXPECTED for the command
  out=$("$top/scripts/wine-drives" "$base" "$work/run-$arch" "$drives" "$bin" \
    sh -c 'for consumer in consumer-*.exe; do wine "$consumer" "$VORNQX_EXPECTED" >&2 || exit; done
      wine qxlist.exe' | tr -d '\r:\n') ||
    status=$?
  if ((status == 0)) && [[ $out == "$expected" ]]; then
    echo "ok: the $arch consumers of both prefixes with both toolchains and qxlist see $expected"
  else
    fail "the $arch consumers or qxlist (status $status, qxlist printed '$out')"
  fi

  "$windows/msvc_host/host_test.sh" "$arch" "$unpacked/$arch/include" "$unpacked/$arch/lib" \
    "$unpacked/$arch/bin" "$base" "$work/msvc-$arch" "$drives" ||
    fail "the $arch MSVC-ABI host"
done

rm -rf "$work/second" "$work/side-1" "$work/side-2"
finish && echo "== release test passed"
