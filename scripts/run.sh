#!/usr/bin/env bash
# Sets up, builds (release, no sanitizers) and starts the main program.
# The build tree's bin/ folder is a complete program folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=OFF >/dev/null
"$root/scripts/refresh-autogen.sh" "$root/build"
# Only what the program needs to start; the test command builds the rest.
cmake --build "$root/build" --target QVMain Hookwell
exec "$root/build/bin/QVMain" "$@"
