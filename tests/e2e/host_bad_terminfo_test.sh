# Capabilities the program cannot trust: a terminfo entry cut short, one that lies (direct
# colour, a line-drawing switch with a C1 byte, pairs of eight-bit bytes), and a locale that
# does not exist. None of them crashes the program: it runs (or refuses the terminal cleanly)
# and hands the terminal back; under the made-up locale it falls back to plain ASCII.
source "$(dirname "$0")/host_lib.sh"
require_tmux
require_tools tic infocmp

# The entries live in a terminfo directory of their own, which the TERMINFO variable names.
TERMINFO_DIR="$WORK/terminfo"
mkdir -p "$TERMINFO_DIR"
infocmp -x screen-16color >"$WORK/base.src"
{
    echo "lying|claims what it cannot do,"
    printf '\tcolors#0x1000000, RGB, acsc=q\\304x\\263l\\332, smacs=\\233%s, use=screen-16color,\n' 11m
} >"$WORK/lying.src"
tic -x -o "$TERMINFO_DIR" "$WORK/lying.src" 2>/dev/null
compiled=$(find "$TERMINFO_DIR" -name lying)
mkdir -p "$TERMINFO_DIR/c"
head -c 100 "$compiled" >"$TERMINFO_DIR/c/cut"

# expect_sound_end COMMAND WHAT: the program draws the main screen and ends on Esc with
# status 0, or refuses the terminal with status 1; never a signal, and the terminal is the
# shell's again (looked at while the shell after it still runs).
expect_sound_end() {
    local command=$1 what=$2 i status
    rm -f "$WORK/ended"
    start_pane 80 25 "env TERMINFO='$TERMINFO_DIR' $command; echo \$? >'$WORK/ended'; sleep 600"
    for ((i = 0; i < 100; i++)); do
        capture | grep -qF "$MAIN_SCREEN_MARK" && break
        [[ -e $WORK/ended ]] && break
        sleep 0.05
    done
    if capture | grep -qF "$MAIN_SCREEN_MARK"; then
        tmx send-keys -t e2e Escape
    fi
    wait_for_file "$WORK/ended"
    status=$(cat "$WORK/ended")
    [[ $status == 0 || $status == 1 ]] || fail "$what: the program ended with status '$status'"
    [[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "$what: the cursor is still hidden"
}

expect_sound_end "TERM=cut '$MENSURATOR'" "a truncated terminfo entry"
expect_sound_end "TERM=lying LC_ALL=C '$MENSURATOR'" "a lying terminfo entry"
expect_sound_end "TERM=no-such-terminal '$MENSURATOR'" "a terminal without an entry"

# A locale that does not exist: setlocale keeps "C", so the frames are plain ASCII.
start_pane 80 25 "env LC_ALL=xx_NOWHERE.UTF-9 LANG=xx_NOWHERE.UTF-9 '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
[[ $(capture_escapes | sed -n 3p) == *$'\x0elqqqq'* ]] ||
    fail "under a locale that does not exist the frames are not plain ASCII"
tmx send-keys -t e2e Escape
wait_for_dead_pane
[[ $(pane_format '#{pane_dead_status}') == 0 ]] || fail "the made-up locale did not end cleanly"
echo "PASS: truncated and lying terminfo, no entry, a locale that does not exist"
