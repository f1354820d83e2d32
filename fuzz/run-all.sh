#!/usr/bin/env bash
# Builds the fuzz targets with clang in a folder of their own, replays the
# kept regression inputs of each target and then fuzzes each one for a
# bounded time. Exits non-zero on the first crash, naming the input file.
#   QV_FUZZ_SECONDS  time per target (default 20)
#   QV_FUZZ_BUILD    build folder (default <tree>/build-fuzz)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QV_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${QV_FUZZ_SECONDS:-20}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for src in "$here"/fuzz_*.cpp; do
    target="$(basename "$src" .cpp)"
    bin="$build/$target"
    regressions="$here/regressions/$target"
    corpus="$build/corpus/$target"
    mkdir -p "$corpus" "$build/artifacts"

    # Each kept input once: a fixed crash must stay fixed.
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        echo "== $target: replaying $(ls -A "$regressions" | wc -l) regression inputs"
        if ! "$bin" "$regressions"/* >"$build/artifacts/$target.replay.log" 2>&1; then
            echo "FAIL $target: a regression input crashes again (see $build/artifacts/$target.replay.log)"
            status=1
            continue
        fi
    fi

    echo "== $target: fuzzing for ${seconds}s"
    seeds=()
    [ -d "$regressions" ] && seeds+=("$regressions")
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=0 \
        "$corpus" "${seeds[@]}" >"$build/artifacts/$target.log" 2>&1; then
        echo "FAIL $target: crash found; input kept in $build/artifacts/ (copy it to fuzz/regressions/$target/)"
        tail -40 "$build/artifacts/$target.log"
        status=1
    fi
done
exit "$status"
