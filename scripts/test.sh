#!/usr/bin/env bash
# Installs what is missing, builds (the benchmark and screenshot programs too, as a compile
# check), and runs every test on SQLite and on PostgreSQL side by side.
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
  # The instrumented build is not held to warnings: its optimiser sees other code.
  WERROR=OFF
else
  BUILD=${VX_BUILD_DIR:-$ROOT/build}
  SANITIZE=OFF
  # No debug information: the full suite then fits in a few GB of disk.
  TYPE=Release
  # A compiler warning fails the build.
  WERROR=ON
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
  -DVX_WERROR=$WERROR -DVX_BENCH=$EXTRA -DVX_SHOTS=$EXTRA >/dev/null
cmake --build "$BUILD" -j"$JOBS"
# After the build three things run side by side, each into a log of its own that is printed
# when it ends: the fuzz targets' build (clang, unoptimised in build-fuzz-check, not run,
# so that they keep building; VX_SKIP_FUZZ_BUILD=1 leaves it out), the tests on SQLite and the
# tests on PostgreSQL. The tests wait on their databases and windows much of the time, so the
# two suites together take little longer than the longer one. Each suite runs half the jobs, so
# that the machine runs as many tests at once as one suite on all of them did.
TEST_JOBS=$(( (JOBS + 1) / 2 ))
LOGS=$(mktemp -d /tmp/vx5-test-logs.XXXXXX)
pids=()
names=()
if [ "${VX_SKIP_FUZZ_BUILD:-0}" != 1 ] && [ "$SANITIZE" = OFF ]; then
  VX_JOBS=$(( (JOBS + 3) / 4 )) bash "$ROOT/scripts/fuzz.sh" --build-only >"$LOGS/fuzz.log" 2>&1 &
  pids+=($!); names+=("Fuzz targets (build only)|fuzz")
fi

(cd "$BUILD" && VX_TEST_ENGINE=sqlite ctest -j"$TEST_JOBS" --output-on-failure --timeout 600) >"$LOGS/sqlite.log" 2>&1 &
pids+=($!); names+=("Tests on SQLite|sqlite")

# shellcheck source=pg-cluster.sh
source "$ROOT/scripts/pg-cluster.sh" start
trap 'vx_pg_stop; rm -rf "$LOGS"' EXIT
(cd "$BUILD" && VX_TEST_ENGINE=pg ctest -j"$TEST_JOBS" --output-on-failure --timeout 600 -LE engine-neutral) >"$LOGS/pg.log" 2>&1 &
pids+=($!); names+=("Tests on PostgreSQL|pg")

failed=0
for i in "${!pids[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  echo "== ${names[$i]%%|*}"
  cat "$LOGS/${names[$i]##*|}.log"
  if [ "$rc" != 0 ]; then
    echo "== ${names[$i]%%|*}: failed ($rc)"
    failed=1
  fi
done
exit $failed
