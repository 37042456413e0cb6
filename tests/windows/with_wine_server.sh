#!/usr/bin/env bash
# Runs a command with a wine server kept running for the build's prefix (BUILD_DIR/wine), so
# that every start of a Windows program in it is quick, and shuts that server down at the end.
#   with_wine_server.sh BUILD_DIR COMMAND...
set -uo pipefail
build=$1
shift
if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
    echo "wine is not installed: the tests that need it report themselves skipped"
    exec "$@"
fi
source "$(dirname "$0")/wine_lib.sh"
wine_environment "$build"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null' EXIT
"$@"
