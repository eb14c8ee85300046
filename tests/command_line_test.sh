#!/usr/bin/env bash
# The program from a terminal, before any window: an option that does not
# exist is named and refused with status 2; without a display the program
# says so and exits with status 1 (not Qt's abort); --version answers.
#   command_line_test.sh PROGRAM
set -euo pipefail
program=$1
fail() { echo "FAIL: $*"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

status=0
"$program" --bogus 2>"$out" || status=$?
[ "$status" = 2 ] || fail "--bogus ended with status $status"
grep -q -- "--bogus" "$out" || fail "--bogus is not named: [$(cat "$out")]"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$out" || status=$?
[ "$status" = 1 ] || fail "without a display the program ended with status $status"
grep -q "no display" "$out" || fail "without a display the program says [$(tail -2 "$out")]"

"$program" --version | grep -q "^kestrapod " || fail "--version"
echo "PASS: an unknown option is refused (2), no display is said (1), --version answers"
