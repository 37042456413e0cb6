# Under the C locale (and ISO-8859-1) the terminal reads bytes, not UTF-8: every frame comes as ASCII, its
# lines through the line-drawing set that terminfo describes (shifted in with SO and out with
# SI for screen-16color), and not one byte reaches the terminal that it could take for a C1
# control. Forced UTF-8 (--utf8, MENSURATOR_UTF8=1 or yes) brings the box-drawing glyphs back.
source "$(dirname "$0")/host_lib.sh"
require_tmux

start_pane_piped() {
    local command=$1
    start_pane 80 25 "sleep 600"
    tmx pipe-pane -t e2e -o "cat >> '$WORK/pty.out'"
    tmx respawn-pane -k -t e2e -c "$REPO" "$command"
}

# What the pane shows in its line-drawing set (capture-pane -e puts SO before such cells and
# SI after them, and a row goes on in the set the row before ended in), colours left out:
# nothing but lines may be there, since tmux, like rxvt-unicode, st, kitty and the Linux
# console, draws arrows and blocks for signs and letters, and mlterm a box for the blank.
text_in_line_drawing() {
    capture_escapes | tr '\n' '\001' | sed -e $'s/\x1b\\[[0-9;]*m//g' |
        grep -o $'\x0e[^\x0f]*' | tr -d $'\x0e\001\n' | tr -d 'jklmnqtuvwxa`fgyz{|}~'
}
expect_no_text_in_line_drawing() {
    local stray
    stray=$(text_in_line_drawing)
    [[ -z $stray ]] || fail "$1: text drawn in the line-drawing set: '$stray'"
}

start_pane_piped "env LC_ALL=C LANG=C '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
expect_no_text_in_line_drawing "the main screen"
# Frames and lines: the corner and the lines of the info panel in the line-drawing set.
[[ $(capture_escapes | sed -n 3p) == *$'\x0elqqqqqqqqqq'* ]] ||
    fail "the info panel's top border is not line drawing: $(capture_escapes | sed -n 3p | cat -v)"
[[ $(rows_of 4 4) == *"MENSURATOR - a unit converter"* ]] || fail "the title is not readable"
# A category's double-lined result window, drawn with the single lines.
tmx send-keys -t e2e M-l
wait_for "to Select"
expect_no_text_in_line_drawing "the Length list"
tmx send-keys -t e2e Enter
wait_for "Enter amount to convert:"
tmx send-keys -t e2e 1 2 Enter
wait_for "Millimetre"
capture_escapes | grep -qF $'\x0elqqqqq' || fail "the result window has no line-drawing frame"
expect_no_text_in_line_drawing "the Length results"
tmx send-keys -t e2e Escape
wait_for "to Select"
tmx send-keys -t e2e Escape
wait_for "$MAIN_SCREEN_MARK"
tmx send-keys -t e2e Escape
wait_for_dead_pane
[[ $(pane_format '#{pane_dead_status}') == 0 ]] || fail "Esc did not end the program cleanly"
if LC_ALL=C grep -q $'[\x80-\xff]' "$WORK/pty.out"; then
    fail "a byte of 0x80 or more reached a terminal in the C locale"
fi
grep -q $'\x0e' "$WORK/pty.out" || fail "no line drawing on the pty"

# An ISO-8859-1 locale (made here, in a directory of the test's own): the Area list's
# squared units come as the charset's own superscript two (0xB2), the lines still through
# the line-drawing set, and again no C1 byte.
mkdir -p "$WORK/locales"
if command -v localedef >/dev/null 2>&1 && [[ -e /usr/share/i18n/locales/en_US ]] &&
    localedef -i en_US -f ISO-8859-1 "$WORK/locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
    rm -f "$WORK/pty.out"
    start_pane_piped "env LOCPATH='$WORK/locales' LC_ALL=en_US.ISO-8859-1 '$MENSURATOR'"
    wait_for "$MAIN_SCREEN_MARK"
    tmx send-keys -t e2e M-a
    wait_for "to Select"
    tmx send-keys -t e2e Escape
    wait_for "$MAIN_SCREEN_MARK"
    tmx send-keys -t e2e Escape
    wait_for_dead_pane
    if LC_ALL=C grep -q $'[\x80-\x9f]' "$WORK/pty.out"; then
        fail "a C1 byte reached a terminal in an ISO-8859-1 locale"
    fi
    LC_ALL=C grep -q $'Millimetre\xb2' "$WORK/pty.out" || fail "no Latin-1 superscript two"
    grep -q $'\x0e' "$WORK/pty.out" || fail "no line drawing in the ISO-8859-1 locale"
else
    leave_out "no ISO-8859-1 locale can be made here (localedef and /usr/share/i18n/locales, package locales)"
fi

# The usual SSH case: a UTF-8 terminal behind a C locale, told so.
for forced in "env LC_ALL=C MENSURATOR_UTF8=1 '$MENSURATOR'" "env LC_ALL=C MENSURATOR_UTF8=yes '$MENSURATOR'" \
    "env LC_ALL=C '$MENSURATOR' --utf8"; do
    start_pane 80 25 "$forced"
    wait_for "$MAIN_SCREEN_MARK"
    [[ $(rows_of 3 3) == *"┌──────────"* ]] || fail "forced UTF-8 ($forced) draws no box glyphs"
done
# A value it does not understand leaves the setting off and is said once the program ends.
start_pane 80 25 "env LC_ALL=C MENSURATOR_UTF8=maybe '$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
[[ $(rows_of 3 3) != *"┌"* ]] || fail "MENSURATOR_UTF8=maybe forced UTF-8"
tmx send-keys -t e2e Escape
wait_for_dead_pane
wait_for 'MENSURATOR_UTF8="maybe" is not understood'

passed "C locale, line drawing, no C1 bytes, forced UTF-8"
