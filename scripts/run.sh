#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo firm when absent and starts vx5.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/scripts/deps.sh"
BUILD=${VX_BUILD_DIR:-$ROOT/build}
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target vx5
exec "$BUILD/bin/vx5" --demo "$@"
