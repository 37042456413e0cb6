#!/usr/bin/env bash
# The README's Windows screenshots, from the Windows edition in a Wine console window under
# Xvfb (the console end-to-end test, which writes its main-screen and result-window shots to
# docs/screenshots/ as PNG when asked to).
#
#   tools/windows_screenshots.sh     (after make windows and make test-windows, or make windows
#                                     and the native make build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset windows --target mensurator windows_screen_oracle >/dev/null
export MENSURATOR_SCREENSHOTS=$PWD/docs/screenshots
tests/windows/with_wine_server.sh build-windows bash tests/windows/prepare_prefix.sh \
    build-windows/mensurator.exe
tests/windows/with_wine_server.sh build-windows bash tests/windows/console_screen_test.sh \
    build-windows/mensurator.exe build/mensurator build-windows/tests/windows_screen_oracle.exe
