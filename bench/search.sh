#!/usr/bin/env bash
# Interface search per keystroke against Fuse.js over the driver's start-up payload.
#   bench/search.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/config.json" <<JSON
{"data": "$work/data", "downloads": "$work/downloads",
 "mac": {"sysctl": "/bin/false", "brew_arm64": "$work/none", "brew_x64": "$work/none",
         "applications": "$work/Applications", "open": ["/bin/true"]}}
JSON
echo '{"cmd":"startup"}' | "$build/tools/tavelo-driver" "$work/config.json" |
  node -e 'let t="";process.stdin.on("data",d=>t+=d).on("end",()=>process.stdout.write(JSON.stringify(JSON.parse(t).ok)))' \
  > "$work/startup.json"
cd "$root/ui/bench"
TAVELO_STARTUP="$work/startup.json" "$root/ui/node_modules/.bin/vitest" run --config vitest.config.ts \
  --reporter=dot --silent=false
