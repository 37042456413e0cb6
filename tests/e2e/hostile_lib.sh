# Shared by the hostile_*_test.sh end-to-end tests, on top of host_lib.sh: the program runs in
# a directory of its own with a data.dat the test writes, in a pane set up so that any escape
# sequence reaching the terminal would leave a trace (a title, a window name, a paste buffer,
# a mode flag, a line in the scrollback).
source "$(dirname "${BASH_SOURCE[0]}")/host_lib.sh"
require_tmux

PANE_TITLE="mensurator-hostile-title"
WINDOW_NAME="mensurator-hostile-window"
STATUS_ROW="  $MAIN_SCREEN_MARK"
# The info panel's text area.
TEXT_TOP=4 TEXT_BOTTOM=21 TEXT_LEFT=5 TEXT_WIDTH=45

# run_in DIR: the program in DIR under a shell that notes its exit status and the terminal
# settings once it has ended, then waits for $WORK/go so the pane can still be inspected. The
# program starts only once the traps are set. A signal that would dump core dumps none.
run_in() {
    local dir=$1
    rm -f "$WORK/ready" "$WORK/status" "$WORK/stty" "$WORK/go"
    start_pane 80 25 "ulimit -c 0; while [ ! -e '$WORK/ready' ]; do sleep 0.02; done; cd '$dir' && \
        '$MENSURATOR'; echo \$? > '$WORK/status'; stty -a > '$WORK/stty'; \
        while [ ! -e '$WORK/go' ]; do sleep 0.05; done"
    tmx set-option -s set-clipboard on # OSC 52 would fill a paste buffer
    tmx set-option -wg allow-rename on # ESC k name ESC \ would rename the window
    # DCS tmux; ... stays inside tmux (the option is new in tmux 3.3).
    tmx set-option -pg allow-passthrough off 2>/dev/null || true
    tmx select-pane -t e2e -T "$PANE_TITLE"
    tmx rename-window -t e2e "$WINDOW_NAME"
    touch "$WORK/ready"
    wait_for_status_row "$STATUS_ROW"
}

# wait_for_status_row TEXT: until row 25 reads TEXT.
wait_for_status_row() {
    local text=$1 i
    for ((i = 0; i < 200; i++)); do
        [[ $(rows_of 25 25) == "$text" ]] && return 0
        sleep 0.05
    done
    capture >&2 || true
    fail "row 25 never read \"$text\""
}

# The capture with every row padded to 80 cells, so cells can be cut out by column.
padded_capture() {
    local line
    while IFS= read -r line; do
        printf '%s%*s\n' "$line" $((80 - ${#line})) ""
    done < <(capture)
}

# Whatever the data did to the screen, the terminal stayed as the program set it: no title,
# no window name, no clipboard, no mode switched, nothing scrolled into the history.
expect_terminal_untouched() {
    local when=$1 modes
    modes=$(pane_format '#{alternate_on} #{insert_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag} #{origin_flag} #{scroll_region_upper}-#{scroll_region_lower} #{history_size}')
    [[ $modes == "0 0 0 0 0 0 0-24 0" ]] ||
        fail "$when: alternate insert cursor-keys keypad mouse origin region history = $modes"
    [[ $(pane_format '#{pane_title}') == "$PANE_TITLE" ]] ||
        fail "$when: the title became \"$(pane_format '#{pane_title}')\""
    [[ $(pane_format '#{window_name}') == "$WINDOW_NAME" ]] ||
        fail "$when: the window was renamed \"$(pane_format '#{window_name}')\""
    [[ -z $(tmx list-buffers) ]] || fail "$when: a paste buffer appeared: $(tmx list-buffers)"
}

# While the program runs it keeps the cursor hidden and autowrap off.
expect_running_modes() {
    local modes
    modes=$(pane_format '#{cursor_flag} #{wrap_flag}')
    [[ $modes == "0 0" ]] || fail "while running: cursor wrap = $modes, not 0 0"
    expect_terminal_untouched "while running"
}

# expect_capture_equals FILE WHAT [SECONDS]: polls until the plain capture equals FILE.
expect_capture_equals() {
    local file=$1 what=$2 seconds=${3:-10} i
    for ((i = 0; i < seconds * 20; i++)); do
        capture >"$WORK/actual.txt"
        cmp -s "$file" "$WORK/actual.txt" && return 0
        sleep 0.05
    done
    diff -u "$file" "$WORK/actual.txt" >&2 || true
    fail "$what"
}

# Down scrolls the info panel's text area, and nothing else, up by one row; the row that
# comes free shows info line 19, which all the test files here leave empty.
expect_down_scrolls() {
    local before after r i ok
    mapfile -t before < <(padded_capture)
    tmx send-keys -t e2e Down
    for ((i = 0; i < 200; i++)); do
        mapfile -t after < <(padded_capture)
        ok=1
        for ((r = 1; r <= 25; r++)); do
            local want=${before[r - 1]}
            if ((r >= TEXT_TOP && r <= TEXT_BOTTOM)); then
                local moved
                if ((r < TEXT_BOTTOM)); then
                    moved=${before[r]:TEXT_LEFT-1:TEXT_WIDTH}
                else
                    printf -v moved '%*s' "$TEXT_WIDTH" ""
                fi
                want=${want:0:TEXT_LEFT-1}$moved${want:TEXT_LEFT-1+TEXT_WIDTH}
            fi
            [[ ${after[r - 1]} == "$want" ]] || { ok=0 && break; }
        done
        ((ok)) && return 0
        sleep 0.05
    done
    printf '%s\n' "${before[@]}" >"$WORK/before.txt"
    printf '%s\n' "${after[@]}" >"$WORK/after.txt"
    diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 || true
    fail "Down did not scroll the info panel by one row (row $r differs)"
}

# When info line 19 is noise that may clear or scroll the whole screen as it is written, all
# there is to see is that Down changed the screen.
expect_down_changes_screen() {
    local i
    capture >"$WORK/before-down.txt"
    tmx send-keys -t e2e Down
    for ((i = 0; i < 200; i++)); do
        capture | cmp -s "$WORK/before-down.txt" - || return 0
        sleep 0.05
    done
    fail "Down changed nothing on the screen"
}

# F1 opens the Length list over the screen; Esc closes it and the screen is as before.
expect_list_opens_and_closes() {
    capture >"$WORK/before-list.txt"
    tmx send-keys -t e2e F1
    wait_for_status_row "  Press ←↑↓→ to Select"
    wait_for "Millimetre"
    tmx send-keys -t e2e Escape
    wait_for_status_row "$STATUS_ROW"
    expect_capture_equals "$WORK/before-list.txt" "the screen after the list differs from before it"
}

# Esc on the main screen ends the program with status 0, leaving the screen as it was and the
# terminal as the shell wants it.
expect_esc_ends_cleanly() {
    capture >"$WORK/before-esc.txt"
    tmx send-keys -t e2e Escape
    wait_for_file "$WORK/stty"
    local status
    status=$(cat "$WORK/status")
    [[ $status == 0 ]] || fail "Esc ended the program with status $status, not 0"
    expect_capture_equals "$WORK/before-esc.txt" "the screen left behind by Esc changed" 1
    expect_terminal_restored "$WORK/stty"
    expect_terminal_untouched "after the end"
    touch "$WORK/go"
    wait_for_dead_pane
}
