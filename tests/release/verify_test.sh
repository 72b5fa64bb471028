#!/usr/bin/env bash
# scripts/verify-release on releases of this commit, each built from a clean
# clone of it: the release itself (exit 0, "identical"); one signed with a
# throw-away certificate (exit 0, identical once unsigned); one built in a
# brand-new root of the other Debian release, 13 on 12 and 12 on 13
# (scripts/release-root, entered by root-run: exit 0, the PE files the same
# but for their PDB fields, the PDBs and BUILDINFO named); and the release
# with bytes changed in a DLL, a program's headers, a document, and the
# NuGet and npm packages' DLLs when there are those (exit 1, each file named
# with its section, header field or byte offset). The other release's root
# is kept, made once, in the user's cache (scripts/debian-root); nothing of
# it stays mounted or running.
# usage: verify_test.sh WORK-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$top/tests/windows/pe_facts.sh"
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 1)) || usage
# shellcheck source=scripts/arches
source "$top/scripts/arches"
# shellcheck source=scripts/debian-root
source "$top/scripts/debian-root"
fresh_folder "$1"
unset VORNQX_SIGN_CERT VORNQX_SIGN_KEY VORNQX_SIGN_TIMESTAMP  # the test's releases say what they sign
work=$(realpath "$1")

commit=$(git -C "$top" rev-parse HEAD)
epoch=$(git -C "$top" log -1 --format=%ct HEAD)
echo "== a clean clone of ${commit:0:12} in $work/source"
git clone -q --no-checkout "$top" "$work/source"
git -C "$work/source" -c advice.detachedHead=false checkout -q "$commit"
name=VornQX-$("$work/source/scripts/version")-windows
nupkg=VornQX.$("$work/source/scripts/version").nupkg
npm_package=vornqx-$("$work/source/scripts/version").tgz

# verify CASE ZIP: runs verify-release on ZIP; its exit is $status, what it
# printed $said.
verify() {
  echo "== verify-release: $1"
  status=0
  said=$("$top/scripts/verify-release" "$2" "$work/verify-$1" 2>&1) || status=$?
  printf '  | %s\n' "${said//$'\n'/$'\n'  | }"
}
# says WHAT TEXT: the last run printed a line holding TEXT.
says() {
  if grep -qF -- "$2" <<<"$said"; then echo "ok: $1"; else fail "$1: no line with '$2'"; fi
}

echo "== scripts/release in the clone"
(cd "$work/source" && scripts/release "$work/published") >"$work/published.log"
verify published "$work/published/$name.zip"
expect "the release verifies: exit 0, last line 'identical'" "0 identical" "$status $(tail -n 1 <<<"$said")"
if [[ -f $work/published/$nupkg ]]; then
  says "the NuGet package beside it is compared too" "$nupkg: the rebuild's, byte for byte"
fi
if [[ -f $work/published/$npm_package ]]; then
  says "the npm package beside it is compared too" "$npm_package: the rebuild's, byte for byte"
fi

# One byte each of the x64 DLL's code, the x86 program's CheckSum and the
# LICENSE, in a zip that is otherwise the release (times kept); and of the
# x64 DLL's code in the NuGet and npm packages, when the release makes them.
changed=$work/changed
mkdir -p "$changed/zip" "$changed/nupkg" "$changed/tgz"
cp "$work/published/$name.zip" "$changed/"
(cd "$changed/zip" && unzip -q "../$name.zip")
read_pe "$changed/zip/$name/x64/bin/VornQX.dll"
text_byte=$(($(tr ' ' '\n' <<<"$(fact section_offsets)" | sed -n 's/^\.text=//p') + 0x10))
read_pe "$changed/zip/$name/x86/bin/qxlist.exe"
checksum_byte=$(($(fact checksum_offset) + 1))
changes="zip|$name.zip|$name/x64/bin/VornQX.dll|$text_byte
zip|$name.zip|$name/x86/bin/qxlist.exe|$checksum_byte
zip|$name.zip|$name/LICENSE|4"
if [[ -f $work/published/$nupkg ]]; then
  cp "$work/published/$nupkg" "$changed/"
  (cd "$changed/nupkg" && unzip -q "../$nupkg")
  changes+=$'\n'"nupkg|$nupkg|runtimes/win-x64/native/VornQX.dll|$text_byte"
else
  skipped "the NuGet package's check, as the release makes none"
fi
if [[ -f $work/published/$npm_package ]]; then
  cp "$work/published/$npm_package" "$changed/"
  tar -xzf "$changed/$npm_package" -C "$changed/tgz"
  changes+=$'\n'"tgz|$npm_package|package/win32-x64/VornQX.dll|$text_byte"
else
  skipped "the npm package's check, as the release makes none"
fi
while IFS='|' read -r folder archive file offset; do
  byte=$(od -An -tu1 -j "$offset" -N 1 "$changed/$folder/$file" | tr -d ' ')
  printf '%b' "\\$(printf %03o $(((byte + 1) % 256)))" |
    dd of="$changed/$folder/$file" bs=1 seek="$offset" conv=notrunc status=none
  touch -d "@$epoch" "$changed/$folder/$file"
  if [[ $archive == *.tgz ]]; then  # packed again with the same names, modes and times
    (cd "$changed/$folder" && find package -type f | LC_ALL=C sort |
      tar -c --format=ustar --no-recursion --owner=0 --group=0 --numeric-owner -T - -f - |
      gzip -9 -n >"../$archive")
  else
    (cd "$changed/$folder" && zip -q -X -9 "../$archive" "$file")
  fi
done <<<"$changes"
verify changed "$changed/$name.zip"
expect "a changed release: exit 1" 1 "$status"
text_place="section .text at 0x10 (file offset $(printf %#x "$text_byte")), 1 byte"
says "the changed DLL is named with its section and offset" "$name/x64/bin/VornQX.dll: $text_place"
says "the changed program is named with its header field" \
  "$name/x86/bin/qxlist.exe: the PE headers at $(printf %#x "$checksum_byte") (IMAGE_OPTIONAL_HEADER.CheckSum), 1 byte"
says "the changed document is named with its byte" "$name/LICENSE: byte 0x4 (line 1), 1 byte"
if [[ -f $changed/$nupkg ]]; then
  says "the changed DLL in the NuGet package is named" "$nupkg: runtimes/win-x64/native/VornQX.dll: $text_place"
fi
if [[ -f $changed/$npm_package ]]; then
  says "the changed DLL in the npm package is named" "$npm_package: package/win32-x64/VornQX.dll: $text_place"
fi
expect "nothing else differs in the changed release" "$(wc -l <<<"$changes")" "$(grep -c '^DIFFERS: ' <<<"$said")"

echo "== scripts/release, signed with a throw-away certificate"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VornQX test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/signer.key" -out "$work/signer.pem" 2>/dev/null
(cd "$work/source" && VORNQX_SIGN_CERT=$work/signer.pem VORNQX_SIGN_KEY=$work/signer.key \
  scripts/release "$work/signed") >"$work/signed.log"
verify signed "$work/signed/$name.zip"
expect "the signed release verifies: exit 0, identical once unsigned" \
  "0 identical once unsigned" "$(echo "$status" "$(tail -n 1 <<<"$said")" | cut -d: -f1)"

# The other Debian release's build of the same commit, built in a root of its own
# (scripts/root-run: mount and PID namespaces that end with the command,
# so nothing outlives it) in a clean environment. The clone lies in this
# project's folder, which alone the root sees.
suite=trixie
! grep -qx 'VERSION_CODENAME=trixie' /etc/os-release || suite=bookworm
root=$(debian_root_dir "$suite-root")
"$top/scripts/release-root" "$suite" "$root"
os_field() { sed -n "s/^$1=\"\{0,1\}\([^\"]*\)\"\{0,1\}\$/\1/p" "$root/etc/os-release"; }
debian="Debian $(os_field VERSION_ID) ($(os_field VERSION_CODENAME))"
other=$work/$suite
git clone -q --no-checkout "$work/source" "$other/source"
git -C "$other/source" -c advice.detachedHead=false checkout -q "$commit"
echo "== scripts/release in the $debian root $root"
started=$SECONDS
(cd "$other/source" && "$top/scripts/root-run" "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root SOURCE_DATE_EPOCH="$epoch" ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} \
  scripts/release "$other/out") >"$other/release.log" 2>&1 ||
  { tail -n 20 "$other/release.log"; fail "scripts/release in the $debian root"; }
echo "the $debian release took $((SECONDS - started)) s"
expect "nothing stays mounted below the root" "" "$(grep -F " $root/" /proc/self/mountinfo || true)"
left=$(for process in /proc/[0-9]*; do
  [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]] && echo "${process#/proc/}"
done || true)
expect "nothing stays running in the root" "" "$left"
# root-run makes the folders it binds the project on (this one's, and in a
# root that several checkouts share, theirs: folders that hold no file), and
# the release's scratch files come and go in /tmp; nothing else changes.
changed=$(find "$root" -xdev -newer "$root/.vornqx-ready" | while IFS= read -r path; do
  [[ $root$top/ == "$path"/* || $path == "$root/tmp" ]] && continue
  [[ -d $path && -z $(find "$path" -xdev ! -type d -print -quit) ]] && continue
  echo "$path"
done | head -n 5)
expect "the release leaves the root as it was made" "" "$changed"
verify "$suite" "$other/out/$name.zip"
expect "$debian's release verifies: exit 0" 0 "$status"
says "$debian's release is named as such" "BUILDINFO:  Build-Release: ${debian#Debian }"
for arch in "${arches[@]}"; do
  says "$debian's $arch PDB is named as not comparable" "  $name.zip: $name/$arch/bin/VornQX.pdb"
done
says "verify-release says why the PDBs are not comparable" "each module's compile record in a PDB holds the compiler's full version"
says "verify-release says BUILDINFO differs, as it must" "BUILDINFO differs from the rebuild's, as it must"

finish && echo "== verify-release test passed"
