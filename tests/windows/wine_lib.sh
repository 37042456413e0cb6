# Shared by the Windows edition's end-to-end scripts: a Wine prefix of the build's own, set up
# once, with the console's registry keys (the PC palette, a font with full box drawing, an
# 80x25 window), and a wine server kept running so each start is quick.

skip() {
    echo "skipped: $*"
    exit 77
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null 2>&1 || skip "$command is not installed"
    done
}

# The build's prefix (BUILD_DIR/wine) unless WINEPREFIX names one, quiet.
#   wine_environment BUILD_DIR
wine_environment() {
    export WINEPREFIX=${WINEPREFIX:-$(cd "$1" && pwd)/wine}
    export WINEDEBUG=-all
    # No Mono and no Gecko: the prefix would ask to download them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# The prefix beside the program (build-windows/wine) unless one is given.
wine_setup() {
    local program=$1
    need_commands wine wineserver
    wine_environment "$(dirname "$program")"
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    if [[ ! -f $WINEPREFIX/.mensurator-console ]]; then
        wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the prefix $WINEPREFIX"
        wine reg import "$(winepath -w "$here/console.reg")" >/dev/null 2>&1 ||
            fail "the console's registry keys could not be imported"
        touch "$WINEPREFIX/.mensurator-console"
    fi
    # Returns at once when a server for this prefix is running already.
    wineserver -p >/dev/null 2>&1 || true
    # One start on its own first: the prefix's services come up with it, not in the middle of
    # the test's parallel runs.
    wine cmd /c exit >/dev/null 2>&1 || fail "wine cannot start a program in $WINEPREFIX"
}
