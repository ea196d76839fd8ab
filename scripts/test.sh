#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build=${TAVELO_BUILD:-$root/build}
bash "$root/scripts/build.sh" "$build" -DTAVELO_WERROR=ON "$@"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
