#!/usr/bin/env python3
"""Writes the campaign's working days and the level lists of the three difficulties.

The days of the four wards are alike in shape and differ in numbers, so they are made here from one table
rather than copied by hand: run this script after changing it and commit what it writes under data/maps/.
Screens that are written by hand (main menu, world map, comic, labs, tutorial, victory) take their places in
CAMPAIGN below; the script writes only the files of the days and the three levellist.xml files.

Usage: tools/levels/make_days.py [DATA_DIR]   (default: the repository's data/)
"""

import os
import sys
import xml.etree.ElementTree as ET

DAYS_PER_WARD = 8

# The wards in play order: their look, music, furniture and the patient kinds that come, in the order the
# kinds are introduced.
WARDS = [
    {
        "background": "bg_ward1.jpg",
        "music": "classic",
        "bed": ["POSTEL1", "POSTEL1", "POSTEL1", "POSTEL2", "POSTEL2"],
        "chair": "ZIDLE",
        "couch": "GAUC1",
        "counter": "LEKARNA",
        "hamper": "VOZIK",
        "dispensers": ["MEDDRINK", "TOYMATE"],
        "props": [("PLANT1", "plant"), ("PARROT", "perch")],
        "kinds": ["PACIENT2", "PACIENT1", "PACIENT3", "PACIENT4", "PACIENT5"],
        "intro": "Your first day on the ward!|Patients wait on the couch. Seat them, treat them and keep "
        "them happy.|Earn enough money before closing time.",
    },
    {
        "background": "bg_ward2.jpg",
        "music": "kids",
        "bed": ["POSTEL3", "POSTEL3B"],
        "chair": "ZIDLE2",
        "couch": "GAUC2",
        "counter": "LEKARNA2",
        "hamper": "VOZIK2",
        "dispensers": ["TOYMATE", "STROMAUTOMAT"],
        "props": [("CLINIC2STUL", "table"), ("KUKATKO", "window")],
        "kinds": ["DITEPACIENT1", "DITEPACIENT2", "DITEPACIENT3", "DITEPACIENT4", "DITEHELMUT"],
        "intro": "Welcome to the children's ward!|Little patients are quick to cry and quick to smile. "
        "Keep them busy and in bed.",
    },
    {
        "background": "bg_ward3.jpg",
        "music": "jungle",
        "bed": ["POSTEL4B"],
        "chair": "ZIDLE3",
        "couch": "GAUC3",
        "counter": "LEKARNA3",
        "hamper": "VOZIK3",
        "dispensers": ["STROMAUTOMAT", "MEDDRINK"],
        "props": [("CLINIC3STUL", "table"), ("MASOZRAVKA", "plant")],
        "kinds": ["PACIENT9", "PACIENT10", "PACIENT11", "PACIENTSAMAN", "PACIENTSTAROSTA"],
        "intro": "The jungle clinic!|It is hot, it is loud and the patients come from far away. "
        "Mind the colours of the beds.",
    },
    {
        "background": "bg_ward4.jpg",
        "music": "sanatory",
        "bed": ["POSTEL5", "POSTEL5B", "POSTEL5C"],
        "chair": "ZIDLE4",
        "couch": "GAUC4",
        "counter": "LEKARNA4",
        "hamper": "VOZIK4",
        "dispensers": ["MEDDRINK", "STROMAUTOMAT"],
        "props": [("CLINIC4STUL", "table"), ("PLANT1", "plant")],
        "kinds": ["BLAZEN1", "BLAZEN2", "PACIENT12", "BLAZEN3", "BLAZEN4", "PACIENT13", "BLAZENCELEBRITA"],
        "intro": "The sanatorium on the hill.|Its guests believe many things about themselves. Treat "
        "them all the same: kindly and quickly.",
    },
]

# The first ward keeps the counter at the front, as the first day has always had it; the others have a
# long counter along the back wall, where its medicine places are.
LAYOUT_FRONT = {
    "beds": [(120, 96), (280, 96), (440, 96), (120, 236), (280, 236)],
    "chairs": [(620, 250), (700, 250)],
    "couch": (40, 400),
    "bench": (360, 400),
    "counter": (420, 440),
    "pharmacist": (476, 384),
    "desk": (420, 300),
    "doctor": (520, 240),
    "hamper": (600, 350),
    "spray": (720, 380),
    "dispensers": [(700, 96), (580, 96)],
    "notes": (600, 0),
    "plant": (560, 110),
    "perch": (740, 150),
    "table": (0, 150),
    "window": (20, 40),
    "adjuster": (20, 300),
}
LAYOUT_BACK = {
    "beds": [(40, 96), (180, 96), (600, 96), (40, 236), (180, 236), (420, 170)],
    "chairs": [(620, 250), (700, 250)],
    "couch": (40, 400),
    "bench": (360, 400),
    "counter": (330, 16),
    "pharmacist": (400, -24),
    "desk": (600, 380),
    "doctor": (560, 230),
    "hamper": (320, 320),
    "spray": (740, 180),
    "dispensers": [(720, 30), (300, 120)],
    "notes": (600, 0),
    "plant": (560, 140),
    "perch": (560, 140),
    "table": (460, 290),
    "window": (580, 40),
    "adjuster": (0, 340),
}

# Ward life that comes with the campaign: (first day counted over the whole campaign from 1, entity
# elements). Germs from the second ward on, with the adjuster that pauses the outbreaks and the announcer
# that raises the alarm; parents visit from level index 25 on (the game sends none before), so they are
# placed from that day, with the repairman.
WARD_LIFE = [
    (9, ['<entity name="BACILYGENERATOR" x="0" y="0"/>', '<entity name="HLASIC" x="640" y="40"/>']),
    (17, ['<entity name="BACILY2GENERATOR" x="0" y="0"/>']),
    (25, ['<entity name="RODICEGENERATOR" x="0" y="0"/>', '<entity name="OPRAVAR" x="550" y="60"/>']),
]

# How each difficulty differs from medium: day length, patients, the money goal's share of what filling
# every bed pays, the per-day rise of the goal, patience with calls and how many patients wait at opening.
DIFFICULTIES = {
    "easy": {"time": 1.25, "patients": -2, "share": 0.4, "rise": 2, "delay": 800, "pregenerate": 2,
             "colours": (8, 16)},
    "medium": {"time": 1.0, "patients": 0, "share": 0.5, "rise": 3, "delay": 0, "pregenerate": 2,
               "colours": (4, 12)},
    "hard": {"time": 0.85, "patients": 2, "share": 0.7, "rise": 4, "delay": -800, "pregenerate": 0,
             "colours": (2, 10)},
}

# The first day's texts, kept as the players of the first day know them.
FIRST_OUTRO = "The ward is closed for today.|See you tomorrow, Doctor!"
WARD_OUTRO = "That was the last day on this ward.|Pack your bag, Doctor: another ward needs you!"


# Days whose entities and map files are written by hand (other tests and replays rely on their exact
# contents: the furniture, and the walls the doctor walks around).
HAND_WRITTEN = {"day1"}


def campaign():
    """The level list in play order: (name, None) for a hand-written screen, (name, (ward, day)) for a
    generated working day. Later screens go in here."""
    levels = [("mainmenu", None)]
    for ward in range(len(WARDS)):
        for day in range(DAYS_PER_WARD):
            levels.append(("day%d" % (ward * DAYS_PER_WARD + day + 1), (ward, day)))
    # The victory level and the credits roll close the campaign: the level after the last day.
    levels.append(("victory", None))
    return levels


def read_kinds(data_dir):
    """Money and disease name of every patient kind, from variables.xml."""
    kinds = {}
    root = ET.parse(os.path.join(data_dir, "variables.xml")).getroot()
    for e in root.iter("entity"):
        if "money" in e.attrib and "diseasename" in e.attrib:
            kinds[e.attrib["name"]] = (float(e.attrib["money"]), e.attrib["diseasename"])
    return kinds


def day_plan(ward, day, difficulty):
    """The numbers of one working day."""
    d = DIFFICULTIES[difficulty]
    g = ward * DAYS_PER_WARD + day  # 0 for the first day of the campaign
    layout = LAYOUT_FRONT if ward == 0 else LAYOUT_BACK
    beds = min(len(layout["beds"]), 3 + day // 3 + (1 if ward >= 2 else 0))
    chairs = 1 if g < 6 else 2
    time_ms = int(round((120000 - g * 1000) * d["time"] / 1000.0)) * 1000
    patients = max(6, 10 + g // 2 + d["patients"])
    first, second = d["colours"]
    maxcolors = 1 if g < first else 2 if g < second else 3
    kinds = WARDS[ward]["kinds"][: min(len(WARDS[ward]["kinds"]), 2 + day // 3)]
    goal = int(round((d["share"] * beds * 100 + d["rise"] * g) / 10.0)) * 10
    return {
        "index": g + 1,
        "layout": layout,
        "beds": beds,
        "chairs": chairs,
        "time": time_ms,
        "patients": patients,
        "maxcolors": maxcolors,
        "kinds": kinds,
        "goal": goal,
        "pregenerate": d["pregenerate"] if day < 2 else min(1, d["pregenerate"]),
        # Calls come closer together as the campaign goes on (5000 ms is the ward's own default).
        "delay": max(2500, 5000 - 60 * g + d["delay"]),
    }


def split(total, kinds):
    """The patients of a day shared over its kinds, the newest kind fewest (weights k+1, k, ..., 2)."""
    weights = [len(kinds) + 1 - i for i in range(len(kinds))]
    counts = [total * w // sum(weights) for w in weights]
    for i in range(total - sum(counts)):
        counts[i % len(counts)] += 1
    return counts


def defs_xml(name, ward, day, difficulty, kinds_table):
    p = day_plan(ward, day, difficulty)
    potential = 0.0
    counts = split(p["patients"], p["kinds"])
    for kind, count in zip(p["kinds"], counts):
        potential += count * kinds_table[kind][0] * 150
    # Beyond the goal: curing a share of the day's patients in good spirits.
    expert = max(p["goal"] + 130, int(round(p["goal"] + 0.12 * potential, -1)))
    m = 60 + 10 * (p["index"] - 1)
    e = m + 50 + 5 * (p["index"] - 1)
    lines = ['<?xml version="1.0"?>',
             "<!-- Made by tools/levels/make_days.py: ward %d, day %d of %d (%s). -->"
             % (ward + 1, day + 1, DAYS_PER_WARD, difficulty),
             "<leveldef>",
             '  <level tiledef="tiles.xml" name="Day %d" time="%d" moneyLimit="%d" expertMoney="%d" m="%d" '
             'e="%d"' % (p["index"], p["time"], p["goal"], expert, m, e),
             '         music="%s" maxcolors="%d" pregenerate="%d"%s%s/>'
             % (WARDS[ward]["music"], p["maxcolors"], p["pregenerate"],
                "" if p["delay"] == 5000 else ' outbreakDelay="%d"' % p["delay"],
                # With germs about, the adjuster grants one quiet spell in the middle of the day.
                "" if p["index"] < WARD_LIFE[0][0] else
                '\n         zacatekpauzy="%d" zacatekpauzyrand="0" delkapauzy="%d"' % (p["time"] // 2, 8000))]
    for kind, count in zip(p["kinds"], counts):
        lines.append('  <pacient name="%s" count="%d"/>' % (kind, count))
    lines.append("</leveldef>")
    return "\n".join(lines) + "\n"


def entities_xml(ward, day, difficulty):
    p = day_plan(ward, day, difficulty)
    w = WARDS[ward]
    lay = p["layout"]
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_days.py: %d beds (numbered in this order), %d examination "
           "chair(s)\n     with their gauges, the arrival couch and the bench, the clock, the status bar, the "
           "counter with its\n     nurse, the desk nurse, the hamper, the spray stand, the dispensers, the "
           "notice board, the ward's\n     props, the doctor, the ward life of the day, and the cursor last. -->" % (p["beds"],
                                                                                         p["chairs"]),
           "<mapEntities>"]
    for i in range(p["beds"]):
        x, y = lay["beds"][i]
        out.append('  <entity name="%s" x="%d" y="%d"/>' % (w["bed"][i % len(w["bed"])], x, y))
    for i in range(p["chairs"]):
        x, y = lay["chairs"][i]
        out.append('  <entity name="%s" x="%d" y="%d"/>' % (w["chair"], x, y))
    out.append('  <entity name="%s" x="%d" y="%d"/>' % ((w["couch"],) + lay["couch"]))
    out.append('  <entity name="GAUCCOLORS" x="%d" y="%d"/>' % lay["bench"])
    out.append('  <entity name="HODINY" x="740" y="12"/>')
    out.append('  <entity name="STATUSBAR" x="0" y="540"/>')
    out.append('  <entity name="%s" x="%d" y="%d"/>' % ((w["counter"],) + lay["counter"]))
    out.append('  <entity name="SESTRALEKARNASMALL" x="%d" y="%d"/>' % lay["pharmacist"])
    out.append('  <entity name="SESTRAPULT" x="%d" y="%d"/>' % lay["desk"])
    out.append('  <entity name="%s" x="%d" y="%d"/>' % ((w["hamper"],) + lay["hamper"]))
    out.append('  <entity name="ANTIV" x="%d" y="%d"/>' % lay["spray"])
    for name, place in zip(w["dispensers"][: 1 + day // 4], lay["dispensers"]):
        out.append('  <entity name="%s" x="%d" y="%d"/>' % ((name,) + place))
    out.append('  <entity name="NOTES" x="%d" y="%d"/>' % lay["notes"])
    for name, spot in w["props"]:
        out.append('  <entity name="%s" x="%d" y="%d"/>' % ((name,) + lay[spot]))
    out.append('  <entity name="PLAYER" x="%d" y="%d"/>' % lay["doctor"])
    if p["index"] >= WARD_LIFE[0][0]:
        out.append('  <entity name="OBTIZNOSTADJUSTER" x="%d" y="%d"/>' % lay["adjuster"])
    for first_day, elements in WARD_LIFE:
        if p["index"] >= first_day:
            out.extend("  " + e for e in elements)
    out.append('  <entity name="KEYSINGAME" x="0" y="0"/>')
    out.append('  <entity name="KURZOR" x="400" y="300"/>')
    out.append("</mapEntities>")
    return "\n".join(out) + "\n"


def map_xml(ward):
    """The room: back wall with windows (rows 0 to 2), side walls, a door in the front wall."""
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_days.py: the room of ward %d. -->" % (ward + 1),
           '<map name="Ward %d" background="%s">' % (ward + 1, WARDS[ward]["background"]),
           '  <layer name="floor" bgtiles="1">']
    for row in range(3):
        for col in range(25):
            window = row == 1 and col % 6 == 3
            out.append('    <tile id="%d" x="%d" y="%d"/>' % (3 if window else 2, col, row))
    for row in range(3, 19):
        for col in (0, 24):
            out.append('    <tile id="2" x="%d" y="%d"/>' % (col, row))
    out.append('    <tile id="4" x="12" y="18"/>')
    out.append("  </layer>")
    out.append("</map>")
    return "\n".join(out) + "\n"


# What the day that brings a new kind says of it; kinds not named here get a plain line.
DESCRIPTIONS = {
    "PACIENT2": "Swimmer's ear: water in the ear and a lot of complaining.",
}


def description(kind, kinds_table):
    return DESCRIPTIONS.get(kind, "%s: rest in bed and the right medicine put it right." % kinds_table[kind][1])


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                    "data")
    kinds_table = read_kinds(data_dir)
    for difficulty in DIFFICULTIES:
        folder = os.path.join(data_dir, "maps", difficulty)
        levels = campaign()
        seen_kinds = set()
        for name, place in levels:
            if place is None:
                continue
            ward, day = place
            base = os.path.join(folder, name)
            write(base + "_defs.xml", defs_xml(name, ward, day, difficulty, kinds_table))
            if name not in HAND_WRITTEN:
                write(base + "_entities.xml", entities_xml(ward, day, difficulty))
                write(base + "_map.xml", map_xml(ward))
            for suffix in ("_intro.txt", "_outro.txt", "_introentity.txt", "_entitydesc.txt"):
                if os.path.exists(base + suffix):
                    os.remove(base + suffix)
            if day == 0:
                write(base + "_intro.txt", WARDS[ward]["intro"])
            if ward == 0 and day == 0:
                write(base + "_outro.txt", FIRST_OUTRO)
            elif day == DAYS_PER_WARD - 1:
                write(base + "_outro.txt", WARD_OUTRO)
            new = [k for k in day_plan(ward, day, difficulty)["kinds"] if k not in seen_kinds]
            seen_kinds.update(new)
            if new:
                # One new kind is shown, the first of the day's list; the texts have no trailing newline.
                write(base + "_introentity.txt", new[0])
                write(base + "_entitydesc.txt", description(new[0], kinds_table))
        lines = ['<?xml version="1.0"?>',
                 "<!-- The levels in play order; index 0 is the main menu. No root element around them. "
                 "Made by tools/levels/make_days.py. -->"]
        lines += ['<level name="%s"/>' % name for name, _ in levels]
        write(os.path.join(folder, "levellist.xml"), "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
