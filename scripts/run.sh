#!/usr/bin/env bash
# Builds the application and its tools (hotel-tables, hotel-play) and starts it on a data folder of its own (created when missing).
# Usage: scripts/run.sh [DATA_FOLDER]   (default: ./data-folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${1:-$root/data-folder}"
bash "$root/scripts/setup.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)" --target hotel hotel-tables hotel-play)
mkdir -p "$data"
cd "$data"
# The owner password of the encrypted tables is the installation's: given in the environment,
# or made once for this data folder and kept in a file only its owner can read.
if [ -z "${HOTEL_OWNER_PASSWORD:-}" ] && [ -z "${HOTEL_OWNER_PASSWORD_FILE:-}" ]; then
  key="$data/.hotel-owner-password"
  if [ ! -s "$key" ]; then
    (umask 077; head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24 > "$key")
  fi
  export HOTEL_OWNER_PASSWORD_FILE="$key"
fi
exec "$root/build/release/hotel"
