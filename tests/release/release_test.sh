#!/usr/bin/env bash
# Runs scripts/release twice and requires the same bytes; checks the zip's
# file list, its times, its documents and SHA256SUMS; requires the DLLs of
# the presets' builds. Then, for each arch: builds the consumer project
# through find_package from a copy of the arch folder alone and from the
# release's top folder, and runs both and qxlist under Wine; builds the
# MSVC-ABI host against VornQX.lib and against an import library made from
# lib/VornQX.def; and requires the package of every other arch, and a top
# folder without this arch, to refuse a project of this arch.
# usage: release_test.sh WORK-DIR
# The preset builds and their Wine base prefixes: tests/release/run.sh.
set -euo pipefail
if (($# != 1)); then
  echo "usage: release_test.sh WORK-DIR" >&2
  exit 2
fi
work=$1
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
windows=$top/tests/windows
drives=$windows/drives/two.drives
expected=$("$top/scripts/drives-expectation" "$drives")
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"

version=$("$top/scripts/version")
name=VornQX-$version-windows
fresh_folder "$work"

for run in first second; do
  echo "== scripts/release $work/$run"
  "$top/scripts/release" "$work/$run"
done
for file in "$name.zip" SHA256SUMS; do
  if cmp "$work/first/$file" "$work/second/$file"; then
    echo "ok: two runs give the same $file"
  else
    fail "two runs give different bytes in $file"
  fi
done
zip=$work/first/$name.zip

expected_list=$(
  for file in README.md LICENSE CHANGELOG.md lib/cmake/VornQX/VornQXConfig.cmake \
    lib/cmake/VornQX/VornQXConfigVersion.cmake lib/cmake/VornQX/VornQXArchPackage.cmake; do
    echo "$name/$file"
  done
  for arch in "${arches[@]}"; do
    for file in bin/VornQX.dll bin/VornQX.pdb bin/qxlist.exe include/VornQX.h lib/VornQX.lib \
      lib/libVornQX.dll.a lib/VornQX.def lib/cmake/VornQX/VornQXConfig.cmake \
      lib/cmake/VornQX/VornQXConfigVersion.cmake lib/cmake/VornQX/VornQXBasicConfigVersion.cmake \
      lib/cmake/VornQX/VornQXTargets.cmake lib/cmake/VornQX/VornQXTargets-release.cmake; do
      echo "$name/$arch/$file"
    done
  done
)
expected_list=$(LC_ALL=C sort <<<"$expected_list")
if [[ $(unzip -Z1 "$zip") == "$expected_list" ]]; then
  echo "ok: the zip holds exactly the expected files, sorted"
else
  fail "the zip's files differ from the expected list:"
  diff <(echo "$expected_list") <(unzip -Z1 "$zip") || true
fi

# Every entry carries the commit's time (zip keeps even seconds, rounding
# up) and no extra field.
commit_time=$(git -C "$top" log -1 --format=%ct)
stamp=$(TZ=UTC date -d "@$(((commit_time + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
times=$(TZ=UTC zipinfo -T "$zip" | grep -o ' [0-9]\{8\}\.[0-9]\{6\} ' | sort -u | tr -d ' ')
[[ $times == "$stamp" ]] || fail "the entries should all be dated $stamp UTC, not: $times"
entries=$(wc -l <<<"$expected_list")
[[ $(zipinfo -v "$zip" | grep -c 'length of extra field: *0 bytes') == "$entries" ]] ||
  fail "some entries carry extra fields"

echo "unpacking the zip beside its SHA256SUMS"
(cd "$work/first" && unzip -q "$name.zip")
if (cd "$work/first" && sha256sum --quiet --strict -c SHA256SUMS); then
  echo "ok: SHA256SUMS holds for every file"
else
  fail "SHA256SUMS does not hold"
fi
sums_list=$(cut -c67- "$work/first/SHA256SUMS")
[[ $sums_list == "$(printf '%s\n%s' "$name.zip" "$expected_list")" ]] ||
  fail "SHA256SUMS should list the zip, then every file in the zip"

unpacked=$work/first/$name
for document in "README.md $top/package/README.md" "LICENSE $top/LICENSE" "CHANGELOG.md $top/CHANGELOG.md"; do
  read -r file source <<<"$document"
  if cmp "$unpacked/$file" "$source"; then
    echo "ok: the zip's $file is $source"
  else
    fail "the zip's $file differs from $source"
  fi
done

toolchain() { sed -n 's/^CMAKE_TOOLCHAIN_FILE:FILEPATH=//p' "$1/CMakeCache.txt"; }
machine() { llvm-readobj --file-headers "$1" | sed -n 's/^ *Machine: \(IMAGE_FILE_MACHINE_[A-Z0-9]*\).*/\1/p' | sort -u; }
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
    [[ $(machine "$unpacked/$arch/$file") == "${pe_machine%% *}" ]] || fail "$arch/$file is not ${pe_machine%% *}"
  done
done

# refused WHAT TOOLCHAIN PREFIX: the consumer project, built with TOOLCHAIN,
# must not take the package at PREFIX, and CMake must say that it considered
# it and why (the bitness or the arch, after the version).
refused() {
  local what=$1 toolchain=$2 prefix=$3 log
  log=$work/refused-$(tr ' /' '--' <<<"$what").log
  if cmake -S "$windows/consumer" -B "${log%.log}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$log" 2>&1; then
    fail "$what: the project takes the package"
  elif grep -qF 'considered but not accepted' "$log" &&
    grep -qF "$prefix/lib/cmake/VornQX/VornQXConfig.cmake, version: $version (" "$log"; then
    echo "ok: $what: refused ($(grep -F ', version: ' "$log" | sed 's/^ *//'))"
  else
    fail "$what: not refused as a package of another arch:"
    cat "$log"
  fi
}
for project in "${arches[@]}"; do
  toolchain=$(toolchain "$(preset_build "$project")")
  for folder in "${arches[@]}"; do
    [[ $folder == "$project" ]] ||
      refused "$project project with the $folder folder" "$toolchain" "$unpacked/$folder"
  done
  lacking=$work/lacking-$project/$name
  mkdir -p "$(dirname "$lacking")"
  cp -r "$unpacked" "$lacking"
  rm -r "${lacking:?}/$project"
  refused "$project project with a top folder that lacks $project/" "$toolchain" "$lacking"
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
  toolchain=$(toolchain "$(preset_build "$arch")") base=$(base_prefix "$arch")
  bin=$work/bin-$arch
  mkdir -p "$bin"
  cp "$unpacked/$arch/bin/"*.* "$bin/"
  # The arch folder copied alone, as into a project's third_party/.
  alone=$work/alone-$arch/third_party/vornqx-$arch
  mkdir -p "$(dirname "$alone")"
  cp -r "$unpacked/$arch" "$alone"
  for from in "alone $alone" "top $unpacked"; do
    read -r kind prefix <<<"$from"
    echo "== $arch: building the consumer with find_package(VornQX), prefix $prefix"
    if consumer "$work/consumer-$kind-$arch" "$toolchain" "$prefix"; then
      cp "$work/consumer-$kind-$arch/consumer.exe" "$bin/consumer-$kind.exe"
    else
      fail "the $arch consumer with the prefix $prefix"
    fi
  done
  status=0
  # shellcheck disable=SC2016  # wine-drives sets VORNQX_EXPECTED for the command
  out=$("$top/scripts/wine-drives" "$base" "$work/run-$arch" "$drives" "$bin" \
    sh -c 'wine consumer-alone.exe "$VORNQX_EXPECTED" >&2 &&
      wine consumer-top.exe "$VORNQX_EXPECTED" >&2 && wine qxlist.exe' | tr -d '\r:\n') ||
    status=$?
  if ((status == 0)) && [[ $out == "$expected" ]]; then
    echo "ok: the $arch consumers of both prefixes and qxlist see $expected"
  else
    fail "the $arch consumers or qxlist (status $status, qxlist printed '$out')"
  fi

  "$windows/msvc_host/host_test.sh" "$arch" "$unpacked/$arch/include" "$unpacked/$arch/lib" \
    "$unpacked/$arch/bin" "$base" "$work/msvc-$arch" "$drives" ||
    fail "the $arch MSVC-ABI host"
  # An import library of one's own from lib/VornQX.def, as `lib /def:` makes
  # it; decorated names lose their decoration in the DLL (-k).
  def_lib=$work/def-lib-$arch
  mkdir -p "$def_lib"
  kill_at=()
  [[ $(arch_fact "$arch" VORNQX_DECORATED_EXPORTS) == ON ]] && kill_at=(-k)
  llvm-dlltool -m "$(arch_fact "$arch" VORNQX_DLLTOOL_MACHINE)" "${kill_at[@]}" \
    -d "$unpacked/$arch/lib/VornQX.def" -D VornQX.dll -l "$def_lib/VornQX.lib"
  "$windows/msvc_host/host_test.sh" "$arch" "$unpacked/$arch/include" "$def_lib" \
    "$unpacked/$arch/bin" "$base" "$work/msvc-def-$arch" "$drives" ||
    fail "the $arch MSVC-ABI host against an import library from lib/VornQX.def"
done

rm -rf "$work/second"
finish && echo "== release test passed"
