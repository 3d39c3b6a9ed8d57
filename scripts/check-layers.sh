#!/usr/bin/env bash
# Checks the layer rule of src/: each folder includes only itself and the folders before it,
#
#   platform < core < engine < {ward, equipment, screens} < registry < app < main.cpp
#
# where ward, equipment and screens may include one another. Prints every include that runs up the layers
# and fails when there is one. Usage: scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

rank() {
    case "$1" in
    platform) echo 0 ;;
    core) echo 1 ;;
    engine) echo 2 ;;
    ward | equipment | screens) echo 3 ;;
    registry) echo 4 ;;
    app) echo 5 ;;
    *) echo 6 ;; # main.cpp and anything else at the top
    esac
}

# The layer of a path relative to src/: its first folder, or the top for a file at the root.
layer_of() {
    if [[ $1 == */* ]]; then echo "${1%%/*}"; else echo main; fi
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'
bad=0
while IFS= read -r -d '' file; do
    own_rank=$(rank "$(layer_of "${file#"$src"/}")")
    dir=$(dirname "$file")
    while IFS= read -r hit; do
        number=${hit%%:*}
        line=${hit#*:}
        [[ $line =~ $include_pattern ]] || continue
        target=${BASH_REMATCH[1]}
        # Where the compiler finds it: beside the file, under src/, or in src/platform (both are include
        # folders). Anything else is a system header.
        if [[ -f $dir/$target ]]; then
            resolved=$(realpath -m --relative-to="$src" "$dir/$target")
        elif [[ -f $src/$target ]]; then
            resolved=$target
        elif [[ -f $src/platform/$target ]]; then
            resolved=platform/$target
        else
            continue
        fi
        [[ $resolved == ../* ]] && continue
        if (($(rank "$(layer_of "$resolved")") > own_rank)); then
            echo "$file:$number includes $target ($resolved)"
            bad=$((bad + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)

if ((bad > 0)); then
    echo "$bad include(s) run up the layers" >&2
    exit 1
fi
