# The layering that CMake builds, checked in the sources: no file of a portable layer (the
# core, the code-page and terminal layers, the command line) includes an operating system's
# header, a header outside the C++ library or a header of a layer it does not link; and the
# command line links no host and no system library, so it builds wherever the core does.
#   bash tests/layers/layers_test.sh BUILD/layers.txt
# Each line of layers.txt: NAME ROLE FOLDER [LINKED...], ROLE being host or portable and
# LINKED every library the layer links, directly or through another (as CMake has it), a
# system library as system:NAME.
set -euo pipefail
cd "$(dirname "$0")/../.."
layers_file=$1

# Headers from outside the C++ library that a portable layer may include.
allowed_system_headers=(fast_float/fast_float.h)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

declare -A role_of folder_of
while read -r name role folder _; do
    role_of[$name]=$role
    folder_of[$name]=$folder
done <"$layers_file"

while read -r name role folder linked; do
    [[ $role == portable ]] || continue
    read -ra linked_layers <<<"$linked"
    # The folders a file of this layer may include from: its own and those of what it links.
    allowed_folders=("$folder")
    for library in "${linked_layers[@]}"; do
        [[ -n ${folder_of[$library]:-} ]] && allowed_folders+=("${folder_of[$library]}")
    done
    for file in "src/$folder"/*.cpp "src/$folder"/*.hpp; do
        [[ -e $file ]] || continue
        while IFS= read -r include; do
            header=${include#*<}
            header=${header%%>*}
            # The C++ library's headers have neither an extension nor a folder.
            [[ $header =~ ^[a-z_]+$ ]] && continue
            [[ " ${allowed_system_headers[*]} " == *" $header "* ]] && continue
            fail "$file includes <$header>, not a C++ library header: the $name layer is portable"
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$file" || true)
        while IFS= read -r include; do
            header=${include#*\"}
            header=${header%%\"*}
            [[ $header == */* ]] || continue
            [[ " ${allowed_folders[*]} " == *" ${header%%/*} "* ]] && continue
            fail "$file includes \"$header\", from a layer $name does not link"
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done
done <"$layers_file"

# The command line: nothing of a host, nothing from the system.
cli_line=$(grep -E '^cli ' "$layers_file") || { echo "FAIL: no cli layer in $layers_file"; exit 1; }
read -ra cli_linked <<<"$(cut -d' ' -f4- <<<"$cli_line")"
for library in "${cli_linked[@]}"; do
    if [[ ${role_of[$library]:-} == host ]]; then
        fail "the command line links the host library $library"
    elif [[ $library == system:* ]]; then
        fail "the command line links the system library ${library#system:}"
    fi
done

((failures == 0)) || exit 1
echo "PASS: the portable layers include no OS header and only what they link; the command line links no host"
