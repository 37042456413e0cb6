# A data.dat that is hostile to the terminal or to the program: escape sequences, binary
# bytes, huge lines, line feeds alone. Its bytes are shown as code-page-437 glyphs and never
# reach the terminal as controls; the program answers its keys and ends with status 0 on Esc.
source "$(dirname "$0")/hostile_lib.sh"

# make_case NAME: a fresh directory for one data.dat.
make_case() {
    mkdir -p "$WORK/$1"
    echo "$WORK/$1"
}

# The main screen of the golden capture with an empty info panel, one row per array element,
# padded to 80 cells.
blank_main_screen() {
    local row=0 line
    SCREEN=()
    while IFS= read -r line; do
        row=$((row + 1))
        printf -v line '%s%*s' "$line" $((80 - ${#line})) ""
        if ((row >= TEXT_TOP && row <= TEXT_BOTTOM)); then
            printf -v line '%s%*s%s' "${line:0:TEXT_LEFT-1}" "$TEXT_WIDTH" "" \
                "${line:TEXT_LEFT-1+TEXT_WIDTH}"
        fi
        SCREEN+=("$line")
    done <"$GOLDEN/main_screen.txt"
}

# overlay ROW COLUMN TEXT: TEXT written into SCREEN from that cell on.
overlay() {
    local row=$1 column=$2 text=$3 line=${SCREEN[$1 - 1]}
    SCREEN[row - 1]=${line:0:column-1}$text${line:column-1+${#text}}
}

# SCREEN as capture-pane prints it: without trailing blanks.
print_screen() {
    local line
    for line in "${SCREEN[@]}"; do
        printf '%s\n' "${line%"${line##*[! ]}"}"
    done
}

# ---------------------------------------------------------------------------------------------
# (a) Escape sequences of every kind the terminal would act on: cleared, reset, retitled,
# renamed, switched to the other screen, made to answer, its clipboard set, its modes and
# colours changed. Each line as printf writes it, then as the panel must show it: ESC is ←,
# and BEL sounds the bell and shows nothing, like the other control codes the console acts on.
ESCAPE_LINES=(
    'CLEAR\e[2J\e[3J\e[HHOME'                  'CLEAR←[2J←[3J←[HHOME'
    'TITLE\e]0;pwned\aEND'                     'TITLE←]0;pwnedEND'
    'TITLE2\e]2;pwned\e\\ST'                   'TITLE2←]2;pwned←\ST'
    'ALT\e[?1049hSCREEN\e[?47h'                'ALT←[?1049hSCREEN←[?47h'
    'RESET\ecFULL\e[!pSOFT'                    'RESET←cFULL←[!pSOFT'
    'ASK\e[6n\e[c\e[>c\e[5n\e]11;?\a'          'ASK←[6n←[c←[>c←[5n←]11;?'
    'CLIP\e]52;c;cHduZWQ=\aBOARD'              'CLIP←]52;c;cHduZWQ=BOARD'
    'DCS\eP1$qm\e\\\ePtmux;\e\e]0;x\a\e\\'     'DCS←P1$qm←\←Ptmux;←←]0;x←\'
    'RENAME\ekpwned\e\\WINDOW'                 'RENAME←kpwned←\WINDOW'
    'MODES\e[?25h\e[?7h\e[4h\e[?1h\e='         'MODES←[?25h←[?7h←[4h←[?1h←='
    'MOUSE\e[?1000h\e[?1006h\e[?2004l'         'MOUSE←[?1000h←[?1006h←[?2004l'
    'REGION\e[5;10r\e[?6h\e7\e8\eD\eM\eE'      'REGION←[5;10r←[?6h←7←8←D←M←E'
    'SGR\e[5;31;47mblink\e[0m\e[38;2;1;2;3m'   'SGR←[5;31;47mblink←[0m←[38;2;1;2;3m'
    'C1\x9b2J\x9d0;x\x07\x90q\x9c\xe2\x80\xae' 'C1¢2J¥0;xÉq£ΓÇ«'
    'GLYPHS\x01\x08\x7f\x18\x19\x1a\x1b\x05\x00Z' 'GLYPHS☺◘⌂↑↓→←♣Z'
    'ERASE\e[1;1H\e[K\e[J\e[2K\e[1J\e[L\e[M'   'ERASE←[1;1H←[K←[J←[2K←[1J←[L←[M'
    'CHARSET\e(0lqk\e(B\e#8\e%G\e)0\x0e'        'CHARSET←(0lqk←(B←#8←%G←)0♫'
    'PRINT\e[5i\e[4i\e[?5h\e[8m\e[?3h'          'PRINT←[5i←[4i←[?5h←[8m←[?3h'
)

dir=$(make_case escapes)
: >"$dir/data.dat"
for ((k = 0; k < ${#ESCAPE_LINES[@]}; k += 2)); do
    printf '%b\r\n' "${ESCAPE_LINES[k]}" >>"$dir/data.dat"
done
run_in "$dir"
blank_main_screen
for ((k = 0; k < ${#ESCAPE_LINES[@]}; k += 2)); do
    overlay $((TEXT_TOP + k / 2)) "$TEXT_LEFT" "${ESCAPE_LINES[k + 1]}"
done
print_screen >"$WORK/escapes.txt"
expect_capture_equals "$WORK/escapes.txt" "escape sequences in data.dat: the screen is not as expected"
expect_colours 16 "blink" "31 46"
expect_colours 16 "SGR" "31 46"
expect_running_modes
for ((i = 0; i < 100; i++)); do
    [[ $(pane_format '#{window_bell_flag}') == 1 ]] && break
    sleep 0.05
done
[[ $(pane_format '#{window_bell_flag}') == 1 ]] || fail "the BELs of data.dat did not sound"
expect_down_scrolls
tmx send-keys -t e2e Up
expect_capture_equals "$WORK/escapes.txt" "Up did not bring the first info line back"
expect_list_opens_and_closes
expect_running_modes
expect_esc_ends_cleanly
echo "ok: escape sequences in data.dat"

# ---------------------------------------------------------------------------------------------
# (b) Binary: a megabyte of seeded random bytes with runs of NULs and no line end, so one huge
# line; then every byte value, line ends included, so 112 lines of noise. What the noise does
# to the screen is the text flow's business; the program must come through it.
binary_case() {
    local name=$1 seed=$2 size=$3 skip_line_ends=$4
    local dir
    dir=$(make_case "$name")
    perl -e '
        my ($seed, $size, $skip_line_ends) = @ARGV;
        srand($seed);
        my $out = "";
        while (length($out) < $size) {
            if (rand() < 0.002) { $out .= "\0" x 64; next; }
            my $byte = int(rand(256));
            next if $skip_line_ends && ($byte == 10 || $byte == 13);
            $out .= chr($byte);
        }
        print substr($out, 0, $size);
    ' "$seed" "$size" "$skip_line_ends" >"$dir/data.dat"
    run_in "$dir"
    expect_running_modes
    if ((skip_line_ends)); then
        expect_down_scrolls
    else
        expect_down_changes_screen
    fi
    expect_list_opens_and_closes
    expect_running_modes
    expect_esc_ends_cleanly
    echo "ok: $name data.dat"
}
binary_case binary-one-line 1987 1048576 1
binary_case binary-every-byte 1998 262144 0

# ---------------------------------------------------------------------------------------------
# (c) Lines of 10,000 characters: each wraps over the whole screen and scrolls it many times.
dir=$(make_case long-lines)
perl -e 'for my $k (1 .. 18) { my $unit = "line $k ... "; print substr($unit x 1000, 0, 10000), "\r\n"; }' \
    >"$dir/data.dat"
run_in "$dir"
expect_running_modes
capture | grep -qF "line 18 ..." || fail "the end of the 18th long line is not on the screen"
expect_down_scrolls
expect_list_opens_and_closes
expect_esc_ends_cleanly
echo "ok: long lines in data.dat"

# ---------------------------------------------------------------------------------------------
# (d) Line feeds alone: the file is one line, and its line feeds (and a carriage return right
# after one, which stays in the line) act as line ends when it is written: "beta" and "gamma"
# start in column 1 of the rows below, over the panel's frame.
dir=$(make_case line-feeds)
printf 'alpha\nbeta\n\rgamma\n' >"$dir/data.dat"
run_in "$dir"
blank_main_screen
overlay 4 "$TEXT_LEFT" "alpha"
overlay 5 1 "beta"
overlay 7 1 "gamma"
print_screen >"$WORK/line-feeds.txt"
expect_capture_equals "$WORK/line-feeds.txt" "line feeds in data.dat: the screen is not as expected"
expect_running_modes
expect_down_scrolls
expect_list_opens_and_closes
expect_esc_ends_cleanly
echo "ok: line feeds alone in data.dat"

echo "PASS: hostile data.dat"
