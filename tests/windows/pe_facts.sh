# shellcheck shell=bash
# Sourced by check_pe.sh and check_pdb.sh: `read_pe FILE` reads what the PE
# file holds (pe_facts.py, by pefile) into $facts, `fact NAME` prints one.
# pefile comes as Debian's python3-pefile, which Debian's own python3
# imports and a python3 of another make on PATH may not: the first one that
# does runs the reader.
read_pe() {
  local python
  for python in $(type -ap python3); do
    if "$python" -c 'import pefile' 2>/dev/null; then
      facts=$("$python" "$(dirname "${BASH_SOURCE[0]}")/pe_facts.py" "$1")
      return
    fi
  done
  echo "FAIL: no python3 on PATH imports pefile (of: $(type -ap python3 | paste -sd ' ')); install python3-pefile (scripts/install-deps)"
  exit 1
}

fact() { sed -n "s/^$1: //p" <<<"$facts"; }
