#!/usr/bin/env bash
# Installs what building and running Korvex needs, builds what starting it
# needs (the program and the Hamlog bridge, as the release build the package
# is made from; not the tests) and starts it. Arguments are passed to Korvex
# (for example /textout). Works from any folder.
#
# Run it as yourself: missing Debian packages are installed through sudo.
# Started through sudo, it installs the packages as root and then builds and
# runs Korvex as the user who called sudo.
set -euo pipefail

script=$(readlink -f "${BASH_SOURCE[0]}")
root=$(dirname "$(dirname "$script")")
cd "$root"

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

deps=(--run)
has_display || deps+=(--xvfb)
if ! missing=$(bash scripts/install-deps.sh --check "${deps[@]}"); then
  if [ "$(id -u)" -eq 0 ]; then
    bash scripts/install-deps.sh "${deps[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo bash "$root/scripts/install-deps.sh" "${deps[@]}"; then
    :
  else
    echo "build-and-run: these Debian packages are missing: $missing" >&2
    echo "build-and-run: install them as root (su -c 'bash $root/scripts/install-deps.sh ${deps[*]}'), then run this again" >&2
    exit 1
  fi
fi

# Through sudo: the rest as the user who called it, where that user may write
# the tree (a tree of root's own is built and run by root).
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  if sudo -u "$SUDO_USER" test -w "$root"; then
    exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY bash "$script" "$@"
  fi
  echo "build-and-run: $SUDO_USER cannot write $root; building and running as root" >&2
fi

if command -v fc-list >/dev/null 2>&1 && [ -z "$(fc-list :lang=ja family 2>/dev/null)" ]; then
  echo "build-and-run: no Japanese font is installed; the window's Japanese texts need one (fonts-ipafont)" >&2
fi

cmake --preset package
cmake --build --preset package -j "$(nproc)" --target korvex korvex_hamlog_bridge

program=build/package/src/app/korvex
if ! has_display; then
  echo "build-and-run: no display; starting Korvex under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
