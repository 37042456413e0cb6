#!/usr/bin/env bash
# The full-screen program in a Wine console window under Xvfb, keys by xdotool, each cell's
# colours read from screenshots and compared with the screen the program draws in memory for
# the same keys; Alt held lights the hotkey letters; a window below 80x25 shows the notice;
# Esc and Ctrl+C end it with the user's buffer back as it was.
#   console_screen_test.sh PROGRAM.exe NATIVE_PROGRAM SCREEN_ORACLE.exe
set -uo pipefail
source "$(dirname "$0")/wine_lib.sh"
exe=$1
oracle=$3
need_commands wineconsole Xvfb xdotool import convert python3
fc-list 2>/dev/null | grep 'DejaVu Sans Mono' >/dev/null || skip "the font DejaVu Sans Mono is not installed (fonts-dejavu-core)"
wine_setup "$exe"
# -B: the import of wine_display.py leaves no __pycache__ in the source tree.
exec python3 -B "$(dirname "$0")/console_screen.py" "$exe" "$oracle"
