#!/usr/bin/env bash
# Signs a release with a throw-away self-signed certificate, twice, and
# requires the same bytes, the signature of SHA256SUMS too, and a BUILDINFO
# that says it is signed and names the signing tools; verifies every
# signature against that certificate (and not against another); requires
# the NuGet package to carry the signed DLLs and the zip's README, which
# must name the signer, and the README's commands that check a
# download to hold for the download and to fail for a changed zip, a
# changed zip with its checksum changed to match, and another root
# certificate; requires the signing time to be
# SOURCE_DATE_EPOCH, or the certificate's start when SOURCE_DATE_EPOCH lies
# before it; runs the signed qxlist and DLL of each arch under Wine; and
# requires remove-signature to give back every unsigned program. First, a
# table of signing setups that cannot work: each must stop scripts/release
# with exit 2 and one line that names the problem, before it writes
# anything.
# usage: signing_test.sh UNSIGNED-RELEASE-DIR WORK-DIR
# UNSIGNED-RELEASE-DIR is an unpacked unsigned release of this commit; the
# Wine base prefixes are the preset builds' (shared_release.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 2)) || usage
unsigned=$1 work=$2
# shellcheck source=tests/release/host_layout.sh
source "$here/host_layout.sh"
name=$(basename "$unsigned")
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/release/readme_snippets.sh
source "$here/readme_snippets.sh"
# shellcheck source=tests/release/buildinfo.sh
source "$here/buildinfo.sh"

fresh_folder "$work"
mkdir -p "$work/cert"
certs=$(realpath "$work/cert")
echo "making throw-away code-signing certificates in $certs"
for who in signer stranger; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VornQX test $who" \
    -addext extendedKeyUsage=codeSigning -keyout "$certs/$who.key" \
    -out "$certs/$who.pem" 2>/dev/null
done
openssl pkey -in "$certs/signer.key" -aes256 -passout pass:secret -out "$certs/locked.key"

# Every command on PATH but osslsigncode.
no_osslsigncode=$work/path-without-osslsigncode
mkdir -p "$no_osslsigncode"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  for command in "$dir"/*; do
    tool=${command##*/}
    if [[ -x $command && $tool != osslsigncode && ! -e $no_osslsigncode/$tool ]]; then
      ln -s "$command" "$no_osslsigncode/$tool"
    fi
  done
done

# Where scripts/release makes its work folder (TMPDIR); a refused setup
# must leave nothing there.
refused_tmp=$work/refused-tmp
mkdir -p "$refused_tmp"
refused_out=$work/refused-out
while IFS='|' read -r what cert key path line; do
  status=0
  env TMPDIR="$refused_tmp" VORNQX_SIGN_CERT="$cert" VORNQX_SIGN_KEY="$key" PATH="$path" \
    "$top/scripts/release" "$refused_out" >"$work/refused.stdout" 2>"$work/refused.stderr" ||
    status=$?
  said=$(cat "$work/refused.stdout" "$work/refused.stderr")
  if ((status != 2)) || [[ $said != "$line" ]]; then
    fail "$(printf '%s: should exit 2 with one line\n  expected: %s\n  actual (exit %s): %s' \
      "$what" "$line" "$status" "$said")"
  elif [[ -e $refused_out || -n $(ls -A "$refused_tmp") ]]; then
    fail "$what: scripts/release wrote before it refused"
  else
    echo "ok: $what: exit 2, '$line', nothing written"
  fi
done <<CASES
a key of another certificate|$certs/signer.pem|$certs/stranger.key|$PATH|release: VORNQX_SIGN_KEY ($certs/stranger.key) is not the key of VORNQX_SIGN_CERT ($certs/signer.pem)
an unreadable certificate|$certs/missing.pem|$certs/signer.key|$PATH|release: cannot read VORNQX_SIGN_CERT: $certs/missing.pem
an unreadable key|$certs/signer.pem|$certs/missing.key|$PATH|release: cannot read VORNQX_SIGN_KEY: $certs/missing.key
a key for the certificate|$certs/signer.key|$certs/signer.key|$PATH|release: VORNQX_SIGN_CERT ($certs/signer.key) holds no PEM certificate
the certificate for the key|$certs/signer.pem|$certs/signer.pem|$PATH|release: VORNQX_SIGN_KEY ($certs/signer.pem) holds no PEM private key without a passphrase
a key locked by a passphrase|$certs/signer.pem|$certs/locked.key|$PATH|release: VORNQX_SIGN_KEY ($certs/locked.key) holds no PEM private key without a passphrase
no osslsigncode on PATH|$certs/signer.pem|$certs/signer.key|$no_osslsigncode|release: osslsigncode is not on PATH; scripts/install-deps release installs it
a certificate without a key|$certs/signer.pem||$PATH|release: set both VORNQX_SIGN_CERT and VORNQX_SIGN_KEY, or neither
CASES

export VORNQX_SIGN_CERT=$certs/signer.pem VORNQX_SIGN_KEY=$certs/signer.key
unset VORNQX_SIGN_TIMESTAMP  # a timestamp server's answer differs every time
programs=$(for arch in "${arches[@]}"; do printf '%s\n' "$arch/bin/VornQX.dll" "$arch/bin/qxlist.exe"; done |
  LC_ALL=C sort)

# verify DIR SIGNING-TIME: every program in DIR carries a signature of the
# signer, made at SIGNING-TIME (osslsigncode's format), and differs from the
# unsigned one.
verify() {
  local signed=$1 time=$2 file
  for file in $programs; do
    if ! osslsigncode verify -CAfile "$VORNQX_SIGN_CERT" -in "$signed/$file" >"$work/verify.log" 2>&1; then
      fail "$file: the signature does not verify"
      cat "$work/verify.log"
    elif ! grep -qF "Signing time: $time" "$work/verify.log"; then
      fail "$file: the signing time is not $time: $(grep 'Signing time' "$work/verify.log")"
    elif osslsigncode verify -CAfile "$certs/stranger.pem" -in "$signed/$file" >/dev/null 2>&1; then
      fail "$file: the signature verifies against a certificate that did not sign it"
    else
      echo "ok: $file is signed by the test signer at $time"
    fi
    if cmp -s "$signed/$file" "$unsigned/$file"; then
      fail "$file is the unsigned file"
    fi
  done
}
osslsigncode_time() { TZ=UTC date -d "@$1" '+%b %e %H:%M:%S %Y GMT'; }

# A signing time inside the fresh certificate's validity, fixed for both runs.
SOURCE_DATE_EPOCH=$(($(date +%s) + 60))
export SOURCE_DATE_EPOCH
for run in first second; do
  echo "== signed scripts/release $work/$run"
  "$top/scripts/release" "$work/$run"
done
if cmp "$work/first/$name.zip" "$work/second/$name.zip"; then
  echo "ok: two signed runs give the same zip"
else
  fail "two signed runs give different zips"
fi
(cd "$work/first" && unzip -q "$name.zip" && sha256sum --quiet --strict -c SHA256SUMS) ||
  fail "SHA256SUMS does not hold for the signed release"
signed=$work/first/$name
if cmp "$work/first/SHA256SUMS.p7s" "$work/second/SHA256SUMS.p7s"; then
  echo "ok: two signed runs give the same SHA256SUMS.p7s"
else
  fail "two signed runs give different signatures of SHA256SUMS"
fi
check_buildinfo "$signed" yes "$SOURCE_DATE_EPOCH" osslsigncode openssl
# The NuGet and npm packages carry the signed DLLs and the README that
# names the signer, and reproduce too. member KIND PACKAGE NAME: NAME's
# bytes in the package of KIND; dll_of KIND ARCH: where it holds ARCH's DLL.
member() {
  case $1 in
    NuGet) unzip -p "$2" "$3" ;;
    npm) tar -xzOf "$2" "package/$3" ;;
  esac
}
dll_of() {
  case $1 in
    NuGet) echo "runtimes/win-$2/native/VornQX.dll" ;;
    npm) echo "win32-$(arch_fact "$2" VORNQX_NODE_ARCH)/VornQX.dll" ;;
  esac
}
version=$("$top/scripts/version")
declare -A package_of=([NuGet]=VornQX.$version.nupkg [npm]=vornqx-$version.tgz)
for kind in NuGet npm; do
  package=${package_of[$kind]}
  cmp -s "$work/first/$package" "$work/second/$package" ||
    fail "two signed runs give different $kind packages"
  for pair in README.md:README.md \
    $(for arch in "${arches[@]}"; do echo "$(dll_of "$kind" "$arch"):$arch/bin/VornQX.dll"; done); do
    packaged=${pair%%:*} zipped=${pair#*:}
    if member "$kind" "$work/first/$package" "$packaged" | cmp -s - "$signed/$zipped"; then
      echo "ok: the $kind package's $packaged is the signed zip's $zipped"
    else
      fail "the $kind package's $packaged differs from the signed zip's $zipped"
    fi
  done
done
expect "the zip's README names the signer" \
  "This release: signed by **VornQX test signer**, the signer that every check below must name." \
  "$(grep '^This release: ' "$signed/README.md")"

# The user's README's commands that check a download elsewhere than on
# Windows, on the download as published, and changed.
readme_snippets "$top/package/README.md" "$work/readme" check
check=$(cat "$work/readme/verify-download.sh" 2>/dev/null) || true
expect "the user's README has the commands that check a download" yes "$([[ -n $check ]] && echo yes)"
change_zip() {  # one byte of the zip
  printf X | dd of="$name.zip" bs=1 seek=1000 conv=notrunc status=none
}
change_both() {  # the zip, and its line of SHA256SUMS to match
  change_zip
  sed -i "1s/^[0-9a-f]*/$(sha256sum "$name.zip" | cut -c1-64)/" SHA256SUMS
}
while IFS='|' read -r what root change outcome; do
  download=$work/download
  rm -rf "$download"
  mkdir "$download"
  cp "$work/first/$name.zip" "$work/first/SHA256SUMS" "$work/first/SHA256SUMS.p7s" "$download/"
  cp "$certs/$root.pem" "$download/CA.pem"
  status=0
  said=$(cd "$download" && $change && bash -euo pipefail -c "$check" 2>&1) || status=$?
  # OpenSSL 3.0 prints "CN = NAME", 3.5 (Debian 13) "CN=NAME".
  if [[ $outcome == holds ]] && ((status == 0)) &&
    grep -qE '^subject= ?CN ?= ?VornQX test signer$' <<<"$said"; then
    echo "ok: the README's check of $what holds and names the signer"
  elif [[ $outcome == fails ]] && ((status != 0)); then
    echo "ok: the README's check of $what fails (exit $status)"
  else
    fail "$(printf 'the README'"'"'s check of %s should %s (exit %s):\n%s' "$what" "${outcome%s}" "$status" "$said")"
  fi
done <<CASES
the download as published|signer|true|holds
the download against another root|stranger|true|fails
a changed zip|signer|change_zip|fails
a changed zip with SHA256SUMS to match|signer|change_both|fails
CASES

actual_programs=$(cd "$signed" && find . -type f \( -name '*.dll' -o -name '*.exe' \) | cut -c3- | LC_ALL=C sort)
[[ $actual_programs == "$programs" ]] || fail "unexpected programs in the release: $actual_programs"
verify "$signed" "$(osslsigncode_time "$SOURCE_DATE_EPOCH")"

for arch in "${arches[@]}"; do
  use_wine_of "$arch"
  for program in $arch/bin/VornQX.dll $arch/bin/qxlist.exe; do
    removed=$work/unsigned-again.${program##*.}
    osslsigncode remove-signature -in "$signed/$program" -out "$removed" >/dev/null
    if cmp "$removed" "$unsigned/$program"; then
      echo "ok: remove-signature gives back the unsigned $program"
    else
      fail "remove-signature does not give back the unsigned $program"
    fi
    rm -f "$removed"
  done

  status=0
  out=$("$top/scripts/wine-drives" "$(base_prefix "$arch")" "$work/run-$arch" "$drives" \
    "$signed/$arch/bin" wine qxlist.exe | tr -d '\r:\n') || status=$?
  if ((status == 0)) && [[ $out == "$expected" ]]; then
    echo "ok: the signed $arch qxlist and DLL load and list $expected under Wine"
  else
    fail "the signed $arch qxlist (status $status, printed '$out')"
  fi
done

# A commit older than the certificate: a signature dated SOURCE_DATE_EPOCH
# would come before the certificate's start, and not verify.
start=$(date -d "$(openssl x509 -noout -startdate -in "$VORNQX_SIGN_CERT" | cut -d= -f2)" +%s)
echo "== signed scripts/release $work/late, SOURCE_DATE_EPOCH an hour before the certificate's start"
SOURCE_DATE_EPOCH=$((start - 3600)) "$top/scripts/release" "$work/late"
(cd "$work/late" && unzip -q "$name.zip")
verify "$work/late/$name" "$(osslsigncode_time "$start")"

rm -rf "$work/second" "$work/late"
finish && echo "== signing test passed"
