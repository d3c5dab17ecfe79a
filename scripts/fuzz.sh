#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 16 (AddressSanitizer and UndefinedBehaviorSanitizer
# on) in build-fuzz and runs each one for a bounded time from its seed corpus.
#   scripts/fuzz.sh                 every target, VX_FUZZ_SECONDS (default 60) each
#   scripts/fuzz.sh sysdef cipher   only those
#   scripts/fuzz.sh --build-only    builds the targets and runs none (CI, so they keep building)
# New inputs go to build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/findings.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_ONLY=0
if [ "${1:-}" = --build-only ]; then BUILD_ONLY=1; shift; fi
bash "$ROOT/scripts/deps.sh"
# clang is needed for fuzzing only, so it is installed here and not by deps.sh. Debian 12's
# default clang (14) lacks std::source_location; clang 16 of the same release has it, and its
# runtime package holds libFuzzer.
if ! command -v clang++-16 >/dev/null || ! compgen -G "/usr/lib/llvm-16/lib/clang/16/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev
fi
BUILD=${VX_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_EACH=${VX_FUZZ_SECONDS:-60}
JOBS=${VX_JOBS:-$(nproc)}
# Fuzzing runs optimised with debug information; CI's build-only pass is a compile check, held
# to no warnings as well, built unoptimised in a folder of its own (it compiles in half the time).
WERROR=OFF
FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$BUILD_ONLY" = 1 ]; then
  WERROR=ON
  BUILD=${VX_FUZZ_BUILD_DIR:-$ROOT/build-fuzz-check}
  FLAGS=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0)
fi
CC=clang-16 CXX=clang++-16 cmake -G Ninja -S "$ROOT" -B "$BUILD" "${FLAGS[@]}" -DVX_FUZZ=ON \
  -DVX_WERROR=$WERROR >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target vx_fuzzers
if [ "$BUILD_ONLY" = 1 ]; then echo "Fuzz targets built."; exit 0; fi

TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
  for d in "$ROOT"/fuzz/corpus/*/; do TARGETS+=("$(basename "$d")"); done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$BUILD/findings"
failed=()
for t in "${TARGETS[@]}"; do
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  mkdir -p "$BUILD/corpus/$t"
  if ! "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$BUILD/findings/$t-" "$BUILD/corpus/$t" "$ROOT/fuzz/corpus/$t"; then
    failed+=("$t")
  fi
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in $BUILD/findings)" >&2
  exit 1
fi
echo "No findings."
