# How an end-to-end test ends, shared by host_lib.sh and x_lib.sh. ctest knows a passed, a
# failed and a skipped test, nothing in between: a test one of whose parts cannot run here
# (its tool is missing) runs every other part and then reports itself skipped, saying which
# part it left out, since a pass would claim a check that never ran.

# The status ctest reports as a skipped test (SKIP_RETURN_CODE in tests/CMakeLists.txt).
SKIPPED=77
LEFT_OUT=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tools TOOL...: the test cannot run here without each of them.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit "$SKIPPED"
        fi
    done
}

# leave_out REASON: a part of the test that cannot run here; the rest goes on.
leave_out() {
    echo "note: $*; that part is left out"
    LEFT_OUT+=("$*")
}

# passed WHAT: the end of a test whose checks all passed; skipped if a part was left out.
passed() {
    if ((${#LEFT_OUT[@]} > 0)); then
        local reasons
        reasons=$(IFS=';' && echo "${LEFT_OUT[*]}")
        echo "SKIP: ${reasons//;/; } (every other check passed: $*)"
        exit "$SKIPPED"
    fi
    echo "PASS: $*"
}
