#!/usr/bin/env bash
# The browser tests: builds the site (make web's preset) and drives it in the system's
# headless Chromium. Exits 77, which ctest reports as skipped, where emscripten, Chromium,
# Node or the tests' npm packages (npm ci) are missing. Run from the repository root:
#   bash tests/web/run_browser_tests.sh path/to/web_screen_oracle
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/web_screen_oracle" >&2
    exit 2
fi
oracle=$(realpath "$1")

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v emcc >/dev/null 2>&1 || skip "emscripten is not installed"
command -v node >/dev/null 2>&1 || skip "Node is not installed"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || skip "Chromium is not installed"
[ -d node_modules/puppeteer-core ] || skip "the tests' npm packages are missing (npm ci)"

cmake --preset web >/dev/null
cmake --build --preset web -j 4 >/dev/null
exec node --test-reporter=spec tests/web/browser_test.mjs build-web "$oracle"
