#!/usr/bin/env bash
# Runs scripts/release twice and requires the same bytes; checks the zip's
# file list, its times and SHA256SUMS; requires the DLLs of the presets'
# builds; then, for each arch, builds from the unpacked zip a MinGW consumer
# through find_package and the MSVC-ABI host through VornQX.lib, and runs
# them and qxlist under Wine.
# usage: release_test.sh WORK-DIR X86-BUILD X64-BUILD WIN32-PREFIX WIN64-PREFIX
# X86-BUILD and X64-BUILD are the windows-x86 and windows-x64 preset builds.
set -euo pipefail
work=$1 x86_build=$2 x64_build=$3 win32=$4 win64=$5
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
windows=$top/tests/windows
drives=$windows/drives/two.drives
expected=$("$top/scripts/drives-expectation" "$drives")
# shellcheck source=SCRIPTDIR/../windows/expect.sh
source "$here/../windows/expect.sh"

version=$(sed -n 's/^project(VornQX VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name=VornQX-$version-windows
rm -rf "$work"
mkdir -p "$work"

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
  for file in README.md LICENSE include/VornQX.h; do echo "$name/$file"; done
  for arch in x86 x64; do
    for file in bin/VornQX.dll bin/VornQX.pdb bin/qxlist.exe lib/VornQX.lib lib/libVornQX.dll.a \
      lib/cmake/VornQX/VornQXConfig.cmake lib/cmake/VornQX/VornQXConfigVersion.cmake \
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
for arch in x86 x64; do
  build=$x86_build
  [[ $arch == x64 ]] && build=$x64_build
  for file in VornQX.dll VornQX.pdb; do
    if cmp "$unpacked/$arch/bin/$file" "$build/bin/$file"; then
      echo "ok: the $arch $file is the one the windows-$arch preset builds"
    else
      fail "the $arch $file differs from $build/bin/$file"
    fi
  done
done

machine() { llvm-readobj --file-headers "$1" | sed -n 's/^ *Machine: \(IMAGE_FILE_MACHINE_[A-Z0-9]*\).*/\1/p' | sort -u; }
for file in bin/VornQX.dll bin/qxlist.exe; do
  [[ $(machine "$unpacked/x86/$file") == IMAGE_FILE_MACHINE_I386 ]] || fail "x86/$file is not x86"
  [[ $(machine "$unpacked/x64/$file") == IMAGE_FILE_MACHINE_AMD64 ]] || fail "x64/$file is not x86-64"
done

toolchain() { sed -n 's/^CMAKE_TOOLCHAIN_FILE:FILEPATH=//p' "$1/CMakeCache.txt"; }
x86_toolchain=$(toolchain "$x86_build")
x64_toolchain=$(toolchain "$x64_build")

# A 64-bit project must not take the 32-bit package for its own.
if cmake -S "$windows/consumer" -B "$work/mismatch" -DCMAKE_TOOLCHAIN_FILE="$x64_toolchain" \
  -DCMAKE_PREFIX_PATH="$unpacked/x86" >"$work/mismatch.log" 2>&1; then
  fail "an x64 project found the package in x86/"
else
  echo "ok: an x64 project does not take the package in x86/"
fi

for arch in x86 x64; do
  toolchain=$x86_toolchain base=$win32
  [[ $arch == x64 ]] && toolchain=$x64_toolchain base=$win64
  echo "== $arch: building the consumer with find_package(VornQX), prefix $unpacked/$arch"
  cmake -S "$windows/consumer" -B "$work/consumer-$arch" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$unpacked/$arch" -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
  cmake --build "$work/consumer-$arch" >/dev/null
  mkdir -p "$work/bin-$arch"
  cp "$work/consumer-$arch/consumer.exe" "$unpacked/$arch/bin/"*.* "$work/bin-$arch/"
  status=0
  # shellcheck disable=SC2016  # wine-drives sets VORNQX_EXPECTED for the command
  out=$("$top/scripts/wine-drives" "$base" "$work/run-$arch" "$drives" "$work/bin-$arch" \
    sh -c 'wine consumer.exe "$VORNQX_EXPECTED" >&2 && wine qxlist.exe' | tr -d '\r:\n') ||
    status=$?
  if ((status == 0)) && [[ $out == "$expected" ]]; then
    echo "ok: the $arch consumer and qxlist see $expected"
  else
    fail "the $arch consumer or qxlist (status $status, qxlist printed '$out')"
  fi
  "$windows/msvc_host/host_test.sh" "$arch" "$unpacked/include" "$unpacked/$arch/lib" \
    "$unpacked/$arch/bin" "$base" "$work/msvc-$arch" "$drives" ||
    fail "the $arch MSVC-ABI host"
done

rm -rf "$work/second"
finish && echo "== release test passed"
