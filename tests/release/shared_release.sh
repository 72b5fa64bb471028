#!/usr/bin/env bash
# The release that the release tests share (the ctest fixture `release`):
# scripts/release in a clean environment into WORK-DIR/first, its zip
# unpacked beside it. First it requires every arch's preset build
# (build/windows-ARCH) and the Wine base prefix its ctest makes there
# (build/windows-ARCH/wine/base), naming what is missing.
# usage: shared_release.sh WORK-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 1)) || usage
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
fresh_folder "$1"
work=$(realpath "$1")

for arch in "${arches[@]}"; do
  build=$(preset_build "$arch") base=$(base_prefix "$arch")
  if [[ ! -f $build/bin/VornQX.dll ]]; then
    echo "release tests: build $build first (cmake --build --preset windows-$arch)" >&2
    exit 2
  fi
  if [[ ! -f $base/system.reg ]]; then
    echo "release tests: no Wine base prefix $base (ctest --preset windows-$arch makes it)" >&2
    exit 2
  fi
done

parallel=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && parallel=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
echo "== scripts/release $work/first, in a clean environment"
env -i PATH="$PATH" HOME="$work/clean home" "${parallel[@]}" "$top/scripts/release" "$work/first"
echo "unpacking the zip beside its SHA256SUMS"
(cd "$work/first" && unzip -q "VornQX-$("$top/scripts/version")-windows.zip")
