#!/usr/bin/env bash
# Tests the Debian package as an operator meets it. Builds the package as it
# is shipped (the workflow preset "package": a release build without tests in
# build/package, packed by CPack), checks it with lintian, desktop-file-validate and
# appstreamcli, installs it with apt-get, and runs /usr/bin/korvex on a
# private Xvfb display:
#   - as a freshly created normal user: the window appears, the terminal stays
#     quiet, a second start exits 1 while the first runs, closing the window
#     as a window manager does writes the settings into ~/.config/Korvex, and
#     nothing is written into /usr;
#   - as root: the same program runs (its browser sandbox off, said in one
#     line), and its settings still go to root's configuration folder, not
#     beside /usr/bin/korvex.
# Then purges the package and checks that nothing of it is left in /usr, and
# deletes the user. Run as root (scripts/run-tests.sh does). An installed
# korvex package is replaced, and purged at the end.
# The last line is "package: N checks passed, N failed".
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$root/build/package
# Generous: the browser engine's first start on a loaded machine.
patience=120

passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "---- $1: passed"
}
fail() {
  failed=$((failed + 1))
  echo "---- $1: FAILED${2:+ ($2)}"
}
finish() {
  echo "package: $passed checks passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit $?
}

if [ "$(id -u)" -ne 0 ]; then
  echo "test-package: run as root (it installs the package and creates a user)" >&2
  failed=1
  finish
fi

scratch=$(mktemp -d /tmp/korvex-package.XXXXXX)
chmod 755 "$scratch"
user=korvex-pkg-$$
user_created=no
xvfb_pid=
programs=()

cleanup() {
  for pid in "${programs[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  if [ "$user_created" = yes ]; then
    # The browser engine's helpers of the test user, ended by their ids.
    for pid in $(pgrep -u "$user"); do kill -KILL "$pid" 2>/dev/null; done
    for _ in $(seq 50); do pgrep -u "$user" >/dev/null || break; sleep 0.1; done
    userdel --remove "$user" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if dpkg-query -W -f='${Status}' korvex 2>/dev/null | grep -q "install ok installed"; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=600 korvex >/dev/null 2>&1
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# ---- The package
echo "---- building the package in $build_dir (cmake --workflow --preset package)"
rm -f "$build_dir"/korvex_*.deb
if ! (cd "$root" && cmake --workflow --preset package) >"$scratch/cpack.log" 2>&1; then
  tail -n 40 "$scratch/cpack.log"
  fail "package build" "cmake --workflow --preset package"
  finish
fi
debs=("$build_dir"/korvex_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { fail "package build" "no korvex_*.deb"; finish; }
pass "package build: $(basename "$deb")"
# apt reads the file as its unprivileged user.
cp "$deb" "$scratch/" && deb=$scratch/$(basename "$deb") && chmod 644 "$deb"

# lintian as root says so; the package is what it checks.
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v "running with root privileges" | tee "$scratch/lintian.log"
if [ "${PIPESTATUS[0]}" -eq 0 ]; then pass "lintian (no errors)"; else fail "lintian"; fi

# ---- Installed
if apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >"$scratch/apt.log" 2>&1; then
  pass "apt-get install"
else
  cat "$scratch/apt.log"
  fail "apt-get install"
  finish
fi
dpkg -L korvex | sort >"$scratch/files.txt"

desktop=$(grep -E '^/usr/share/applications/.+\.desktop$' "$scratch/files.txt")
metainfo=$(grep -E '^/usr/share/metainfo/.+\.metainfo\.xml$' "$scratch/files.txt")
if [ -n "$desktop" ] && desktop-file-validate "$desktop"; then pass "desktop-file-validate"; else fail "desktop-file-validate"; fi
if [ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo"; then
  pass "appstreamcli validate"
else
  fail "appstreamcli validate"
fi
bridge=/usr/lib/korvex/korvex-hamlog-bridge.exe
if [ -x /usr/bin/korvex ] && [ -f "$bridge" ]; then pass "program and bridge installed"; else fail "program and bridge installed"; fi

# ---- Running it
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 300); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
if ! xwininfo -root >/dev/null 2>&1; then
  cat "$scratch/xvfb.log"
  fail "Xvfb on $DISPLAY"
  finish
fi

# The top-level window of the process with this id whose caption is Korvex's,
# once it is mapped; empty when none.
korvex_window() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | grep -F '"Korvex v' | awk '{print $1}'); do
    if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -qw "$1" &&
      xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$id"
      return
    fi
  done
}
wait_for_window() {  # wait_for_window PID: prints the window id
  local i window
  for i in $(seq $((patience * 5))); do
    window=$(korvex_window "$1")
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
wait_for_exit() {  # wait_for_exit PID: sets $code to the exit code, or "running"
  local i
  code=running
  for i in $(seq $((patience * 5))); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      code=$?
      return
    fi
    sleep 0.2
  done
}

# close_korvex PID: closes the program's window as a window manager does and
# sets $code to the exit code (or "running"). Qt may replace the main window's
# X window by a new one while the browser engine starts (its GL surface), so
# the window is looked up again for each try, as a user clicks close again
# when nothing happened.
close_korvex() {
  local try window
  for try in 1 2 3 4 5 6; do
    window=$(korvex_window "$1")
    [ -n "$window" ] && "$root/scripts/close-window.py" "$window"
    for _ in $(seq 50); do
      kill -0 "$1" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$1" 2>/dev/null || break
    echo "test-package: window of $1 still open after try $try"
  done
  wait_for_exit "$1"
}

# run_korvex AS HOME LOG RUNTIME: starts /usr/bin/korvex as AS (a user name) with a
# clean environment of a desktop session; the process id is in $started.
run_korvex() {
  local as=$1 home=$2 log=$3 runtime=$4
  local -a environment=(env -i "HOME=$home" "USER=$as" "LOGNAME=$as" PATH=/usr/bin:/bin "DISPLAY=$DISPLAY"
    "XDG_RUNTIME_DIR=$runtime" LANG=C.UTF-8 ${sandbox_off:+QTWEBENGINE_DISABLE_SANDBOX=1})
  if [ "$as" = root ]; then
    "${environment[@]}" /usr/bin/korvex >"$log" 2>&1 &
  else
    setpriv --reuid="$as" --regid="$as" --init-groups "${environment[@]}" /usr/bin/korvex >"$log" 2>&1 &
  fi
  started=$!
  programs+=("$started")
}

marker=$scratch/before-start
touch "$marker"
sleep 1  # file times have one-second steps on some file systems

# -- as a normal user
if useradd --create-home --shell /bin/bash "$user"; then
  user_created=yes
  pass "normal user $user created"
else
  fail "normal user created"
  finish
fi
home=$(getent passwd "$user" | cut -d: -f6)
runtime=$scratch/runtime-$user
mkdir -m 700 "$runtime" && chown "$user:" "$runtime"
# Without user namespaces (some containers) the browser engine's sandbox
# cannot start for anyone; then the run goes on without it and says so.
sandbox_off=
if ! setpriv --reuid="$user" --regid="$user" --init-groups unshare --user --map-root-user true 2>/dev/null; then
  echo "test-package: no user namespaces here: the normal user's run has the browser sandbox off"
  sandbox_off=yes
fi

run_korvex "$user" "$home" "$scratch/user.log" "$runtime"
first=$started
if window=$(wait_for_window "$first"); then
  pass "window of /usr/bin/korvex as $user ($window)"
else
  cat "$scratch/user.log"
  fail "window of /usr/bin/korvex as $user"
  finish
fi

run_korvex "$user" "$home" "$scratch/second.log" "$runtime"
wait_for_exit "$started"
if [ "$code" = 1 ]; then pass "a second start exits 1"; else fail "a second start exits 1" "got $code"; fi

close_korvex "$first"
if [ "$code" = 0 ]; then pass "closed by WM_DELETE_WINDOW, exit 0"; else fail "closed by WM_DELETE_WINDOW" "got $code"; fi

echo "test-package: the normal user's terminal, start to close:"
sed 's/^/  | /' "$scratch/user.log"
if grep -qE 'qt\.webenginecontext|Init Parameters|GL Type' "$scratch/user.log"; then
  fail "quiet terminal" "the browser engine's start-up report printed"
elif grep -qi "sandbox" "$scratch/user.log" && [ -z "$sandbox_off" ]; then
  fail "quiet terminal" "a sandbox notice for a normal user"
else
  pass "quiet terminal ($(wc -l <"$scratch/user.log") lines)"
fi

settings=$home/.config/Korvex/korvex.ini
if [ -s "$settings" ] && [ "$(stat -c %U "$settings")" = "$user" ] && grep -q '^\[' "$settings"; then
  pass "settings in $settings"
else
  ls -laR "$home/.config" 2>&1
  fail "settings in ~/.config/Korvex"
fi
if [ -d "$home/.local/share/Korvex" ]; then pass "data in ~/.local/share/Korvex"; else fail "data in ~/.local/share/Korvex"; fi

# -- as root, with a home of its own for the run
root_home=$scratch/root-home
mkdir -m 700 "$root_home"
sandbox_off=
run_korvex root "$root_home" "$scratch/root.log" "$root_home"
if window=$(wait_for_window "$started"); then
  pass "window of /usr/bin/korvex as root"
  close_korvex "$started"
  [ "$code" = 0 ] || fail "root's run closed" "got $code"
else
  cat "$scratch/root.log"
  fail "window of /usr/bin/korvex as root"
fi
echo "test-package: root's terminal, start to close:"
sed 's/^/  | /' "$scratch/root.log"
if [ "$(grep -ci 'sandbox' "$scratch/root.log")" = 1 ] && grep -q "running as root" "$scratch/root.log"; then
  pass "root: one line about the sandbox"
else
  fail "root: one line about the sandbox"
fi
if [ -s "$root_home/.config/Korvex/korvex.ini" ]; then
  pass "root's settings in its own configuration folder"
else
  fail "root's settings in its own configuration folder"
fi

# Nothing written into /usr: no file of the user's, no settings or page dump
# beside the program, nothing new in the program's private folder.
written=$(find /usr -xdev \( -user "$user" -o -newer "$marker" \( -ipath '/usr/bin/korvex*' -o -path '/usr/lib/korvex/*' \) \) \
  2>/dev/null)
if [ -z "$written" ]; then pass "nothing written into /usr"; else fail "nothing written into /usr" "$written"; fi

# ---- Removed
if apt-get purge -y -qq -o DPkg::Lock::Timeout=600 korvex >"$scratch/purge.log" 2>&1; then
  pass "apt-get purge"
else
  cat "$scratch/purge.log"
  fail "apt-get purge"
fi
left=$(while IFS= read -r path; do
  # Folders shared with other packages (/usr/share/icons/...) stay.
  if [ -e "$path" ] && [ ! -d "$path" ]; then echo "$path"; fi
done <"$scratch/files.txt")
for folder in /usr/lib/korvex /usr/share/doc/korvex; do [ -e "$folder" ] && left+=" $folder"; done
if [ -z "$left" ]; then pass "nothing of the package left in /usr"; else fail "nothing of the package left" "$left"; fi

finish
