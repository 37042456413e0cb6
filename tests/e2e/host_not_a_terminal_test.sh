# Without a terminal on both standard input and output the program says so, points to the
# command line, and ends with status 1, touching nothing; an unknown option gets a one-line
# error and the usage, status 2.
source "$(dirname "$0")/host_lib.sh"

expect_refusal() {
    local what=$1 expected_status=$2 expected_message=$3 status
    status=$4
    [[ $status == "$expected_status" ]] || fail "$what: status $status, not $expected_status"
    [[ $(cat "$WORK/err") == "$expected_message" ]] || fail "$what: stderr says $(cat "$WORK/err")"
    [[ ! -s $WORK/out ]] || fail "$what: something went to standard output"
}

message="mensurator: standard input and output must be a terminal
mensurator: to convert without one: mensurator AMOUNT ENTRY (see mensurator --help)"
status=0
"$MENSURATOR" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
expect_refusal "no terminal at all" 1 "$message" "$status"

status=0
"$MENSURATOR" --extra </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
expect_refusal "an unknown option" 2 'mensurator: unknown option "--extra"
usage: mensurator [--utf8] [--terminal-palette]
       mensurator [--value] [--plain] [--json] AMOUNT|- ENTRY [TARGET]
       mensurator --list | --help | --version | --completion bash|zsh|fish
       mensurator --completion-candidates WORD...' "$status"

require_tmux
# Input from the terminal but output to a file: the terminal is left exactly as it was.
start_pane 80 25 "stty -a > '$WORK/stty-before'; '$MENSURATOR' > '$WORK/out' 2> '$WORK/err'; \
    echo \$? > '$WORK/status'; stty -a > '$WORK/stty-after'"
wait_for_dead_pane
expect_refusal "output not a terminal" 1 "$message" "$(cat "$WORK/status")"
diff "$WORK/stty-before" "$WORK/stty-after" || fail "the terminal settings changed"
echo "PASS: refuses to run without a terminal"
