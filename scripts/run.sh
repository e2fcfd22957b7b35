#!/usr/bin/env bash
# Builds the calendar in Release mode and starts it; without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

builddir=build/release
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$builddir" -j "$(nproc)" --target velmora-calendar

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "[run] no display: starting under Xvfb (DISPLAY=:99)"
  exec xvfb-run -a -n 99 -s "-screen 0 1400x900x24" "$builddir/src/velmora-calendar" "$@"
fi
exec "$builddir/src/velmora-calendar" "$@"
