#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the browser test (web_test.mjs) on the site that scripts/build-web.sh
# made, with playwright-core from this folder's lock file and the system's
# Chromium. Pictures, figures and the page's console go to BUILD/web-test/.
# Usage: tests/web/run.sh [BUILD]   (default build-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-web}" && pwd)
if [[ ! -d $here/node_modules/playwright-core ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$here"
exec node web_test.mjs "$build/site" "$build/web-test"
