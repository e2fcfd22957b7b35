#!/usr/bin/env bash
# Builds the calendar in Release mode and starts it; without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

builddir=build/release
source scripts/oauthclients.sh
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_BUILD_TESTS=OFF "${oauth_cmake_args[@]}" >/dev/null
cmake --build "$builddir" -j "$(nproc)" --target velmora-calendar

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A free display number and an authority file at a known place, so the display can be reached.
  display=99
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  auth="${XDG_RUNTIME_DIR:-/tmp}/velmora-calendar-xvfb-$display.auth"
  echo "[run] no display: starting under Xvfb on DISPLAY=:$display"
  echo "[run] reach it with: DISPLAY=:$display XAUTHORITY=$auth <program>"
  echo "[run] screenshot:    DISPLAY=:$display XAUTHORITY=$auth import -window root /tmp/velmora-calendar.png"
  exec xvfb-run -n "$display" -f "$auth" -s "-screen 0 1400x900x24" "$builddir/src/velmora-calendar" "$@"
fi
exec "$builddir/src/velmora-calendar" "$@"
