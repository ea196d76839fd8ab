#!/usr/bin/env bash
# Installs the peers the benchmarks measure against that the program itself does not need:
# ImageMagick for the thumbnail benchmark, Chromium for the start-up benchmark.
set -euo pipefail
if ! command -v mogrify >/dev/null; then
  apt-get install -y --no-install-recommends imagemagick
fi
if [ ! -x /usr/lib/chromium/chromium ]; then
  apt-get install -y --no-install-recommends chromium
fi
