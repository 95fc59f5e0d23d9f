#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, then the Linux tests that talk to
# Hamlog peers under Wine through the bridge, then the Windows program's tests
# and its setup program's. Each stage runs the programs that its build listed
# (wine-tests.txt of the cross build, wine-linux-tests.txt of the Linux
# build, wine-window-tests.txt and wine-native-window-tests.txt of the
# Windows program's build); a list that is missing or empty, or a program it
# names that is not there, fails. Each program counts as one test: passed,
# failed, or skipped when it passed with any case skipped (those are listed,
# "skipped: PROGRAM: CASE").
# Needs an X display (DISPLAY set, e.g. Xvfb started by scripts/run-tests.sh).
# Uses a throw-away WINEPREFIX with its own wineserver, ended at the end.
# Exits non-zero when any test fails; the last line is
# "wine: N passed, N failed, N skipped".
#
#   KORVEX_BUILD_DIR    the Linux build folder (default build/default); the cross
#                       build is looked for in $KORVEX_BUILD_DIR/mingw, then build/mingw
#   KORVEX_MINGW_DIR    the cross build folder, to override the above
#   KORVEX_WINDOWS_DIR  the Windows program's build (default build/windows); its
#                       tests run when it holds wine-window-tests.txt (on the
#                       offscreen platform) and wine-native-window-tests.txt (on
#                       Qt's windows platform: those of the page area against
#                       the tests' WebView2 stand-in, from its standin-bin folder)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
linux_dir=${KORVEX_BUILD_DIR:-$root/build/default}
windows_dir=${KORVEX_WINDOWS_DIR:-$root/build/windows}
mingw_dir=${KORVEX_MINGW_DIR:-}
if [ -z "$mingw_dir" ]; then
  if [ -d "$linux_dir/mingw/tests" ]; then mingw_dir=$linux_dir/mingw; else mingw_dir=$root/build/mingw; fi
fi

# shellcheck source=scripts/skipped-tests.sh
source "$root/scripts/skipped-tests.sh"

passed=0
failed=0
skipped=0
skip_lines=()
finish() {
  [ "${#skip_lines[@]}" -eq 0 ] || printf 'skipped: %s\n' "${skip_lines[@]}"
  echo "wine: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit $?
}

if [ -z "${DISPLAY:-}" ]; then
  echo "run-wine-tests: DISPLAY is not set (start Xvfb first)" >&2
  failed=1
  finish
fi
if ! command -v wine >/dev/null; then
  echo "run-wine-tests: wine is not installed" >&2
  failed=1
  finish
fi
if [ ! -d "$mingw_dir/tests" ]; then  # not configured or built
  echo "run-wine-tests: no cross build in $mingw_dir (configure and build the mingw preset)" >&2
  failed=1
  finish
fi

scratch=$(mktemp -d /tmp/korvex-wine.XXXXXX)
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
# Code page 932 and locale 0x411 inside Wine. The locale is compiled into a
# folder of the run's own when the machine lacks it: without it Wine cannot
# spell a file name that is not ASCII on the Linux side (a user folder named
# in Japanese fails with "path not found"). (bash would complain about a
# locale it cannot find: the complaint is hidden.)
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  mkdir -p "$scratch/locale"
  if localedef -i ja_JP -f UTF-8 "$scratch/locale/ja_JP.UTF-8" >"$scratch/localedef.log" 2>&1; then
    export LOCPATH="$scratch/locale"
  else
    echo "run-wine-tests: could not compile the ja_JP.UTF-8 locale; file names that are not ASCII will fail:" >&2
    cat "$scratch/localedef.log" >&2
  fi
fi
{ export LC_ALL=ja_JP.UTF-8; } 2>/dev/null
rigctld_pid=
flrig_pid=
cleanup() {
  [ -n "$rigctld_pid" ] && kill "$rigctld_pid" 2>/dev/null
  [ -n "$flrig_pid" ] && kill "$flrig_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "run-wine-tests: preparing $WINEPREFIX"
if ! wineboot -i >"$scratch/wineboot.log" 2>&1; then
  cat "$scratch/wineboot.log" >&2
  failed=1
  finish
fi
wineserver -w 2>/dev/null  # wait until the prefix is written
# One wineserver for all the test programs: one that ends a few seconds after
# each program can reset the next program's connection as it goes ("wine
# client error: recvmsg").
wineserver -p
# The test display has no window manager: Wine's windows are its own to
# manage (else Wine waits up to two seconds for one at every window hidden).
if ! wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1; then
  echo "run-wine-tests: Wine's windows stay managed: each window hidden may wait for a window manager" >&2
fi

run() {  # run NAME COMMAND... : one test program, counted as one test
  local name=$1 output status cases
  shift
  echo "---- $name"
  # Into a file of its own, shown afterwards, not through a pipe: Wine's own
  # processes that a program starts (services, the desktop) can inherit its
  # output and outlive it, and a pipe would wait for them.
  output="$scratch/output-$name.txt"
  timeout 600 "$@" >"$output" 2>&1
  status=$?
  cat "$output"
  cases=$(skipped_cases <"$output")
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    echo "---- $name: FAILED"
  elif [ -n "$cases" ]; then
    skipped=$((skipped + 1))
    while IFS= read -r line; do skip_lines+=("$name: $line"); done <<<"$cases"
    echo "---- $name: passed, with skipped cases (counted as skipped)"
  else
    passed=$((passed + 1))
    echo "---- $name: passed"
  fi
}

# Runs every program that the list LIST (written by the build) names, each as
# one test, by RUNNER... PROGRAM. A missing or empty list fails, as does a
# program it names that was not built.
run_listed() {
  local list=$1 test
  shift
  if [ ! -s "$list" ] || ! grep -q . "$list"; then
    echo "run-wine-tests: $list is missing or lists no program (configure and build its build folder)" >&2
    failed=$((failed + 1))
    return
  fi
  while IFS= read -r test; do
    [ -n "$test" ] || continue
    if [ ! -f "$test" ]; then
      echo "run-wine-tests: $test was not built" >&2
      failed=$((failed + 1))
      continue
    fi
    run "$(basename "$test" .exe)" "$@" "$test"
  done < <(sort "$list")
}

# Cross-built GoogleTest programs, run under Wine; the cross build lists them.
run_listed "$mingw_dir/wine-tests.txt" wine

# Linux programs that reach Hamlog peers under Wine through the bridge; the
# Linux build lists them. They find the Windows programs through these
# variables.
export KORVEX_MINGW_DIR=$mingw_dir
run_listed "$linux_dir/wine-linux-tests.txt"

# The Windows program's tests: most windows on the offscreen platform (fonts
# from a folder of their own), those that need real windows (the page area's
# window handle for WebView2, its client rectangle) and the programs the
# tests start on the windows platform of the X display.
if [ ! -f "$windows_dir/wine-window-tests.txt" ]; then
  echo "run-wine-tests: $windows_dir/wine-window-tests.txt is missing (configure and build the windows preset)" >&2
  failed=$((failed + 1))
else
  # Qt Test under Wine writes its report to a file (its standard output
  # reaches no terminal here), shown after the run.
  run_qt_test() {  # run_qt_test TEST
    local report
    report="$scratch/$(basename "$1" .exe).txt"
    rm -f "$report"
    wine "$1" -o "$(winepath -w "$report")",txt
    local status=$?
    cat "$report" 2>/dev/null
    [ -s "$report" ] && [ "$status" -eq 0 ]
  }
  export -f run_qt_test
  export scratch
  fonts="$scratch/fonts"
  mkdir -p "$fonts"
  ln -s /usr/share/fonts/opentype/ipafont-gothic/*.ttf /usr/share/fonts/opentype/ipafont-mincho/*.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
  export WINEQT_QPA_PLATFORM=offscreen
  WINEQT_QPA_FONTDIR=$(winepath -w "$fonts" 2>/dev/null)
  export WINEQT_QPA_FONTDIR
  # The radio: Hamlib's dummy rig behind a rigctld on the Linux side, which
  # Wine's sockets reach on 127.0.0.1.
  rig_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  rigctld -m 1 -T 127.0.0.1 -t "$rig_port" >"$scratch/rigctld.log" 2>&1 &
  rigctld_pid=$!
  rig_listening=0
  for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$rig_port") 2>/dev/null; then rig_listening=1; break; fi
    sleep 0.1
  done
  if [ "$rig_listening" -ne 1 ]; then
    echo "run-wine-tests: rigctld did not listen on 127.0.0.1:$rig_port:" >&2
    cat "$scratch/rigctld.log" >&2
  fi
  export KORVEX_TEST_RIGCTLD="127.0.0.1:$rig_port"
  # The real FLRig (Debian's flrig) serving a simulated TS-2000, started by
  # a program of the Linux build's tests; it prints FLRig's address once
  # FLRig answers.
  flrig_server="$linux_dir/tests/rig/korvex_local_flrig"
  if [ -x "$flrig_server" ]; then
    "$flrig_server" >"$scratch/flrig.address" 2>"$scratch/flrig.log" </dev/null &
    flrig_pid=$!
    for _ in $(seq 600); do
      [ -s "$scratch/flrig.address" ] || ! kill -0 "$flrig_pid" 2>/dev/null && break
      sleep 0.1
    done
    KORVEX_TEST_FLRIG=$(head -n 1 "$scratch/flrig.address")
    [ -n "$KORVEX_TEST_FLRIG" ] || { echo "run-wine-tests: FLRig did not start:" >&2; cat "$scratch/flrig.log" >&2; }
    export KORVEX_TEST_FLRIG
  else
    echo "run-wine-tests: $flrig_server is missing (build the Linux preset); the FLRig test fails" >&2
  fi
  run_listed "$windows_dir/wine-window-tests.txt" bash -c 'run_qt_test "$1"' run_qt_test
  WINEQT_QPA_PLATFORM=windows
  run_listed "$windows_dir/wine-native-window-tests.txt" bash -c 'run_qt_test "$1"' run_qt_test
  kill "$rigctld_pid" 2>/dev/null
  wait "$rigctld_pid" 2>/dev/null
  rigctld_pid=
  if [ -n "$flrig_pid" ]; then
    kill "$flrig_pid" 2>/dev/null
    wait "$flrig_pid" 2>/dev/null
    flrig_pid=
  fi
  unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR KORVEX_TEST_RIGCTLD KORVEX_TEST_FLRIG
fi

# The setup program: a silent install, the installed program's window, a
# silent uninstall that leaves nothing behind; without the setup program its
# script fails. It waits for the wineserver to end (the uninstaller runs on
# from a copy of itself), so the lasting one goes first.
wineserver -k
wineserver -w 2>/dev/null
run test_windows_setup bash "$root/scripts/test-windows-setup.sh" "$windows_dir"

finish
