#!/usr/bin/env bash
# Runs every benchmark of a build, each after a line "=== <program>"; each
# ends with its table of figures against the floor timed in the same run.
#   bench/run-all.sh [build folder]      (default: build)
# Arguments after the folder go to every benchmark. The exit status is that
# of the last benchmark that failed, 0 when all ran. bench_scale runs its M
# shop; QV_BENCH_SCALE=L in the environment adds the large one.
set -uo pipefail
build="${1:-build}"
shift || true
programs=("$build"/bin/bench_*)
if [[ ! -x "${programs[0]}" ]]; then
    echo "no benchmarks in $build/bin: build them first (cmake --build $build)" >&2
    exit 1
fi
status=0
for program in "${programs[@]}"; do
    [[ -x "$program" ]] || continue
    echo "=== $(basename "$program")"
    "$program" "$@" || status=$?
done
exit "$status"
