#!/usr/bin/env bash
# One OmniRig reading through Korvex's driver beside a minimal client's,
# against the tests' stand-in OmniRig, under Wine in a throw-away prefix
# (korvex-omnirig-bench of the cross build; see its source for what each
# side does). Prints the rounds, then the figure beside its limit (1.2 times
# the minimal client's) and the ratio.
#
#   scripts/bench-omnirig.sh [readings] [rounds]     (default 200 readings, 5 rounds)
#   KORVEX_MINGW_DIR: the cross build folder (default build/mingw, else build/default/mingw)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mingw_dir=${KORVEX_MINGW_DIR:-$root/build/mingw}
[ -d "$mingw_dir/tests/rig" ] || mingw_dir=$root/build/default/mingw
bench=$mingw_dir/tests/rig/korvex-omnirig-bench.exe
[ -f "$bench" ] || { echo "bench-omnirig: $bench was not built (build the mingw preset)" >&2; exit 1; }

scratch=$(mktemp -d /tmp/korvex-bench-omnirig.XXXXXX)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -w 2>/dev/null || true
wine "$bench" "${1:-200}" "${2:-5}"
