#!/usr/bin/env bash
# Installs what is missing, builds the ci preset (ASan, UBSan, warnings as errors), runs the fuzz
# targets briefly and then every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
# A short libFuzzer run over the decoders of outside input (clang build of its own, in build/fuzz).
ZP_FUZZ_SECONDS="${ZP_FUZZ_SECONDS:-10}" bash scripts/fuzz.sh
ctest --preset ci -j "$(nproc)" "$@"
