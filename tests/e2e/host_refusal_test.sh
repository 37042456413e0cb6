# A terminal that cannot place the cursor (TERM=dumb, a TERM without a terminfo entry) gets a
# one-line error on standard error and status 1; the terminal sees not one byte and keeps its
# settings.
source "$(dirname "$0")/host_lib.sh"
require_tmux

# expect_refused TERM MESSAGE: the program run in a pane under that TERM.
expect_refused() {
    local term=$1 message=$2
    start_pane 80 25 "stty -a > '$WORK/stty-before'; \
        TERM='$term' script -qfec 'TERM=$term $MENSURATOR' /dev/null > '$WORK/out' 2> '$WORK/err'; \
        echo \$? > '$WORK/status'; stty -a > '$WORK/stty-after'"
    wait_for_dead_pane
    [[ $(cat "$WORK/status") == 1 ]] || fail "TERM=$term: status $(cat "$WORK/status"), not 1"
    [[ $(tr -d '\r' <"$WORK/out") == "$message" ]] ||
        fail "TERM=$term: the terminal got $(od -c "$WORK/out" | head -5)"
    cmp -s "$WORK/stty-before" "$WORK/stty-after" || fail "TERM=$term: the settings changed"
}

if ! command -v script >/dev/null 2>&1; then
    echo "SKIP: script (util-linux) is not installed"
    exit 77
fi
expect_refused dumb \
    'mensurator: the terminal "dumb" cannot place the cursor (its terminfo entry has no cup, or there is none)'
expect_refused no-such-terminal \
    'mensurator: the terminal "no-such-terminal" cannot place the cursor (its terminfo entry has no cup, or there is none)'
echo "PASS: terminals that cannot place the cursor are refused"
