#!/usr/bin/env bash
# One conversion in every category, typed into the real program in an 80x25 tmux pane the
# way a person would: open the category, move the bar, Enter, the digits, Enter; then the
# result is read off the pane. Every key waits for the screen to show the effect of the
# previous one (a list or field throws away keys typed while it draws), so nothing here
# depends on how fast the machine is. Run from the repository root:
#   bash tests/e2e/conversions_test.sh build/mensurator
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/mensurator" >&2
    exit 2
fi
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 0
fi
binary=$(realpath "$1")
if [ ! -x "$binary" ]; then
    echo "FAIL: $1 is not an executable" >&2
    exit 1
fi

socket="mensurator-conv-$$"
session=conv
timeout_seconds=10

work_dir=$(mktemp -d)
status_file="$work_dir/status"

tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work_dir"' EXIT

pane_text() { tm capture-pane -p -t "$session"; }
# With the colours as escape sequences, so a highlight bar can be seen. A blank's foreground
# does not show and the program does not send it, so a foreground set right after a blank is
# dropped.
pane_styled() { tm capture-pane -p -e -t "$session" | sed -E $'s/ \e\\[(3|9)[0-7]m/ /g'; }

fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    pane_text
    exit 1
}

# Polls until `command` prints something that contains `text`.
wait_for_in() {
    local command=$1 text=$2 what=$3
    local deadline=$((SECONDS + timeout_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if $command | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    fail "$what: \"$text\" did not appear within ${timeout_seconds}s"
}

wait_for() { wait_for_in pane_text "$1" "${2:-waiting}"; }

# A list entry is highlighted when it stands on a black background: grey on black, with a
# blank either side.
wait_for_highlight() { wait_for_in pane_styled "40m $1 " "highlight on $1"; }

key() { tm send-keys -t "$session" "$@"; }

# Opens a category with its Alt key and waits for its list.
open_category() {
    key "$1"
    wait_for "to Select" "the list of $2"
    wait_for_highlight "$3"
}

# Moves the bar down entry by entry; each move is seen before the next key.
move_down_to() {
    local entry
    for entry in "$@"; do
        key Down
        wait_for_highlight "$entry"
    done
}

# Enter on the highlighted entry, then the amount digit by digit, then Enter.
convert_amount() {
    local amount=$1 typed="" i
    key Enter
    wait_for "Enter amount to convert:" "the amount field"
    for ((i = 0; i < ${#amount}; i++)); do
        typed+=${amount:i:1}
        key -l "${amount:i:1}"
        wait_for "convert:$typed" "typing $amount"
    done
    key Enter
}

expect_row() {
    local label=$1 value=$2
    local deadline=$((SECONDS + timeout_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if pane_text | grep -F -- "$label" | grep -qF -- "$value"; then
            echo "ok: $label ... $value"
            return 0
        fi
        sleep 0.05
    done
    fail "no row with \"$label\" and \"$value\""
}

# Esc in the field brings the list back, Esc in the list the main screen.
back_to_main_screen() {
    key Escape
    wait_for "to Select" "the list after Esc"
    key Escape
    wait_for "Press F1 or ALT for Menu" "the main screen after Esc"
}

# The program runs under a shell that notes its exit status once it ends (tmux itself does
# not always learn the status of a pane whose terminal closed first).
command="TERM=screen-16color $(printf '%q' "$binary"); echo \$? > $(printf '%q' "$status_file")"
tm new-session -d -x 80 -y 25 -s "$session" -c "$PWD" "$command"
tm set-option -t "$session" remain-on-exit on
wait_for "Press F1 or ALT for Menu" "the main screen"
wait_for "Use cursor keys to scroll" "the info panel"

open_category M-l Length Millimetre
move_down_to Centimetre Decimetre Metre Kilometre Inch
convert_amount 12
expect_row Millimetre "304.8000"
expect_row Inch "12.0000"
expect_row Feet "1.0000"
back_to_main_screen

open_category M-a Area "Millimetre²"
move_down_to "Centimetre²" "Decimetre²" "Metre²"
convert_amount 2
expect_row "Millimetre²" "2,000,000.0000"
expect_row "Centimetre²" "20,000.0000"
back_to_main_screen

open_category M-v Volume Millilitre
move_down_to Litre
convert_amount 2
expect_row Millilitre "2,000.0000"
expect_row Kilolitre "0.0020"
back_to_main_screen

open_category M-c Cubic "Cubic Millimetre"
move_down_to "Cubic Centimetre" "Cubic Decimetre" "Cubic Metre"
convert_amount 1
expect_row "Cubic Millimetre" "1,000,000,000.0000"
back_to_main_screen

open_category M-w Weight Gram
move_down_to Kilogram
convert_amount 3
expect_row Gram "3,000.0000"
expect_row "Metric Tonne" "0.0030"
back_to_main_screen

open_category M-t Time Second
move_down_to Minute Hour Day Week Year
convert_amount 1
expect_row Second "31,536,000.0000"
expect_row Week "52.1429"
back_to_main_screen

open_category M-s Speed "Metre/second"
move_down_to "Metre/hour" KPH
convert_amount 36
expect_row "Metre/second" "10.0000"
back_to_main_screen

open_category M-n Numbers Decimal
convert_amount 255
expect_row Binary "11111111"
expect_row Hexadecimal "FF"
expect_row Octal "377"
back_to_main_screen

# F1 opens Length; Left from Length is Misc.
key F1
wait_for_highlight Millimetre
key Left
wait_for_highlight "US Mpg → Km/litre"
move_down_to "UK Mpg → Km/litre" "Km/litre → Mpg US" "Km/litre → Mpg UK" "Celsius → Fahrenheit"
convert_amount 100
expect_row "Celsius → Fahrenheit" "212"
key Escape
wait_for "to Select" "the Misc list after Esc"
wait_for_highlight "US Mpg → Km/litre"
move_down_to "UK Mpg → Km/litre" "Km/litre → Mpg US" "Km/litre → Mpg UK" "Celsius → Fahrenheit" \
    "Fahrenheit → Celsius" "English Numbers → Roman"
convert_amount 1998
expect_row "English Numbers → Roman" "MCMXCVIII"
back_to_main_screen

# Esc on the main screen ends the program with status 0, which the wrapper shell writes down.
key Escape
deadline=$((SECONDS + timeout_seconds))
until [ -s "$status_file" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end after Esc"
    sleep 0.05
done
status=$(cat "$status_file")
[ "$status" = 0 ] || fail "exit status $status, expected 0"
echo "ok: Esc ended the program with status 0"
echo "PASS"
