#!/usr/bin/env bash
# Installs what is missing, builds what starting Korvex needs (the program and
# the Hamlog bridge; not the tests) and starts it. Arguments are passed to
# Korvex (for example /textout).
#
# Run it as yourself: missing Debian packages are installed through sudo.
# Started through sudo, it installs the packages as root and then builds and
# runs Korvex as the user who called sudo.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! missing=$(bash scripts/install-deps.sh --check); then
  if [ "$(id -u)" -eq 0 ]; then
    bash scripts/install-deps.sh
  elif command -v sudo >/dev/null 2>&1 && sudo bash scripts/install-deps.sh; then
    :
  else
    echo "build-and-run: these Debian packages are missing: $missing" >&2
    echo "build-and-run: install them as root (su -c 'bash $root/scripts/install-deps.sh'), then run this again" >&2
    exit 1
  fi
fi

if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY bash "$0" "$@"
fi

cmake --preset default
cmake --build --preset default -j "$(nproc)" --target korvex korvex_hamlog_bridge

program=build/default/src/app/korvex
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "build-and-run: no display; starting Korvex under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
