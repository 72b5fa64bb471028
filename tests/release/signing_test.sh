#!/usr/bin/env bash
# Signs a release with a throw-away self-signed certificate, twice, and
# requires the same bytes; verifies every signature against that
# certificate (and not against another); requires the signing time to be
# SOURCE_DATE_EPOCH; runs the signed qxlist and DLL of each arch under Wine;
# and requires remove-signature to give back the unsigned DLLs.
# usage: signing_test.sh UNSIGNED-RELEASE-DIR WORK-DIR WIN32-PREFIX WIN64-PREFIX
# UNSIGNED-RELEASE-DIR is an unpacked unsigned release of this commit.
set -euo pipefail
unsigned=$1 work=$2 win32=$3 win64=$4
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
name=$(basename "$unsigned")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work/cert"
echo "making a throw-away code-signing certificate in $work/cert"
for who in signer stranger; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VornQX test $who" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/cert/$who.key" \
    -out "$work/cert/$who.pem" 2>/dev/null
done

export VORNQX_SIGN_CERT=$work/cert/signer.pem VORNQX_SIGN_KEY=$work/cert/signer.key
# A signing time inside the fresh certificate's validity, fixed for both runs.
SOURCE_DATE_EPOCH=$(($(date +%s) + 60))
export SOURCE_DATE_EPOCH
signing_time=$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%b %e %H:%M:%S %Y GMT')
unset VORNQX_SIGN_TIMESTAMP  # a timestamp server's answer differs every time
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

programs=$(cd "$signed" && find . -type f \( -name '*.dll' -o -name '*.exe' \) | cut -c3- | LC_ALL=C sort)
[[ $programs == $'x64/bin/VornQX.dll\nx64/bin/qxlist.exe\nx86/bin/VornQX.dll\nx86/bin/qxlist.exe' ]] ||
  fail "unexpected programs in the release: $programs"
for file in $programs; do
  if ! osslsigncode verify -CAfile "$VORNQX_SIGN_CERT" -in "$signed/$file" >"$work/verify.log" 2>&1; then
    fail "$file: the signature does not verify"
    cat "$work/verify.log"
  elif ! grep -qF "Signing time: $signing_time" "$work/verify.log"; then
    fail "$file: the signing time is not SOURCE_DATE_EPOCH: $(grep 'Signing time' "$work/verify.log")"
  elif osslsigncode verify -CAfile "$work/cert/stranger.pem" -in "$signed/$file" >/dev/null 2>&1; then
    fail "$file: the signature verifies against a certificate that did not sign it"
  else
    echo "ok: $file is signed by the test signer at SOURCE_DATE_EPOCH"
  fi
  cmp -s "$signed/$file" "$unsigned/$file" && fail "$file is the unsigned file"
done

for arch in x86 x64; do
  dll=$arch/bin/VornQX.dll
  osslsigncode remove-signature -in "$signed/$dll" -out "$work/$arch-removed.dll" >/dev/null
  if cmp "$work/$arch-removed.dll" "$unsigned/$dll"; then
    echo "ok: remove-signature gives back the unsigned $dll"
  else
    fail "remove-signature does not give back the unsigned $dll"
  fi

  base=$win32
  [[ $arch == x64 ]] && base=$win64
  status=0
  "$top/scripts/wine-drives" "$base" "$work/run-$arch" "$top/tests/windows/drives/two.drives" \
    "$signed/$arch/bin" bash -c 'wine qxlist.exe | tr -d "\r" >qxlist.out' || status=$?
  out=$(cat "$work/run-$arch/prefix/drive_c/vornqx/qxlist.out" 2>/dev/null || true)
  if ((status == 0)) && [[ $out == $'E:\nG:' ]]; then
    echo "ok: the signed $arch qxlist and DLL load and list E: and G: under Wine"
    rm -rf "$work/run-$arch"
  else
    fail "the signed $arch qxlist (status $status, printed '$out'); prefix kept in $work/run-$arch"
  fi
done

rm -rf "$work/second"
((failures == 0)) && echo "== signing test passed"
