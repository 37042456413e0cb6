# The command line for scripts: --json read by Python's json and held field by field against
# the listing of the same amount; amounts from standard input answered as they come (a line in,
# its answer out, before the next is written); input that never ends read in bounded memory.
source "$(dirname "$0")/host_lib.sh"

require_tools python3

# JSON: each amount's object against the lines its listing prints, one entry of each kind.
cat >"$WORK/check_json.py" <<'EOF'
import json, subprocess, sys

program = sys.argv[1]

def listing(amount, entry):
    done = subprocess.run([program, amount, entry], capture_output=True, text=True, check=True)
    return done.stdout.splitlines()

def number_of(text, unit):
    bases = {"Octal": 8, "Binary": 2, "Hexadecimal": 16}
    if unit in bases:
        try:
            return int(text, bases[unit])
        except ValueError:
            return None
    try:
        return float(text.replace(",", ""))
    except ValueError:
        return None

cases = [("12", "inch"), ("10", "km2"), ("137438953472", "decimal"), ("FF", "hex"),
         ("30", "us mpg"), ("-40", "celsius"), ("MCMXC", "roman"), ("1998", "english"),
         ("999999999999999", "mile")]
amounts = "".join(amount + "\n" for amount, _ in cases)
for amount, entry in cases:
    done = subprocess.run([program, "--json", "-", entry], input=amounts, capture_output=True,
                          text=True)
    records = [json.loads(line) for line in done.stdout.splitlines()]
    assert len(records) == len(cases), (entry, done.stdout)
    record = records[[a for a, _ in cases].index(amount)]
    assert record is not None, (entry, done.stderr)
    assert record["amount"] == amount and record["entry"] and record["category"], record
    lines = listing(amount, entry)
    for row in record["rows"]:
        line = next(l for l in lines if l.startswith(row["unit"] + " ") or l == row["unit"])
        assert line[len(row["unit"]):].strip() == row["text"], (line, row)
        expected = number_of(row["text"], row["unit"])
        if expected is None:
            assert row["value"] is None, row
        else:
            assert row["value"] == expected, (row, expected)
    # A line the entry refuses is null, in its place.
    assert all(r is None or r["amount"] in amounts for r in records)

one = json.loads(subprocess.run([program, "--json", "12", "inch", "cm"], capture_output=True,
                                text=True, check=True).stdout)
assert one == {"category": "Length", "entry": "Inch", "amount": "12",
               "rows": [{"unit": "Centimetre", "text": "30.4800", "value": 30.48}]}, one
degrees = json.loads(subprocess.run([program, "--json", "--plain", "1", "km", "mm"],
                                    capture_output=True, text=True, check=True).stdout)
assert degrees["rows"][0]["text"] == "1000000.0000", degrees
print("json ok")
EOF
python3 "$WORK/check_json.py" "$MENSURATOR" >"$WORK/json.log" 2>&1 || fail "JSON: $(cat "$WORK/json.log")"

# Both ways through pipes: each answer comes before the next amount is written.
coproc CONVERTER { "$MENSURATOR" - inch cm; }
for amount in 1 12 100; do
    echo "$amount" >&"${CONVERTER[1]}"
    read -r -t 10 answer <&"${CONVERTER[0]}" || fail "no answer to $amount while the input stays open"
    expected=$("$MENSURATOR" "$amount" inch cm)
    [[ $answer == "$expected" ]] || fail "$amount answered $answer, not $expected"
done
exec {CONVERTER[1]}>&-
wait "$CONVERTER_PID" || fail "the converter ended with status $?"

# Input without end (NUL bytes, no line end) is read as it comes in bounded memory: after a
# gigabyte, the program holds no more than a few megabytes.
"$MENSURATOR" - inch cm </dev/zero >/dev/null 2>&1 &
pid=$!
for ((i = 0; i < 600; i++)); do
    read_bytes=$(awk '/^rchar:/ {print $2}' "/proc/$pid/io" 2>/dev/null || echo 0)
    ((read_bytes > 1024 * 1024 * 1024)) && break
    sleep 0.1
done
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true
((read_bytes > 1024 * 1024 * 1024)) || fail "only $read_bytes bytes of endless input were read"
((peak_kb < 20 * 1024)) || fail "endless input grew the program to $peak_kb kB"
echo "PASS: JSON, both-way pipes and endless input"
