#!/usr/bin/env bash
# The browser tests: builds the site (make web's preset) and drives it in the system's
# headless Chromium, or Firefox ESR. Exits 77, which ctest reports as skipped, where
# emscripten, the browser, Node or the tests' npm packages (npm ci) are missing. Run from the
# repository root:
#   bash tests/web/run_browser_tests.sh path/to/web_screen_oracle [chromium|firefox]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 path/to/web_screen_oracle [chromium|firefox]" >&2
    exit 2
fi
oracle=$(realpath "$1")
browser=${2:-chromium}

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v emcc >/dev/null 2>&1 || skip "emscripten is not installed"
command -v node >/dev/null 2>&1 || skip "Node is not installed"
case $browser in
    chromium) [ -x "${CHROMIUM:-/usr/bin/chromium}" ] || skip "Chromium is not installed" ;;
    firefox) [ -x "${FIREFOX:-/usr/bin/firefox-esr}" ] || skip "Firefox ESR is not installed" ;;
    *) echo "unknown browser $browser" >&2; exit 2 ;;
esac
[ -d node_modules/puppeteer-core ] || skip "the tests' npm packages are missing (npm ci)"

cmake --preset web >/dev/null
cmake --build --preset web -j 4 >/dev/null
MENSURATOR_BROWSER=$browser exec node --test-reporter=tap tests/web/browser_test.mjs build-web "$oracle"
