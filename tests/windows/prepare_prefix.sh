#!/usr/bin/env bash
# Makes the build's Wine prefix ready before any test starts a program in it (ctest runs this
# first: the fixture the others require), so that no two tests race to create it.
#   prepare_prefix.sh PROGRAM.exe
set -uo pipefail
source "$(dirname "$0")/wine_lib.sh"
wine_setup "$1"
echo "Wine prefix ready: $WINEPREFIX"
