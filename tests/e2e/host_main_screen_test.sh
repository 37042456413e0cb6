# The start screen as a person sees it in an 80x25 terminal, scrolling the info panel, and
# Esc ending the program with status 0 and the screen left as it was.
source "$(dirname "$0")/host_lib.sh"
require_tmux

start_pane 80 25 "'$MENSURATOR'; status=\$?; touch '$WORK/ended'; \
    while [ ! -e '$WORK/go' ]; do sleep 0.05; done; exit \$status"
wait_for "$MAIN_SCREEN_MARK"
expect_screen "$GOLDEN/main_screen.txt" "the start screen"

# A few colours as the terminal shows them (ANSI numbers: 30 black, 31 red, 34 blue,
# 35 magenta, 44 blue, 46 cyan, 47 grey, 93 yellow).
expect_colours 25 "Press F1 or ALT for Menu" "30 47"
expect_colours 3 "┌" "34 46"
expect_colours 4 "MENSURATOR - a unit converter" "31 46"
expect_colours 4 "MENSURATOR    │" "93 46"
expect_colours 5 "Freeware" "35 46"
expect_colours 13 "This abomination" "35 46"
[[ $(capture_escapes | sed -n 2p) =~ $'\e'\[([0-9]+\;)*44m ]] || fail "row 2 is not blue"

# Down brings info line 19 into the panel's last row and moves line 2 to its first.
tmx send-keys -t e2e Down
line19=$(sed -n 19p data.dat | tr -d '\r')
line2=$(sed -n 2p data.dat | tr -d '\r')
wait_for "$line19"
[[ $(rows_of 21 21) == *"$line19"* ]] || fail "row 21 does not show info line 19 after Down"
[[ $(rows_of 4 4) == *"$line2"* ]] || fail "row 4 does not show info line 2 after Down"
capture >"$WORK/before-esc.txt"

tmx send-keys -t e2e Escape
wait_for_file "$WORK/ended"
expect_screen "$WORK/before-esc.txt" "the screen left behind by Esc"
[[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "the cursor is not shown after the end"
touch "$WORK/go"
wait_for_dead_pane
status=$(pane_format '#{pane_dead_status}')
[[ $status == 0 ]] || fail "Esc ended the program with status $status, not 0"
echo "PASS: main screen, scrolling, Esc"
