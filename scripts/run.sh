#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs `zanthpool` with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zanthpool >&2
if [ $# -eq 0 ]; then
  set -- run --frames 240 --fixed-step 0.0166667
fi
exec "$root/build/release/tools/zanthpool/zanthpool" "$@"
