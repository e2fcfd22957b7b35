#!/usr/bin/env bash
# Installs what the build, the tests and the app need, and prepares the embedded fonts.
# Safe to run again: it does nothing when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config ccache clang lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libgl-dev
  xvfb xauth x11-utils imagemagick trayer
  radicale openssl vdirsyncer
  fonts-material-design-icons-iconfont python3-fonttools python3-brotli
  libbenchmark-dev libical-dev libsqlite3-dev libsecret-1-dev libxcb1-dev zlib1g-dev
  gnome-keyring dbus dbus-x11
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm ships with some Node.js builds and comes as its own Debian package with others.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "[setup] installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Fonts: IBM Plex (Sans, Mono, Sans JP) from npm (WOFF2, converted to TrueType), Material Icons
# from Debian.
fontdir=.deps/fonts
want=("$fontdir/IBMPlexSans.ttf" "$fontdir/IBMPlexSans-Italic.ttf" "$fontdir/IBMPlexMono-Medium.ttf"
      "$fontdir/IBMPlexSansJP.ttf" "$fontdir/MaterialIcons-Regular.ttf")
have_all=1
for f in "${want[@]}"; do [ -s "$f" ] || have_all=0; done
if [ $have_all -eq 0 ]; then
  mkdir -p .deps/npm "$fontdir"
  if [ ! -d .deps/npm/node_modules/@ibm/plex-sans ] || [ ! -d .deps/npm/node_modules/@ibm/plex-mono ] \
     || [ ! -d .deps/npm/node_modules/@ibm/plex-sans-jp ]; then
    echo "[setup] fetching IBM Plex fonts from npm"
    (cd .deps/npm && [ -f package.json ] || echo '{"private":true}' > package.json)
    # Font packages need no install scripts, and theirs send telemetry: run none.
    npm install --prefix .deps/npm --ignore-scripts --no-audit --no-fund --silent \
      @ibm/plex-sans@1.1.0 @ibm/plex-mono@1.1.0 @ibm/plex-sans-jp@1.1.0
  fi
  convert_woff2() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
font.flavor = None
font.save(sys.argv[2])
PY
  }
  npmfonts=.deps/npm/node_modules/@ibm
  convert_woff2 "$npmfonts/plex-sans/fonts/complete/woff2/IBMPlexSans-Regular.woff2" "$fontdir/IBMPlexSans.ttf"
  convert_woff2 "$npmfonts/plex-sans/fonts/complete/woff2/IBMPlexSans-Italic.woff2" "$fontdir/IBMPlexSans-Italic.ttf"
  convert_woff2 "$npmfonts/plex-mono/fonts/complete/woff2/IBMPlexMono-Medium.woff2" "$fontdir/IBMPlexMono-Medium.ttf"
  # One weight of the Japanese face (about 2.4 MB as TrueType): the fallback for kana and kanji.
  convert_woff2 "$npmfonts/plex-sans-jp/fonts/complete/woff2/hinted/IBMPlexSansJP-Regular.woff2" "$fontdir/IBMPlexSansJP.ttf"
  cp /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf "$fontdir/MaterialIcons-Regular.ttf"
  echo "[setup] fonts ready in $fontdir"
fi
