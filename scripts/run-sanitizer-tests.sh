#!/usr/bin/env bash
# The sanitizer stages of the test command: builds the preset "asan" (clang
# 14, AddressSanitizer and UBSan over the plain libraries, their tests and the
# libFuzzer harnesses of tests/fuzz), runs those tests, then runs every
# harness for a short fixed time over its seed corpus, two at a time. Any
# sanitizer report, broken invariant or failed test fails its stage; a tests
# stage that passed with any case skipped counts as skipped, its cases listed
# as "skipped: TEST: CASE". The harnesses are those the build listed in
# build/asan/fuzzers.txt; a missing or empty list, or a harness it names that
# is not there, fails. Exits non-zero when a stage fails; the last line is
# "sanitizers: N passed, N failed, N skipped" (one count per stage).
#
#   KORVEX_FUZZ_SMOKE_SECONDS   time per harness (default 15)
#   KORVEX_FUZZ_SMOKE_JOBS      harnesses run at once (default 2)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${KORVEX_FUZZ_SMOKE_SECONDS:-15}
jobs=${KORVEX_FUZZ_SMOKE_JOBS:-2}
build=build/asan

# The first report ends the program; leaks count; stacks are symbolised.
export ASAN_OPTIONS=detect_stack_use_after_return=1:halt_on_error=1:detect_leaks=1
# Leaks inside Hamlib itself are the library's (see the file).
export LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14

# shellcheck source=scripts/skipped-tests.sh
source scripts/skipped-tests.sh

passed=0
failed=0
skipped=0
skip_lines=()
stage_result() {  # stage_result NAME STATUS [SKIPPED_CASES]
  if [ "$2" -ne 0 ]; then
    failed=$((failed + 1))
    echo "==== sanitizer stage $1: FAILED"
  elif [ -n "${3:-}" ]; then
    skipped=$((skipped + 1))
    local line
    while IFS= read -r line; do skip_lines+=("$line"); done <<<"$3"
    echo "==== sanitizer stage $1: passed, with skipped cases (counted as skipped)"
  else
    passed=$((passed + 1))
    echo "==== sanitizer stage $1: passed"
  fi
}
finish() {
  [ "${#skip_lines[@]}" -eq 0 ] || printf 'skipped: %s\n' "${skip_lines[@]}"
  echo "sanitizers: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit $?
}

echo "==== sanitizer stage build: clang 14, ASan + UBSan (preset asan)"
if ! command -v clang++-14 >/dev/null; then
  echo "run-sanitizer-tests: clang++-14 is not installed (scripts/install-deps.sh)" >&2
  stage_result build 1
  finish
fi
cmake --preset asan >/dev/null && cmake --build --preset asan -j "$(nproc)"
status=$?
stage_result build $status
[ $status -eq 0 ] || finish

echo "==== sanitizer stage tests: the plain C++ tests under ASan + UBSan"
# ctest counts a test whose cases skipped as passed; its log tells them apart.
ctest_log=$build/Testing/Temporary/LastTest.log
rm -f "$ctest_log"
ctest --preset asan
status=$?
[ -f "$ctest_log" ] || status=1
stage_result tests $status "$(ctest_skipped_cases "$ctest_log" 2>/dev/null)"

# Each harness runs over a scratch copy of its corpus (what it finds is kept
# out of the tree); a crash leaves its input beside the log.
scratch=$(mktemp -d /tmp/korvex-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

smoke() {  # smoke NAME PROGRAM: one harness for $seconds seconds; status in $scratch/NAME.status
  local name=$1 program=$2
  mkdir -p "$scratch/$name/corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$scratch/$name/corpus/"
  # The harness's own flags (tests/fuzz/NAME.options) win over the common ones.
  local options=()
  [ -f "tests/fuzz/$name.options" ] && mapfile -t options < <(grep -v '^[[:space:]]*$' "tests/fuzz/$name.options")
  "$program" "$scratch/$name/corpus" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/$name/" "${options[@]}" >"$scratch/$name.log" 2>&1
  echo $? >"$scratch/$name.status"
}

# The harnesses the build made, as it listed them.
list=$build/fuzzers.txt
if [ ! -s "$list" ] || ! grep -q . "$list"; then
  echo "run-sanitizer-tests: $list is missing or lists no harness (configure the asan preset again)" >&2
  stage_result fuzz 1
  finish
fi
names=()
declare -A program_of
while IFS= read -r program; do
  [ -n "$program" ] || continue
  name=${program##*/fuzz_}
  if [ -x "$program" ]; then
    names+=("$name")
    program_of[$name]=$program
  else
    echo "run-sanitizer-tests: $program was not built" >&2
    stage_result "fuzz $name" 1
  fi
done < <(sort "$list")
echo "==== sanitizer stage fuzz: ${#names[@]} harnesses, ${seconds} s each, $jobs at a time"
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  smoke "$name" "${program_of[$name]}" &
done
wait

for name in "${names[@]}"; do
  status=$(cat "$scratch/$name.status" 2>/dev/null || echo 1)
  # libFuzzer's closing figures: runs, coverage, features, corpus.
  summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch/$name.log" | tail -n 1)
  echo "fuzz $name: ${summary:-no summary}"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$scratch/$name.log"
    for input in "$scratch/$name"/crash-* "$scratch/$name"/leak-* "$scratch/$name"/timeout-* "$scratch/$name"/oom-*; do
      [ -f "$input" ] || continue
      echo "input ($input), as hex:"
      od -An -tx1 "$input" | head -n 20
    done
  fi
  stage_result "fuzz $name" "$status"
done

finish
