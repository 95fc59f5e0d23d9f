#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, packaging and
# testing Korvex need; packages already present are left alone. Run as root.
#
#   scripts/install-deps.sh [--check] [--run [--xvfb]]
#
#   --check   lists the missing packages on stdout and exits 1 when there are
#             any (needs no root)
#   --run     only what building and running Korvex and its Hamlog bridge
#             need (scripts/build-and-run.sh): no test, packaging, sanitizer
#             or fuzzing tools, no fonts
#   --xvfb    with --run: also Xvfb, to run Korvex where there is no display
set -euo pipefail

# Building and running the program and its Hamlog bridge.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev qt6-qpa-plugins libqt6webenginecore6-bin
  libsodium-dev
  libsqlite3-dev
  tcl
  libhamlib-dev
  # the bridge: cross compiler, and Wine to run it next to Hamlog
  g++-mingw-w64-x86-64 wine wine64
)
xvfb_packages=(xvfb xauth)
# Everything else the tests, the package and the sanitizer stages need.
other_packages=(
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
  # rigctld and rigctl: Hamlib's dummy rig as the tests' radio
  libhamlib-utils
  # FLRig, the real peer of the FLRig tests (on the X display)
  flrig
  x11-utils imagemagick
  # the ja_JP.UTF-8 locale that the Wine stage compiles (glibc's locale sources)
  locales
  # the package and its test: shlibdeps, the validators, closing a window as
  # a window manager does
  dpkg-dev lintian desktop-file-utils appstream python3-xlib procps
  # Japanese faces that stand in for the Windows ones
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
  # the Windows program: its toolchain (scripts/windows-toolchain.sh: Qt's
  # source through apt, mingw-w64's tools) and its setup program (NSIS)
  mingw-w64-tools qt6-base-dev-tools nsis
  # the sanitizer build and the fuzzers: clang with ASan, UBSan and libFuzzer,
  # llvm-symbolizer for readable reports
  clang-14 libclang-rt-14-dev libfuzzer-14-dev llvm-14
)

check=false
subset=all
with_xvfb=false
for option in "$@"; do
  case $option in
    --check) check=true ;;
    --run) subset=run ;;
    --xvfb) with_xvfb=true ;;
    *)
      echo "install-deps: unknown option $option (use --check, --run, --xvfb)" >&2
      exit 2
      ;;
  esac
done

packages=("${run_packages[@]}")
if [ "$subset" = all ]; then
  packages+=("${xvfb_packages[@]}" "${other_packages[@]}")
elif $with_xvfb; then
  packages+=("${xvfb_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if $check; then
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
