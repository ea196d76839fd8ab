#!/usr/bin/env bash
# The include check passes on a copy of this tree and refuses the copy once one include crosses
# the allowed arrows, naming the file and the line; each case is put back before the next.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$root/src" "$root/tests" "$copy/"
check() { bash "$root/scripts/include-check.sh" "$copy"; }

check >/dev/null || { echo "the clean copy was refused"; check; exit 1; }

# file | include added to it
cases="
src/store/storage.h|download/installer.h
src/store/catalog_parse.cpp|net/client.h
src/project/http_client.cpp|app/version.h
src/project/release_resolve.h|ai/request.h
src/json/strict.h|text/unicode.h
src/net/client.h|store/names.h
src/host/gate.cpp|download/folder_change.h
src/monthly/parse.cpp|app/services.h
tests/store/names_test.cpp|project/asset.h
tests/net/url_test.cpp|project/http_client.h
"
failed=0
while IFS='|' read -r file include; do
  [[ -n $file ]] || continue
  cp "$copy/$file" "$copy/$file.kept"
  printf '#include "%s"\n' "$include" >>"$copy/$file"
  if answer=$(check); then
    echo "not refused: $file including $include"
    failed=1
  elif ! grep -q "^$file:[0-9]*: includes \"$include\"" <<<"$answer"; then
    echo "refused without naming $file and $include:"
    echo "$answer"
    failed=1
  fi
  mv "$copy/$file.kept" "$copy/$file"
done <<<"$cases"

# A folder without a line in the table is refused too.
mkdir "$copy/src/unplanned"
printf '#include "json/strict.h"\n' >"$copy/src/unplanned/a.cpp"
if check >/dev/null; then
  echo "not refused: a folder without a line in the table"
  failed=1
fi
exit "$failed"
