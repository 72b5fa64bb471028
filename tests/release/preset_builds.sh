# shellcheck shell=bash
# Sourced by the release tests: the arches (scripts/arches) and, for each,
# `preset_build ARCH`, the windows-ARCH preset's build that the release is
# checked against, and `base_prefix ARCH`, the Wine base prefix that the
# preset's ctest makes in it (cmake/WineTests.cmake).
# shellcheck source=scripts/arches
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/arches"
preset_builds=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build

preset_build() { echo "$preset_builds/windows-$1"; }
base_prefix() { echo "$preset_builds/windows-$1/wine/base"; }

# use_wine_of ARCH: the Wine scripts called from now on run ARCH's programs,
# in its emulated root where it has one (scripts/wine-env).
use_wine_of() {
  local root
  root=$(arch_fact "$1" VORNQX_WINE_ROOT)
  if [[ -n $root ]]; then
    export VORNQX_WINE_ROOT=${preset_builds%/build}/$root
  else
    unset VORNQX_WINE_ROOT
  fi
}
