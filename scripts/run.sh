#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs `zanthpool` with the given arguments
# (from the folder it was called in, so relative paths are the caller's). With no arguments it breaks
# a 9-ball rack and shows where the balls came to rest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  bash scripts/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target zanthpool >&2
)
if [ $# -eq 0 ]; then
  set -- sim shot --layout "$root/data/layouts/rack-9ball.txt" --ball CueBall:0:-3.375 --force 0,0,0.07 --table
fi
exec "$root/build/release/tools/zanthpool/zanthpool" "$@"
