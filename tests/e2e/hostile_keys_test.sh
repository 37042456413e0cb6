# Keyboard input that no person types: long pastes of random bytes, raw and bracketed, floods
# of thousands of keys in one burst, and broken or unknown escape sequences, on the main
# screen and in an amount field. Afterwards the program still answers a key at a time, shows
# nothing that it did not draw, never lets the field grow past 15 characters, and ends with
# status 0 on Esc.
source "$(dirname "$0")/hostile_lib.sh"

SELECT_ROW="  Press ←↑↓→ to Select"
FIELD_ROW=6 FIELD_COLUMN=44 FIELD_WIDTH=15

# ---------------------------------------------------------------------------------------------
# Input makers (seeded, so a failure can be replayed)

# random_bytes SEED SIZE KIND: KIND "raw" leaves out ESC and the three bytes that stand for
# Ctrl+C, Ctrl+Z and Ctrl+\ (they end or stop the program by design), and puts complete
# sequences in between instead, a lone Esc never among them (on the main screen it would end
# the program); KIND "bracketed" is every byte value, sequences included, as a terminal would
# pass a paste on.
random_bytes() {
    perl -e '
        my ($seed, $size, $kind) = @ARGV;
        srand($seed);
        my @sequences = ("\e[A", "\e[B", "\e[C", "\e[D", "\eOA", "\eOP", "\e[15~", "\e[1;5C",
            "\e[3~", "\e[H", "\el", "\ea", "\e[999~", "\e[?1049h", "\e[2J", "\e]0;x\a",
            "\e[" . ("1" x 100) . "A", "\e[<0;1;1M", "\e[12;40R", "\e[201~", "\e\e[A");
        my $out = "";
        while (length($out) < $size) {
            my $byte = int(rand(256));
            if ($kind eq "raw") {
                if ($byte == 0x1b) { $out .= $sequences[int(rand(@sequences))]; next; }
                next if $byte == 0x03 || $byte == 0x1a || $byte == 0x1c;
            }
            $out .= chr($byte);
        }
        $out =~ s/\e\[201~/[201~/g if $kind eq "bracketed";
        print $out;
    ' "$1" "$2" "$3"
}

# paste_file FILE [-p]: the file as one paste; -p brackets it (the program asked for that).
paste_file() {
    tmx load-buffer -b hostile "$1"
    tmx paste-buffer -b hostile -d -t e2e ${2:+"$2"}
}

# flood SEED COUNT: COUNT keys of the kinds a person could press, in one send-keys call.
FLOOD_KEYS=(Up Down Left Right Home End PPage NPage Tab BTab BSpace Enter
    F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 0 1 2 3 4 5 6 7 8 9 . H P K M '\;')
for letter in {a..z}; do FLOOD_KEYS+=("M-$letter"); done
flood() {
    local keys=() i
    RANDOM=$1
    for ((i = 0; i < $2; i++)); do
        keys+=("${FLOOD_KEYS[RANDOM % ${#FLOOD_KEYS[@]}]}")
    done
    tmx send-keys -t e2e "${keys[@]}"
}

# Sequences that are no key: unknown numbers and finals, replies nobody asked for, a mouse
# report, over-long and cut-short forms. Sent in one burst; the cut-short ones end where the
# next ESC starts, the last one by the decoder's timeout.
BROKEN_SEQUENCES=(
    "1b 5b 39 39 39 7e"                    # CSI 999 ~
    "1b 5b 39 39 39 3b 39 39 39 7a"        # CSI 999 ; 999 z
    "1b 5b 39 39 39"                       # CSI 999, cut short
    "1b 5b 3f 31 30 34 39 68"              # CSI ? 1049 h, a mode set coming back
    "1b 5b 3e 31 3b 32 63"                 # a DA2 reply
    "1b 5b 3c 30 3b 31 30 3b 35 4d"        # an SGR mouse report
    "1b 5b 31 32 3b 34 30 52"              # a cursor position report
    "1b 5b 31 3b 32 3b 33 24 70"           # an intermediate byte
    "1b 5b 32 30 31 7e"                    # a paste end without a start
    "1b 5b $(printf '31 %.0s' {1..100})41" # 100 parameter bytes
    "1b 4f $(printf '39 %.0s' {1..12})41"  # SS3 with 12 parameter bytes
    "1b 5b 5b 46"                          # the Linux console's CSI [ with no F key
    "1b 5b 5b"                             # CSI [, cut short
    "1b 1b 5b 39 39 39 7e"                 # Alt with CSI 999 ~
    "1b 5b 3f 39"                          # CSI ? 9, cut short: ends by the timeout
)
send_broken_sequences() {
    local hex=()
    read -ra hex <<<"${BROKEN_SEQUENCES[*]}"
    tmx send-keys -t e2e -H "${hex[@]}"
}

# ---------------------------------------------------------------------------------------------
# Screen states

# The capture without the field's blinking cursor mark.
steady_capture() { capture | tr '_' ' '; }

# Until the screen has not changed for 0.6 s: the burst has been worked off.
settle() {
    local i quiet=0
    steady_capture >"$WORK/settle.txt"
    for ((i = 0; i < 300 && quiet < 6; i++)); do
        sleep 0.1
        if steady_capture | cmp -s "$WORK/settle.txt" -; then
            quiet=$((quiet + 1))
        else
            quiet=0
            steady_capture >"$WORK/settle.txt"
        fi
    done
    ((quiet >= 6)) || fail "the screen did not come to rest within 30 s"
}

on_main_screen() {
    [[ $(rows_of 25 25) == "$STATUS_ROW" ]] && ! capture | grep -qF "╔"
}

# Wherever the input left the program (a list, an amount field), Esc by Esc back to the main
# screen, each Esc only once the screen has come to rest: on the main screen Esc ends it.
back_to_main_screen() {
    local tries
    for ((tries = 0; tries < 6; tries++)); do
        settle
        on_main_screen && return 0
        tmx send-keys -t e2e Escape
    done
    capture >&2
    fail "Esc did not lead back to the main screen"
}

# Up until the info panel shows its first line: the start screen, cell for cell.
expect_start_screen() {
    local ups=() i
    for ((i = 0; i < 100; i++)); do ups+=(Up); done
    tmx send-keys -t e2e "${ups[@]}"
    expect_capture_equals "$GOLDEN/main_screen.txt" "$1: the main screen is not the start screen"
}

open_length_field() {
    tmx send-keys -t e2e F1
    wait_for_status_row "$SELECT_ROW"
    wait_for "Millimetre"
    tmx send-keys -t e2e Enter
    wait_for "Enter amount to convert:"
}

# read_field: FIELD becomes the text of the amount field; false, with FIELD_PROBLEM saying
# why, unless the field holds at most 15 digits and points (a Length amount) and nothing
# follows it.
read_field() {
    local row text after
    row=$(padded_capture | sed -n "${FIELD_ROW}p")
    FIELD="" FIELD_PROBLEM=""
    if [[ ${row:FIELD_COLUMN-25:24} != "Enter amount to convert:" ]]; then
        FIELD_PROBLEM="the field's prompt is gone: $row"
        return 1
    fi
    text=${row:FIELD_COLUMN-1:FIELD_WIDTH}
    after=${row:FIELD_COLUMN-1+FIELD_WIDTH:9}
    if [[ ! $after =~ ^\ +$ ]]; then
        FIELD_PROBLEM="the field runs past 15 cells: $row"
        return 1
    fi
    text=${text%%_*}
    FIELD=${text%"${text##*[! ]}"}
    if [[ ! $FIELD =~ ^[0-9.]*$ ]]; then
        FIELD_PROBLEM="the field shows \"$FIELD\""
        return 1
    fi
}

expect_sound_field() {
    read_field || fail "$1: $FIELD_PROBLEM"
}

# wait_for_field TEXT: until the field shows exactly TEXT.
wait_for_field() {
    local i
    for ((i = 0; i < 200; i++)); do
        read_field && [[ $FIELD == "$1" ]] && return 0
        sleep 0.05
    done
    fail "the field shows \"$FIELD\", not \"$1\" ${FIELD_PROBLEM}"
}

# type_amount TEXT: typed key by key after what the field holds, each seen before the next.
type_amount() {
    local amount=$1 i
    read_field || fail "before typing $amount: $FIELD_PROBLEM"
    local typed=$FIELD
    for ((i = 0; i < ${#amount}; i++)); do
        typed+=${amount:i:1}
        tmx send-keys -t e2e -l "${amount:i:1}"
        wait_for_field "$typed"
    done
}

expect_result_row() {
    local label=$1 value=$2 i
    for ((i = 0; i < 200; i++)); do
        capture | grep -F -- "$label" | grep -qF -- "$value" && return 0
        sleep 0.05
    done
    capture >&2
    fail "no row shows \"$label\" with \"$value\""
}

clear_field() {
    local keys=() i
    for ((i = 0; i < FIELD_WIDTH; i++)); do keys+=(BSpace); done
    tmx send-keys -t e2e "${keys[@]}"
    wait_for_field ""
}

# ---------------------------------------------------------------------------------------------

dir="$WORK/keys"
mkdir -p "$dir"
cp "$REPO/data.dat" "$dir/"
run_in "$dir"
expect_capture_equals "$GOLDEN/main_screen.txt" "the start screen"
tmx send-keys -t e2e Down
wait_for "$(sed -n 19p data.dat | tr -d '\r')"
capture >"$WORK/scrolled.txt"
expect_start_screen "Up after Down"

# On the main screen.
random_bytes 1 4000 raw >"$WORK/raw-main"
paste_file "$WORK/raw-main"
back_to_main_screen
expect_start_screen "after a raw paste"
echo "ok: raw paste on the main screen"

random_bytes 2 4000 bracketed >"$WORK/bracketed-main"
paste_file "$WORK/bracketed-main" -p
back_to_main_screen
expect_start_screen "after a bracketed paste"
echo "ok: bracketed paste on the main screen"

flood 3 3000
back_to_main_screen
expect_start_screen "after a flood of keys"
echo "ok: flood of keys on the main screen"

send_broken_sequences
tmx send-keys -t e2e Down
expect_capture_equals "$WORK/scrolled.txt" "broken sequences and Down: the screen is not Down's"
expect_start_screen "after broken sequences"
echo "ok: broken sequences on the main screen"
expect_running_modes

# In the Length field.
open_length_field
random_bytes 4 4000 raw >"$WORK/raw-field"
paste_file "$WORK/raw-field"
settle
expect_sound_field "after a raw paste"
echo "ok: raw paste in the field"

clear_field
random_bytes 5 4000 bracketed >"$WORK/bracketed-field"
paste_file "$WORK/bracketed-field" -p
settle
expect_sound_field "after a bracketed paste"
# Within a paste only text counts: Enter, Esc, Backspace and whole sequences are dropped.
clear_field
printf '1\r2\e3\x7f4\e[A5\e[200~6\x037\n8\e[999~9' >"$WORK/bracketed-known"
paste_file "$WORK/bracketed-known" -p
wait_for_field "123456789"
echo "ok: bracketed pastes in the field"

clear_field
flood 6 3000
settle
expect_sound_field "after a flood of keys"
echo "ok: flood of keys in the field"

clear_field
type_amount 12
send_broken_sequences
sleep 0.1 # past the decoder's timeout for the last, cut-short sequence
type_amount 3
wait_for_field 123
tmx send-keys -t e2e Enter
expect_result_row Millimetre "123.0000"
echo "ok: broken sequences in the field"

# One key at a time it all still works.
back_to_main_screen
expect_start_screen "after the field"
open_length_field
type_amount 1
tmx send-keys -t e2e Enter
expect_result_row Millimetre "1.0000"
expect_result_row Centimetre "0.1000"
back_to_main_screen
expect_start_screen "at the end"
expect_running_modes
expect_esc_ends_cleanly
echo "ok: one key at a time afterwards, and Esc ends it with status 0"

# Ctrl+\ in the kitty keyboard protocol's form quits like the byte a terminal without the
# protocol sends (the decoder reads CSI u whether or not the protocol was granted).
run_in "$dir"
tmx send-keys -t e2e -H 1b 5b 39 32 3b 35 75
wait_for_file "$WORK/stty"
[[ $(cat "$WORK/status") == 131 ]] || fail "kitty Ctrl+\\ ended with status $(cat "$WORK/status"), not 131"
expect_terminal_restored "$WORK/stty"
touch "$WORK/go"
wait_for_dead_pane
echo "ok: Ctrl+\\ in the kitty form quits"
echo "PASS: hostile keys"
