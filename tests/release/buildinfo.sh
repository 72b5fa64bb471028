# shellcheck shell=bash
# Sourced by the release tests, after tests/common/expect.sh:
# `check_buildinfo RELEASE-DIR SIGNED EPOCH [PACKAGE...]` requires the
# unpacked release's BUILDINFO to name this commit, EPOCH, this Debian
# release and SIGNED (yes or no), and, at the versions dpkg-query gives,
# the packages of the clang and lld that the PDBs say built them, that
# clang's llvm, the mingw-w64 headers, cmake, zip, python3-minimal, gzip
# and the PACKAGEs.
check_buildinfo() {
  local release=$1 signed=$2 epoch=$3 top clang lld depends package version revision system
  shift 3
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  # Each module's compile record: "Debian clang version 19.1.7 (3~deb12u1)".
  clang=$(cat "$release"/*/bin/*.pdb | tr '\0' '\n' | grep -ao 'clang version [0-9.]* ([^)]*)' | sort -u)
  expect "every PDB names one clang" 1 "$(wc -l <<<"$clang")"
  # The linker's record names the lld that ran ("exe", then its path).
  lld=$(cat "$release"/*/bin/*.pdb | tr '\0' '\n' | grep -ax '/.*/ld\.lld' | sort -u)
  expect "every PDB names one lld" 1 "$(wc -l <<<"$lld")"
  lld=$(dpkg-query -S "$(realpath "$lld")" | sed 's/: .*//; s/[:,].*//')
  read -r _ _ version revision <<<"$clang"
  revision=${revision#(} revision=${revision%)}
  depends=$(
    for package in "clang-${version%%.*}" "llvm-${version%%.*}" "$lld" mingw-w64-common \
      mingw-w64-i686-dev mingw-w64-x86-64-dev cmake zip python3-minimal gzip "$@"; do
      echo " $package (= $(dpkg-query -W -f '${Version}' "$package")),"
    done | LC_ALL=C sort | sed '$s/,$//'
  )
  # Debian's package version of clang is the upstream one, a dash and the
  # Debian revision that clang prints in parentheses.
  [[ $depends == *" clang-${version%%.*} (= "*"$version-$revision),"* ]] ||
    fail "BUILDINFO: the clang package's version is not that of the PDBs' $clang"
  # shellcheck source=/dev/null
  system=$(. /etc/os-release && echo "$VERSION_ID ($VERSION_CODENAME)")
  expect "${release##*/}/BUILDINFO names the commit, the system and the toolchain's packages" \
    "$(printf '%s\n' "Format: 1.0" "Source: VornQX" "Version: $("$top/scripts/version")" \
      "Commit: $(git -C "$top" rev-parse HEAD)" "Source-Date-Epoch: $epoch" "Build-Origin: Debian" \
      "Build-Release: $system" "Signed: $signed" "Installed-Build-Depends:" "$depends")" \
    "$(cat "$release/BUILDINFO")"
}
