#!/usr/bin/env bash
# Regenerates every built-in data set from the public sources and the team's curation.
#   scripts/generate-data.sh [build folder] [output folder] [sources folder]
# Defaults: build/, the repository's data/ folder, and ../shared/data beside the repository.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/data}
sources=${3:-$root/../shared/data}
mkdir -p "$out"
"$build/tools/monthly/monthly_generate" "$sources/hellogithub" "$out/monthly.json"
"$build/tools/project_index/project_index_generate" "$out/monthly.json" \
  "$root/data/curation/project_tags.tsv" "$out/project_index.json"
"$build/tools/catalog_data/catalog_data" "$sources" "$root/data/curation" "$out" >/dev/null
