#!/usr/bin/env bash
# Times one full Hamlog query (one peer, 13 requests) along three paths in
# one run: the limit (plain Win32 code: one receiver window created once,
# SendMessageTimeout, the plainest peer), Korvex's Win32 transport run
# directly under Wine, and the bridge from Linux. The paths take turns in
# rounds (their order rotating), so that a change in the machine's load
# falls on all of them; the report gives min, median and max of each and its
# ratio to the limit, overall and round by round. Needs an X display
# (DISPLAY); uses a throw-away WINEPREFIX.
#
# Also the first query after Korvex's start, once per round: "bridge-first"
# starts the bridge while the peer (and so Wine) runs, "wine-cold" starts
# Wine itself (each round begins with the Wine server ended; no peer runs),
# "bridge-warmed" finds the bridge that a warm-up started (Korvex's start
# when the link was used before); its goal is 1.2 times the limit at most.
# What the warm-up adds to Korvex's start, and its memory, are measured by
# bench_hamlog_start (build/default/bench), which this script runs last.
#
#   scripts/bench-hamlog.sh [queries] [rounds]      (default 50 queries of each path, 5 rounds)
#   KORVEX_BUILD_DIR: the Linux build folder (default build/default)
#   KORVEX_MINGW_DIR: the cross build folder (default $KORVEX_BUILD_DIR/mingw)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
linux_dir=${KORVEX_BUILD_DIR:-$root/build/default}
mingw_dir=${KORVEX_MINGW_DIR:-$linux_dir/mingw}
queries=${1:-50}
rounds=${2:-5}
[[ "$queries" =~ ^[1-9][0-9]*$ && "$rounds" =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: $0 [queries] [rounds]" >&2
  exit 2
}
[ -n "${DISPLAY:-}" ] || { echo "bench-hamlog: DISPLAY is not set (start Xvfb first)" >&2; exit 1; }
per_round=$(((queries + rounds - 1) / rounds))

# shellcheck source=scripts/bench-wine-prefix.sh
source "$root/scripts/bench-wine-prefix.sh"

times=$scratch/times.txt
run_path() {  # run_path ROUND PATH: per_round timed queries of one path, appended to $times
  local round=$1
  case $2 in
    limit) wine "$mingw_dir/tools/korvex-hamlog-limit-bench.exe" "$per_round" --raw ;;
    win32) wine "$mingw_dir/tools/korvex-hamlog-bench-win32.exe" "$per_round" --raw ;;
    bridge) "$linux_dir/tools/korvex-hamlog-bench-bridge" "$mingw_dir" "$per_round" --raw ;;
    wine-cold)
      wineserver -k >/dev/null 2>&1 || true
      wineserver -w >/dev/null 2>&1 || true
      "$linux_dir/tools/korvex-hamlog-bench-bridge" "$mingw_dir" 1 --raw --wine-cold
      ;;
  esac | sed "s/^/$round /" >>"$times"
}
paths=(limit win32 bridge)
for ((round = 0; round < rounds; round++)); do
  run_path "$round" wine-cold  # first, while no Wine program runs
  for ((i = 0; i < ${#paths[@]}; i++)); do
    run_path "$round" "${paths[(round + i) % ${#paths[@]}]}"
  done
done

echo "One Hamlog query (13 requests to one peer under Wine): $rounds rounds of $per_round queries of each path"
"$linux_dir/tools/korvex-hamlog-bench-report" "$times"
echo "13-windows: creating and destroying 13 message-only windows (a receiver per request), timed beside the limit"
if [ -x "$linux_dir/bench/bench_hamlog_start" ]; then
  echo
  "$linux_dir/bench/bench_hamlog_start" "$mingw_dir/tools/korvex-hamlog-bridge.exe" "$rounds"
fi
