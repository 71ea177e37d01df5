#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) and runs each for a short time.
#   scripts/fuzz.sh                 every target, 20 s each
#   ZP_FUZZ_SECONDS=300 scripts/fuzz.sh fuzz_decompress
# Needs clang++ and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev). Crash inputs are written to
# build/fuzz/artifacts/; the growing corpus is kept in build/fuzz/corpus/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZP_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${ZP_FUZZ_SECONDS:-20}"
compiler="${ZP_FUZZ_CXX:-clang++}"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

"$build/fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts"
status=0
for target in "${targets[@]}"; do
  if [ ! -x "$build/$target" ]; then
    echo "fuzz.sh: no target $target" >&2
    status=1
    continue
  fi
  mkdir -p "$build/corpus/$target" "$build/seeds/$target"
  echo "== $target (${seconds} s)"
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" "$build/seeds/$target"; then
    echo "fuzz.sh: $target failed; see $build/artifacts/" >&2
    status=1
  fi
done
exit $status
