#!/usr/bin/env bash
# scripts/test.sh in a copy of the repository whose scripts, cmake and ctest are stand-ins: it checks, builds
# the sanitized build whole and of the optimised build only the campaign's tests, runs every test of the
# first and the campaign's tests of the second, each after the check of their time limits, then fuzzes and soaks; it
# ends with the time of each stage. A failing command fails its stage, ends the run there and still reports
# the times.
# Usage: test.sh PATH_TO_SCRIPTS_TEST_SH
set -u
TEST=$(readlink -f "$1")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" test
# A stand-in that notes its call, and fails when its arguments match $FAILING.
stub() {
    mkdir -p "$(dirname "$1")"
    printf '#!%s\ncall="%s${*:+ $*}"\necho "$call" >>"%s/calls"\n[[ -n "${FAILING:-}" && "$call" =~ $FAILING ]] && exit 1\nexit 0\n' \
        "$BASH_PATH" "$2" "$WORK" >"$1"
    chmod +x "$1"
}
mkdir -p "$WORK/repo/scripts" "$WORK/bin"
cp "$TEST" "$WORK/repo/scripts/test.sh"
for script in deps check-layers check-format check-timeouts fuzz soak; do
    stub "$WORK/repo/scripts/$script.sh" "$script"
done
stub "$WORK/bin/cmake" cmake
stub "$WORK/bin/ctest" ctest
printf '#!%s\necho 8\n' "$BASH_PATH" >"$WORK/bin/nproc"
chmod +x "$WORK/bin/nproc"
for tool in dirname cut; do ln -s "$(command -v $tool)" "$WORK/bin/$tool"; done
ln -s "$BASH_PATH" "$WORK/bin/bash"
run() {
    rm -f "$WORK/calls"
    FAILING=$1 PATH="$WORK/bin" bash "$WORK/repo/scripts/test.sh" >"$WORK/out" 2>&1
}

run "" || fail "exit code $? with every stand-in passing"
expected="deps
check-layers
check-format
cmake --preset debug-asan
cmake --build --preset debug-asan -j 8
cmake --preset release
cmake --build --preset release -j 8 --target test_campaign
check-timeouts build/debug-asan
ctest --test-dir build/debug-asan --output-on-failure -j 8
check-timeouts build/release -L campaign
ctest --test-dir build/release --output-on-failure -j 8 -L campaign
fuzz 5
soak 60"
[ "$(cat "$WORK/calls")" = "$expected" ] || fail "not the expected calls"
stages=$(sed -n '/^time per stage/,$p' "$WORK/out" | sed -n 's/^  \([a-z, ]*[a-z]\) *[0-9]* min *[0-9]* s$/\1/p')
[ "$stages" = "$(printf '%s\n' checks "build, sanitizers" "build, optimised" "tests, sanitizers" \
    "campaign days, optimised" fuzz soak all)" ] || fail "the times of the stages were not reported: $stages"

# A failing test run of the sanitized build: nothing after it runs, and the times so far are reported.
run "^ctest --test-dir build/debug-asan" && fail "a failing test run passed"
tail -n 1 "$WORK/calls" | grep -q "^ctest --test-dir build/debug-asan" || fail "the run went on after the failure"
grep -q "^  tests, sanitizers .* s  FAILED$" "$WORK/out" || fail "the failed stage was not reported"
grep -q "^  build, optimised .* s$" "$WORK/out" || fail "the stages before the failure were not reported"

# The first failing command of a stage fails it: a test without a time limit stops the tests there.
run "^check-timeouts build/debug-asan" && fail "a failing check of the time limits passed"
tail -n 1 "$WORK/calls" | grep -q "^check-timeouts build/debug-asan" || fail "the stage went on after its check failed"
grep -q "^  tests, sanitizers .* s  FAILED$" "$WORK/out" || fail "the stage of the failed check was not reported"
echo "PASS"
