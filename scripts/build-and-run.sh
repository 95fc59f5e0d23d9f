#!/usr/bin/env bash
# Installs what is missing, builds Korvex and starts it. Arguments are passed
# to Korvex (for example /textout).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

# The browser engine's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "build-and-run: no display; starting Korvex under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/default/src/app/korvex "$@"
fi
exec build/default/src/app/korvex "$@"
