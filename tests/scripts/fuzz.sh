#!/usr/bin/env bash
# scripts/fuzz.sh in a copy of the repository whose cmake and fuzz targets are stand-ins: every target writes
# its seeds and runs; a target that reports a sanitizer error, a time-out or a leak fails the run by name,
# with its input kept, and the others still run; a target that exits 0 yet leaves a crash input fails too;
# clean targets pass with their execution counts.
# Usage: fuzz.sh PATH_TO_SCRIPTS_FUZZ_SH
set -u
FUZZ=$(readlink -f "$1")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" fuzzsh
REPO=$WORK/repo
mkdir -p "$REPO/scripts" "$REPO/tests/fuzz" "$REPO/build/fuzz" "$WORK/bin"
cp "$FUZZ" "$REPO/scripts/fuzz.sh"
stub "$WORK/bin/cmake" 'exit 0'

# A stand-in libFuzzer program: seeds when asked, else its behaviour ($1 of the stub's maker) and the
# statistics line libFuzzer ends with. The arguments it got are kept for the checks.
target() { # name, what it does on a run
    touch "$REPO/tests/fuzz/$1.cpp"
    stub "$REPO/build/fuzz/$1" 'if [ -n "${PLUMORA_FUZZ_SEEDS:-}" ]; then mkdir -p "$PLUMORA_FUZZ_SEEDS"; exit 0; fi
echo "$*" >"'"$WORK"'/args-'"$1"'"
for a in "$@"; do case "$a" in -artifact_prefix=*) prefix=${a#-artifact_prefix=} ;; esac; done
'"$2"'
echo "stat::number_of_executed_units: 1234"'
}

target fuzz_clean ':'
target fuzz_asan 'echo "==1==ERROR: AddressSanitizer: heap-use-after-free"; echo x >"${prefix}crash-abc"; echo "stat::number_of_executed_units: 7"; exit 1'
target fuzz_hang 'echo "==1== ERROR: libFuzzer: timeout after 61 seconds"; echo x >"${prefix}timeout-def"; exit 70'
target fuzz_silent 'echo x >"${prefix}crash-0"'
# A slow input is no finding.
target fuzz_slow 'echo x >"${prefix}slow-unit-1"'

run() {
    (cd "$REPO" && PATH="$WORK/bin:$PATH" bash scripts/fuzz.sh "$@" >"$WORK/out" 2>&1)
    RC=$?
}

run 3 -j 2
[ "$RC" -ne 0 ] || fail "findings, yet exit code 0"
grep -q "FAILED: .*fuzz_asan" "$WORK/out" || fail "the AddressSanitizer finding is not named"
grep -q "FAILED: .*fuzz_hang" "$WORK/out" || fail "the time-out is not named"
grep -E "fuzz_silent +FAILED .*it left crash-0" "$WORK/out" >/dev/null || fail "a crash input left by a target that exited 0 is not named"
grep -q "FAILED: .*fuzz_clean\|FAILED: .*fuzz_slow" "$WORK/out" && fail "a clean target is named as failed"
grep -E "fuzz_asan +FAILED +7 executions AddressSanitizer" "$WORK/out" >/dev/null ||
    fail "the failed target's line lacks its executions or the kind of finding"
grep -E "fuzz_hang .*ran past [0-9]+ s" "$WORK/out" >/dev/null || fail "a time-out is not told as one"
grep -E "fuzz_clean +ok +1234 executions" "$WORK/out" >/dev/null || fail "the clean target's executions are not told"
[ -f "$REPO/build/fuzz/findings/fuzz_asan-crash-abc" ] || fail "the crash input was not kept"
[ -f "$REPO/build/fuzz/findings/fuzz_hang-timeout-def" ] || fail "the time-out input was not kept"
[ -f "$REPO/build/fuzz/findings/fuzz_slow-slow-unit-1" ] && fail "a slow input was kept as a finding"
grep -q -- "-max_total_time=3 " "$WORK/args-fuzz_clean" || fail "the time per target was not passed on"
grep -q -- "-timeout=" "$WORK/args-fuzz_clean" || fail "no time-out per input was set"
grep -q "build/fuzz/corpus/fuzz_clean" "$WORK/args-fuzz_clean" || fail "the kept corpus is not used"

run 3 fuzz_clean fuzz_slow
[ "$RC" -eq 0 ] || fail "clean targets only: exit code $RC"
grep -q "every target ran 3 s without a finding" "$WORK/out" || fail "no closing verdict"
[ -f "$WORK/args-fuzz_asan" ] && [ "$WORK/args-fuzz_asan" -nt "$WORK/args-fuzz_clean" ] &&
    fail "a target not asked for ran"

run 3 fuzz_nothing
[ "$RC" -eq 2 ] || fail "an unknown target: exit code $RC, not 2"
run
[ "$RC" -eq 2 ] || fail "no time given: exit code $RC, not 2"
run 0
[ "$RC" -eq 2 ] || fail "no time given: exit code $RC, not 2"
echo "PASS"
