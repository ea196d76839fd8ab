#!/usr/bin/env bash
# Installs what is missing, builds Tavelo and starts its window (under Xvfb when no display is present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DTAVELO_TESTS=OFF
program="$root/build/src/tavelo"
if [ ! -x "$program" ]; then
  echo "The window of Tavelo was not built: GTK 3, WebKitGTK 4.1 or npm is missing (see scripts/packages.txt)."
  exit 1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r display <&"$display_pipe"
echo "No display found: Tavelo runs under Xvfb on display :$display (not visible on this screen)."
DISPLAY=":$display" "$program"
