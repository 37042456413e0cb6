# The command line needs no terminal and leaves one alone: the same answer in a pipe as on a
# terminal, exit statuses as documented, and the terminal's settings unchanged.
source "$(dirname "$0")/host_lib.sh"

"$MENSURATOR" 12 inch </dev/null >"$WORK/pipe.txt" 2>"$WORK/err" || fail "12 inch failed in a pipe"
[[ $(wc -l <"$WORK/pipe.txt") == 12 && ! -s $WORK/err ]] || fail "12 inch printed: $(cat "$WORK/pipe.txt" "$WORK/err")"
"$MENSURATOR" --help </dev/null | grep -q 'mensurator AMOUNT ENTRY' || fail "--help"
status=0
"$MENSURATOR" 1 nosuchunit </dev/null >/dev/null 2>&1 || status=$?
[[ $status == 2 ]] || fail "an unknown entry ended with status $status, not 2"
status=0
"$MENSURATOR" 12 inch >/dev/full 2>/dev/null || status=$?
[[ $status == 1 ]] || fail "a full output device ended with status $status, not 1"

require_tmux
start_pane 80 25 "stty -a > '$WORK/stty-before'; '$MENSURATOR' 12 inch > '$WORK/tty.txt'; \
    '$MENSURATOR' 1 nosuchunit 2>/dev/null; '$MENSURATOR' --list >/dev/null; \
    stty -a > '$WORK/stty-after'"
wait_for_dead_pane
diff "$WORK/stty-before" "$WORK/stty-after" || fail "the command line changed the terminal's settings"
diff "$WORK/pipe.txt" "$WORK/tty.txt" || fail "the answer on a terminal differs from the one in a pipe"
echo "PASS: the command line in a pipe and on a terminal"
