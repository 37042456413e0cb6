# The program under the C locale in a real rxvt-unicode and a real st under Xvfb: both draw
# arrows, a block and a snowman for A-G in their line-drawing set, so every word must come out
# in the normal set. The text of the main screen (the menu bar, the info panel's title, the
# about panel, the status row) must be pixel for pixel what the same terminal shows under a
# UTF-8 locale, where no line-drawing set is used at all. Skipped where a terminal, Xvfb,
# xdotool or ImageMagick is missing.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
MENSURATOR=$(realpath "$1")
source "$(dirname "$0")/x_lib.sh"
require_tools Xvfb xdotool import convert compare
start_xvfb 800x600

# start TERMINAL LOCALE: the terminal of 80x25 running the program in that locale; sets
# WINDOW and the cell geometry (each terminal keeps an equal border on either side).
start() {
    local terminal=$1 locale=$2
    case $terminal in
        urxvt) start_terminal urxvt -geometry 80x25+0+0 -fn fixed -- env LC_ALL="$locale" "$MENSURATOR" ;;
        st) start_terminal st -g 80x25+0+0 -- env LC_ALL="$locale" "$MENSURATOR" ;;
    esac
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    CELL_WIDTH=$((WIDTH / 80)) CELL_HEIGHT=$((HEIGHT / 25))
    LEFT=$(((WIDTH - 80 * CELL_WIDTH) / 2)) TOP=$(((HEIGHT - 25 * CELL_HEIGHT) / 2))
}

# The text on the main screen, as ROW:FIRST-LAST column spans, inside the frames.
SPANS="1:1-80 4:5-48 4:58-73 5:58-73 25:1-80"

# shot NAME: the window, and each span cut out of it as NAME.ROW.FIRST.png.
shot() {
    import -window "$WINDOW" "$WORK/$1.png" 2>/dev/null || return 1
    local span row first last
    for span in $SPANS; do
        row=${span%%:*} first=${span#*:} first=${first%-*} last=${span##*-}
        convert "$WORK/$1.png" -crop "$(((last - first + 1) * CELL_WIDTH))x${CELL_HEIGHT}+$((LEFT + (first - 1) * CELL_WIDTH))+$((TOP + (row - 1) * CELL_HEIGHT))" \
            +repage "$WORK/$1.$row.$first.png" || return 1
    done
}

same_spans() {
    local span row first
    for span in $SPANS; do
        row=${span%%:*} first=${span#*:} first=${first%-*}
        [[ $(compare -metric AE "$WORK/$1.$row.$first.png" "$WORK/$2.$row.$first.png" null: 2>&1) == 0 ]] ||
            return 1
    done
}

# reference TERMINAL: the spans under UTF-8, once two shots in a row agree and the status
# row holds text (more than its background colour).
reference() {
    start "$1" C.UTF-8
    while in_time; do
        if shot "$1-utf8" && [[ $(convert "$WORK/$1-utf8.25.1.png" -unique-colors txt:- | grep -c '#') -gt 1 ]]; then
            sleep 0.2
            shot "$1-again" && same_spans "$1-utf8" "$1-again" && return 0
        fi
        sleep 0.1
    done
    fail "$1 never showed the main screen under UTF-8"
}

for terminal in urxvt st; do
    if ! command -v "$terminal" >/dev/null 2>&1; then
        leave_out "$terminal is not installed"
        continue
    fi
    reference "$terminal"
    start "$terminal" C
    matched=""
    while in_time; do
        if shot "$terminal-c" && same_spans "$terminal-utf8" "$terminal-c"; then
            matched=yes
            break
        fi
        sleep 0.1
    done
    [[ -n $matched ]] || fail "$terminal under the C locale does not show the words it shows under UTF-8"
done
passed "words intact under the C locale in rxvt-unicode and st"
