#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on SQLite and then on PostgreSQL.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/scripts/deps.sh"
BUILD=${VX_BUILD_DIR:-$ROOT/build}
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
JOBS=$(nproc)

echo "== Tests on SQLite"
(cd "$BUILD" && VX_TEST_ENGINE=sqlite ctest -j"$JOBS" --output-on-failure --timeout 600)

echo "== Tests on PostgreSQL"
# shellcheck source=pg-cluster.sh
source "$ROOT/scripts/pg-cluster.sh" start
trap 'vx_pg_stop' EXIT
(cd "$BUILD" && VX_TEST_ENGINE=pg ctest -j"$JOBS" --output-on-failure --timeout 600 -LE engine-neutral)
