# tools/dependencies against fake package tools: a dpkg-query that answers from a table, an
# apt-get and an npm that only record how they were called, an id that says who runs it. The
# script runs on a PATH of these fakes alone, so what the machine really has plays no part.
# Run from the repo root: bash tests/tools/dependencies_test.sh
set -euo pipefail

REPO=$(pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A repository of its own (the npm row looks at its node_modules), with a list of fakes:
# package-b in two groups, a command row, a Node row.
mkdir -p "$WORK/repo/tools" "$WORK/bin"
cp tools/dependencies "$WORK/repo/tools/"
echo '{}' >"$WORK/repo/package-lock.json"
LIST=$WORK/list
cat >"$LIST" <<'EOF'
# a comment, then a blank line

one   package-a          installed            builds the first thing
one   package-b          installed            links the first thing
one   tool-package       command:fake-tool    runs the first thing
two   package-b          installed            links the second thing
two   package-c          installed            builds the second thing
two   package-lock.json  npm                  the second thing's Node packages
EOF

# The fakes use only bash's own commands and absolute paths.
fake() {
    printf '#!/bin/bash\n%s\n' "$2" >"$WORK/bin/$1"
    chmod +x "$WORK/bin/$1"
}
fake dpkg-query "shift 2; status=0
for p in \"\$@\"; do
    found=''
    while IFS=\$'\\t' read -r name state; do
        [[ \$name == \"\$p\" ]] && { printf '%s\\t%s\\n' \"\$name\" \"\$state\"; found=1; }
    done <'$WORK/dpkg-status'
    [[ -n \$found ]] || { echo \"dpkg-query: no packages found matching \$p\" >&2; status=1; }
done
exit \$status"
fake apt-get "echo \"apt-get \$*\" >>'$WORK/calls'
[[ ! -e '$WORK/apt-fails-'\$4 ]] || { echo 'E: Unable to locate package package-a' >&2; exit 100; }"
fake npm "echo \"npm \$* in \$PWD\" >>'$WORK/calls'
[[ ! -e '$WORK/npm-fails' ]] || exit 1
/bin/mkdir -p node_modules; echo '{}' >node_modules/.package-lock.json"
fake id 'echo "$FAKE_UID"'
fake fake-tool ''
fake sudo ''
fake node ''

# reset: every fake package installed, no call recorded, node_modules current, nothing failing.
reset() {
    printf '%s\tii \n' package-a package-b package-c >"$WORK/dpkg-status"
    rm -f "$WORK/calls" "$WORK"/apt-fails-* "$WORK/npm-fails"
    : >"$WORK/calls"
    mkdir -p "$WORK/repo/node_modules"
    touch -d '1 hour ago' "$WORK/repo/package-lock.json"
    echo '{}' >"$WORK/repo/node_modules/.package-lock.json"
}
set_state() { # set_state PACKAGE STATE: dpkg's state of it, or "absent" for none at all
    grep -v "^$1	" "$WORK/dpkg-status" >"$WORK/dpkg-status.new" || true
    [[ $2 == absent ]] || printf '%s\t%s\n' "$1" "$2" >>"$WORK/dpkg-status.new"
    mv "$WORK/dpkg-status.new" "$WORK/dpkg-status"
}
hide() { mv "$WORK/bin/$1" "$WORK/bin/$1.hidden"; }
show() { mv "$WORK/bin/$1.hidden" "$WORK/bin/$1"; }

# check UID EXPECTED_STATUS [VAR=VALUE...] -- GROUP...: runs it, leaving what it printed in OUT.
OUT=""
check() {
    local uid=$1 expected=$2 status=0
    shift 2
    local vars=()
    while [[ $1 != -- ]]; do vars+=("$1"); shift; done
    shift
    OUT=$(env -i PATH="$WORK/bin" FAKE_UID="$uid" "${vars[@]}" /bin/bash \
        "$WORK/repo/tools/dependencies" --list "$LIST" --for "make thing" "$@" 2>&1) || status=$?
    [[ $status == "$expected" ]] || fail "$* (uid $uid): status $status, not $expected; it said:
$OUT"
}
# The packages it named as missing: the indented lines' first words, in order.
# The commands it gives are indented too, and are left out.
named() {
    grep -v -e '^  sudo apt-get ' -e '^  su -c ' -e '^  apt-get update ' -e '^  npm ci$' <<<"$OUT" |
        sed -n 's/^  \([^ ]*\) .*/\1/p' | tr '\n' ' '
}
expect_named() { [[ $(named) == "$1" ]] || fail "named '$(named)', not '$1':
$OUT"; }
expect_said() { grep -qxF -- "$1" <<<"$OUT" || fail "no line '$1' in:
$OUT"; }
expect_calls() { [[ $(cat "$WORK/calls") == "$1" ]] || fail "calls were '$(cat "$WORK/calls")', not '$1'"; }

# Nothing missing: silent, nothing run, for root and anyone else alike.
reset
for uid in 0 1000; do
    check "$uid" 0 -- one two
    [[ -z $OUT ]] || fail "nothing is missing, yet it said: $OUT"
done
expect_calls ""

# A user, two groups: exactly the missing packages, each once (package-b is in both), in the
# list's order, an unknown and a half-configured one among them, and the exact command.
reset
set_state package-a absent
set_state package-b "iF "
set_state package-c "un "
check 1000 1 -- one two
expect_named "package-a package-b package-c "
expect_said "  package-b            links the first thing (now half-configured)"
expect_said "  sudo apt-get update && sudo apt-get install -y package-a package-b package-c"
expect_calls ""

# Only the asked group's rows count; a command row is missing when its command is.
reset
set_state package-c absent
hide fake-tool
check 1000 1 -- one
expect_named "tool-package "
expect_said "  sudo apt-get update && sudo apt-get install -y tool-package"
check 1000 1 -- all
expect_named "tool-package package-c "
show fake-tool

# Each of dpkg's states short of installed counts as missing; installed and held count as there.
for state in "iU " "iH " "iW " "it " "rc " "iiR" "pn "; do
    reset
    set_state package-a "$state"
    check 1000 1 -- one
    expect_named "package-a "
done
for state in "ii " "hi "; do
    reset
    set_state package-a "$state"
    check 1000 0 -- one
done

# A user without sudo is told the command for root.
reset
set_state package-a absent
hide sudo
check 1000 1 -- one
expect_said "  su -c 'apt-get update && apt-get install -y package-a'"
show sudo

# Root, with MENSURATOR_NO_INSTALL=1: named with root's command, nothing installed.
reset
set_state package-c absent
rm "$WORK/repo/node_modules/.package-lock.json"
check 0 1 MENSURATOR_NO_INSTALL=1 -- two
expect_named "package-c npm "
expect_said "  apt-get update && apt-get install -y package-c"
expect_said "  npm ci"
expect_calls ""

# Root: one update, one install of exactly the missing packages, then npm ci in the repository.
reset
set_state package-a absent
set_state package-c absent
touch "$WORK/repo/package-lock.json"
check 0 0 -- one two
expect_named "package-a package-c npm "
expect_calls "apt-get -q -o DPkg::Lock::Timeout=900 update
apt-get -q -o DPkg::Lock::Timeout=900 install -y package-a package-c
npm ci --no-audit --no-fund in $WORK/repo"

# Any user runs npm ci itself: it needs no root.
reset
rm "$WORK/repo/node_modules/.package-lock.json"
check 1000 0 -- two
expect_calls "npm ci --no-audit --no-fund in $WORK/repo"

# A failing update or install: apt's error is shown, with what was being installed, status 1;
# with MENSURATOR_ALLOW_MISSING=1 it carries on.
for step in update install; do
    reset
    set_state package-a absent
    touch "$WORK/apt-fails-$step"
    check 0 1 -- one
    expect_said "apt-get $step failed (above)$([[ $step == update ]] && echo ", so nothing was installed: package-a." || echo " while installing: package-a.")"
    [[ $step == update ]] || expect_said "E: Unable to locate package package-a"
    check 0 0 MENSURATOR_ALLOW_MISSING=1 -- one
done
reset
touch "$WORK/npm-fails" "$WORK/repo/package-lock.json"
check 0 1 -- two
expect_said "npm ci failed (above): the browser tests' packages are not installed."

# A user, MENSURATOR_ALLOW_MISSING=1: named, and status 0.
reset
set_state package-a absent
check 1000 0 MENSURATOR_ALLOW_MISSING=1 -- one
expect_named "package-a "

# No dpkg and no apt (another distribution): installed rows cannot be checked, which it says
# and carries on; a missing command is named for the system's own package manager.
reset
hide dpkg-query
hide apt-get
check 0 0 -- one
expect_said "checked: package-a package-b. Install their equivalents; the build says what it cannot find."
hide fake-tool
check 0 1 -- one
expect_named "tool-package "
expect_said "Install them with this system's package manager (these are Debian's names)."
show fake-tool
show dpkg-query
show apt-get

# An unknown group and a malformed row are refused.
reset
check 0 2 -- three
echo "one  package-d  sometimes  why" >>"$LIST"
check 0 2 -- one

# The project's own list, as on the machine the README starts from: a compiler, CMake and
# pkg-config, but neither unibilium nor fast_float. make run names exactly those two.
reset
fake c++ ''
fake cmake ''
fake pkg-config ''
printf '%s\tii \n' g++ cmake pkg-config >"$WORK/dpkg-status"
LIST=$REPO/tools/dependencies.list
check 1000 1 -- run
expect_named "libunibilium-dev libfast-float-dev "
expect_said "  sudo apt-get update && sudo apt-get install -y libunibilium-dev libfast-float-dev"

echo "PASS: tools/dependencies names and installs exactly what is missing"
