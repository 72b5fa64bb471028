# shellcheck shell=bash
# Sourced by the release tests: the drive layout their hosts run in,
# `drives` (a drives file of tests/windows/drives), `expected`, the letters
# a host there must print, and `printed`, what each of the user README's
# programs prints there, with the "exit STATUS" line the tests add.
drives=$(cd "$(dirname "${BASH_SOURCE[0]}")/../windows/drives" && pwd)/two.drives
expected=$("$(dirname "${BASH_SOURCE[0]}")/../../scripts/drives-expectation" "$drives")
# shellcheck disable=SC2034  # read by the tests that source this
printed=$(printf 'GetQXList: %s\nFindNewQX: %s\nexit 0' "$expected" "${expected:0:1}")
