#!/usr/bin/env bash
# The document bundle against bare react-markdown + remark-gfm on the HelloGitHub documents.
#   bench/documents.sh [documents folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
documents=${1:-$root/../shared/data/hellogithub}
cd "$root/ui/bench"
TAVELO_DOCUMENTS="$documents" "$root/ui/node_modules/.bin/vitest" run --config vitest.config.ts \
  documents.bench.ts --reporter=dot --silent=false
