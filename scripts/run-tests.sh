#!/usr/bin/env bash
# Installs what is missing, builds Korvex and runs every test: the Linux
# tests through ctest (window tests on the offscreen platform or under Xvfb),
# then the Windows builds' tests under Wine (the plain cross build's, and the
# Windows program's with its setup program, built against the toolchain of
# scripts/windows-toolchain.sh, which is made once per machine), then the
# sanitizer stages (the plain tests built with clang, ASan and UBSan, and a
# short run of every fuzzer), then the Debian package's test (scripts/test-package.sh: build,
# install, run as a normal user, purge). Exits non-zero when any fails.
#
# Every stage counts its tests as passed, failed or skipped: a test that
# passed with any of its cases skipped counts as skipped (a skip is not a
# pass). The skipped cases are listed above the closing line,
# "total: N passed, N failed, N skipped".
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/skipped-tests.sh
source scripts/skipped-tests.sh

bash scripts/install-deps.sh || exit 1

# SQLite for the Windows builds (the default build's cross build and the
# Windows program), from Debian's source, made once per machine.
KORVEX_WINDOWS_SQLITE=$(bash scripts/windows-sqlite.sh) || exit 1
export KORVEX_WINDOWS_SQLITE

cmake --preset default || exit 1
cmake --build --preset default -j "$(nproc)" || exit 1

status=0

# The Windows program: Qt for Windows and the WebView2 SDK, kept in a cache
# folder and reused; then the program, its tests and its setup program.
if ! bash scripts/windows-toolchain.sh --check; then
  echo "run-tests: no Windows toolchain yet: building Qt for Windows from Debian's source now (about 35 minutes on two idle cores, once per machine)"
fi
if KORVEX_WINDOWS_TOOLCHAIN=$(bash scripts/windows-toolchain.sh) &&
   KORVEX_DUKTAPE_DIR=$(bash scripts/duktape-source.sh); then
  # Duktape runs the page scripts of the tests' WebView2 stand-in.
  export KORVEX_WINDOWS_TOOLCHAIN KORVEX_DUKTAPE_DIR
  # A build folder made against another toolchain is configured afresh.
  fresh=()
  if [ -f build/windows/CMakeCache.txt ] &&
     ! grep -qxF "KORVEX_CONFIGURED_TOOLCHAIN:INTERNAL=$KORVEX_WINDOWS_TOOLCHAIN" build/windows/CMakeCache.txt; then
    fresh=(--fresh)
  fi
  if ! { cmake --preset windows "${fresh[@]}" >/dev/null && cmake --build --preset windows -j "$(nproc)" &&
         cmake --build --preset windows --target korvex_windows_package; }; then
    echo "run-tests: the Windows program did not build" >&2
    status=1
  fi
else
  echo "run-tests: the Windows toolchain or Duktape's source could not be had" >&2
  status=1
fi

# Tests keep their own per-user folders and display, whatever the machine has.
scratch=$(mktemp -d /tmp/korvex-tests.XXXXXX)
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# One X server for the tests that need a real display (Wine, screenshots).
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The skipped cases of every stage, "STAGE: TEST: CASE", listed at the end.
skipped_list=()
note_skipped() {  # note_skipped STAGE < lines "TEST: CASE"
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && skipped_list+=("$1: $line")
  done
}

# Runs a test script that lists its skipped cases as "skipped: TEST: CASE"
# and ends with a line "NAME: N passed, N failed, N skipped", and adds its
# counts to the tally; a script that fails or prints no such line fails the
# run.
tallied_passed=0
tallied_failed=0
tallied_skipped=0
run_tallied() {
  local name=$1
  shift
  "$@" 2>&1 | tee "$scratch/$name.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  local line
  line=$(grep -E "^$name: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$" "$scratch/$name.log" | tail -n 1)
  if [ -z "$line" ]; then
    status=1
    return
  fi
  tallied_passed=$((tallied_passed + $(sed -E "s/^$name: ([0-9]+) passed.*/\1/" <<<"$line")))
  tallied_failed=$((tallied_failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")))
  tallied_skipped=$((tallied_skipped + $(sed -E 's/.* ([0-9]+) skipped$/\1/' <<<"$line")))
  note_skipped "$name" < <(sed -n 's/^skipped: //p' "$scratch/$name.log")
}

# ctest counts a test whose cases skipped as passed; its log tells them
# apart. It is written afresh by each run.
ctest_log=build/default/Testing/Temporary/LastTest.log
rm -f "$ctest_log"
ctest --preset default 2>&1 | tee "$scratch/ctest.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

linux_passed=0
linux_failed=0
linux_skipped=0
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$scratch/ctest.log" | tail -n 1)
if [ -n "$summary" ] && [ -f "$ctest_log" ]; then
  linux_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  ctest_skipped_cases "$ctest_log" >"$scratch/ctest-skipped.txt"
  linux_skipped=$(count_skipped_tests <"$scratch/ctest-skipped.txt")
  linux_passed=$((total - linux_failed - linux_skipped))
  note_skipped linux <"$scratch/ctest-skipped.txt"
else
  status=1
fi

run_tallied wine scripts/run-wine-tests.sh

# The plain C++ tests again under AddressSanitizer and UBSan, and a short run
# of every fuzzer; each stage counts as one test.
run_tallied sanitizers scripts/run-sanitizer-tests.sh

# The installed package, counted as one test.
package_passed=0
package_failed=0
if scripts/test-package.sh; then package_passed=1; else package_failed=1; fi

passed_all=$((linux_passed + tallied_passed + package_passed))
failed_all=$((linux_failed + tallied_failed + package_failed))
skipped_all=$((linux_skipped + tallied_skipped))
[ "$failed_all" -eq 0 ] || status=1
echo
if [ "${#skipped_list[@]}" -gt 0 ]; then
  echo "skipped (a test counts as skipped when any of its cases skipped):"
  printf '  %s\n' "${skipped_list[@]}"
fi
echo "total: $passed_all passed, $failed_all failed, $skipped_all skipped"
exit $status
