#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) and runs each for a short time.
#   scripts/fuzz.sh                 every target, 5 s each
#   ZP_FUZZ_SECONDS=300 scripts/fuzz.sh fuzz_decompress
# Needs clang++ and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev); builds with at most
# ZP_FUZZ_JOBS (5) jobs and runs ZP_FUZZ_PARALLEL (3) targets at a time. Crash inputs are written to
# build/fuzz/artifacts/; the growing corpus is kept in build/fuzz/corpus/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZP_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${ZP_FUZZ_SECONDS:-5}"
compiler="${ZP_FUZZ_CXX:-clang++}"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build" -j "${ZP_FUZZ_JOBS:-5}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

"$build/fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts" "$build/logs"

# One target's run: its output in build/fuzz/logs/<target>.log, its exit status in <target>.status.
run_target() {
  local target="$1" result=0
  mkdir -p "$build/corpus/$target" "$build/seeds/$target"
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" "$build/seeds/$target" \
    >"$build/logs/$target.log" 2>&1 || result=$?
  echo "$result" >"$build/logs/$target.status"
}

# The targets run ZP_FUZZ_PARALLEL (3) at a time, each on one core; their logs are shown in order.
parallel="${ZP_FUZZ_PARALLEL:-3}"
status=0
ran=()
for target in "${targets[@]}"; do
  if [ ! -x "$build/$target" ]; then
    echo "fuzz.sh: no target $target" >&2
    status=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  rm -f "$build/logs/$target.status"
  run_target "$target" &
  ran+=("$target")
done
wait
for target in "${ran[@]}"; do
  echo "== $target (${seconds} s)"
  if [ "$(cat "$build/logs/$target.status" 2>/dev/null)" = "0" ]; then
    grep -E "^(Done|stat::peak_rss_mb)" "$build/logs/$target.log" || true
  else
    cat "$build/logs/$target.log"
    echo "fuzz.sh: $target failed; see $build/artifacts/ and $build/logs/$target.log" >&2
    status=1
  fi
done
exit $status
