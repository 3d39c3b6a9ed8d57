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

import functools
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
        "kinds": ["PACIENT2", "PACIENT1", "PACIENT4", "PACIENT5", "PACIENT3"],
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
    # The hamper stands clear of the pharmacy nurse, who shows over the counter while medicines are made,
    # and of every place where the doctor stops to work (a bed's use point, the counter, the medicines):
    # touching it, he would empty his hands into it instead. It goes to the left wall, over the couch.
    "hamper": (24, 310),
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
    # Clear of every place where the doctor stops to work (beside the fourth bed's use point, his touch of
    # it had him empty his hands instead of making that bed): below the desk nurse, right of the bench.
    "hamper": (540, 350),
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

# How each difficulty differs from medium: day length, patients (taken from the cheapest kinds first, or
# added to them; by ward where it is a list: the hard first ward, with its short days, has a patient less), patience with calls, how many patients wait at opening, and on which days the beds take
# a second and a third colour.
DIFFICULTIES = {
    "easy": {"time": 1.25, "patients": -1, "delay": 800, "pregenerate": 2, "colours": (8, 16)},
    "medium": {"time": 1.0, "patients": 0, "delay": 0, "pregenerate": 2, "colours": (4, 12)},
    "hard": {"time": 0.9, "patients": [-1, 0, 0, 0], "delay": -800, "pregenerate": 0, "colours": (2, 10)},
}

# The patients of every working day on medium: how many of each of the ward's kinds come, in the order of
# the ward's kinds. A patient pays "money" x 150 x its mood when cured, while the linen of any patient who
# leaves a bed pays the same whoever he was: a day of cheap patients is won as well by a player who treats
# nobody and tidies up after the lost ones. So the days bring fewer patients than a person can see to, and
# more of the dearer kinds as the campaign goes on, which makes the goals rise with the person's earnings.
PATIENTS = [
    # PACIENT2 0.5, PACIENT1 1, PACIENT4 2.7, PACIENT5 4, PACIENT3 8
    [[3, 2, 2, 0, 0], [1, 1, 2, 0, 1], [0, 1, 2, 0, 2], [0, 1, 2, 1, 1],
     [0, 1, 1, 1, 2], [0, 1, 1, 2, 2], [0, 1, 1, 2, 2], [0, 0, 2, 2, 2]],
    # DITEPACIENT1 1.5, DITEPACIENT2 3, DITEPACIENT3 4.5, DITEPACIENT4 5.8, DITEHELMUT 10
    [[1, 1, 2, 1, 0], [0, 1, 2, 2, 0], [0, 1, 2, 1, 1], [0, 1, 1, 2, 1],
     [0, 1, 1, 3, 1], [0, 0, 2, 2, 2], [0, 1, 2, 2, 2], [0, 0, 2, 2, 3]],
    # PACIENT9 2.2, PACIENT10 4, PACIENT11 9, PACIENTSAMAN 20, PACIENTSTAROSTA 7
    [[1, 1, 2, 0, 1], [0, 1, 2, 0, 2], [1, 1, 2, 1, 1], [0, 1, 2, 1, 1],
     [0, 2, 2, 1, 1], [0, 0, 3, 1, 2], [0, 0, 2, 2, 2], [0, 0, 3, 2, 1]],
    # BLAZEN1 1.9, BLAZEN2 3.5, PACIENT12 12, BLAZEN3 7, BLAZEN4 8.5, PACIENT13 15, BLAZENCELEBRITA 19
    [[0, 1, 1, 2, 1, 0, 0], [0, 1, 1, 1, 2, 1, 0], [0, 1, 1, 1, 1, 1, 0], [0, 1, 1, 1, 1, 1, 1],
     [0, 0, 1, 2, 1, 1, 1], [0, 0, 2, 1, 1, 1, 1], [0, 0, 1, 1, 1, 2, 1], [0, 0, 1, 1, 1, 2, 2]],
]



# What the players earn on each day of the campaign, measured by tools/levels/measure_days.py, which
# rewrites these tables: measure again after changing the days, the players or the screens between the
# days (a day's level index sets when parents visit and how much a chain of like actions pays).
# >>> measured by tools/levels/measure_days.py
PERSON = {  # a low quantile of the person-paced player's earnings
    "easy": [
        1920, 1350, 2111, 1459, 2434, 2353, 2443, 1946,
        3044, 3628, 3907, 3767, 4524, 5385, 5715, 6284,
        4041, 5031, 5207, 6181, 7189, 5944, 8643, 7503,
        4323, 4479, 4758, 7238, 5729, 6816, 5926, 7390,
    ],
    "medium": [
        1370, 1899, 1857, 1857, 1832, 2121, 2040, 2073,
        3085, 3967, 4524, 3814, 4210, 3593, 4431, 4409,
        4491, 5135, 3833, 5511, 3493, 5747, 5757, 5973,
        4343, 5435, 5000, 6753, 6235, 7038, 6305, 7296,
    ],
    "hard": [
        1576, 1756, 1480, 1430, 1528, 2176, 1960, 1851,
        2972, 3553, 4454, 4268, 4305, 3028, 3006, 4071,
        3720, 3122, 3740, 3904, 6859, 5416, 3209, 5667,
        2738, 2979, 4332, 4019, 5699, 5972, 5965, 4267,
    ],
}
PLAYED = {  # the person-paced player's earnings in the run the tests play
    "easy": [
        2129, 2468, 2492, 2003, 2756, 3404, 2732, 1873,
        3452, 3628, 4068, 3559, 4524, 5385, 5048, 6531,
        4889, 5597, 6434, 6881, 7189, 4665, 9382, 7503,
        5516, 6286, 5837, 6818, 5729, 6816, 7026, 7390,
    ],
    "medium": [
        1511, 1989, 1994, 2278, 2296, 2464, 2180, 2073,
        3386, 4184, 4627, 4503, 4164, 4209, 4112, 4197,
        5457, 7038, 4163, 6701, 3493, 6012, 5757, 5973,
        4343, 5435, 6634, 7148, 6284, 8504, 5732, 3322,
    ],
    "hard": [
        1656, 1756, 1840, 2113, 1419, 3008, 1848, 2179,
        2669, 3095, 4454, 2932, 4306, 5620, 2716, 3598,
        3978, 3787, 3740, 4128, 6061, 5416, 6529, 8549,
        2738, 2979, 4965, 4019, 6093, 8520, 4547, 5161,
    ],
}
TYPICAL = {  # the median of the person-paced player's earnings
    "easy": [
        2097, 1483, 2492, 1602, 2512, 2483, 2712, 2235,
        3180, 3651, 3937, 3887, 4551, 6015, 5818, 6531,
        4591, 5421, 5890, 6690, 8078, 6284, 9382, 9097,
        4355, 6286, 5837, 7652, 8247, 7662, 7026, 8674,
    ],
    "medium": [
        1511, 1989, 1967, 2240, 1985, 2464, 2172, 2097,
        3333, 3985, 4627, 4503, 4886, 4209, 5236, 4586,
        4512, 5897, 4163, 6701, 4316, 6012, 6705, 6053,
        4575, 5818, 5747, 7148, 6284, 7636, 7905, 7453,
    ],
    "hard": [
        1654, 2336, 1541, 1837, 1549, 2222, 2381, 2138,
        3267, 3921, 4460, 4807, 4306, 3868, 3090, 4235,
        3978, 3787, 4293, 3907, 7015, 6104, 4612, 6258,
        4090, 4211, 4617, 6124, 6093, 6289, 6297, 5161,
    ],
}
LAZY = {  # the most the lazy player earned
    "easy": [
        1271, 905, 920, 940, 600, 1305, 975, 1015,
        1115, 1190, 1060, 860, 1580, 1295, 1506, 1614,
        1125, 1190, 1680, 1190, 1820, 1805, 1935, 1880,
        1505, 2055, 1425, 2285, 2290, 2240, 2330, 2565,
    ],
    "medium": [
        1290, 1175, 1240, 1385, 1135, 1180, 984, 1620,
        1640, 1675, 1710, 1565, 1860, 1908, 2158, 1692,
        1840, 2095, 1668, 1715, 1904, 2012, 2175, 2058,
        1955, 2602, 2030, 2253, 2386, 2404, 2452, 2740,
    ],
    "hard": [
        1095, 920, 965, 860, 570, 1240, 1425, 1490,
        1490, 1535, 1610, 1575, 1983, 1348, 2098, 2332,
        1440, 1925, 1968, 1780, 2054, 2012, 2000, 2058,
        1880, 2072, 1975, 2343, 2361, 2439, 2407, 2890,
    ],
}
# <<< measured

# The goals the written days have, read before they are written again (see campaign_goals).
PREVIOUS_GOALS = {}

# The goal's share of what a person earns (a low quantile of it), and the bounds the goals keep: above
# what a player who treats nobody earns from the second day on (and the expert goal above it always),
# within each ward rising (or falling by no more than the noise of a measure), a ward's first day at most
# half again its predecessor's last, the second day at most twice the first.
GOAL_SHARE = (0.70, 0.85)
PREFERRED_SHARE = 0.75
EXPERT_SHARE = (0.95, 1.10)
ABOVE_LAZY = 1.08
WARD_NOISE = 0.05
NEXT_WARD_AT_MOST = 1.5
SECOND_DAY_AT_MOST = 2.0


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


def read_goals(folder):
    """The money goals of the written working days of a difficulty, in play order (as far as they are
    written)."""
    goals = []
    for g in range(len(WARDS) * DAYS_PER_WARD):
        path = os.path.join(folder, "day%d_defs.xml" % (g + 1))
        if not os.path.exists(path):
            break
        level = ET.parse(path).getroot().find("level")
        goals.append(int(level.get("moneyLimit")))
    return goals


def round10(x):
    return int(x / 10) * 10


@functools.lru_cache(maxsize=None)
def campaign_goals(difficulty):
    """The goal and expert goal of every working day (from 0), from the measured earnings: a share of what a
    person earns, kept within the bounds above. Where the bounds cannot all be kept, the goal keeps the
    person's share and make_days.py warns: the days' patients want tuning."""
    person, typical, lazy = PERSON[difficulty], TYPICAL[difficulty], LAZY[difficulty]
    played = PLAYED[difficulty]
    days = len(person)
    lo = [0 if g == 0 else lazy[g] * ABOVE_LAZY + 10 for g in range(days)]
    # No goal asks more than the person earned in the run the campaign tests play.
    hi = [min(person[g] * GOAL_SHARE[1], played[g]) for g in range(days)]
    preferred = [max(person[g] * GOAL_SHARE[0], person[g] * PREFERRED_SHARE) for g in range(days)]
    # Within a ward a goal is at least its predecessor's less the noise (and 10 to spare for rounding down):
    # a day that must ask little holds down the days before it in its ward.
    ceiling = list(hi)
    for g in reversed(range(days - 1)):
        if (g + 1) % DAYS_PER_WARD != 0:
            ceiling[g] = min(ceiling[g], (ceiling[g + 1] - 10) / (1 - WARD_NOISE))
    goal = []
    for g in range(days):
        want = min(ceiling[g], preferred[g])
        if g % DAYS_PER_WARD != 0:
            want = max(want, goal[g - 1] * (1 - WARD_NOISE) + 10)
        # A ward's first day at most half again the last day before it, the second day at most twice the
        # first.
        if g > 0 and g % DAYS_PER_WARD == 0:
            want = min(want, NEXT_WARD_AT_MOST * (goal[g - 1] - 10))
        if g == 1:
            want = min(want, SECOND_DAY_AT_MOST * (goal[0] - 10))
        # Above what the lazy player earns, and never above what the person earned in the tests' run.
        goal.append(min(hi[g], max(lo[g], want)))
    # The last ward holds the hardest days.
    hardest = max(goal[days - DAYS_PER_WARD:])
    goal = [min(goal[g], hardest) if g < days - DAYS_PER_WARD else goal[g] for g in range(days)]
    # A day keeps the goal it has where that still keeps every bound: the goal steers the game (the colours
    # of late arrivals help a player behind it), so a day with another goal plays otherwise than measured.
    kept = PREVIOUS_GOALS.get(difficulty, [])
    for g in range(min(days, len(kept))):
        if not lo[g] <= kept[g] <= hi[g]:
            continue
        trial = goal[:g] + [kept[g]] + goal[g + 1:]
        if curve_holds([round10(x) for x in trial]):
            goal = trial
    goals = []
    for g in range(days):
        if goal[g] < lo[g] - 1 or goal[g] > hi[g] + 1:
            sys.stderr.write("%s day %d: goal %d outside %d..%d (lazy %d, person %d)\n"
                             % (difficulty, g + 1, goal[g], lo[g], hi[g], lazy[g], person[g]))
        # The expert goal: about what a person typically earns, and always beyond the lazy player's reach.
        expert = max(typical[g] * EXPERT_SHARE[0], goal[g] * 1.15)
        expert = max(min(expert, typical[g] * EXPERT_SHARE[1]), lazy[g] * ABOVE_LAZY + 10, goal[g] + 50)
        if expert > typical[g] * EXPERT_SHARE[1] + 1:
            sys.stderr.write("%s day %d: expert %d above %d%% of what a person typically earns (%d; lazy %d)\n"
                             % (difficulty, g + 1, expert, EXPERT_SHARE[1] * 100, typical[g], lazy[g]))
        goals.append((round10(goal[g]), round10(expert + 9)))
    wards = [[goals[g][0] for g in range(w, w + DAYS_PER_WARD)] for w in range(0, days, DAYS_PER_WARD)]
    for w, ward in enumerate(wards[:-1]):
        if max(ward) > max(wards[-1]) or sum(ward) >= sum(wards[-1]):
            sys.stderr.write("%s ward %d asks more than the last (%d..%d, mean %d; last %d..%d, mean %d)\n"
                             % (difficulty, w + 1, min(ward), max(ward), sum(ward) / len(ward),
                                min(wards[-1]), max(wards[-1]), sum(wards[-1]) / len(wards[-1])))
    return goals


def curve_holds(goal):
    """Whether the goals rise within each ward (beyond the noise), a ward's first day asks at most half again
    the last day before it, the second day at most twice the first, and the last ward holds the hardest days
    (tests/data-check/GoalCurveTest.cpp checks the same of the written days)."""
    days = len(goal)
    for g in range(1, days):
        if g % DAYS_PER_WARD != 0 and goal[g] < (1 - WARD_NOISE) * goal[g - 1]:
            return False
        if g % DAYS_PER_WARD == 0 and goal[g] > NEXT_WARD_AT_MOST * goal[g - 1]:
            return False
    if days > 1 and goal[1] > SECOND_DAY_AT_MOST * goal[0]:
        return False
    wards = [goal[w:w + DAYS_PER_WARD] for w in range(0, days, DAYS_PER_WARD)]
    return all(max(w) <= max(wards[-1]) and sum(w) < sum(wards[-1]) for w in wards[:-1])


def goals(difficulty, g):
    """The money goal and the expert goal of the campaign's day g (from 0)."""
    if difficulty not in PERSON:
        return 100, 200
    return campaign_goals(difficulty)[g]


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
    # The days grow longer rather than fuller: a player who treats nobody earns from every patient who
    # comes, a person from the patients cured, so the time to cure them is what rewards learning.
    time_ms = int(round((120000 + g * 1000) * d["time"] / 1000.0)) * 1000
    kinds = patients_of(ward, day, difficulty)
    first, second = d["colours"]
    maxcolors = 1 if g < first else 2 if g < second else 3
    goal, expert = goals(difficulty, g)
    return {
        "day": g + 1,
        "index": level_index(ward, day),
        "layout": layout,
        "beds": beds,
        "chairs": chairs,
        "time": time_ms,
        "patients": sum(count for _, count in kinds),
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


def patients_of(ward, day, difficulty):
    """The kinds of patient of a day with how many of each come, the ward's order kept and absent kinds left
    out: medium's table, with the difficulty's patients taken from the cheapest kinds (one of each kept) or
    added to them."""
    counts = list(PATIENTS[ward][day])
    change = DIFFICULTIES[difficulty]["patients"]
    if isinstance(change, list):
        change = change[ward]
    # One of each kind is kept while another kind has more to give; then the cheapest kinds go first.
    keep = 1
    while change != 0:
        k = next((k for k in range(len(counts)) if counts[k] > keep), None) if change < 0 else None
        if change < 0 and k is None:
            keep -= 1
            continue
        if change > 0:
            k = min(range(len(counts)), key=lambda i: (counts[i] == 0, counts[i], i))
            counts[k] += 1
            change -= 1
        else:
            counts[k] -= 1
            change += 1
    return [(kind, n) for kind, n in zip(WARDS[ward]["kinds"], counts) if n > 0]


def first_day_of_kind(kind, difficulty):
    """The first day of the campaign (from 1) that brings patients of the kind; None when none does."""
    for ward in range(len(WARDS)):
        for day in range(DAYS_PER_WARD):
            if kind in (k for k, _ in day_plan(ward, day, difficulty)["kinds"]):
                return ward * DAYS_PER_WARD + day + 1
    return None


def defs_xml(name, ward, day, difficulty, kinds_table):
    p = day_plan(ward, day, difficulty)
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
    for kind, count in p["kinds"]:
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
        PREVIOUS_GOALS[difficulty] = read_goals(os.path.join(data_dir, "maps", difficulty))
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
            new = [k for k, _ in day_plan(ward, day, difficulty)["kinds"] if k not in seen_kinds]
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
