#!/usr/bin/env bash
# Installs what is missing, builds (the benchmark and screenshot programs too, as a compile
# check), and runs every test on SQLite and then on PostgreSQL.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/scripts/deps.sh"
# VX_SANITIZE=1: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own; any report fails the test that caused it.
if [ "${VX_SANITIZE:-0}" = 1 ]; then
  BUILD=${VX_BUILD_DIR:-$ROOT/build-sanitize}
  SANITIZE=ON
  TYPE=RelWithDebInfo
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  BUILD=${VX_BUILD_DIR:-$ROOT/build}
  SANITIZE=OFF
  # No debug information: the full suite then fits in a few GB of disk.
  TYPE=Release
fi
JOBS=${VX_JOBS:-$(nproc)}
# The benchmark and screenshot programs run by hand, not in the suite: they are built in the
# same build as a compile check, so that they keep building (VX_COMPILE_CHECK=0 leaves them
# out; never under the sanitizers).
EXTRA=OFF
if [ "$SANITIZE" = OFF ] && [ "${VX_COMPILE_CHECK:-1}" = 1 ]; then
  EXTRA=ON
fi
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=$TYPE -DVX_SANITIZE=$SANITIZE \
  -DVX_BENCH=$EXTRA -DVX_SHOTS=$EXTRA >/dev/null
cmake --build "$BUILD" -j"$JOBS"

echo "== Tests on SQLite"
(cd "$BUILD" && VX_TEST_ENGINE=sqlite ctest -j"$JOBS" --output-on-failure --timeout 600)

echo "== Tests on PostgreSQL"
# shellcheck source=pg-cluster.sh
source "$ROOT/scripts/pg-cluster.sh" start
trap 'vx_pg_stop' EXIT
(cd "$BUILD" && VX_TEST_ENGINE=pg ctest -j"$JOBS" --output-on-failure --timeout 600 -LE engine-neutral)
