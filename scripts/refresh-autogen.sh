#!/usr/bin/env bash
# After a configure that found new files (a pull, a merge), CMake rewrites a
# target's AutogenInfo.json but Ninja does not rerun moc for a header it has
# never seen, so the build would fail to link. Dropping the stale autogen
# stamp makes the next build run moc over the target's whole file list.
#   refresh-autogen.sh <build folder>
set -euo pipefail
build="$1"
[ -d "$build" ] || exit 0
find "$build" -path '*_autogen/timestamp' -print0 | while IFS= read -r -d '' stamp; do
    dir="$(dirname "$(dirname "$stamp")")"
    target="$(basename "$(dirname "$stamp")")"
    info="$dir/CMakeFiles/$target.dir/AutogenInfo.json"
    if [ -f "$info" ] && [ "$info" -nt "$stamp" ]; then
        rm -f "$stamp"
    fi
done
