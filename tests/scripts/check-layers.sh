#!/usr/bin/env bash
# scripts/check-layers.sh on a small source tree: it names every include that runs up the layers (through
# a folder path, a path relative to the file, or between two middle layers and the registry) and passes
# what the rule allows; then the repository's own src/ passes.
# Usage: check-layers.sh PATH_TO_SCRIPTS_CHECK_LAYERS_SH
set -u
CHECK=$(readlink -f "$1")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" layers
src=$WORK/src
mkdir -p "$src"/{platform,core,engine,ward,equipment,screens,registry,app}
touch "$src/platform/KWindow.h" "$src/core/Logger.h" "$src/engine/Level.h" "$src/ward/LevelGame.h" \
    "$src/equipment/Postel.h" "$src/screens/Menu.h" "$src/registry/Prototypes.h" "$src/app/GameApp.h"
# Allowed: itself, lower layers, the three middle layers among themselves, the kit by bare name, system.
printf '#include "Level.h"\n#include <core/Logger.h>\n#include <KWindow.h>\n#include <vector>\n' >"$src/engine/Ok.cpp"
printf '#include <equipment/Postel.h>\n#include "../screens/Menu.h"\n#include <engine/Level.h>\n' >"$src/ward/Ok.cpp"
printf '#include <app/GameApp.h>\n#include <registry/Prototypes.h>\n' >"$src/main.cpp"
printf '#include <ward/LevelGame.h>\n' >"$src/registry/Ok.cpp"
# Not allowed.
printf '#include <core/Logger.h>\n#include <app/GameApp.h>\n' >"$src/core/Up.cpp"
printf '#include "../engine/Level.h"\n' >"$src/platform/Up.h"
printf '#include <registry/Prototypes.h>\n' >"$src/screens/Up.cpp"

bash "$CHECK" "$src" >"$WORK/out" 2>&1 && fail "an upward include passed"
for expected in "core/Up.cpp:2 includes app/GameApp.h" "platform/Up.h:1 includes ../engine/Level.h" \
    "screens/Up.cpp:1 includes registry/Prototypes.h"; do
    grep -qF "$expected" "$WORK/out" || fail "not reported: $expected"
done
[ "$(grep -c ' includes ' "$WORK/out")" = 3 ] || fail "allowed includes were reported"

rm "$src/core/Up.cpp" "$src/platform/Up.h" "$src/screens/Up.cpp"
bash "$CHECK" "$src" >"$WORK/out" 2>&1 || fail "a tree that keeps the rule failed"
[ -s "$WORK/out" ] && fail "a tree that keeps the rule printed something"

bash "$CHECK" >"$WORK/out" 2>&1 || fail "the repository's src/ runs up the layers"
echo "PASS"
