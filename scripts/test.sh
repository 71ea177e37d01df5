#!/usr/bin/env bash
# Installs what is missing, builds the ci preset (ASan, UBSan, warnings as errors), runs the fuzz
# targets briefly and then every test; then builds and tests the simulation once more without x86
# intrinsics (the portable preset), so the reference path every other processor takes stays green.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
# A short libFuzzer run over the decoders of outside input (clang build of its own, in build/fuzz).
bash scripts/fuzz.sh
# The window tests need a display: without one, a virtual X server (xvfb-run) gives them one, with
# Mesa's software OpenGL. Where neither is there they skip.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
LIBGL_ALWAYS_SOFTWARE=1 "${display[@]}" ctest --preset ci -j "$(nproc)" "$@"
# The portable reference: the simulation and its tests (golden hashes included) with the ci flags
# but without the x86 lane kernels, in build/portable.
cmake --preset portable >/dev/null
cmake --build --preset portable -j "$(nproc)"
ctest --preset portable -j "$(nproc)"
