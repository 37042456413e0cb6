# A terminal with eight colours (TERM=screen, tmux's own default) gets the bright foregrounds
# as bold and no code of the bright range 90-97 at all.
source "$(dirname "$0")/host_lib.sh"
require_tmux

E2E_TERM=screen start_pane 80 25 "'$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
expect_screen "$GOLDEN/main_screen.txt" "the start screen in eight colours"
screen=$(capture_escapes)
[[ $screen != *$'\e[9'[0-7]m* && $screen != *$'\e['*';9'[0-7]m* ]] ||
    fail "a bright colour code (90-97) reached an eight-colour terminal"
# The yellow title on the right: brown (33) made bright with bold; the red one on the left
# is not bold.
row=$(capture_escapes | sed -n 4p)
[[ $row == *$'\e[1m\e[33mMENSURATOR    '* ]] ||
    fail "the yellow title is not bold brown: $(cat -v <<<"$row")"
[[ $row == *$'\e[31mMENSURATOR - a unit converter'* ]] || fail "the red title changed"
echo "PASS: eight colours, bright as bold"
