#!/usr/bin/env bash
# Builds the game (optimised) and starts it; extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wriggle
exec build/release/src/app/wriggle "$@"
