# shellcheck shell=bash
# Sourced by check_pe.sh and check_pdb.sh: `read_pe FILE` reads what the PE
# file holds (pe_facts.py, by pefile) into $facts, `fact NAME` prints one.
# pefile comes as Debian's python3-pefile, which Debian's own python3
# imports and a python3 of another make on PATH may not: that one runs the
# reader, as every pefile reader of the project.
read_pe() {
  if ! /usr/bin/python3 -c 'import pefile' 2>/dev/null; then
    echo "FAIL: /usr/bin/python3 does not import pefile; install python3-pefile (scripts/install-deps)"
    exit 1
  fi
  facts=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/pe_facts.py" "$1")
}

fact() { sed -n "s/^$1: //p" <<<"$facts"; }
