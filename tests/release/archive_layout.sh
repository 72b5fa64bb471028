# shellcheck shell=bash
# Sourced by the release tests that check a package's layout (after
# tests/common/expect.sh):
#   archive_layout WHAT ARCHIVE EPOCH LAYOUT
# ARCHIVE (a zip such as the release's and the .nupkg, or a .tgz such as
# npm packs) must hold exactly the entries of LAYOUT, lines "MODE NAME"
# (MODE in octal, e.g. 644), each with its mode and dated EPOCH, sorted by
# name (the release's scripts write them so). A zip dates them in even
# seconds, rounding up, and its entries carry no extra field; a .tgz's are
# owned by user and group 0.
#   archive_entries ARCHIVE
#                       its entries as "MODE STAMP NAME" lines, in its
#                       order: MODE in octal, STAMP the UTC time as
#                       YYYYmmdd.HHMMSS

archive_entries() {
  case $1 in
    *.tgz | *.tar.gz)
      TZ=UTC tar --numeric-owner --full-time -tvzf "$1" | sed -E \
        's/^([^ ]+) +[^ ]+ +[^ ]+ +([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) (.*)$/\1 \2\3\4.\5\6\7 \8/' ;;
    *)
      TZ=UTC zipinfo -T "$1" | grep -E '^[-d][-rwxsStT]{9} ' |
        sed -E 's/^([^ ]+) +([^ ]+ +){5}([^ ]+) (.*)$/\1 \3 \4/' ;;
  esac | awk '{
    mode = ""
    for (i = 2; i <= 10; i += 3) {
      digit = 0
      if (substr($1, i, 1) == "r") digit += 4
      if (substr($1, i + 1, 1) == "w") digit += 2
      if (substr($1, i + 2, 1) ~ /[xst]/) digit += 1
      mode = mode digit
    }
    $1 = mode
    print
  }'
}

archive_layout() {
  local what=$1 archive=$2 epoch=$3 layout=$4 listed stamp names
  listed=$(archive_entries "$archive")
  names=$(cut -d' ' -f3- <<<"$listed")
  stamp=$epoch
  expect "$what holds exactly the expected files, sorted" \
    "$(cut -d' ' -f2- <<<"$layout" | LC_ALL=C sort)" "$names"
  case $archive in
    *.tgz | *.tar.gz)
      expect "every entry of $what is owned by 0/0" 0/0 \
        "$(TZ=UTC tar --numeric-owner -tvzf "$archive" | awk '{print $2}' | sort -u)" ;;
    *)
      stamp=$(((epoch + 1) / 2 * 2))
      expect "no entry of $what carries an extra field" "$(wc -l <<<"$names")" \
        "$(zipinfo -v "$archive" | grep -c 'length of extra field: *0 bytes')" ;;
  esac
  expect "every entry of $what carries the time $(TZ=UTC date -d "@$stamp" '+%F %T') UTC" \
    "$(TZ=UTC date -d "@$stamp" '+%Y%m%d.%H%M%S')" "$(cut -d' ' -f2 <<<"$listed" | sort -u)"
  expect "each entry of $what has its mode" "$(LC_ALL=C sort -k2 <<<"$layout")" \
    "$(cut -d' ' -f1,3- <<<"$listed" | LC_ALL=C sort -k2)"
}
