# One conversion in every category, typed into the real program in an 80x25 tmux pane the
# way a person would: open the category, move the bar, Enter, the digits, Enter; then the
# result is read off the pane. Every key waits for the screen to show the effect of the
# previous one (a list or field throws away keys typed while it draws), so nothing here
# depends on how fast the machine is.
source "$(dirname "$0")/host_lib.sh"
require_tmux

key() { tmx send-keys -t e2e "$@"; }

# open_category KEY CATEGORY FIRST_ENTRY: opens the category with its Alt key and waits for
# its list with the bar on its first entry (the category's name is for the reader).
open_category() {
    key "$1"
    wait_for "to Select"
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
    wait_for "Enter amount to convert:"
    for ((i = 0; i < ${#amount}; i++)); do
        typed+=${amount:i:1}
        key -l "${amount:i:1}"
        wait_for "convert:$typed"
    done
    key Enter
}

# expect_row LABEL VALUE: until a row shows both.
expect_row() {
    local label=$1 value=$2 i
    for ((i = 0; i < 200; i++)); do
        if capture | grep -F -- "$label" | grep -qF -- "$value"; then
            echo "ok: $label ... $value"
            return 0
        fi
        sleep 0.05
    done
    capture >&2 || true
    fail "no row with \"$label\" and \"$value\""
}

# Esc in the field brings the list back, Esc in the list the main screen.
back_to_main_screen() {
    key Escape
    wait_for "to Select"
    key Escape
    wait_for "$MAIN_SCREEN_MARK"
}

start_pane 80 25 "'$MENSURATOR'"
wait_for "$MAIN_SCREEN_MARK"
wait_for "Use cursor keys to scroll"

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
wait_for "to Select"
wait_for_highlight "US Mpg → Km/litre"
move_down_to "UK Mpg → Km/litre" "Km/litre → Mpg US" "Km/litre → Mpg UK" "Celsius → Fahrenheit" \
    "Fahrenheit → Celsius" "English Numbers → Roman"
convert_amount 1998
expect_row "English Numbers → Roman" "MCMXCVIII"
back_to_main_screen

# Esc on the main screen ends the program with status 0.
key Escape
wait_for_dead_pane
status=$(pane_format '#{pane_dead_status}')
[[ $status == 0 ]] || fail "exit status $status, expected 0"
echo "ok: Esc ended the program with status 0"
echo "PASS"
