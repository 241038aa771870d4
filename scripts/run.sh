#!/usr/bin/env bash
# Builds the application and starts it on a data folder of its own (created when missing).
# Usage: scripts/run.sh [DATA_FOLDER]   (default: ./data-folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${1:-$root/data-folder}"
bash "$root/scripts/setup.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release -j "$(nproc)" --target hotel
mkdir -p "$data"
cd "$data"
exec "$root/build/release/hotel"
