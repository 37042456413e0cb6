#!/usr/bin/env bash
# The README's screenshots, taken from a real xterm under Xvfb: the program as built
# (build/mensurator, or the path given) in an 80x25 xterm with DejaVu Sans Mono, driven
# with xdotool, each shot written to docs/screenshots/ as PNG.
#
#   tools/screenshots.sh [path/to/mensurator]
#
# What it needs is the screenshots group of tools/dependencies.list.
set -euo pipefail
cd "$(dirname "$0")/.."
export LANG=C.UTF-8 LC_ALL=C.UTF-8
PROGRAM=$(realpath "${1:-build/mensurator}")
OUT=docs/screenshots
tools/dependencies --for tools/screenshots.sh screenshots
mkdir -p "$OUT"
WORK=$(mktemp -d)
XVFB="" XTERM=""
cleanup() {
    [[ -n $XTERM ]] && kill "$XTERM" 2>/dev/null || true
    [[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 100); do [[ -s $WORK/display ]] && break; sleep 0.05; done
[[ -s $WORK/display ]] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$WORK/display")"

# Direct colour, so the shots show the PC's own RGB values; the repo root, for data.dat.
xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 -bw 0 -b 0 -tn xterm-direct \
    -xrm 'XTerm*allowSendEvents: true' -xrm 'XTerm*cursorBlink: false' \
    -e env COLORTERM=truecolor "$PROGRAM" >/dev/null 2>&1 &
XTERM=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.05
done
[[ -n $window ]] || { echo "screenshots: no xterm window" >&2; exit 1; }

keys() { xdotool key --window "$window" --delay 60 "$@" 2>/dev/null; }
typed() { xdotool type --window "$window" --delay 60 "$1" 2>/dev/null; }
# shot NAME: after the program has settled, the window as docs/screenshots/NAME.png.
shot() {
    sleep 0.6
    import -window "$window" "$OUT/$1.png"
    echo "wrote $OUT/$1.png"
}

sleep 1
shot main-screen
keys F1
shot length-list
keys Down Down Down Down Down Return
typed 12
keys Return
shot inch-conversion
keys Escape Escape alt+m
keys Down Down Down Down Down Down Down Return
typed MCMXCVIII
keys Return
shot roman-numerals
keys Escape Escape Escape
