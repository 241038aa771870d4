#!/usr/bin/env bash
# Builds and runs the whole test suite. `scripts/test.sh asan` uses the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
