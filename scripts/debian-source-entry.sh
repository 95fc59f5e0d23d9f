#!/usr/bin/env bash
# Makes sure apt can fetch Debian's source packages (apt-get source) for the
# machine's own suite: when it cannot fetch the source of PACKAGE, adds a
# deb-src entry for each deb entry that serves the suite, its updates or its
# security updates, in /etc/apt/sources.list.d/korvex-deb-src.sources.
# scripts/windows-toolchain.sh (Qt) and scripts/windows-sqlite.sh (SQLite)
# build from those sources.
#
#   scripts/debian-source-entry.sh PACKAGE
#
# Needs root only to add the entry.
set -euo pipefail

probe=${1:?usage: debian-source-entry.sh PACKAGE}
say() { echo "debian-source-entry: $*" >&2; }

main() {
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  deb_src=/etc/apt/sources.list.d/korvex-deb-src.sources
  if ! apt-get source --print-uris "$probe" >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
      say "no deb-src entry for $suite; run this as root once to add $deb_src"
      exit 1
    fi
    # A deb-src stanza for each deb entry that serves the suite, its updates
    # or its security updates (the installed Qt may come from any of them),
    # with that entry's URI and key.
    entries=()
    for wanted in "$suite" "$suite-updates" "$suite-security"; do
      stanza=$(awk -v RS= -v suite="$wanted" '/Types:.*deb/ && $0 ~ "Suites:[^\n]*[ \t]" suite "([ \t\n]|$)" {print; exit}' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
      uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' <<<"$stanza")
      signed=$(sed -n 's/^Signed-By: *//p' <<<"$stanza")
      if [ -z "$uri" ]; then
        uri=$(awk -v suite="$wanted" '$1 == "deb" && $0 ~ " " suite " " {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' \
          /etc/apt/sources.list 2>/dev/null || true)
      fi
      [ -n "$uri" ] || continue
      entries+=("$(
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $wanted"
        echo "Components: main"
        if [ -n "$signed" ]; then echo "Signed-By: $signed"; fi
      )")
    done
    [ ${#entries[@]} -gt 0 ] || { say "found no deb entry for $suite to mirror as deb-src"; exit 1; }
    printf '%s\n\n' "${entries[@]}" >"$deb_src"
    say "added $deb_src (${#entries[@]} entries for $suite)"
    apt-get update -qq -o DPkg::Lock::Timeout=600 >&2
  fi
}

main "$@"
