#!/usr/bin/env bash
# Installs what is missing, builds Tavelo and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DTAVELO_TESTS=OFF
if [ -x "$root/build/src/tavelo" ]; then
  exec "$root/build/src/tavelo"
fi
echo "The window of Tavelo is not built yet: the core library is built, and its tests run with scripts/test.sh."
