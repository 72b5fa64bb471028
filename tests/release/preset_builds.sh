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
