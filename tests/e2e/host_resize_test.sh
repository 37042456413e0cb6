# A window smaller than 80x25 shows a notice instead of the screen; enlarged it shows the
# screen again, and a larger one shows it at the top left.
source "$(dirname "$0")/host_lib.sh"
require_tmux

start_pane 60 20 "'$MENSURATOR'"
wait_for "MENSURATOR needs a terminal of at least 80x25;"
wait_for "this one is 60x20."
capture | grep -qF "$MAIN_SCREEN_MARK" && fail "the screen shows in a 60x20 window"

tmx resize-window -t e2e -x 80 -y 25
wait_for "$MAIN_SCREEN_MARK"
sleep 0.2
expect_screen "$GOLDEN/main_screen.txt" "the screen after enlarging to 80x25"

# Keys typed while the notice stands in for the screen would act unseen: they go nowhere.
# F1 would open a list, Down scroll the info panel, Esc Esc end the program.
tmx resize-window -t e2e -x 79 -y 25
wait_for "this one is 79x25."
tmx send-keys -t e2e F1 Down Escape
sleep 0.2
tmx send-keys -t e2e Escape
sleep 0.2
[[ $(pane_format '#{pane_dead}') == 0 ]] || fail "Esc typed while too small ended the program"
tmx resize-window -t e2e -x 100 -y 30
wait_for "$MAIN_SCREEN_MARK"
sleep 0.2
rows_of 1 25 | sed 's/ *$//' >"$WORK/enlarged.txt"
sed 's/ *$//' "$GOLDEN/main_screen.txt" | diff -u - "$WORK/enlarged.txt" >&2 ||
    fail "keys typed while too small changed the screen"
rows_of 26 30 | grep -q '[^ ]' && fail "something shows below row 25"
while IFS= read -r line; do
    [[ ${line:80} =~ [^\ ] ]] && fail "something shows right of column 80: $line"
done < <(capture)

tmx send-keys -t e2e Escape
wait_for_dead_pane
echo "PASS: too-small notice and resizing"
