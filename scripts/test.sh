#!/usr/bin/env bash
# Checks the layer rule of src/ and the formatting; builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test there, end-to-end ones included,
# each test on its own and each test program whole in a shuffled order; builds the campaign's tests
# optimised and plays every shipped day there; runs the fuzz targets for a few seconds each
# (scripts/fuzz.sh) and a minute of random play (scripts/soak.sh). Ends with the time each stage took, also
# when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

times=()
report() {
    local line
    [ ${#times[@]} -eq 0 ] && return
    echo
    echo "time per stage (load average $(cut -d' ' -f1-3 /proc/loadavg), $jobs cores):"
    for line in "${times[@]}"; do
        echo "  $line"
    done
    printf '  %-30s %3d min %2d s\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
}
trap report EXIT
# Runs a stage and keeps its time. The stage runs in a subshell of its own with -e, so that its first
# failing command fails it; a failed stage ends the run.
stage() {
    local name=$1 start=$SECONDS status
    shift
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    local took=$((SECONDS - start))
    times+=("$(printf '%-30s %3d min %2d s' "$name" $((took / 60)) $((took % 60)))$([ $status -eq 0 ] || echo "  FAILED")")
    return $status
}

checks() {
    scripts/deps.sh
    scripts/check-layers.sh
    scripts/check-format.sh
}
build_sanitized() {
    cmake --preset debug-asan >/dev/null
    cmake --build --preset debug-asan -j "$jobs"
}
# Only what the campaign's tests need.
build_optimised() {
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target test_campaign
}
tests_sanitized() {
    scripts/check-timeouts.sh build/debug-asan
    ctest --test-dir build/debug-asan --output-on-failure -j "$jobs"
}
# The campaign's tests, every shipped day among them.
tests_optimised() {
    scripts/check-timeouts.sh build/release -L campaign
    ctest --test-dir build/release --output-on-failure -j "$jobs" -L campaign
}

stage "checks" checks
stage "build, sanitizers" build_sanitized
stage "build, optimised" build_optimised
stage "tests, sanitizers" tests_sanitized
stage "campaign days, optimised" tests_optimised
# A few seconds of each fuzz target: one that no longer builds or fails at once fails the run.
stage "fuzz" scripts/fuzz.sh 5
# A minute of random play over the menus and the days; its seed is printed to repeat a failure.
stage "soak" scripts/soak.sh 60
