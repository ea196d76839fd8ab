#!/usr/bin/env bash
# Fails when an `#include "…"` of src/ or tests/ crosses the house plan's arrows.
#
# The table below says, for each folder of src/, which other folders (or single headers) its
# files may include; a folder may always include itself, and "." stands for the files directly
# in src/ (main.cpp). A file of tests/<folder>/ may include what src/<folder> may, src/<folder>
# itself, and tests/fakes and tests/support; test folders without a src/ counterpart have a
# line of their own in the second table. An include whose first part is no folder of either
# table names a file beside the including one ("http_fixture.h").
#
# To add a folder: add one line "folder: what it may include" at its level (foundations first,
# then store, the subsystems beside project, app, host) and add the folder to the lines of the
# folders that may use it (app at least). A line may name a single header ("net/endpoints.h")
# where a folder may use only that one. `embedded` is the generated data of the build.
#
# usage: include-check.sh [root]   (root defaults to this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

foundations="runtime text json platform net"
subsystem="$foundations store project embedded"
arrows="
runtime:
text:
json: runtime
platform: runtime text
net: runtime text json
store: runtime text json platform net/endpoints.h embedded
project: runtime text json platform net store
download: $subsystem
monthly: $subsystem
ai: $subsystem
software: $subsystem download
update: $subsystem download
icons: $subsystem monthly
charts: $subsystem monthly
app: $subsystem download monthly ai software update icons charts
host: runtime text json platform
.: $subsystem download monthly ai software update icons charts app host
"
# tests/host also holds the end-to-end tests of the whole program, which may see what main.cpp
# sees.
test_arrows="
support: $foundations
fakes: $foundations support
foundations: $foundations fakes support
host: $subsystem download monthly ai software update icons charts app fakes support
"

cd "$root"
files=$(find src tests \( -name '*.cpp' -o -name '*.h' \) | sort)
# file:line:text of every quoted include.
# shellcheck disable=SC2086
grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files /dev/null |
  awk -v arrows="$arrows" -v test_arrows="$test_arrows" '
    function load(table, into, known,    lines, n, i, parts, name) {
      n = split(table, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] !~ /:/) continue
        name = substr(lines[i], 1, index(lines[i], ":") - 1)
        into[name] = " " substr(lines[i], index(lines[i], ":") + 1) " "
        known[name] = 1
      }
    }
    BEGIN { load(arrows, src_rules, known); load(test_arrows, test_rules, known) }
    {
      split($0, at, ":"); file = at[1]; line = at[2]
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      n = split(file, path, "/")
      own = (path[1] == "src" && n == 2) ? "." : path[2]
      if (path[1] == "src") {
        if (!(own in src_rules)) { unknown[file] = own; next }
        rule = src_rules[own]
      } else {
        if (n == 2) next
        if (own in test_rules) rule = test_rules[own]
        else if (own in src_rules) rule = src_rules[own] " fakes support "
        else { unknown[file] = own; next }
      }
      if (target !~ /\//) next
      folder = target; sub(/\/.*$/, "", folder)
      if (!(folder in known) && folder != "embedded") {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if (system("test -e \"" dir "/" target "\"") == 0) next
      }
      if (folder == own || index(rule, " " folder " ") || index(rule, " " target " ")) next
      printf "%s:%s: includes \"%s\"; %s may not include %s\n", file, line, target, own, folder
      failures++
    }
    END {
      for (file in unknown) {
        printf "%s: the folder \"%s\" has no line in the table of scripts/include-check.sh\n",
               file, unknown[file]
        failures++
      }
      if (failures) {
        printf "include check: %d include(s) cross the allowed arrows\n", failures
        exit 1
      }
      print "include check: every include follows the allowed arrows"
    }'
