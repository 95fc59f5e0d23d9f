#!/usr/bin/env bash
# Prints the time of one full Hamlog query (one peer, 13 requests) through
# the bridge from Linux, and through the Win32 transport directly under Wine.
# Needs an X display (DISPLAY); uses a throw-away WINEPREFIX.
#
#   scripts/bench-hamlog.sh [queries]      (default 50)
#   KORVEX_BUILD_DIR: the Linux build folder (default build/default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
linux_dir=${KORVEX_BUILD_DIR:-$root/build/default}
mingw_dir=${KORVEX_MINGW_DIR:-$linux_dir/mingw}
queries=${1:-50}
[ -n "${DISPLAY:-}" ] || { echo "bench-hamlog: DISPLAY is not set (start Xvfb first)" >&2; exit 1; }

scratch=$(mktemp -d /tmp/korvex-bench-wine.XXXXXX)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
{ export LC_ALL=ja_JP.UTF-8; } 2>/dev/null  # code page 932 in Wine; bash lacks the locale and would say so
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -w 2>/dev/null || true

"$linux_dir/tools/korvex-hamlog-bench-bridge" "$mingw_dir" "$queries"
wine "$mingw_dir/tools/korvex-hamlog-bench-win32.exe" "$queries"
