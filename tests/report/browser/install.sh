#!/usr/bin/env bash
# Installs the browser test's npm packages (package-lock.json, exactly) into
# DIR/node_modules beside a copy of the test's scripts; again only when the
# lock changed. Usage: install.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir"
cp "$here"/*.mjs "$dir/"
if ! cmp -s "$here/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
