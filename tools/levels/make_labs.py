#!/usr/bin/env python3
"""Writes the DNA lab levels "LAB 1", "LAB 2" and "LAB 3" of every difficulty under data/maps.

The lab plays alike in every difficulty: only the number of dishes of its first stage differs, and the
game takes that from the level's name. The levels are not listed here; the campaign's level lists place
them. Run from the repository root: tools/levels/make_labs.py
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data" / "maps"
DIFFICULTIES = ("easy", "medium", "hard")
NAMES = ("LAB 1", "LAB 2", "LAB 3")

DEFS = """<?xml version="1.0"?>
<!-- A DNA lab: no day clock (the lab has its own) and no money goal (the grant goes to the player). -->
<leveldef>
  <level tiledef="tiles.xml" name="{name}" time="0" moneyLimit="0" music="kids"/>
</leveldef>
"""

MAP = """<?xml version="1.0"?>
<map name="{name}" background="bg_lab.jpg">
  <layer name="floor" bgtiles="1"/>
</map>
"""

# The pieces drift in x 330..670 over y 0..460; the dishes stand at fixed slots right of the set's place
# (x 158..301 of the set), so the set stands a little left of the screen. The clock's time ends at its x.
ENTITIES = """<?xml version="1.0"?>
<mapEntities>
  <entity name="MISKASET" x="-20" y="40"/>
  <entity name="DNAGENERATOR" x="0" y="0"/>
  <entity name="MINIGAMEOVER" x="{clock_x}" y="{clock_y}"/>
  <entity name="KURZOR2" x="400" y="300"/>
</mapEntities>
"""


def main():
    for difficulty in DIFFICULTIES:
        folder = ROOT / difficulty
        folder.mkdir(parents=True, exist_ok=True)
        for name in NAMES:
            (folder / f"{name}_defs.xml").write_text(DEFS.format(name=name))
            (folder / f"{name}_map.xml").write_text(MAP.format(name=name))
            (folder / f"{name}_entities.xml").write_text(ENTITIES.format(clock_x=760, clock_y=540))


if __name__ == "__main__":
    main()
