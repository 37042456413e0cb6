# Keys as the PC has them, typed into the real program: an arrow with a modifier the PC has no
# code for (Alt+Left, Shift+Left, Ctrl+Down) is no key at all, so a list stays on its category; a typed
# accented letter is an ordinary key, never Alt with a letter (ì is not Alt+L: no list opens),
# except inside tmux or screen, where it is xterm's 8-bit meta for Alt+L: the program cannot
# ask the terminal outside them for ESC-prefixed Alt.
# The bytes go in exactly as a terminal sends them (send-keys -H), whatever tmux would encode.
source "$(dirname "$0")/host_lib.sh"
require_tmux
require_terminfo xterm-16color

# Told it runs in an xterm, the program is outside any multiplexer.
start_pane 80 25 "env TERM=xterm-16color '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"

# ì (C3 AC) on the main screen, then Down: once the info panel has scrolled, the letter was
# taken before it and opened nothing.
tmx send-keys -t e2e -H c3 ac
tmx send-keys -t e2e Down
line19=$(sed -n 19p data.dat | tr -d '\r')
wait_for "$line19"
! capture | grep -qF "to Select" || fail "a typed ì opened a list"

# In the Length list, Alt+Left (CSI 1;3D), Shift+Left (CSI 1;2D) and Ctrl+Down (CSI 1;5B),
# then Down: the bar moves one entry within Length; had they acted as plain arrows it would
# stand two categories away.
tmx send-keys -t e2e -H 1b 6c
wait_for "to Select"
wait_for_highlight Millimetre
tmx send-keys -t e2e -H 1b 5b 31 3b 33 44
tmx send-keys -t e2e -H 1b 5b 31 3b 32 44
tmx send-keys -t e2e -H 1b 5b 31 3b 35 42
tmx send-keys -t e2e Down
wait_for_highlight Centimetre

# Inside tmux (TERM as tmux sets it): ó (C3 B3), xterm's Alt+S, opens the Speed list.
start_pane 80 25 "'$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
tmx send-keys -t e2e -H c3 b3
wait_for "KPH"
echo "PASS: modified arrows without a PC code do nothing; accented letters are Alt only in tmux"
