#!/usr/bin/env bash
# Fetches the source of Duktape, the small JavaScript engine that the tests'
# stand-in for the WebView2 runtime runs page scripts with, from Debian's own
# source package (its upstream tarball holds the single-file build:
# src/duktape.c, duktape.h, duk_config.h), into a cache folder named after
# the version, and prints that folder on its last line. A folder already
# there is reused.
#
#   scripts/duktape-source.sh          fetch when missing, print the folder
#   scripts/duktape-source.sh --path   print the folder only (nothing fetched)
#
#   KORVEX_TOOLCHAIN_CACHE  where the folder lives (default ~/.cache/korvex)
#
# Needs the deb-src entry that scripts/windows-toolchain.sh adds.
set -euo pipefail

version=2.7.0
cache=${KORVEX_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvex}
folder=$cache/duktape-$version

say() { echo "duktape-source: $*" >&2; }

case "${1:-}" in
  --path) echo "$folder"; exit 0 ;;
esac
if [ -f "$folder/src/duktape.c" ]; then
  echo "$folder"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/duktape-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt's messages go to stderr: stdout carries only the folder.
if ! (cd "$work" && apt-get -o APT::Sandbox::User=root source --download-only duktape >&2); then
  say "could not fetch Debian's duktape source (no deb-src entry? scripts/windows-toolchain.sh adds it)"
  exit 1
fi
tarball=$work/duktape_$version.orig.tar.xz
if [ ! -f "$tarball" ]; then
  say "Debian's duktape source is not version $version: $(cd "$work" && ls)"
  exit 1
fi
mkdir -p "$work/unpacked"
tar -xJf "$tarball" -C "$work/unpacked" --strip-components=1 \
  "duktape-$version/src/duktape.c" "duktape-$version/src/duktape.h" "duktape-$version/src/duk_config.h" \
  "duktape-$version/LICENSE.txt"
# Whole or not at all: a folder with src/duktape.c is complete.
rm -rf "$folder"
mv "$work/unpacked" "$folder"
say "Duktape $version in $folder"
echo "$folder"
