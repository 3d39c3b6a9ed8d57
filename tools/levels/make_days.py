#!/usr/bin/env python3
"""Writes the campaign's working days, its world maps, the story comic and the level lists of the three
difficulties.

The days of the four wards are alike in shape and differ in numbers, so they are made here from one table
rather than copied by hand: run this script after changing it and commit what it writes under data/maps/.
The world map before each day differs from the one before only by a dot, so the maps are made here too.
Levels made elsewhere (main menu and victory by hand, the labs and the tutorial day by their own scripts)
take their places in campaign() below; the script writes the files of the days, the maps and the comic, and the three levellist.xml files.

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
        # The first day shows the first and the third (the third fading in); the second comes later.
        "decorations": [("CLINIC1UPGRADE1", 0, (20, 200)), ("CLINIC1UPGRADE3", 0, (328, 440)),
                        ("CLINIC1UPGRADE2", 4, (20, 96))],
        "kinds": ["PACIENT2", "PACIENT1", "PACIENT3", "PACIENT4", "PACIENT5"],
        # Kinds that come only on the ward's last day, besides those of the rule.
        "last_day_kinds": ["PACIENT5"],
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
        "decorations": [("CLINIC2UPGRADE1", 1, (100, 0)), ("CLINIC2UPGRADE2", 3, (190, 0)),
                        ("CLINIC2UPGRADE3", 5, (562, 112))],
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
        "decorations": [("CLINIC3UPGRADE1", 1, (100, 0)), ("CLINIC3UPGRADE2", 3, (190, 0)),
                        ("CLINIC3UPGRADE3", 5, (562, 112))],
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
        # Parents wait along the back wall on the right: nothing stands there in this ward.
        "props": [("CLINIC4STUL", "table")],
        "decorations": [("CLINIC4UPGRADE1", 2, (380, 270))],
        "layout": {"dispensers": [(400, 272), (480, 272)], "desk": (704, 172), "repairman": (600, 170),
                   "doctor": (556, 300)},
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
    # The counter sets its medicines out on the floor up and left of it, so the bed-waiting bench stands a
    # row higher, in the middle of the room between the beds and the chairs: its patients' legs keep clear
    # of the medicines and its hearts of the counter's top. The fish tank goes down beside the couch and the
    # hamper to the right, by the chairs.
    "bench": (390, 300),
    "counter": (600, 440),
    "pharmacist": (656, 384),
    "desk": (560, 176),
    "doctor": (480, 420),
    # The hamper stands clear of the pharmacy nurse, who shows over the counter while medicines are made.
    "hamper": (456, 210),
    "spray": (744, 330),
    "dispensers": [(700, 96), (580, 96)],
    "notes": (600, 0),
    "plant": (40, 96),
    "perch": (190, 12),
    "adjuster": (20, 300),
    "windows": (3, 9, 15, 21),
    # The cells along the counter's front edge are walled off, so the doctor never stands on its top.
    "counter_front": [(col, 16) for col in range(19, 24)],
}
# The back wall carries the announcer, two decorations and a round window, so it has one plain window.
LAYOUT_BACK = {
    # The doctor works a bed from the cell of its use point (120, 100 right and down of it), which must be
    # free and reachable and hold the use point near its middle: the beds leave a free column right of each
    # other and a free row between their rows, and the fifth and sixth stand clear of the second's cell.
    "beds": [(56, 96), (184, 96), (56, 236), (184, 236), (312, 150), (440, 150)],
    "chairs": [(620, 250), (700, 250)],
    "couch": (40, 400),
    "bench": (360, 400),
    "counter": (330, 16),
    "pharmacist": (400, -24),
    "desk": (545, 306),
    "doctor": (560, 190),
    "hamper": (320, 300),
    "spray": (740, 330),
    "dispensers": [(440, 272), (690, 96)],
    "notes": (600, 0),
    "plant": (580, 130),
    "table": (600, 440),
    "window": (700, 40),
    "adjuster": (0, 340),
    # The alarm's horn keeps to the left of its picture: here the arrow of its tip, coming in from the right,
    # ends on it, and its red lamp (22 left and 20 up of the picture) stays on the screen.
    "announcer": (28, 22),
    "podium": (560, 456),
    "repairman": (700, 420),
    "windows": (9,),
}

# Ward life that comes with the campaign, by the day of the campaign (counted from 1) from which it is
# there. Germs from the second ward on, with the adjuster that pauses the outbreaks and the announcer that
# raises the alarm; the band's podium from the third day of the second ward, where the ward's table stood;
# the monkey from the second day of the jungle, coming less often than the ward's default.
GERMS_FROM = 9
SECOND_GERMS_FROM = 17
BAND_FROM = 11
MONKEY_FROM = 18
# Passers-by: the butterfly on its perch line from the second day, the clown (who comes in from the right
# edge) from the fourth day of the second ward, the strolling doctor (waiting at the left edge) from the
# fourth day of the jungle.
BUTTERFLY_FROM = 2
CLOWN_FROM = 12
STROLLER_FROM = 20
# The slow-pressure patient's reminder waits for it on the first day that brings it.
SLOW_PRESSURE_KIND = "PACIENT5"
# Parents visit only from this level index on (the game sends none before), so their generator and the
# repairman come with the first day at that place in the list.
PARENTS_FROM_INDEX = 25

# How each difficulty differs from medium: day length, patients, the money goal's share of what the test
# player earns (on the campaign's first day, on its last), patience with calls and how many patients wait
# at opening.
DIFFICULTIES = {
    "easy": {"time": 1.25, "patients": -2, "share": (0.60, 0.70), "delay": 800, "pregenerate": 2,
             "colours": (8, 16)},
    "medium": {"time": 1.0, "patients": 0, "share": (0.68, 0.78), "delay": 0, "pregenerate": 2,
               "colours": (4, 12)},
    "hard": {"time": 0.85, "patients": 2, "share": (0.75, 0.85), "delay": -800, "pregenerate": 0,
             "colours": (2, 10)},
}

# What the test player earns on each day of the campaign (tests/campaign prints it as "earned"); the
# goals are set from it. Measure again after changing the days, the player or the screens between the days
# (a day's level index sets when parents visit and how much a chain of treatments pays). A change that
# makes a day play differently gives it other random numbers, so each figure is the lower of the runs
# before and after such a change: a goal must not hang on one lucky seed.
EARNED = {
    "easy": [
        2825, 2745, 2598, 2410, 3354, 2926, 2147, 2245,
        1640, 959, 1177, 863, 1132, 1298, 630, 530,
        640, 1103, 1242, 560, 580, 540, 770, 930,
        1754, 530, 1259, 530, 632, 590, 700, 710,
    ],
    "medium": [
        2749, 1533, 1693, 2229, 2997, 3657, 1603, 2317,
        1834, 1185, 1497, 1189, 620, 1138, 560, 500,
        1568, 1050, 1184, 540, 580, 580, 1165, 870,
        1384, 605, 1341, 860, 860, 660, 930, 930,
    ],
    "hard": [
        2646, 1526, 1552, 1704, 2051, 2315, 2674, 1925,
        961, 971, 1285, 1020, 525, 485, 560, 560,
        1146, 1133, 1072, 570, 560, 620, 1100, 1070,
        1084, 958, 565, 815, 670, 900, 760, 965,
    ],
}

FIRST_DAY_GOALS = {"easy": (120, 250), "medium": (150, 280), "hard": (210, 350)}

# The first day's texts, kept as the players of the first day know them.
FIRST_OUTRO = "The ward is closed for today.|See you tomorrow, Doctor!"
WARD_OUTRO = "That was the last day on this ward.|Pack your bag, Doctor: another ward needs you!"


# Days whose entities and map files are written by hand (other tests and replays rely on their exact
# contents: the furniture, and the walls the doctor walks around).
HAND_WRITTEN = {"day1"}


# Levels made elsewhere that take their places in the campaign: the tutorial day after the comic and the first
# world map, and a DNA lab after the last day of each of the first three wards (by ward, from 0).
TUTORIAL = "Tutorial"
LABS = {0: "LAB 1", 1: "LAB 2", 2: "LAB 3"}


def campaign():
    """The level list in play order: (name, None) for a hand-written screen, ("comic",) for the story comic,
    ("map", ward, day) for the world map before a working day (day -1 of the first ward: the one before the
    tutorial day) and (ward, day) for the generated working day. A level's index is its place in this list."""
    levels = [("mainmenu", None), ("comic", ("comic",))]
    if TUTORIAL:
        # The tutorial day is set out from the world map like every other day: the new player sees the four
        # wards first, the star over the first one, and no dot yet.
        levels.append(("map0", ("map", 0, -1)))
        levels.append((TUTORIAL, None))
    for ward in range(len(WARDS)):
        for day in range(DAYS_PER_WARD):
            n = ward * DAYS_PER_WARD + day + 1
            levels.append(("map%d" % n, ("map", ward, day)))
            levels.append(("day%d" % n, (ward, day)))
        if ward in LABS:
            levels.append((LABS[ward], None))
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


def goals(difficulty, g):
    """The money goal and the expert goal of the campaign's day g (from 0), from what the test player earns:
    a share of the line through its earnings on the days of the ward, rising over the campaign, and never
    more than a little above that share of the day's own earnings (a day can fall well below its ward's
    line). The expert goal asks a tenth more than the player earns."""
    if g == 0:
        # The first day teaches the ward and keeps its goals: its replays and tests rely on them.
        return FIRST_DAY_GOALS[difficulty]
    earned = EARNED[difficulty]
    first = g - g % DAYS_PER_WARD
    days = range(first, first + DAYS_PER_WARD)
    mean_day = sum(days) / float(DAYS_PER_WARD)
    mean = sum(earned[i] for i in days) / float(DAYS_PER_WARD)
    slope = sum((i - mean_day) * (earned[i] - mean) for i in days) / sum((i - mean_day) ** 2 for i in days)
    line = mean + slope * (g - mean_day)
    low, high = DIFFICULTIES[difficulty]["share"]
    share = low + (high - low) * g / (len(WARDS) * DAYS_PER_WARD - 1)
    goal = int(min(share * line, (share + 0.05) * earned[g]) / 10) * 10
    expert = max(goal + 100, int(round(1.1 * max(line, earned[g]), -1)))
    return goal, expert


def level_index(ward, day):
    """The index of a working day in the lists: its place in the campaign."""
    return next(i for i, (_, place) in enumerate(campaign()) if place == (ward, day))


def day_plan(ward, day, difficulty):
    """The numbers of one working day."""
    d = DIFFICULTIES[difficulty]
    g = ward * DAYS_PER_WARD + day  # 0 for the first day of the campaign
    layout = dict(LAYOUT_FRONT if ward == 0 else LAYOUT_BACK, **WARDS[ward].get("layout", {}))
    beds = min(len(layout["beds"]), 3 + day // 3 + (1 if ward >= 2 else 0))
    chairs = 1 if g < 6 else 2
    time_ms = int(round((120000 - g * 1000) * d["time"] / 1000.0)) * 1000
    patients = max(6, 10 + g // 2 + d["patients"])
    first, second = d["colours"]
    maxcolors = 1 if g < first else 2 if g < second else 3
    kinds = WARDS[ward]["kinds"][: min(len(WARDS[ward]["kinds"]), 2 + day // 3)]
    if day == DAYS_PER_WARD - 1:
        kinds += [k for k in WARDS[ward].get("last_day_kinds", []) if k not in kinds]
    goal, expert = goals(difficulty, g)
    return {
        "day": g + 1,
        "index": level_index(ward, day),
        "layout": layout,
        "beds": beds,
        "chairs": chairs,
        "time": time_ms,
        "patients": patients,
        "maxcolors": maxcolors,
        "kinds": kinds,
        "goal": goal,
        "expert": expert,
        "pregenerate": d["pregenerate"] if day < 2 else min(1, d["pregenerate"]),
        # Calls come closer together as the campaign goes on (5000 ms is the ward's own default).
        "delay": max(2500, 5000 - 60 * g + d["delay"]),
        # The monkey comes every 40 s at first and a little more often day by day.
        "monkey": None if g + 1 < MONKEY_FROM else max(25000, 40000 - 1000 * (g + 1 - MONKEY_FROM)),
    }


def first_day_of_kind(kind, difficulty):
    """The first day of the campaign (from 1) that brings patients of the kind; None when none does."""
    for ward in range(len(WARDS)):
        for day in range(DAYS_PER_WARD):
            if kind in day_plan(ward, day, difficulty)["kinds"]:
                return ward * DAYS_PER_WARD + day + 1
    return None


def split(total, kinds):
    """The patients of a day shared over its kinds, the newest kind fewest (weights k+1, k, ..., 2)."""
    weights = [len(kinds) + 1 - i for i in range(len(kinds))]
    counts = [total * w // sum(weights) for w in weights]
    for i in range(total - sum(counts)):
        counts[i % len(counts)] += 1
    return counts


def defs_xml(name, ward, day, difficulty, kinds_table):
    p = day_plan(ward, day, difficulty)
    counts = split(p["patients"], p["kinds"])
    expert = p["expert"]
    m = 60 + 10 * (p["day"] - 1)
    e = m + 50 + 5 * (p["day"] - 1)
    lines = ['<?xml version="1.0"?>',
             "<!-- Made by tools/levels/make_days.py: ward %d, day %d of %d (%s). -->"
             % (ward + 1, day + 1, DAYS_PER_WARD, difficulty),
             "<leveldef>",
             '  <level tiledef="tiles.xml" name="Day %d" time="%d" moneyLimit="%d" expertMoney="%d" m="%d" '
             'e="%d"' % (p["day"], p["time"], p["goal"], expert, m, e),
             '         music="%s" maxcolors="%d" pregenerate="%d"%s%s%s/>'
             % (WARDS[ward]["music"], p["maxcolors"], p["pregenerate"],
                "" if p["delay"] == 5000 else ' outbreakDelay="%d"' % p["delay"],
                "" if p["monkey"] is None else ' monkeyTimer="%d"' % p["monkey"],
                # With germs about, the adjuster grants one quiet spell in the middle of the day.
                "" if p["day"] < GERMS_FROM else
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
           "notice board, the ward's\n     props and decorations, the doctor, the ward life of the day, and the "
           "cursor last; what the day\n     brings in fades in from an adder, what it takes away fades out. -->"
           % (p["beds"], p["chairs"]),
           "<mapEntities>"]

    def entity(name, place, extra=""):
        out.append('  <entity name="%s" x="%d" y="%d"%s/>' % ((name,) + tuple(place) + (extra,)))

    for i in range(p["beds"]):
        entity(w["bed"][i % len(w["bed"])], lay["beds"][i])
    for i in range(p["chairs"]):
        entity(w["chair"], lay["chairs"][i])
    entity(w["couch"], lay["couch"])
    entity("GAUCCOLORS", lay["bench"])
    entity("HODINY", (740, 12))
    entity("STATUSBAR", (0, 540))
    entity(w["counter"], lay["counter"])
    entity("SESTRALEKARNASMALL", lay["pharmacist"])
    entity("SESTRAPULT", lay["desk"])
    entity(w["hamper"], lay["hamper"])
    entity("ANTIV", lay["spray"])
    for name, place in zip(w["dispensers"][: 1 + day // 4], lay["dispensers"]):
        entity(name, place)
    entity("NOTES", lay["notes"])
    # The ward's last decoration takes the place of its plant, and the band's podium that of its table:
    # each goes out on the day its successor comes in.
    last_decoration = max(first for _, first, _ in w["decorations"])
    band_day = BAND_FROM - 1 - ward * DAYS_PER_WARD
    for name, spot in w["props"]:
        leaving = None
        if spot == "plant":
            leaving = last_decoration
        elif spot == "table":
            leaving = band_day
        if leaving is None or day < leaving:
            entity(name, lay[spot])
        elif day == leaving:
            entity(name, lay[spot], ' deadder=""')
    arriving = []
    for name, first, place in w["decorations"]:
        if day > first:
            entity(name, place)
        elif day == first:
            arriving.append((name, place))
    entity("PLAYER", lay["doctor"])
    if p["day"] >= GERMS_FROM:
        entity("OBTIZNOSTADJUSTER", lay["adjuster"])
        entity("BACILYGENERATOR", (0, 0))
        entity("HLASIC", lay["announcer"])
    if p["day"] == GERMS_FROM:
        # The first germ day explains the spray.
        entity("TIPVIRUSTRIGGER", (0, 0))
    if p["day"] == ALARM_TIP_DAY:
        # The alarm's tip shows on every day that places it, so only one day does.
        entity("TIPHLASICTRIGGER", (0, 0))
    if p["day"] >= SECOND_GERMS_FROM:
        entity("BACILY2GENERATOR", (0, 0))
    if p["day"] >= BAND_FROM:
        entity("PODIUM", lay["podium"])
    if p["day"] >= MONKEY_FROM:
        entity("OPICKAGENERATOR", (0, 0))
    if p["day"] >= BUTTERFLY_FROM:
        entity("MOTYL", (250, 80))
    if p["day"] >= CLOWN_FROM:
        entity("SASEK", (800, 200))
    if p["day"] == CLOWN_FROM:
        entity("TIPCLOWNTRIGGER", (0, 0))
    if p["day"] == PERK_TIP_DAY:
        entity("TIPPERKTRIGGER", (0, 0))
    if p["day"] == first_day_of_kind(SLOW_PRESSURE_KIND, difficulty):
        entity("REMINDPRESSURETRIGGER", (0, 0))
    if p["day"] >= STROLLER_FROM:
        entity("DOKTORKA", (0, 344))
    if p["index"] >= PARENTS_FROM_INDEX:
        entity("RODICEGENERATOR", (0, 0))
        entity("OPRAVAR", lay["repairman"])
    entity("KEYSINGAME", (0, 0))
    entity("KURZOR", (400, 300))
    for name, place in arriving:
        out.append('  <adder x="%d" y="%d">' % place)
        out.append('    <adderentity name="%s"/>' % name)
        out.append("  </adder>")
    out.append("</mapEntities>")
    return "\n".join(out) + "\n"


def map_xml(ward):
    """The room: back wall with windows (rows 0 to 2), side walls, a door in the front wall, and the cells
    along a counter's front edge where it stands out in the room."""
    layout = LAYOUT_FRONT if ward == 0 else LAYOUT_BACK
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_days.py: the room of ward %d. -->" % (ward + 1),
           '<map name="Ward %d" background="%s">' % (ward + 1, WARDS[ward]["background"]),
           '  <layer name="floor" bgtiles="1">']
    for row in range(3):
        for col in range(25):
            window = row == 1 and col in layout["windows"]
            out.append('    <tile id="%d" x="%d" y="%d"/>' % (3 if window else 2, col, row))
    for row in range(3, 19):
        for col in (0, 24):
            out.append('    <tile id="2" x="%d" y="%d"/>' % (col, row))
    out.append('    <tile id="4" x="12" y="18"/>')
    for col, row in layout.get("counter_front", ()):
        out.append('    <tile id="2" x="%d" y="%d"/>' % (col, row))
    out.append("  </layer>")
    out.append("</map>")
    return "\n".join(out) + "\n"


# The world map: the four wards' buildings on the land (the map's picture has a river coming down from the
# top, a lake in the jungle at the bottom left and the sea along the right edge), a dot for every day
# recorded so far in a row under its ward's building, the star over the building of the ward to play next,
# the buttons along the bottom edge and the scenery: boats, waves and the periscope at sea, the alligator
# in the lake, the monkeys and eyes in the jungle.
MAP_BACKGROUND = "bg_worldmap.jpg"
MAP_CLINICS = [(60, 60), (300, 40), (60, 320), (430, 300)]
MAP_DOT_STEP = 20
# A perk may be taken on the maps before the first and the fifth day of every ward from the second on: the
# four perks come one at a time, and a player who owns them all starts those days like any other.
PERK_DAYS = (0, 4)
PERKS_FROM_WARD = 1
# The perk icons are explained on the first day that has one: the day after the first map with perks. The
# alarm's tip, up at the top of the screen a few seconds into its day like the perk tip, waits a day when
# the two would cover each other.
PERK_TIP_DAY = PERKS_FROM_WARD * DAYS_PER_WARD + min(PERK_DAYS) + 1
ALARM_TIP_DAY = GERMS_FROM + 1 if GERMS_FROM == PERK_TIP_DAY else GERMS_FROM
MAP_SCENERY = [
    ("MAPVLNY", (700, 80)), ("MAPVLNY", (700, 440)), ("MAPLODKY", (704, 300)), ("MAPPERISKOP", (740, 190)),
    ("MAPCLOUD1", (100, 150)), ("MAPCLOUD2", (500, 200)), ("MAPCLOUD3", (250, 330)),
    ("MAPALIGATOR", (250, 450)), ("MAPRIVERSTONE", (560, 214)), ("MAPBIRDS", (200, 20)),
    ("MAPPLANE", (-120, 50)), ("MAPAUTICKA", (240, 250)), ("MAPOPICE", (20, 460)), ("MAPEYES", (180, 520)),
    ("MAPWINDOW", (470, 350)), ("DOMOVKOUR", (76, 84)),
    ("MAPAPACIENT", (300, 220)), ("MAPASESTRA1", (330, 222)), ("MAPADOKTOR", (360, 220)),
    ("MAPASESTRA2", (600, 420)),
]


def map_dot(g):
    """Where the dot of the campaign's day g (from 0) stands."""
    x, y = MAP_CLINICS[g // DAYS_PER_WARD]
    return x + 2 + (g % DAYS_PER_WARD) * MAP_DOT_STEP, y + 124


def map_before(g):
    """What the map before the campaign's day g (from 0; -1 for the tutorial day) leads to, in words."""
    return "day %d" % (g + 1) if g >= 0 else "the tutorial day"


def map_defs_xml(ward, day):
    g = ward * DAYS_PER_WARD + day
    perks = ward >= PERKS_FROM_WARD and day in PERK_DAYS
    return "\n".join([
        '<?xml version="1.0"?>',
        "<!-- Made by tools/levels/make_days.py: the world map before %s%s. -->"
        % (map_before(g), ", where a perk may be taken" if perks else ""),
        "<leveldef>",
        '  <level tiledef="tiles.xml" name="Map %d" time="0" moneyLimit="0" music="map"%s/>'
        % (g + 1, ' perks=""' if perks else ""),
        "</leveldef>"]) + "\n"


def map_entities_xml(ward, day):
    g = ward * DAYS_PER_WARD + day
    out = ['<?xml version="1.0"?>',
           "<!-- Made by tools/levels/make_days.py: the world map before %s. The dots stand for the days\n"
           "     recorded so far, in the order they were first won (each dot shows the record of its place in\n"
           "     that order); the newest fades in from an adder. -->" % map_before(g),
           "<mapEntities>"]

    def entity(name, place):
        out.append('  <entity name="%s" x="%d" y="%d"/>' % ((name,) + tuple(place)))

    for name, place in MAP_SCENERY:
        entity(name, place)
    for i, place in enumerate(MAP_CLINICS):
        entity("MAPCLINIC%d" % (i + 1), place)
        entity("MAPVLAJKA%d" % (i + 1), (place[0] + 24, place[1] - 16))
    entity("MAPKALOGO", (600, 4))
    for k in range(g - 1):
        entity("LEVELCOMPLETED", map_dot(k))
    x, y = MAP_CLINICS[ward]
    entity("MAPSTAR", (x + 56, y - 30))
    entity("MAINMENUBUTTON", (8, 530))
    entity("UPGRADE", (592, 530))
    entity("PLAYBUTTON", (696, 530))
    entity("KURZOR", (400, 300))
    if g > 0:
        out.append('  <adder x="%d" y="%d">' % map_dot(g - 1))
        out.append('    <adderentity name="LEVELCOMPLETED"/>')
        out.append("  </adder>")
    out.append("</mapEntities>")
    return "\n".join(out) + "\n"


def screen_map_xml(name, background=None):
    """The map file of a screen: no walls, the picture behind it when given."""
    return "\n".join([
        '<?xml version="1.0"?>',
        "<!-- Made by tools/levels/make_days.py. -->",
        '<map name="%s"%s>' % (name, ' background="%s"' % background if background else ""),
        '  <layer name="floor" bgtiles="1"/>',
        "</map>"]) + "\n"


# The story comic opens a new game: one full-screen page; a click fades it out and the campaign begins.
COMIC_DEFS = """<?xml version="1.0"?>
<!-- Made by tools/levels/make_days.py: the story comic, a screen that finishes itself. -->
<leveldef>
  <level tiledef="tiles.xml" name="Comic" time="0" moneyLimit="0" music="menu"/>
</leveldef>
"""
COMIC_ENTITIES = """<?xml version="1.0"?>
<!-- Made by tools/levels/make_days.py: the page fills the screen and fades itself in and out. -->
<mapEntities>
  <entity name="COMIC" x="0" y="0"/>
</mapEntities>
"""


# What the day that brings a new kind says of it; kinds not named here get a plain line. The new-patient page
# writes it centred in a box 110 pixels wide that breaks a line only once it has grown past the box, so a
# line could run well off the page: the lines are broken here ("|"), a long name over two.
DESCRIPTIONS = {
    "PACIENT2": "Swimmer's ear:|water in the ear|and a lot of|complaining.",
}


def description(kind, kinds_table):
    if kind in DESCRIPTIONS:
        return DESCRIPTIONS[kind]
    name = kinds_table[kind][1]
    if len(name) > 16 and " " in name:
        name = "|".join(name.rsplit(" ", 1))
    return "%s:|rest in bed and|the right medicine|put it right." % name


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
            base = os.path.join(folder, name)
            if place == ("comic",):
                write(base + "_defs.xml", COMIC_DEFS)
                write(base + "_entities.xml", COMIC_ENTITIES)
                write(base + "_map.xml", screen_map_xml("Comic"))
                continue
            if place[0] == "map":
                _, ward, day = place
                write(base + "_defs.xml", map_defs_xml(ward, day))
                write(base + "_entities.xml", map_entities_xml(ward, day))
                write(base + "_map.xml", screen_map_xml("World map", MAP_BACKGROUND))
                continue
            ward, day = place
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
