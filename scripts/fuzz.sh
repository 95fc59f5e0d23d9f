#!/usr/bin/env bash
# Runs one libFuzzer harness of tests/fuzz for a longer time:
#
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#   scripts/fuzz.sh                       # lists the names
#
# Builds the preset "asan" (clang 14, ASan + UBSan) if needed, then runs
# fuzz_NAME over a working copy of its seed corpus in build/asan/fuzz/NAME/
# corpus (kept between runs, so long runs build on each other; the seeds in
# tests/fuzz/corpus/NAME stay as they are). An input that breaks a promise or
# trips a sanitizer is saved in build/asan/fuzz/NAME/ and the script exits
# non-zero. Add an input worth keeping to the seed corpus by hand. A
# harness's own libFuzzer flags are in tests/fuzz/NAME.options.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/asan

names() { sed -nE 's/^korvex_add_fuzzer\(([a-z0-9_]+) .*/\1/p' tests/fuzz/CMakeLists.txt; }
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]; NAME is one of:" >&2
  names | sed 's/^/  /' >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
if ! names | grep -qx "$name"; then
  echo "fuzz.sh: no harness named $name" >&2
  exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset asan || exit 1
fi
cmake --build --preset asan --target "fuzz_$name" -j "$(nproc)" || exit 1

work=$build/fuzz/$name
mkdir -p "$work/corpus"
cp -rn "tests/fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/bin/llvm-symbolizer-14}

# A harness's own flags (tests/fuzz/NAME.options, one a line, such as a
# tighter -timeout) come after the common ones, so that they win.
options=()
[ -f "tests/fuzz/$name.options" ] && mapfile -t options < <(grep -v '^[[:space:]]*$' "tests/fuzz/$name.options")

"$build/tests/fuzz/fuzz_$name" "$work/corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "${options[@]}" "$@"
status=$?
echo "fuzz.sh: $name ran $seconds s, exit $status; corpus $(find "$work/corpus" -type f | wc -l) inputs in $work/corpus"
exit $status
