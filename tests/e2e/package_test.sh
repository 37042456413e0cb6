# The .deb as make package builds it (cpack over this build tree, for /usr): its metadata, its
# file list, and its unpacked program answering, and finding its info text, from elsewhere.
source "$(dirname "$0")/host_lib.sh"

require_tools cpack dpkg-deb dpkg-shlibdeps file
BUILD=$(dirname "$MENSURATOR")
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
    >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/package/mensurator_*.deb)

dpkg-deb -f "$deb" >"$WORK/control"
for field in Package Version Architecture Maintainer Section Priority Depends Description; do
    grep -q "^$field: ." "$WORK/control" || fail "the package has no $field: $(cat "$WORK/control")"
done
grep -q '^Depends:.*libc6' "$WORK/control" || fail "the dependencies were not read off the binary"
grep -q '^Description: unit converter' "$WORK/control" || fail "the description does not say what it is"

dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$WORK/files"
{
    printf '%s\n' ./usr/bin/mensurator ./usr/share/doc/mensurator/copyright \
        ./usr/share/doc/mensurator/changelog.gz ./usr/share/doc/mensurator/README.md \
        ./usr/share/man/man1/mensurator.1.gz ./usr/share/mensurator/data.dat \
        ./usr/share/bash-completion/completions/mensurator \
        ./usr/share/zsh/vendor-completions/_mensurator \
        ./usr/share/fish/vendor_completions.d/mensurator.fish
    for image in docs/screenshots/*.png docs/screenshots/terminals/*.png; do
        echo "./usr/share/doc/mensurator/$image"
    done
} | sort >"$WORK/expected"
diff -u "$WORK/expected" "$WORK/files" || fail "the package holds other files than expected"

dpkg-deb -x "$deb" "$WORK/root"
mkdir -p "$WORK/elsewhere"
[[ $(cd "$WORK/elsewhere" && "$WORK/root/usr/bin/mensurator" 255 decimal | tail -n 1) == \
    "Hexadecimal                                   FF" ]] || fail "the unpacked program did not answer"

# Tab completion from the package's own script, as bash-completion's loader finds it.
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
    completed=$(env -i HOME="$WORK/elsewhere" XDG_DATA_DIRS="$WORK/root/usr/share" \
        PATH="$WORK/root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        __load_completion mensurator || exit 3
        COMP_WORDS=(mensurator 12 inch cent) COMP_CWORD=3
        _mensurator mensurator cent inch
        printf "%s\n" "${COMPREPLY[@]}"')
    [[ $completed == Centimetre ]] || fail "the package's bash completion offered: $completed"
fi

require_tmux
start_pane 80 25 "cd '$WORK/elsewhere' && env XDG_DATA_HOME='$WORK/none' XDG_DATA_DIRS='$WORK/none' \
    '$WORK/root/usr/bin/mensurator'"
wait_for "$MAIN_SCREEN_MARK"
[[ $(rows_of 4 4) == *"$(head -n 1 data.dat | tr -d '\r')"* ]] ||
    fail "the unpacked program did not find its data.dat: $(rows_of 4 4)"
tmx send-keys -t e2e Escape
wait_for_dead_pane

# Debian's own checks: not one error or warning (informational tags are left to a packager).
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >"$WORK/lintian.log" 2>&1 ||
        fail "lintian: $(grep -E '^[EW]:' "$WORK/lintian.log" || cat "$WORK/lintian.log")"
else
    leave_out "lintian is not installed"
fi
passed "the .deb's metadata, files and program, lintian"
