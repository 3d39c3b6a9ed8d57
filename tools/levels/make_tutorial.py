#!/usr/bin/env python3
"""Writes the first day's tutorial level, "Tutorial", into each difficulty folder of data/maps.

The tutorial's arrows stand at fixed points of the screen, so the things they point at stand here to match:
the two beds at x 48 and x 208 under the back wall (the left one numbered 1 is the patient's, the right one
numbered 2 is kept out of play for a while), the pharmacy counter on the back wall with the first bed's
medicine place at (342, 71), the hamper below the arrows at (530..540, 210), the examination chair below the
arrow at (668, 350) with its gauge below the one at (705, 350), and the couch whose first seat is at (0, 425),
where the second patient is put. One patient sits on the couch from the start and no other comes, so the
tutorial and the tips that follow always act on the patient they expect.

Run from the repository root: python3 tools/levels/make_tutorial.py
"""
import os

NAME = "Tutorial"

# Goals by difficulty: the money of the two patients the tutorial walks through, with room to spare.
TUNING = {
    "easy": {"moneyLimit": 100, "expertMoney": 250, "m": 40, "e": 80},
    "medium": {"moneyLimit": 120, "expertMoney": 300, "m": 50, "e": 100},
    "hard": {"moneyLimit": 150, "expertMoney": 350, "m": 60, "e": 120},
}

ENTITIES = [
    ("POSTEL1", 48, 110),
    ("POSTEL1", 208, 110),
    ("ZIDLE", 668, 420),
    ("GAUC1", 0, 425),
    ("GAUCCOLORS", 360, 400),
    ("HODINY", 740, 12),
    ("STATUSBAR", 0, 540),
    ("LEKARNA2", 330, 16),
    ("SESTRALEKARNASMALL", 400, -24),
    ("SESTRAPULT", 600, 150),
    ("VOZIK", 520, 270),
    ("MEDDRINK", 700, 96),
    ("PLANT1", 700, 300),
    ("PLAYER", 420, 200),
    ("HELPTRIGGER", 0, 0),
    ("KEYSINGAME", 0, 0),
    ("KURZOR", 400, 300),
]


def defs_xml(tuning):
    return ('<?xml version="1.0"?>\n'
            "<!-- Made by tools/levels/make_tutorial.py: the first day, taught step by step. One patient waits\n"
            "     from the start and no other arrives; the tutorial brings the second one itself. -->\n"
            "<leveldef>\n"
            '  <level tiledef="tiles.xml" name="%s" time="150000" moneyLimit="%d" expertMoney="%d" m="%d" e="%d"\n'
            '         music="classic" maxcolors="0" pregenerate="1"/>\n'
            '  <pacient name="PACIENT1" count="1"/>\n'
            "</leveldef>\n" % (NAME, tuning["moneyLimit"], tuning["expertMoney"], tuning["m"], tuning["e"]))


def entities_xml():
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_tutorial.py: two beds (numbered 1 and 2 in this order), the examination",
           "     chair, the couch and the bench, the clock, the status bar, the counter with its nurse, the desk",
           "     nurse, the hamper, a drink machine, the doctor, the trigger that starts the tutorial, and the",
           "     cursor last. -->",
           "<mapEntities>"]
    for name, x, y in ENTITIES:
        out.append('  <entity name="%s" x="%d" y="%d"/>' % (name, x, y))
    out.append("</mapEntities>")
    return "\n".join(out) + "\n"


def map_xml():
    """Back wall with windows (rows 0 to 2), the right-hand wall, a door in the front wall; the couch
    stands in the open bottom-left corner."""
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_tutorial.py: the tutorial's room. -->",
           '<map name="%s" background="bg_tutorial.jpg">' % NAME,
           '  <layer name="floor" bgtiles="1">']
    for row in range(3):
        for col in range(25):
            window = row == 1 and col in (6, 18, 21)
            out.append('    <tile id="%d" x="%d" y="%d"/>' % (3 if window else 2, col, row))
    for row in range(3, 19):
        out.append('    <tile id="2" x="24" y="%d"/>' % row)
    out.append('    <tile id="4" x="12" y="18"/>')
    out.append("  </layer>")
    out.append("</map>")
    return "\n".join(out) + "\n"


OUTRO = "Your first day is over, Doctor!|Tomorrow the ward is all yours."


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "maps")
    for difficulty, tuning in TUNING.items():
        folder = os.path.join(root, difficulty)
        write(os.path.join(folder, NAME + "_defs.xml"), defs_xml(tuning))
        write(os.path.join(folder, NAME + "_entities.xml"), entities_xml())
        write(os.path.join(folder, NAME + "_map.xml"), map_xml())
        write(os.path.join(folder, NAME + "_outro.txt"), OUTRO)


if __name__ == "__main__":
    main()
