# The program in a real xterm under Xvfb, told the terminal has direct colour: the pixels of
# chosen cells are the PC's own RGB values (the grey menu bar, the blue background, the
# yellow title on cyan, and brown where the Speed list's shadow dims that title). In a window
# of 100x30 nothing right of column 80 or below row 25 is painted. Skipped where xterm, Xvfb,
# xdotool or ImageMagick are missing.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
MENSURATOR=$(realpath "$1")
source "$(dirname "$0")/x_lib.sh"
require_tools Xvfb xterm xdotool import convert
if ! infocmp xterm-direct >/dev/null 2>&1; then
    echo "SKIP: the terminfo entry xterm-direct is not installed"
    exit "$SKIPPED"
fi
start_xvfb 800x600

# The bitmap font "fixed" draws 6x13 cells inside xterm's 2-pixel border, without smoothing.
CELL_WIDTH=6 CELL_HEIGHT=13 BORDER=2
# start_xterm COLUMNSxROWS: the program in an xterm of that size; sets WINDOW.
start_xterm() {
    start_terminal xterm -geometry "$1+0+0" -fn fixed -tn xterm-direct \
        -xrm 'XTerm*allowSendEvents: true' -- env COLORTERM=truecolor "$MENSURATOR"
}
start_xterm 80x25

# colours_of ROW COLUMN: the distinct pixel colours of that cell, as #RRGGBB, sorted.
colours_of() {
    local x=$((BORDER + ($2 - 1) * CELL_WIDTH)) y=$((BORDER + ($1 - 1) * CELL_HEIGHT))
    convert "$WORK/shot.png" -crop "${CELL_WIDTH}x${CELL_HEIGHT}+$x+$y" -unique-colors txt:- |
        grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' '
}
# A window just mapped may not be readable yet: a failed shot is retried like a wrong one.
shoot() { import -window "$WINDOW" "$WORK/shot.png" 2>/dev/null; }

# expect_cell ROW COLUMN "COLOURS" WHAT, retried until the program has drawn it.
expect_cell() {
    local got=""
    while in_time; do
        if shoot; then
            got=$(colours_of "$1" "$2")
            [[ $got == "$3" ]] && return 0
        fi
        kill -0 "$TERMINAL" 2>/dev/null || fail "$4: the xterm has gone"
        sleep 0.1
    done
    fail "$4: cell ($1,$2) shows $got, not $3"
}

expect_cell 1 1 "#AAAAAA " "the menu bar's grey"
expect_cell 2 1 "#0000AA " "the background's blue"
expect_cell 4 62 "#00AAAA #FFFF55 " "the title's M, yellow on cyan"
# xdotool sends the key as a synthetic event, which xterm takes only when allowed to.
xdotool key --window "$WINDOW" alt+s 2>/dev/null
expect_cell 4 70 "#000000 #AA5500 " "the shadowed T, brown on black"

# 100x30: the window's own background (its last cell, which nothing paints) everywhere right
# of the screen and below it, on the grey and blue rows alike.
start_xterm 100x30
expect_cell 1 80 "#AAAAAA " "the menu bar's grey in column 80 of a wider window"
expect_cell 25 1 "#AAAAAA " "the status row's grey in a wider window"
shoot
outside=$(colours_of 30 100)
[[ $outside != "#AAAAAA " && $outside != "#0000AA " ]] || fail "the window's last cell is painted: $outside"
for cell in "1 81" "1 100" "2 81" "2 100" "11 90" "24 85" "25 81" "25 100" "26 1" "26 40" "30 80"; do
    [[ $(colours_of $cell) == "$outside" ]] ||
        fail "cell ($cell) outside the screen shows $(colours_of $cell), not the window's $outside"
done
echo "PASS: PC colours in an xterm's pixels"
