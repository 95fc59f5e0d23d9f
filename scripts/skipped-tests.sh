# Sourced by the test scripts: finds the test cases that skipped in a test
# program's output, so that a stage counts a program that skipped any case
# as skipped, not as passed, and names the cases.
#
# GoogleTest marks a skipped case "[  SKIPPED ] Suite.Case (0 ms)" as it
# ends (and again, without the time, in its closing list); Qt Test marks it
# "SKIP   : Class::function(row) reason" and ends its report with "Totals: N
# passed, N failed, N skipped, ...".

# The awk program behind both functions. Without `ctest` set it reads one
# program's output and prints each skipped case; with it, it reads ctest's
# LastTest.log and prints "TEST: CASE" for each skipped case of the tests
# that passed (a failed test counts as failed whatever else it did).
_skipped_tests_awk='
function forget() { count = 0; totals = 0 }
function report(prefix,    i) {
  for (i = 0; i < count; i++) print prefix cases[i]
  # A Qt Test report that counts skips without naming them.
  if (count == 0 && totals > 0) print prefix totals " skipped (Qt Test'"'"'s totals)"
  forget()
}
BEGIN { forget() }
ctest && /^[0-9]+\/[0-9]+ Testing: / { name = $3; forget(); next }
ctest && /^Test Passed\.$/ { report(name ": "); next }
ctest && /^Test (Failed|Not Run)/ { forget(); next }
/^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
  line = $0
  sub(/^\[  SKIPPED \] /, "", line)
  sub(/ \([0-9]+ ms\)$/, "", line)
  cases[count++] = line
  next
}
/^SKIP   : / { line = $0; sub(/^SKIP   : /, "", line); cases[count++] = line; next }
/^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ { totals += $6; next }
END { if (!ctest) report("") }
'

# skipped_cases < OUTPUT: the skipped cases of one program, one a line.
skipped_cases() {
  awk "$_skipped_tests_awk"
}

# ctest_skipped_cases LOG: "TEST: CASE" for each skipped case of each test
# that passed, from ctest's LastTest.log (<build>/Testing/Temporary/).
ctest_skipped_cases() {
  awk -v ctest=1 "$_skipped_tests_awk" "$1"
}

# The number of tests named in such lines.
count_skipped_tests() {
  cut -d: -f1 | sort -u | grep -c .
}
