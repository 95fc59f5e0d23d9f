#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, packaging and
# testing Korvex need; packages already present are left alone. Run as root.
#
#   scripts/install-deps.sh --check   lists the missing packages on stdout and
#                                     exits 1 when there are any (needs no root)
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev qt6-qpa-plugins libqt6webenginecore6-bin
  libsodium-dev
  libhamlib-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # rigctld and rigctl: Hamlib's dummy rig as the tests' radio
  libhamlib-utils
  xvfb xauth x11-utils imagemagick
  # the package and its test: shlibdeps, the validators, closing a window as
  # a window manager does
  dpkg-dev lintian desktop-file-utils appstream python3-xlib procps
  # Japanese faces that stand in for the Windows ones
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
  # the Windows side: cross compiler and Wine to run it; the Windows program's
  # toolchain (scripts/windows-toolchain.sh: Qt's source through apt) and its
  # setup program (NSIS)
  g++-mingw-w64-x86-64 wine wine64 mingw-w64-tools qt6-base-dev-tools nsis
  # the sanitizer build and the fuzzers: clang with ASan, UBSan and libFuzzer,
  # llvm-symbolizer for readable reports
  clang-14 libclang-rt-14-dev libfuzzer-14-dev llvm-14
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${1:-}" = --check ]; then
  echo "${missing[*]}"
  [ ${#missing[@]} -eq 0 ]
  exit
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing ${missing[*]}; run this as root to install them" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq -o DPkg::Lock::Timeout=600
apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}"
