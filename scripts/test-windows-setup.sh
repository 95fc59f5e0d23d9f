#!/usr/bin/env bash
# The Windows setup program under Wine, as an operator runs it: a silent
# install (/S) into the per-user programs folder, the installed program's
# window, its settings where an installed program keeps them, and a silent
# uninstall that leaves nothing of the installation behind.
#
#   scripts/test-windows-setup.sh WINDOWS_BUILD_DIR
#
# Needs WINEPREFIX (a prepared throw-away prefix) and DISPLAY, as
# scripts/run-wine-tests.sh sets them. Exits 1 at the first failed check.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?the Windows program build folder}
version=$(sed -n 's/^project(Korvex VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup=$build/package/Korvex-$version-setup.exe

fail() {
  echo "test-windows-setup: $*" >&2
  exit 1
}
[ -f "$setup" ] || fail "no setup program $setup (build the target korvex_windows_package)"

# The Windows folders of this prefix's user, as Linux paths.
folder_of() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_app_data=$(folder_of LOCALAPPDATA)
app_data=$(folder_of APPDATA)
[ -d "$local_app_data" ] && [ -d "$app_data" ] || fail "no user folders in $WINEPREFIX"
installed=$local_app_data/Programs/Korvex
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Korvex.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvex'

echo "test-windows-setup: silent install of $(basename "$setup") ($(du -h "$setup" | cut -f1))"
wine "$setup" /S || fail "the setup program failed"
wineserver -w
for file in korvex.exe Qt6Core.dll Qt6Widgets.dll WebView2Loader.dll platforms/qwindows.dll uninstall.exe; do
  [ -f "$installed/$file" ] || fail "$installed/$file is missing"
done
# The loader is Microsoft's, never the tests' stand-in (build/windows/standin-bin).
if grep -q KorvexStandIn "$installed/WebView2Loader.dll"; then
  fail "the setup program installed the tests' WebView2 stand-in"
fi
[ -f "$shortcut" ] || fail "no Start-menu entry"
wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q Korvex || fail "not listed among the installed apps"

# Started from where it is installed, on the X display: its window shows.
env -u WINEQT_QPA_PLATFORM wine "$installed/korvex.exe" >/dev/null 2>&1 &
program=$!
window=
for _ in $(seq 600); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Korvex v1\.2/ {print $1; exit}')
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window"
echo "test-windows-setup: the installed program shows its window ($window)"
# Wine drops a close request that comes while the program is still starting
# up (on a busy machine its window shows well before that), so the request
# is sent again every two seconds until the program has ended.
ended=0
for _ in $(seq 15); do
  "$root/scripts/close-window.py" "$window" || break
  for _ in $(seq 20); do
    kill -0 "$program" 2>/dev/null || { ended=1; break; }
    sleep 0.1
  done
  [ "$ended" -eq 1 ] && break
done
# A window already gone (the close came through just before) leaves the
# program ending: it is given a few seconds for that.
for _ in $(seq 50); do
  [ "$ended" -eq 1 ] && break
  kill -0 "$program" 2>/dev/null || ended=1
  sleep 0.1
done
if [ "$ended" -ne 1 ] && kill -0 "$program" 2>/dev/null; then
  kill "$program"
  fail "the window would not close"
fi
wait "$program"
status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with $status"
# An installed program keeps its settings in the user's folder, not beside itself.
[ -f "$app_data/Korvex/korvex.ini" ] || fail "no settings in $app_data/Korvex"
[ ! -e "$installed/korvex.ini" ] || fail "settings written beside the installed program"

# The uninstaller runs on from a copy of itself: wait for the prefix to be quiet.
wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ ! -e "$installed" ] || fail "$installed is left: $(find "$installed" | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "still listed among the installed apps"
echo "test-windows-setup: installed, started, closed and uninstalled"
