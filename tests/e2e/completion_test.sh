# Tab completion in bash, zsh and fish, from the scripts as make install puts them where each
# shell looks (bash-completion's loader, zsh's fpath, fish's vendor directory): options, entry
# names and symbols (quoted where they have blanks or the arrow), and the rows of the entry
# already typed.
source "$(dirname "$0")/host_lib.sh"

require_tools bash zsh fish
LOADER=/usr/share/bash-completion/bash_completion
if [[ ! -r $LOADER ]]; then
    echo "SKIP: bash-completion is not installed"
    exit "$SKIPPED"
fi

BUILD=$(dirname "$MENSURATOR")
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
ROOT="$WORK/stage$PREFIX"
DESTDIR="$WORK/stage" cmake --install "$BUILD" >"$WORK/install.log" || fail "cmake --install failed"
for file in bash-completion/completions/mensurator zsh/vendor-completions/_mensurator \
    fish/vendor_completions.d/mensurator.fish; do
    [[ -f $ROOT/share/$file ]] || fail "the install left out share/$file"
done
cmp -s <("$MENSURATOR" --completion bash) "$ROOT/share/bash-completion/completions/mensurator" ||
    fail "the installed bash script is not what mensurator --completion bash prints"

# A clean home for each shell, the installed program first on the path.
mkdir -p "$WORK/home"
SHELL_ENV=(env -i HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config"
    XDG_DATA_HOME="$WORK/home/data" XDG_DATA_DIRS="$ROOT/share:/usr/share"
    PATH="$ROOT/bin:/usr/bin:/bin" LANG=C.UTF-8 TERM=screen)

# bash: the completion bash-completion's loader finds, run on the words of a line; one reply
# a line.
bash_complete() {
    "${SHELL_ENV[@]}" bash --norc --noprofile -c '
        source "$1"
        shift
        __load_completion mensurator || exit 3
        # "complete -F FUNCTION mensurator": the function the loader registered.
        read -r -a registration <<<"$(complete -p mensurator)"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "${registration[2]}" mensurator "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$LOADER" "$@"
}

expect_bash() {
    local expected=$1 got
    shift
    got=$(bash_complete "$@" | sort)
    [[ $got == "$(sort <<<"$expected")" ]] || fail "bash completed \"$*\" as: $got"
}

expect_bash $'Centimetre\ncm\nChain\nch' mensurator 12 inch c
expect_bash 'US\ Mpg\ →\ Km/litre' mensurator 30 'us\ mp'
expect_bash $'km/h\nKm/litre\\ →\\ Mpg\\ US\nKm/litre\\ →\\ Mpg\\ UK' mensurator 5 km/
expect_bash $'km/l\nkmpl' mensurator 30 'US\ Mpg\ →\ Km/litre' km
expect_bash $'km/l\nkmpl' mensurator 30 "'US Mpg → Km/litre'" km
expect_bash '--completion' mensurator --comp
expect_bash $'bash\nfish\nzsh' mensurator --completion ''

# fish: its own completion of a command line, from the vendor directory.
expect_fish() {
    local expected=$1 line=$2 got
    got=$("${SHELL_ENV[@]}" fish -c 'complete -C $argv[1]' "$line" | sort)
    [[ $got == "$(sort <<<"$expected")" ]] || fail "fish completed \"$line\" as: $got"
}

expect_fish $'Centimetre\ncm\nChain\nch' 'mensurator 12 inch c'
expect_fish $'km/l\nkmpl' 'mensurator 30 "US Mpg → Km/litre" k'
expect_fish $'km/l\nkmpl' 'mensurator 30 US\ Mpg\ →\ Km/litre k'
expect_fish '--completion' 'mensurator --comp'

# zsh: typed in an interactive shell in tmux, the line as the completion leaves it.
require_tmux
start_pane 100 20 "$(printf '%q ' "${SHELL_ENV[@]}") zsh -f"
tmx send-keys -t e2e "fpath=($ROOT/share/zsh/vendor-completions \$fpath); autoload -Uz compinit; compinit -u -D; PS1='zsh> '" Enter
wait_for 'zsh> '
# The line is typed and seen before Tab, so that what is seen after it is the completion's.
zsh_completes() {
    local typed=$1 expected=$2
    tmx send-keys -t e2e C-u "$typed"
    wait_for "zsh> $typed"
    tmx send-keys -t e2e Tab
    wait_for "zsh> $expected"
}
zsh_completes 'mensurator 12 inch cent' 'mensurator 12 inch Centimetre'
zsh_completes 'mensurator 30 us\ mp' 'mensurator 30 US\ Mpg\ →\ Km/litre'
zsh_completes 'mensurator 30 US\ Mpg\ →\ Km/litre kmp' 'mensurator 30 US\ Mpg\ →\ Km/litre kmpl'
zsh_completes 'mensurator 12 inch CEN' 'mensurator 12 inch Centimetre'
zsh_completes 'mensurator --comp' 'mensurator --completion'
echo "PASS: completion in bash, zsh and fish from the installed scripts"
