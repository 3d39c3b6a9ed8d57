#!/usr/bin/env bash
# Names every CTest test of a build folder that has no time limit of its own, and fails when there is one:
# such a test, caught in an endless loop, would run into CI's limit instead of failing under its name.
# Usage: scripts/check-timeouts.sh BUILD_DIR [CTEST_SELECTION...]   (such as -L campaign)
set -euo pipefail
build=${1:?usage: scripts/check-timeouts.sh BUILD_DIR [CTEST_SELECTION...]}
shift
list=$(mktemp /tmp/plumora-tests-XXXXXX.json)
trap 'rm -f "$list"' EXIT
ctest --test-dir "$build" --show-only=json-v1 "$@" >"$list"
# CTest writes one key or value a line. Depth counts the brackets outside strings: the tests' objects lie at
# depth 3 of the root object's "tests" array, their "name" key at that depth, and the keys of each of their
# properties (name, value) at depth 5.
awk '
    function quoted(line) { sub(/^[^:]*:[[:space:]]*"/, "", line); sub(/",?[[:space:]]*$/, "", line); return line }
    {
        bare = $0
        gsub(/"([^"\\]|\\.)*"/, "\"\"", bare)
    }
    depth == 1 && /^[[:space:]]*"tests"[[:space:]]*:/ { inTests = 1 }
    inTests && depth == 3 && /^[[:space:]]*"name"[[:space:]]*:/ { name = quoted($0); timed = 0; tests++ }
    inTests && depth == 5 && /^[[:space:]]*"name"[[:space:]]*:[[:space:]]*"TIMEOUT"/ { timed = 1 }
    {
        opened = gsub(/[[{]/, "", bare)
        closed = gsub(/[]}]/, "", bare)
        before = depth
        depth += opened - closed
        if (inTests && before >= 3 && depth < 3 && name != "") {
            if (!timed) { print "no time limit: " name; untimed++ }
            name = ""
        }
        if (inTests && before >= 2 && depth < 2) inTests = 0
    }
    END {
        if (untimed) { printf "%d of %d tests lack a time limit\n", untimed, tests; exit 1 }
        printf "%d tests, each with a time limit\n", tests
    }
' "$list"
