#!/usr/bin/env bash
# The release tests: the archive and its reproducibility, the NuGet
# package (with the .NET SDK under Wine), the npm package and the README's
# JavaScript (on Windows Node.js under Wine), then signing, then the host
# snippets, the C# programs on .NET and the C and C++ instructions of the
# user's README against the archive, and its pkg-config and Meson builds;
# then scripts/verify-release on releases of this commit.
# They need every arch's preset build (build/windows-ARCH) and the Wine base
# prefix its ctest makes there (build/windows-ARCH/wine/base).
# usage: tests/release/run.sh   (no arguments: it reads the preset builds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 0)) || usage
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
work=$top/build/release-test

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

# The tests' own folder, made afresh; each test marks the folder it makes.
rm -rf --one-file-system "$work"
mkdir -p "$work"
release=$work/release/first/VornQX-$("$top/scripts/version")-windows
"$here/release_test.sh" "$work/release"
"$here/nuget_test.sh" "$work/release/first" "$work/nuget"
"$here/node_test.sh" "$work/release/first" "$work/node"
"$here/signing_test.sh" "$release" "$work/signing"
"$here/snippets_test.sh" "$release" "$work/snippets"
"$here/dotnet_test.sh" "$release" "$work/dotnet"
"$here/c_hosts_test.sh" "$release" "$work/c-hosts"
"$here/pkgconfig_test.sh" "$release" "$work/pkgconfig"
"$here/verify_test.sh" "$work/verify"
echo "== release tests passed"
