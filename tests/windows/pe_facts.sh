# shellcheck shell=bash
# Sourced by the tests that read a PE file: `read_pe FILE` reads what it
# holds (scripts/pe-facts) into $facts, `fact NAME` prints one, `imports_of`
# those of one module.
read_pe() {
  facts=$("$(dirname "${BASH_SOURCE[0]}")/../../scripts/pe-facts" facts "$1") ||
    fail "scripts/pe-facts reads $1"
}

fact() { sed -n "s/^$1: //p" <<<"$facts"; }

# imports_of MODULE: what the file imports from MODULE (upper case), each
# name followed by a space.
imports_of() { tr ' ' '\n' <<<"$(fact imports)" | sed -n "s/^$1!//p" | tr '\n' ' '; }
