# Signals that end or stop the program hand the terminal back: SIGTERM and Ctrl+C end it with
# the conventional status and the shell finds its terminal as it left it; Ctrl+Z stops it in a
# job-control shell and fg brings the whole screen back.
source "$(dirname "$0")/host_lib.sh"
require_tmux

# The shell around the program reports its status and the terminal settings afterwards, and
# waits so the pane can still be inspected. A trap (not an ignore) on INT keeps the shell
# alive through Ctrl+C, which goes to the whole job, while the program gets the default.
run_in_shell() {
    start_pane 80 25 "trap : INT; '$MENSURATOR'; echo \$? > '$WORK/status'; \
        stty -a > '$WORK/stty'; while [ ! -e '$WORK/go' ]; do sleep 0.05; done"
    wait_for "$MAIN_SCREEN_MARK"
}

finish_shell() {
    touch "$WORK/go"
    wait_for_dead_pane
    rm -f "$WORK/status" "$WORK/stty" "$WORK/go"
}

expect_status() {
    local expected=$1 what=$2 status
    wait_for_file "$WORK/stty"
    status=$(cat "$WORK/status")
    [[ $status == "$expected" ]] || fail "$what: status $status, not $expected"
}

# SIGTERM, from outside.
run_in_shell
program=$(pgrep -P "$(pane_format '#{pane_pid}')")
kill -TERM "$program"
expect_status 143 "SIGTERM"
expect_terminal_restored "$WORK/stty"
finish_shell

# Ctrl+C, typed.
run_in_shell
tmx send-keys -t e2e C-c
expect_status 130 "Ctrl+C"
expect_terminal_restored "$WORK/stty"
finish_shell

# Ctrl+Z in an interactive bash, then fg.
start_pane 80 25 "env PS1='$ ' bash --norc --noprofile -i"
wait_for "\$"
tmx send-keys -t e2e "'$MENSURATOR'" Enter
wait_for "$MAIN_SCREEN_MARK"
tmx send-keys -t e2e C-z
wait_for "Stopped"
tmx send-keys -t e2e "stty -a > '$WORK/stty'; clear" Enter
wait_for_file "$WORK/stty"
expect_terminal_restored "$WORK/stty"
tmx send-keys -t e2e "fg" Enter
wait_for "$MAIN_SCREEN_MARK"
sleep 0.2
expect_screen "$GOLDEN/main_screen.txt" "the screen after fg"
tmx send-keys -t e2e Escape
# Typed at once, the next letters would make the Esc an Alt+letter: wait for the shell first.
for ((i = 0; i < 200; i++)); do
    [[ $(pane_format '#{pane_current_command}') == bash ]] && break
    sleep 0.05
done
tmx send-keys -t e2e "echo \"status=\$?\"" Enter
wait_for "status=0"
echo "PASS: SIGTERM, Ctrl+C, Ctrl+Z and fg"
