#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own whose drive
# letters are laid out by a drives file, one drive a line:
#   LETTER TYPE [ROOT-FILE...]
# TYPE is a Wine drive type (floppy, hd, cdrom, network, ramdisk) or "-" for
# a mapped folder with no type entry. Letter c is drive_c; z: is removed.
#
# usage: wine_drives.sh BASE-PREFIX WORK-DIR DRIVES-FILE PROGRAM [ARG...]
# The program and every DLL beside it are copied to C:\vornqx and run there.
set -euo pipefail

base=$1 work=$2 drives=$3 program=$4
shift 4

export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEPREFIX=$work/prefix

rm -rf "$work"
mkdir -p "$work"
cp -a "$base" "$WINEPREFIX"
rm -f "$WINEPREFIX/dosdevices/z:"
cd "$WINEPREFIX/drive_c"  # Wine starts programs in a folder it can reach

reg=$WINEPREFIX/drive_c/drives.reg
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\n' >"$reg"
while read -r letter type files; do
  [[ -z $letter || $letter == \#* ]] && continue
  if [[ $letter == c ]]; then
    root=$WINEPREFIX/drive_c
  else
    root=$work/media/$letter
    mkdir -p "$root"
    ln -s "$root" "$WINEPREFIX/dosdevices/$letter:"
  fi
  for file in $files; do
    mkdir -p "$(dirname "$root/$file")"
    touch "$root/$file"
  done
  [[ $type != - ]] && printf '"%s:"="%s"\n' "$letter" "$type" >>"$reg"
done <"$drives"

wine regedit /S 'C:\drives.reg'
wineserver -w  # drive types are read when a session starts

mkdir -p "$WINEPREFIX/drive_c/vornqx"
cp "$program" "$(dirname "$program")"/*.dll "$WINEPREFIX/drive_c/vornqx/"
status=0
cd vornqx
wine "C:\\vornqx\\$(basename "$program")" "$@" || status=$?
wineserver -w
exit "$status"
