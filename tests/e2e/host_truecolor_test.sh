# A terminal that announces direct colour (COLORTERM=truecolor) gets the PC's own colours as
# exact RGB values, brown #AA5500 included: the Speed list's shadow dims the yellow title on
# the right to brown. --terminal-palette keeps the terminal's sixteen colours instead. The
# program is told it runs in an xterm: tmux's own TERM keeps it from believing COLORTERM.
source "$(dirname "$0")/host_lib.sh"
require_tmux
require_terminfo xterm-256color
require_terminfo screen

rgb() { printf '\e[38;2;%s' "$1"; }
bg_rgb() { printf '\e[48;2;%s' "$1"; }

start_pane 80 25 "env TERM=xterm-256color COLORTERM=truecolor '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
screen=$(capture_escapes)
[[ $screen == *"$(bg_rgb '0;0;170m')"* ]] || fail "no blue #0000AA background"
[[ $screen == *"$(bg_rgb '170;170;170m')"* ]] || fail "no grey #AAAAAA menu bar"
[[ $screen == *"$(rgb '255;255;85m')MENSURATOR"* ]] || fail "the title is not yellow #FFFF55"
[[ $screen != *$'\e[3'[0-7]m* && $screen != *$'\e[9'[0-7]m* ]] ||
    fail "a themed sixteen-colour code was sent beside the RGB ones"
tmx send-keys -t e2e M-s
wait_for "KPH"
capture_escapes | grep -qF "$(rgb '170;85;0m')$(bg_rgb '0;0;0m')TO" ||
    fail "the shadow over the yellow title is not brown #AA5500 on black"

start_pane 80 25 "env TERM=xterm-256color COLORTERM=truecolor '$MENSURATOR' --terminal-palette"
wait_for "$MAIN_SCREEN_MARK"
expect_colours 25 "Press F1 or ALT for Menu" "30 47"
[[ $(capture_escapes) != *$'\e[38;2;'* ]] || fail "--terminal-palette still sent RGB colours"

# GNU screen's TERM with a COLORTERM inherited from the terminal outside it: screen 4 drops
# 24-bit colour, so the frames keep to the colours its entry gives (eight, with bold for the
# bright foregrounds).
E2E_TERM=screen start_pane 80 25 "env COLORTERM=truecolor '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
tmx send-keys -t e2e M-s
wait_for "KPH"
screen=$(capture_escapes)
[[ $screen != *$'\e['[34]8\;[25]\;* ]] || fail "RGB or 256-colour codes under TERM=screen"
[[ $screen == *$'\e[44m'* && $screen == *$'\e[47m'* ]] ||
    fail "no blue screen and grey menu bar in eight colours under TERM=screen"
echo "PASS: exact PC colours in direct colour, the terminal's palette on request, none under screen"
