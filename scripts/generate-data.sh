#!/usr/bin/env bash
# Regenerates every built-in data set from the public sources and the team's curation, and the
# interface's own copies of the monthly list and the group table.
#   scripts/generate-data.sh [build folder] [output folder] [sources folder] [interface folder]
# Defaults: build/, the repository's data/ folder, ../shared/data beside the repository, and
# ui/src/data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/data}
sources=${3:-$root/../shared/data}
ui=${4:-$root/ui/src/data}
mkdir -p "$out" "$ui"
"$build/tools/monthly/monthly_generate" "$sources/hellogithub" "$out/monthly.json"
"$build/tools/project_index/project_index_generate" "$out/monthly.json" \
  "$root/data/curation/project_tags.tsv" "$out/project_index.json"
"$build/tools/catalog_data/catalog_data" "$sources" "$root/data/curation" "$out" >/dev/null
# The interface reads both in the core's own form: the issue array, and the project index as the
# table from repository to catalog groups.
cp "$out/monthly.json" "$ui/monthly.json"
cp "$out/project_index.json" "$ui/groups.json"
# The interface's About facts: the program's version, mirror host and catalog repository, and the
# licences of the shipped catalog data.
"$build/tools/about/about_generate" "$sources" "$ui/about.json"
# The interface's curation tables from the team's TSV files.
node "$root/ui/scripts/curation.mjs" "$root/data/curation" "$ui" "$sources" "$out"
