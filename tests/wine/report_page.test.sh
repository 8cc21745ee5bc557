#!/usr/bin/env bash
# The Windows mashmeter-report under Wine makes, from the fixture history,
# the very page the Linux build makes (kept beside the fixture and checked
# there by tests/report/page_in_browser.test.sh): byte for byte.
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
set -u
src=$(realpath "$2")
build=$(realpath "$3")
report=$build/report/mashmeter-report.exe
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"
source "$src/tests/wine/lib.sh"
start_xvfb
enter_game_workdir
wine_prefix "$build"

cp "$src/tests/report/fixture/History.csv" . || fail "no fixture"
# The day the page counts as today, as tests/report/browser/page_check.mjs sets it.
SOURCE_DATE_EPOCH=1797422400 TZ=UTC timeout 60 wine "$report" History.csv >report.out 2>&1
status=$?
[ "$status" = 0 ] || fail "expected mashmeter-report.exe to end with 0, got $status; output: $(cat report.out)"
cmp History.html "$src/tests/report/fixture/History.html" ||
  fail "expected the same page as the Linux build's, byte for byte"
# A history the report cannot see: the page says there are no runs yet.
rm History.csv
timeout 60 wine "$report" >report.out 2>&1 || fail "expected 0 without a history; output: $(cat report.out)"
grep -q 'No runs yet' History.html || fail "expected the page without runs"

echo "PASS: the Windows report's page equals the Linux one byte for byte"
