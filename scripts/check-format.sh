#!/usr/bin/env bash
# Checks that every C++ file of ours is formatted as .clang-format says: clang-format reports each place
# that differs, and the script fails when there is one. Fix the files with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed" >&2
    exit 1
fi
mapfile -d '' files < <(find src tests bench tools -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)
clang-format --dry-run -Werror "${files[@]}"
