#!/usr/bin/env bash
# Builds SQLite for the Windows builds from Debian's own source package, the
# same release and Debian revision as the machine's libsqlite3-dev, into a
# cache folder named after that version and this recipe, and prints the
# folder on its last line: include/sqlite3.h and lib/libsqlite3.a, compiled
# with mingw-w64 (posix threads) and Debian's own compile options, for
# linking in statically. The amalgamation (sqlite3.c) is made by the
# source's own tools on this machine. A complete folder is reused; a change
# to the version, the options or the compiler gives a new folder name.
#
#   scripts/windows-sqlite.sh           build when missing, print the folder
#   scripts/windows-sqlite.sh --path    print the folder only (nothing built)
#   scripts/windows-sqlite.sh --check   exit 0 when the folder is complete
#
#   KORVEX_TOOLCHAIN_CACHE  where the toolchains live (default ~/.cache/korvex)
#
# Needs tclsh and mingw-w64 (scripts/install-deps.sh installs them), and root
# once to add the deb-src entry (scripts/debian-source-entry.sh). The CMake
# configure of a Windows build runs it when KORVEX_WINDOWS_SQLITE is not set.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar
version=$(dpkg-query -W -f='${source:Version}' libsqlite3-dev)
# Debian's options (debian/rules) that matter to a program linking it in;
# extensions are not loaded.
options=(
  -O2 -DNDEBUG -DSQLITE_THREADSAFE=1 -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
  -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
  -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB
  -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_MAX_VARIABLE_NUMBER=250000
)
recipe=$( (printf '%s\n' "$version" "${options[@]}"; "$cc" --version | head -n 1) | sha256sum | cut -c1-12)
cache=${KORVEX_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvex}
prefix=$cache/windows-sqlite${version%%-*}-$recipe

say() { echo "windows-sqlite: $*" >&2; }

main() {
  case "${1:-}" in
    --path) echo "$prefix"; exit 0 ;;
    --check) [ -f "$prefix/complete" ]; exit ;;
  esac
  if [ -f "$prefix/complete" ]; then echo "$prefix"; exit 0; fi
  bash "$root/scripts/debian-source-entry.sh" sqlite3 || exit 1
  # One build at a time per cache; a second run waits, then finds it done.
  mkdir -p "$cache"
  exec 9>"$cache/.lock-sqlite"
  flock 9
  if [ -f "$prefix/complete" ]; then echo "$prefix"; exit 0; fi
  work=$cache/work-sqlite-$recipe
  rm -rf "$work" "$prefix"
  mkdir -p "$work/build" "$prefix/include" "$prefix/lib" "$prefix/licenses/sqlite"
  (cd "$work" && apt-get -o APT::Sandbox::User=root source --download-only "sqlite3=$version" >/dev/null 2>&1)
  dpkg-source --no-check -x "$work"/sqlite3_*.dsc "$work/source" >/dev/null
  # The amalgamation, made with the source's own tools for this machine.
  (cd "$work/build" && ../source/configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -n 30 "$work/build/make.log" "$work/build/configure.log" >&2 || true; exit 1; }
  nice -n 10 "$cc" "${options[@]}" -c "$work/build/sqlite3.c" -o "$work/build/sqlite3.o"
  "$ar" rcs "$prefix/lib/libsqlite3.a" "$work/build/sqlite3.o"
  cp "$work/build/sqlite3.h" "$work/build/sqlite3ext.h" "$prefix/include/"
  cp "$work/source/LICENSE.md" "$work/source/debian/copyright" "$prefix/licenses/sqlite/"
  rm -rf "$work"
  touch "$prefix/complete"
  echo "$prefix"
}

main "$@"
