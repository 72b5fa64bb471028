# shellcheck shell=bash
# Sourced by the release tests: the drive layout their hosts run in,
# `drives` (a drives file of tests/windows/drives) and `expected`, the
# letters a host there must print.
drives=$(cd "$(dirname "${BASH_SOURCE[0]}")/../windows/drives" && pwd)/two.drives
# shellcheck disable=SC2034  # read by the tests that source this
expected=$("$(dirname "${BASH_SOURCE[0]}")/../../scripts/drives-expectation" "$drives")
