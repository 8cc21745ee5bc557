#!/usr/bin/env bash
# The runs page in Debian's chromium, driven by playwright-core with axe-core
# (npm packages from browser/package-lock.json, installed into the build):
# the fixture's page (and the very bytes kept beside it) and made histories
# (one run, 40, 100,000, eleven years, an even run, a last run cut short,
# impossible lines), at 1280, 400 and 320 px, light and dark
# (browser/page_check.mjs).
# Leaves the pages and their screenshots in the build's report-page/ folder.
# Usage: page_in_browser.test.sh MASHMETER_REPORT SOURCE_DIR
set -euo pipefail
report=$(realpath "$1")
src=$(realpath "$2")
build=$(dirname "$report")
modules=$build/page-in-browser
out=$build/report-page
command -v chromium >/dev/null || { echo "FAIL: no chromium (scripts/packages-desktop.txt)" >&2; exit 1; }
command -v npm >/dev/null || { echo "FAIL: no npm (scripts/packages-desktop.txt)" >&2; exit 1; }
bash "$src/tests/report/browser/install.sh" "$modules"
rm -rf "$out"
timeout 600 node "$modules/page_check.mjs" "$report" "$src/tests/report/fixture/History.csv" \
  "$src/tests/report/fixture/History.html" "$out"
