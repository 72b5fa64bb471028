#!/usr/bin/env bash
# Installs the build, builds a consumer project against the installed
# package with the build's own toolchain file, and runs it under Wine. MODE
# mingw (the default) builds consumer/ with the MinGW toolchain; msvc, for
# a build of MSVC mode, the no-runtime host of msvc_host/ with the same
# clang-cl toolchain and the build's arch, linked through VornQX.lib.
# usage: consumer_test.sh BUILD-DIR BASE-PREFIX WORK-DIR TOOLCHAIN-FILE DRIVES-FILE [mingw|msvc]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 5 || $# == 6)) || usage
[[ -f $1/CMakeCache.txt ]] || bad_argument "BUILD-DIR '$1' is not a build tree"
[[ -f $4 ]] || bad_argument "TOOLCHAIN-FILE '$4' is not a file"
build=$1 base=$2 work=$3 toolchain=$4 drives=$5 mode=${6:-mingw}
expected=$("$top/scripts/drives-expectation" "$drives")
case $mode in
  mingw)
    project=$here/consumer
    files=(bin/qxlist.exe lib/libVornQX.dll.a)
    options=(-DCMAKE_EXE_LINKER_FLAGS=-static)
    # shellcheck disable=SC2016  # wine-drives sets VORNQX_EXPECTED for it
    run=(sh -c 'wine consumer.exe "$VORNQX_EXPECTED"')
    ;;
  msvc)
    project=$here/msvc_host
    files=(bin/VornQX.pdb)
    arch=$(sed -n 's/^VORNQX_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
    options=(-DVORNQX_ARCH="$arch" -DVORNQX_EXPECTED="$expected")
    run=(wine host.exe)
    ;;
  *) bad_argument "MODE '$mode' is neither mingw nor msvc" ;;
esac
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"

fresh_folder "$work"
echo "installing into $work/install"
cmake --install "$build" --prefix "$work/install" >/dev/null
for file in bin/VornQX.dll lib/VornQX.lib include/VornQX.h "${files[@]}" \
  lib/cmake/VornQX/VornQXConfig.cmake lib/cmake/VornQX/VornQXConfigVersion.cmake; do
  [[ -f $work/install/$file ]] || fail "$file is not installed"
done
finish  # nothing to build against without them

echo "building the $mode consumer against the installed package"
cmake -S "$project" -B "$work/consumer" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/install" "${options[@]}" >/dev/null
cmake --build "$work/consumer" >/dev/null
cp "$work/install/bin/VornQX.dll" "$work/consumer/"

status=0
"$top/scripts/wine-drives" "$base" "$work/run" "$drives" "$work/consumer" \
  "${run[@]}" || status=$?
expect "the $mode consumer finds '$expected' through the package (exit of $(basename "$project")/)" \
  0 "$status"
finish
