# Shared by the end-to-end tests that run the program in a real terminal under Xvfb: a work
# folder, one deadline, the X server, and the terminal's window. Sourced after the test has
# checked for its tools.
#
# Everything waits for what it needs, not for a time: the deadline is far beyond any wait a
# loaded machine makes, there only to turn a hang into a message before ctest's timeout.
WORK=$(mktemp -d)
XVFB=""
TERMINAL=""
WINDOW=""
DEADLINE=$((SECONDS + 100))
in_time() { ((SECONDS < DEADLINE)); }

stop_terminal() {
    [[ -n $TERMINAL ]] && kill "$TERMINAL" 2>/dev/null && wait "$TERMINAL" 2>/dev/null || true
    TERMINAL=""
}
cleanup() {
    stop_terminal
    [[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/outcome_lib.sh"

# start_xvfb WIDTHxHEIGHT: an X server of its own, on a display it picks; sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB=$!
    while [[ ! -s $WORK/display ]] && kill -0 "$XVFB" 2>/dev/null && in_time; do sleep 0.05; done
    [[ -s $WORK/display ]] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$WORK/display")"
}

# start_terminal TERMINAL [OPTION...] -- COMMAND...: the terminal running the command (given
# to its -e); sets TERMINAL and WINDOW. The terminal names its own window to the command it
# runs ($WINDOWID), which writes it down before it starts the command: the window looked at is
# the one this terminal opened, known as soon as it exists, however long a loaded machine
# takes to get there. A terminal that ends without a window says what it printed.
start_terminal() {
    local -a terminal=()
    while [[ $1 != -- ]]; do
        terminal+=("$1")
        shift
    done
    shift
    stop_terminal
    rm -f "$WORK/window"
    "${terminal[@]}" -e sh -c 'echo "$WINDOWID" >"$1.part" && mv "$1.part" "$1" && shift && exec "$@"' \
        sh "$WORK/window" "$@" >"$WORK/terminal.log" 2>&1 &
    TERMINAL=$!
    while [[ ! -s $WORK/window ]] && kill -0 "$TERMINAL" 2>/dev/null && in_time; do sleep 0.05; done
    if [[ ! -s $WORK/window ]]; then
        kill -0 "$TERMINAL" 2>/dev/null && fail "${terminal[0]} opened no window in ${SECONDS}s"
        fail "${terminal[0]} ended without a window: $(tr '\n' ' ' <"$WORK/terminal.log")"
    fi
    WINDOW=$(cat "$WORK/window")
    [[ $WINDOW =~ ^[0-9]+$ ]] || fail "${terminal[0]} named its window \"$WINDOW\""
    # The window is named before it is mapped; its size is known once it is shown.
    while ! xdotool getwindowgeometry "$WINDOW" >/dev/null 2>&1 && in_time; do sleep 0.05; done
}
