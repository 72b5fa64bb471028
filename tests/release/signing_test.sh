#!/usr/bin/env bash
# Signs a release with a throw-away self-signed certificate, twice, and
# requires the same bytes; verifies every signature against that
# certificate (and not against another); requires the signing time to be
# SOURCE_DATE_EPOCH; runs the signed qxlist and DLL of each arch under Wine;
# and requires remove-signature to give back every unsigned program.
# usage: signing_test.sh UNSIGNED-RELEASE-DIR WORK-DIR WIN32-PREFIX WIN64-PREFIX
# UNSIGNED-RELEASE-DIR is an unpacked unsigned release of this commit.
set -euo pipefail
unsigned=$1 work=$2 win32=$3 win64=$4
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
drives=$top/tests/windows/drives/two.drives
expected=$("$top/scripts/drives-expectation" "$drives")
name=$(basename "$unsigned")
# shellcheck source=SCRIPTDIR/../windows/expect.sh
source "$here/../windows/expect.sh"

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

  base=$win32
  [[ $arch == x64 ]] && base=$win64
  status=0
  out=$("$top/scripts/wine-drives" "$base" "$work/run-$arch" "$drives" "$signed/$arch/bin" \
    wine qxlist.exe | tr -d '\r:\n') || status=$?
  if ((status == 0)) && [[ $out == "$expected" ]]; then
    echo "ok: the signed $arch qxlist and DLL load and list $expected under Wine"
  else
    fail "the signed $arch qxlist (status $status, printed '$out')"
  fi
done

rm -rf "$work/second"
finish && echo "== signing test passed"
