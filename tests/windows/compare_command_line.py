"""Runs the same command lines through the Windows edition under Wine and the native build,
and reports every difference in standard output, standard error or exit status."""

import concurrent.futures
import subprocess
import sys

EXE, NATIVE = sys.argv[1], sys.argv[2]

# Amounts of every kind each entry is given: each entry takes some and refuses the rest.
AMOUNTS = ["12", "0.5", "-40", "255", "FF", "MCMXCVIII", "1998", "999999999999999",
           "1234567890123456", "12a"]

# Entries named other ways: a prefix, any case, blanks, the stand-ins for the arrow and the
# superscript two, an ambiguous start, names that are no entry.
NAMES = ["inch", "INCH", "in", "inch2", "us mpg", "km/litre -> mpg uk", "km/litre > mpg uk",
         "metre2", "m", "foo", "zzz", "celsius", "roman", "decimal"]

OTHERS = [[], ["--list"], ["--json", "12", "inch"], ["12", "inch", "cm"], ["--value", "12", "in", "cm"],
          ["--plain", "1000000", "mm"], ["--json", "1998", "roman"], ["--version"], ["--bogus"], ["12"], ["--", "12", "inch"], ["-h"],
          ["--utf8", "1", "inch2"], ["--terminal-palette", "12", "inch"], ["--list", "12"]]

# The one paragraph of --help that is the host's own: where data.dat is looked for.
NATIVE_PLACES = """The info panel's text, data.dat, is read from the first of: the current
directory; $XDG_DATA_HOME/mensurator (~/.local/share/mensurator); mensurator/
in each directory of $XDG_DATA_DIRS (/usr/local/share:/usr/share); the
installed share/mensurator.
"""
WINDOWS_PLACES = """The info panel's text, data.dat, is read from the first of: the current
directory; the folder of mensurator.exe; %LOCALAPPDATA%\\mensurator.
"""


def entries():
    listing = subprocess.run([NATIVE, "--list"], capture_output=True, check=True).stdout
    return [line[2:].decode() for line in listing.splitlines() if line.startswith(b"  ")]


# Amounts from standard input, one a line, LF or CR LF, a refused one among them.
BATCHES = [(["-", "inch"], b"12\n0.5\r\n12a\n999999999999999\n"), (["--json", "-", "kg"], b"1\n2\n")]


def run(command, given=None):
    done = subprocess.run(command, capture_output=True, timeout=60, input=given,
                          stdin=None if given is not None else subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr


def compare(case):
    arguments, given = case if isinstance(case, tuple) else (case, None)
    wine = run(["wine", EXE, *arguments], given)
    native = run([NATIVE, *arguments], given)
    got = (wine[0], wine[1].replace(b"\r\n", b"\n"), wine[2].replace(b"\r\n", b"\n"))
    if arguments in (["--help"], ["-h"]):
        got = (got[0], got[1].replace(WINDOWS_PLACES.encode(), NATIVE_PLACES.encode()), got[2])
        if WINDOWS_PLACES.encode() not in wine[1].replace(b"\r\n", b"\n"):
            return arguments, "--help does not tell the Windows search for data.dat"
    if got != native:
        return arguments, f"wine {got!r}\nnative {native!r}"
    return arguments, None


def main():
    names = entries()
    if len(names) < 70:
        print(f"FAIL: --list gave only {len(names)} entries")
        return 1
    cases = [[amount, name] for name in names for amount in AMOUNTS]
    cases += [["12", name] for name in NAMES] + [["--help"]] + OTHERS + BATCHES
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for arguments, difference in pool.map(compare, cases):
            if difference:
                failures += 1
                if failures <= 10:
                    print(f"FAIL: {arguments}: {difference}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


sys.exit(main())
