# Sourced by the benchmarks that run under Wine: a throw-away WINEPREFIX in
# a scratch folder ($scratch), code page 932 inside Wine, the prefix made
# before the first timed run, and Wine's server and the folder gone at exit.
scratch=$(mktemp -d /tmp/korvex-bench-wine.XXXXXX)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
{ export LC_ALL=ja_JP.UTF-8; } 2>/dev/null  # code page 932 in Wine; bash lacks the locale and would say so
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -w 2>/dev/null || true
