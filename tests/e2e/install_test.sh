# make install's files in a DESTDIR, the installed man page, and the installed program started
# from another directory: it finds its info text through the search path (a directory or a
# lone binary with nothing to find shows the missing-file text), and answers in a pipe. Then
# the uninstall: every file gone, and the directories the install created, but not one that
# was there before.
source "$(dirname "$0")/host_lib.sh"

BUILD=$(dirname "$MENSURATOR")
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
ROOT="$WORK/stage$PREFIX"
# A directory of the prefix that is there before, with something of another program's in it.
mkdir -p "$ROOT/share/man"
touch "$ROOT/share/man/other-program"
before=$(cd "$WORK/stage" && find . | sort)
DESTDIR="$WORK/stage" cmake --install "$BUILD" >"$WORK/install.log" || fail "cmake --install failed"
for file in bin/mensurator share/mensurator/data.dat share/man/man1/mensurator.1.gz \
    share/doc/mensurator/README.md share/doc/mensurator/copyright \
    share/doc/mensurator/changelog.gz share/doc/mensurator/docs/screenshots/main-screen.png \
    share/bash-completion/completions/mensurator share/zsh/vendor-completions/_mensurator \
    share/fish/vendor_completions.d/mensurator.fish; do
    [[ -f $ROOT/$file ]] || fail "the install left out $file"
done
cmp -s data.dat "$ROOT/share/mensurator/data.dat" || fail "data.dat was not installed byte for byte"
# Every image the installed README shows is installed where its link points.
for image in $(grep -o '(docs/screenshots/[^)]*\.png)' README.md | tr -d '()'); do
    [[ -f $ROOT/share/doc/mensurator/$image ]] || fail "the installed README shows $image, not installed"
done
grep -q '^License: Expat$' "$ROOT/share/doc/mensurator/copyright" ||
    fail "the copyright file does not name the licence"

if command -v groff >/dev/null 2>&1; then
    gzip -dc "$ROOT/share/man/man1/mensurator.1.gz" | groff -man -ww -z 2>"$WORK/groff.log"
    [[ ! -s $WORK/groff.log ]] || fail "the man page has warnings: $(cat "$WORK/groff.log")"
else
    leave_out "groff is not installed, so the man page is not checked"
fi

# What make uninstall runs, for this DESTDIR.
uninstall() {
    DESTDIR="$WORK/stage" cmake -DMANIFEST="$BUILD/install_manifest.txt" \
        -DDIRECTORIES="$BUILD/install_directories.txt" -P cmake/uninstall.cmake >"$WORK/uninstall.log" ||
        fail "the uninstall failed: $(cat "$WORK/uninstall.log")"
}

mkdir -p "$WORK/elsewhere" "$WORK/home" "$WORK/lonely"
first=$(cd "$WORK/elsewhere" && "$ROOT/bin/mensurator" 12 inch | head -n 1)
[[ $first == "Millimetre                                   304.8000" ]] ||
    fail "the installed program answered \"$first\" in a pipe"

require_tmux
info_line=$(head -n 1 data.dat | tr -d '\r')
# Nothing but the search: no data.dat in the directory, no system-wide XDG directories.
clean_env="HOME='$WORK/home' XDG_DATA_HOME= XDG_DATA_DIRS='$WORK/no-such-dir'"

# run_from DIRECTORY PROGRAM [VARIABLES]: the program started there; the main screen's row 4.
run_from() {
    start_pane 80 25 "cd '$1' && env $clean_env ${3:-} '$2'"
    wait_for "$MAIN_SCREEN_MARK"
    INFO_ROW=$(rows_of 4 4)
    tmx send-keys -t e2e Escape
    wait_for_dead_pane
}

run_from "$WORK/elsewhere" "$ROOT/bin/mensurator"
[[ $INFO_ROW == *"$info_line"* ]] || fail "the installed program did not show the installed text: $INFO_ROW"

# A data.dat that is a directory is passed over, as is an empty XDG_DATA_HOME directory; a
# readable one there wins over the installed file.
mkdir -p "$WORK/elsewhere/data.dat" "$WORK/xdg/mensurator"
printf 'FROM THE DATA HOME\r\nsecond line\r\n' >"$WORK/xdg/mensurator/data.dat"
run_from "$WORK/elsewhere" "$ROOT/bin/mensurator"
[[ $INFO_ROW == *"$info_line"* ]] || fail "a directory named data.dat was not passed over: $INFO_ROW"
run_from "$WORK/elsewhere" "$ROOT/bin/mensurator" "XDG_DATA_HOME='$WORK/xdg'"
[[ $INFO_ROW == *"FROM THE DATA HOME"* ]] || fail "XDG_DATA_HOME was not searched: $INFO_ROW"
run_from "$WORK/elsewhere" "$ROOT/bin/mensurator" "XDG_DATA_DIRS='$WORK/no-such-dir:$WORK/xdg'"
[[ $INFO_ROW == *"FROM THE DATA HOME"* ]] || fail "XDG_DATA_DIRS was not searched: $INFO_ROW"

# The binary alone, with nothing to find: the search path above leaves out the system's data
# directories, so a copy installed on this machine is not found either.
cp "$ROOT/bin/mensurator" "$WORK/lonely/mensurator"
run_from "$WORK/lonely" "$WORK/lonely/mensurator"
[[ $INFO_ROW == *"Data.dat file is missing!"* ]] || fail "no data.dat anywhere shows: $INFO_ROW"

uninstall
[[ $(cd "$WORK/stage" && find . | sort) == "$before" ]] ||
    fail "the uninstall did not leave the tree as it was: $(cd "$WORK/stage" && find . | sort)"
passed "installed files, man page, the search path for data.dat, the uninstall"
