#!/usr/bin/env bash
# The OmniRig benchmarks under Wine, against the tests' stand-in OmniRig, in
# a throw-away prefix, each printing its rounds, then its figure beside the
# limit (1.2 times a minimal client's same reading) and the ratio:
#   - one press of the Windows program's "リグ" button to the entry holding
#     the reading (korvex-omnirig-press-bench of the Windows program's build);
#   - Korvex's OmniRig driver alone (korvex-omnirig-bench of the cross build).
# See their sources (tests/rig) for what each side does. Needs an X display
# (DISPLAY) for the Windows program's.
#
#   scripts/bench-omnirig.sh [readings] [rounds]     (default 200 readings, 5 rounds)
#   KORVEX_MINGW_DIR: the cross build folder (default build/mingw, else build/default/mingw)
#   KORVEX_WINDOWS_DIR: the Windows program's build (default build/windows)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mingw_dir=${KORVEX_MINGW_DIR:-$root/build/mingw}
[ -d "$mingw_dir/tests/rig" ] || mingw_dir=$root/build/default/mingw
windows_dir=${KORVEX_WINDOWS_DIR:-$root/build/windows}
driver=$mingw_dir/tests/rig/korvex-omnirig-bench.exe
press=$windows_dir/bin/korvex-omnirig-press-bench.exe
for program in "$driver" "$press"; do
  [ -f "$program" ] || { echo "bench-omnirig: $program was not built" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "bench-omnirig: DISPLAY is not set (start Xvfb first)" >&2; exit 1; }

# shellcheck source=scripts/bench-wine-prefix.sh
source "$root/scripts/bench-wine-prefix.sh"
fonts="$scratch/fonts"
mkdir -p "$fonts"
ln -s /usr/share/fonts/opentype/ipafont-gothic/*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
WINEQT_QPA_FONTDIR=$(winepath -w "$fonts" 2>/dev/null)
export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR

# Into files, shown afterwards: Wine's own processes inherit a program's
# output and outlive it, and a pipe would wait for them.
wine "$press" "${1:-200}" "${2:-5}" >"$scratch/press.txt" 2>&1 || { cat "$scratch/press.txt"; exit 1; }
grep -v propagateSizeHints "$scratch/press.txt"
wine "$driver" "${1:-200}" "${2:-5}" >"$scratch/driver.txt" 2>&1 || { cat "$scratch/driver.txt"; exit 1; }
cat "$scratch/driver.txt"
