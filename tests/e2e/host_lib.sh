# Shared by the host_*_test.sh end-to-end tests: the real program in a private tmux server,
# driven with send-keys and read back with capture-pane. Source it with the path of the
# program as the first argument, from the repo root.

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

if (($# < 1)); then
    echo "usage: bash $0 path/to/mensurator" >&2
    exit 2
fi
MENSURATOR=$(realpath "$1")
REPO=$(pwd)
GOLDEN="$REPO/tests/e2e/golden"
WORK=$(mktemp -d)
SERVERS=0
TMUX_CMD=(tmux -L "mensurator-e2e-$$-$SERVERS" -f /dev/null)

stop_server() {
    if command -v tmux >/dev/null 2>&1; then
        "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1 || true
    fi
    # tmux 3.3 leaves the socket file behind.
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/mensurator-e2e-$$-$SERVERS"
}

cleanup() {
    stop_server
    rm -rf "$WORK"
}
trap cleanup EXIT

# The terminal the panes tell the program it runs in, unless a test names another (E2E_TERM).
DEFAULT_TERM=screen-16color

source "$(dirname "${BASH_SOURCE[0]}")/outcome_lib.sh"

require_tmux() {
    require_tools tmux
    require_terminfo "$DEFAULT_TERM"
}

# require_terminfo TERM: the terminal the program is told it runs in must have an entry.
require_terminfo() {
    if command -v infocmp >/dev/null 2>&1 && ! infocmp "$1" >/dev/null 2>&1; then
        echo "SKIP: the terminfo entry $1 is not installed"
        exit "$SKIPPED"
    fi
}

tmx() { "${TMUX_CMD[@]}" "$@"; }

# start_pane COLUMNS ROWS COMMAND: a pane of that size running COMMAND in the repo root; the
# pane stays when the command ends, so its exit status and last screen can be read. Each call
# starts a server of its own: a new one on the socket of a server still shutting down fails.
start_pane() {
    local columns=$1 rows=$2 command=$3
    stop_server
    SERVERS=$((SERVERS + 1))
    TMUX_CMD=(tmux -L "mensurator-e2e-$$-$SERVERS" -f /dev/null)
    tmx new-session -d -x "$columns" -y "$rows" -s e2e -c "$REPO" "sleep 600"
    tmx set-option -g remain-on-exit on
    # The terminal the program is told it runs in: 16 colours as today (tmux's own default,
    # screen, has 8), and no bce, which tmux does not promise.
    tmx set-option -g default-terminal "${E2E_TERM:-$DEFAULT_TERM}"
    tmx respawn-pane -k -t e2e -c "$REPO" "$command"
}

capture() { tmx capture-pane -p -t e2e; }
capture_escapes() { tmx capture-pane -p -e -t e2e; }
pane_format() { tmx display-message -p -t e2e "$1"; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
    local text=$1 seconds=${2:-10} i
    for ((i = 0; i < seconds * 20; i++)); do
        if capture | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    capture >&2 || true
    fail "the pane never showed \"$text\""
}

# wait_for_highlight ENTRY: until a list's bar (grey on black, a blank either side) stands on
# ENTRY. A blank's foreground does not show and the program does not send it, so a
# foreground set right after a blank is dropped before looking.
wait_for_highlight() {
    local entry=$1 i
    for ((i = 0; i < 200; i++)); do
        if capture_escapes | sed -E $'s/ \e\\[(3|9)[0-7]m/ /g' | grep -qF -- "40m $entry "; then
            return 0
        fi
        sleep 0.05
    done
    capture >&2 || true
    fail "the bar never stood on \"$entry\""
}

# wait_for_file PATH [SECONDS]
wait_for_file() {
    local path=$1 seconds=${2:-10} i
    for ((i = 0; i < seconds * 20; i++)); do
        [[ -e $path ]] && return 0
        sleep 0.05
    done
    capture >&2 || true
    fail "$path never appeared"
}

# Until the pane's process has ended and tmux has its exit status. The pane is marked dead
# when its terminal closes, the status comes with SIGCHLD; with libutempter (Debian's tmux) a
# SIGCHLD can be lost while the utmp record is removed, leaving the process a zombie (tmux
# issue #311): a SIGCHLD sent to our own server makes it reap.
wait_for_dead_pane() {
    local i state
    for ((i = 0; i < 200; i++)); do
        state=$(pane_format '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')
        [[ $state == 1:?* ]] && return 0
        if [[ $state == 1: ]] && ((i % 10 == 9)); then
            kill -CHLD "$(pane_format '#{pid}')"
        fi
        sleep 0.05
    done
    fail "the program did not end (pane dead:status = $state)"
}

# The rows of the pane from FIRST to LAST.
rows_of() { capture | sed -n "$1,$2p"; }

# expect_screen GOLDEN_FILE WHAT: the plain capture equals the golden text.
expect_screen() {
    local golden=$1 what=$2
    if ! diff -u "$golden" <(capture) >"$WORK/screen.diff"; then
        cat "$WORK/screen.diff" >&2
        fail "$what differs from $(basename "$golden")"
    fi
}

# colours_at ROW TEXT: the SGR foreground and background codes in force where TEXT first
# starts on ROW of the pane, as "fg bg" (39/49 for the defaults). The cell is found in the
# plain capture and its colours in the capture with escapes, which sends only changes,
# carried on from row to row, so every row above counts too.
colours_at() {
    local row=$1 text=$2 plain prefix column line fg=39 bg=49 code part
    plain=$(capture | sed -n "${row}p")
    prefix=${plain%%"$text"*}
    [[ $prefix != "$plain" ]] || fail "row $row does not show \"$text\""
    column=${#prefix}
    line=$(capture_escapes | sed -n "${row}p")
    # The row's escapes up to the cell: drop `column` glyphs, keeping the escapes among them.
    local before="" shown=0
    while ((shown < column)) && [[ -n $line ]]; do
        if [[ $line =~ ^($'\e'\[[0-9\;]*m) ]]; then
            before+=${BASH_REMATCH[1]}
            line=${line:${#BASH_REMATCH[1]}}
        else
            line=${line:1}
            shown=$((shown + 1))
        fi
    done
    [[ $line =~ ^(($'\e'\[[0-9\;]*m)*) ]] && before+=${BASH_REMATCH[1]}
    before="$(capture_escapes | sed -n "1,$((row - 1))p")$before"
    while read -r code; do
        IFS=';' read -ra parts <<<"$code"
        for part in "${parts[@]}"; do
            case $part in
                "" | 0) fg=39 bg=49 ;;
                3[0-79] | 9[0-7]) fg=$part ;;
                4[0-79] | 10[0-7]) bg=$part ;;
            esac
        done
    done < <(grep -o $'\e\\[[0-9;]*m' <<<"$before" | sed $'s/^\e\\[//; s/m$//')
    echo "$fg $bg"
}

expect_colours() {
    local row=$1 text=$2 expected=$3 actual
    actual=$(colours_at "$row" "$text")
    [[ $actual == "$expected" ]] || fail "\"$text\" on row $row has SGR colours $actual, not $expected"
}

# The terminal as a shell wants it: line editing and echo on, cursor shown, autowrap on.
expect_terminal_restored() {
    local stty_file=$1
    grep -qE '(^| )icanon( |$)' "$stty_file" || fail "icanon is still off: $(cat "$stty_file")"
    grep -qE '(^| )echo( |$)' "$stty_file" || fail "echo is still off: $(cat "$stty_file")"
    grep -qE '(^| )isig( |$)' "$stty_file" || fail "isig is still off: $(cat "$stty_file")"
    [[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "the cursor is still hidden"
    [[ $(pane_format '#{wrap_flag}') == 1 ]] || fail "autowrap is still off"
}

MAIN_SCREEN_MARK="Press F1 or ALT for Menu"
