#!/bin/sh
# Takes a PNG of Korvex's main window under a virtual X display (Xvfb).
#
#   tools/take-screenshot.sh [KORVEX_PROGRAM] [OUTPUT.png]
#
# Defaults: build/default/src/app/korvex and korvex-screenshot.png. The
# program runs as a copy in a throw-away folder, with a sample entry in the
# settings file beside it, so that the window shows Japanese field texts.
# Needs xvfb (xvfb-run, xwininfo from x11-utils) and imagemagick (import).
set -eu

program=$(realpath "${1:-build/default/src/app/korvex}")
output=$(realpath -m "${2:-korvex-screenshot.png}")

if [ -z "${KORVEX_IN_XVFB:-}" ]; then
    KORVEX_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1100x1100x24" "$0" "$program" "$output"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$work/korvex"
printf '[Main]\r\nCall=JA1ABC/1\r\nFreq=7024.5\r\nStyle=5\r\nMode=2\r\nQth=%s\r\nComments=%s\r\n' \
    '東京都 千代田区' 'ＣＱ 移動運用 テスト' | iconv -f UTF-8 -t CP932 >"$work/korvex.ini"

# The browser engine needs these on a machine without a GPU; as root its
# sandbox cannot run.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
chmod 700 "$work"

"$work/korvex" >"$work/korvex.log" 2>&1 &
pid=$!

# Wait (up to a minute) for the main window, then give it time to paint.
tries=0
until xwininfo -root -tree 2>/dev/null | grep -q 'Korvex v1.2'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 120 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "take-screenshot: the main window did not appear" >&2
        cat "$work/korvex.log" >&2
        exit 1
    fi
    sleep 0.5
done
sleep 3
import -window root "$output"
echo "$output"
