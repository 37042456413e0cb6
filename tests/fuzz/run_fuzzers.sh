#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them all at once, each
# for SECONDS, from its committed seeds, its dictionary and the corpus earlier runs grew in
# build-fuzz/corpus/. Prints each target's throughput and coverage; fails when any target
# reports a finding, whose input is left in build-fuzz/findings/TARGET/ (replay it with
# build-fuzz/tests/fuzz/TARGET_fuzz FILE, and commit it under tests/fuzz/regressions/TARGET/).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
jobs=${JOBS:-4}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null

out=build-fuzz
targets=()
for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
done

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$out/corpus/$target" "$out/findings/$target" "$out/logs"
    dictionary=()
    [[ -f tests/fuzz/$target.dict ]] && dictionary=(-dict="tests/fuzz/$target.dict")
    "$out/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$target/" "${dictionary[@]}" \
        "$out/corpus/$target" "tests/fuzz/corpus/$target" >"$out/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log=$out/logs/$target.log
    if wait "${pids[$i]}"; then
        status=ok
    else
        status=FINDING
        failed=1
    fi
    execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -1)
    printf '%-24s %-8s %8s exec/s  %s\n' "$target" "$status" "${execs:-?}" "$coverage"
    if [[ $status != ok ]]; then
        grep -E -A12 'ERROR|property broken|runtime error|deadly signal' "$log" | head -40
        ls "$out/findings/$target/"
    fi
done
if ((failed)); then
    echo "fuzzing: findings above"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, no finding"
