#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# The exit status is the tests' result. Extra arguments go to ctest (e.g. -R model/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD"
# Debug builds hash the build folder by default; objects of another checkout are just as good.
export CCACHE_NOHASHDIR=1

builddir=${CALENDAR_TEST_BUILD_DIR:-build/test}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
jobs=${CALENDAR_JOBS:-$(nproc)}

# The benchmarks are built too (not run), so they keep compiling as the code under them changes.
source scripts/oauthclients.sh
# Line tables (-g1) are all the sanitizers' stack traces need; full debug information makes the
# test programs several hundred megabytes each and their build and links much slower.
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${oauth_cmake_args[@]}" \
  -DCALENDAR_SANITIZE=ON -DCALENDAR_WERROR=$werror -DCALENDAR_BUILD_TESTS=ON -DCALENDAR_BUILD_BENCHMARKS=ON >/dev/null
# Automoc keeps its own timestamp and misses Q_OBJECT headers that a glob picked up after the
# last run; dropping the stamps makes it look again (it regenerates only what changed).
[ -d "$builddir" ] && find "$builddir" -path '*_autogen/timestamp' -delete
cmake --build "$builddir" -j "$jobs"
(cd "$builddir" && ctest --output-on-failure -j "$jobs" "$@")

# The suite once more in an optimized build without sanitizers (CALENDAR_OPTIMIZED_RUN=1, as CI
# does): a read of freed memory or an uninitialised value can pass unnoticed at -O0 under the
# sanitizers' allocator and still corrupt the heap of the program users run.
if [ "${CALENDAR_OPTIMIZED_RUN:-0}" = 1 ]; then
  optdir=${CALENDAR_OPTIMIZED_BUILD_DIR:-build/optimized}
  cmake -S . -B "$optdir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCALENDAR_SANITIZE=OFF -DCALENDAR_WERROR=$werror -DCALENDAR_BUILD_TESTS=ON -DCALENDAR_BUILD_BENCHMARKS=OFF -DCALENDAR_BUILD_TOOLS=OFF >/dev/null
  [ -d "$optdir" ] && find "$optdir" -path '*_autogen/timestamp' -delete
  cmake --build "$optdir" -j "$jobs"
  (cd "$optdir" && ctest --output-on-failure -j "$jobs" "$@")
fi
