#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them for FUZZ_SECONDS (default 600).
# CI runs a short smoke budget; a longer run is the same command with more seconds. Inputs that
# break a check are written into build-fuzz/findings/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVELO_FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-600}
shared=${TAVELO_SHARED_DATA:-$root/../shared/data}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

# The working corpus starts from the committed seeds, the monthly documents of the tests and,
# when present, the public issue documents; what the runs add stays in the build folder.
seed() {
  local target=$1
  shift
  mkdir -p "$build/corpus/$target"
  for from in "$@"; do
    [[ -d $from ]] && find "$from" -maxdepth 1 -type f -exec cp -n {} "$build/corpus/$target/" \;
  done
  return 0
}
targets=(strict_json catalog dispatch release monthly_issue setup_export icon_thumbnail icon_decoders
  icon_paths)
for target in "${targets[@]}"; do seed "$target" "$root/fuzz/corpus/$target"; done
seed monthly_issue "$root/tests/monthly/fixtures" "$shared/hellogithub"

for target in "${targets[@]}"; do
  mkdir -p "$build/findings/$target"
  echo "fuzz_$target: $seconds s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$build/findings/$target/" -close_fd_mask=1 "$build/corpus/$target" \
    2>"$build/findings/$target/log" || {
    tail -40 "$build/findings/$target/log"
    exit 1
  }
done
