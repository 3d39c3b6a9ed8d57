#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) where needed and
# runs every fuzz target of tests/fuzz for SECONDS each, a few side by side. Each target starts from its
# seeds (files of the generated data set and files the game's own writers make, written by the target
# itself) and from its corpus of earlier runs in build/fuzz/corpus/TARGET, which grows run by run.
# Fails on any crash, sanitizer report, leak, out-of-memory or input that runs past the time-out, naming the
# target; the input that did it is kept in build/fuzz/findings/ and replays with build/fuzz/TARGET FILE.
# Usage: scripts/fuzz.sh SECONDS [-j JOBS] [TARGET...]   (JOBS default 2; TARGET e.g. fuzz_level)
set -u
cd "$(dirname "$0")/.."
usage() {
    echo "usage: scripts/fuzz.sh SECONDS [-j JOBS] [TARGET...]" >&2
    exit 2
}
SECONDS_EACH=${1:-}
[[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]] || usage
shift
JOBS=2
if [ "${1:-}" = "-j" ]; then
    [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
    JOBS=$2
    shift 2
fi
# One input that runs this long is a hang. Loading and playing a level under the sanitizers takes a second
# or two, but on a machine shared with other builds a process may get a small part of a core for a while
# (with the load at 36 on 8 cores, an input that takes a quarter of a second alone once took 86 s): a hang
# never ends, so the margin costs nothing but the wait.
TIMEOUT=180

ROOT=$(pwd)
BUILD=$ROOT/build/fuzz
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j 4 >"$BUILD/fuzz-build.log" 2>&1 || {
    tail -n 40 "$BUILD/fuzz-build.log" >&2
    echo "fuzz: the fuzz targets do not build" >&2
    exit 1
}

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in tests/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
for target in "${targets[@]}"; do
    [ -x "$BUILD/$target" ] || {
        echo "fuzz: no target $target" >&2
        exit 2
    }
done

# The targets write their files for every input and the game's writers flush each to the disk: in memory
# that costs nothing.
SCRATCH=/dev/shm
[ -d "$SCRATCH" ] && [ -w "$SCRATCH" ] || SCRATCH=${TMPDIR:-/tmp}
WORK=$(mktemp -d "$SCRATCH/plumora-fuzz-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# Runs one target; its verdict goes to $WORK/NAME.result as "ok EXECUTIONS" or "FAILED EXECUTIONS WHY".
run_target() {
    local name=$1
    local dir=$WORK/$name
    mkdir -p "$dir/tmp" "$dir/artifacts" "$BUILD/corpus/$name"
    # Each target writes its scratch files under its own TMPDIR, removed with the rest at the end.
    if ! TMPDIR=$dir/tmp PLUMORA_FUZZ_SEEDS=$dir/seeds "$BUILD/$name" >"$dir/seeds.log" 2>&1; then
        cp "$dir/seeds.log" "$dir/log"
        echo "FAILED 0 writing its seeds" >"$WORK/$name.result"
        return
    fi
    TMPDIR=$dir/tmp \
        ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" \
        LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/leaks.supp:print_suppressions=0" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$BUILD/$name" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/" "$BUILD/corpus/$name" "$dir/seeds" >"$dir/log" 2>&1
    local rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    runs=${runs:-0}
    local found
    found=$(find "$dir/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | head -n 1)
    if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
        local why="exit code $rc"
        [ "$rc" -eq 0 ] && why="it left $(basename "$found")"
        grep -q "ERROR: libFuzzer: timeout" "$dir/log" && why="an input ran past ${TIMEOUT} s"
        grep -q "ERROR: LeakSanitizer" "$dir/log" && why="a leak"
        grep -q "ERROR: AddressSanitizer" "$dir/log" && why="AddressSanitizer"
        grep -q "runtime error:" "$dir/log" && why="UndefinedBehaviorSanitizer"
        grep -q "ERROR: libFuzzer: out-of-memory" "$dir/log" && why="out of memory"
        grep -q "ERROR: libFuzzer: deadly signal" "$dir/log" && why="a crash"
        echo "FAILED $runs $why" >"$WORK/$name.result"
    else
        echo "ok $runs" >"$WORK/$name.result"
    fi
}

echo "fuzz: ${#targets[@]} targets, $SECONDS_EACH s each, $JOBS at a time"
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
    read -r verdict runs why <"$WORK/$target.result"
    printf 'fuzz: %-16s %-6s %10s executions %s\n' "$target" "$verdict" "$runs" "${why:-}"
    [ "$verdict" = ok ] && continue
    failed+=("$target")
    mkdir -p "$BUILD/findings"
    for artifact in "$WORK/$target"/artifacts/*; do
        [ -f "$artifact" ] || continue
        case "$(basename "$artifact")" in
        slow-unit-*) continue ;;
        esac
        cp "$artifact" "$BUILD/findings/$target-$(basename "$artifact")"
        echo "fuzz: $target: input kept as build/fuzz/findings/$target-$(basename "$artifact")" >&2
    done
    cp "$WORK/$target/log" "$BUILD/findings/$target.log"
    echo "fuzz: $target: its whole log in build/fuzz/findings/$target.log" >&2
    echo "--- $target" >&2
    grep -v -E "^(#[0-9]+|INFO:|MS:|base unit:|0x|\\\\)" "$WORK/$target/log" | tail -n 60 >&2
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: every target ran $SECONDS_EACH s without a finding"
