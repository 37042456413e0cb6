# The command line needs no terminal and leaves one alone: the same answer in a pipe as on a
# terminal, exit statuses as documented, and the terminal's settings unchanged.
source "$(dirname "$0")/host_lib.sh"

"$MENSURATOR" 12 inch </dev/null >"$WORK/pipe.txt" 2>"$WORK/err" || fail "12 inch failed in a pipe"
[[ $(wc -l <"$WORK/pipe.txt") == 12 && ! -s $WORK/err ]] || fail "12 inch printed: $(cat "$WORK/pipe.txt" "$WORK/err")"
"$MENSURATOR" --help </dev/null >"$WORK/help.txt" || fail "--help failed"
grep -q 'AMOUNT ENTRY \[TARGET\]' "$WORK/help.txt" || fail "--help: $(cat "$WORK/help.txt")"
status=0
"$MENSURATOR" 1 nosuchunit </dev/null >/dev/null 2>&1 || status=$?
[[ $status == 2 ]] || fail "an unknown entry ended with status $status, not 2"
# An output that takes nothing: status 1 and one line saying why, whatever was to be printed.
expect_write_failure() {
    local why=$1 redirect=$2 status
    shift 2
    for arguments in "12 inch" "12 inch cm" "--json 12 inch" "--json - inch" "--list" "--help"; do
        status=0
        printf '1\n2\n' | eval '"$MENSURATOR" $arguments' "$redirect" 2>"$WORK/err" || status=$?
        [[ $status == 1 ]] || fail "$arguments $redirect ended with status $status, not 1"
        [[ $(cat "$WORK/err") == "mensurator: cannot write the output: $why" ]] ||
            fail "$arguments $redirect said: $(cat "$WORK/err")"
    done
}
expect_write_failure "No space left on device" ">/dev/full"
expect_write_failure "Bad file descriptor" ">&-"

# A reader that goes away ends a batch: by SIGPIPE as any filter, or, where SIGPIPE is ignored,
# with status 1 and one line.
answers=$(yes 12 | "$MENSURATOR" - inch cm | head -n 2) || true
[[ $answers == $'30.4800\n30.4800' ]] || fail "a batch into head printed: $answers"
status=$( (trap '' PIPE; yes 12 2>/dev/null | "$MENSURATOR" - inch cm 2>"$WORK/err" | head -n 1 >/dev/null
    echo "${PIPESTATUS[1]}") ) || true
[[ $status == 1 && $(cat "$WORK/err") == "mensurator: cannot write the output: Broken pipe" ]] ||
    fail "a batch with SIGPIPE ignored ended with status $status: $(cat "$WORK/err")"

# The locale's charset decides the output's: under C not one byte of 0x80 or more, the arrow
# and the superscript two as ASCII stand-ins; --utf8 asks for UTF-8 whatever the locale.
LC_ALL=C "$MENSURATOR" 30 "us mpg" >"$WORK/c.txt" </dev/null || fail "30 us mpg failed under C"
[[ $(cat "$WORK/c.txt") == "US Mpg > Km/litre"*"12.8" ]] || fail "under C: $(cat -v "$WORK/c.txt")"
LC_ALL=C "$MENSURATOR" --list >>"$WORK/c.txt" </dev/null || fail "--list failed under C"
grep -q '^  Inch2  *in2 sqin$' "$WORK/c.txt" || fail "under C the squared inch is not Inch2"
if LC_ALL=C grep -q $'[\x80-\xff]' "$WORK/c.txt"; then
    fail "a byte of 0x80 or more under C: $(LC_ALL=C grep $'[\x80-\xff]' "$WORK/c.txt" | head -1 | cat -v)"
fi
for locale in C C.UTF-8; do
    LC_ALL=$locale "$MENSURATOR" --utf8 30 "us mpg" >"$WORK/utf8.txt" </dev/null ||
        fail "--utf8 failed under $locale"
    [[ $(cat "$WORK/utf8.txt") == $'US Mpg \xe2\x86\x92 Km/litre'*"12.8" ]] ||
        fail "--utf8 under $locale: $(cat -v "$WORK/utf8.txt")"
done
LC_ALL=C.UTF-8 "$MENSURATOR" 30 "us mpg" >"$WORK/utf8.txt" </dev/null
[[ $(cat "$WORK/utf8.txt") == $'US Mpg \xe2\x86\x92 Km/litre'*"12.8" ]] ||
    fail "under C.UTF-8: $(cat -v "$WORK/utf8.txt")"

require_tmux
start_pane 80 25 "stty -a > '$WORK/stty-before'; '$MENSURATOR' 12 inch > '$WORK/tty.txt'; \
    '$MENSURATOR' 1 nosuchunit 2>/dev/null; '$MENSURATOR' --list >/dev/null; \
    stty -a > '$WORK/stty-after'"
wait_for_dead_pane
diff "$WORK/stty-before" "$WORK/stty-after" || fail "the command line changed the terminal's settings"
diff "$WORK/pipe.txt" "$WORK/tty.txt" || fail "the answer on a terminal differs from the one in a pipe"
echo "PASS: the command line in a pipe and on a terminal"
