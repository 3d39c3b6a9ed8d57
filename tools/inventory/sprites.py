#!/usr/bin/env python3
"""Writes data/gfx/sprites.xml, the sprite inventory of the game.

Every entity prototype copies its sprite by name at start-up and other code selects framesets by name,
so this file must name every sprite and every frameset the game asks for. The pictures themselves are
drawn by the data generator from the frame rectangles written here.

Run from anywhere: python3 tools/inventory/sprites.py [OUT]  (OUT defaults to data/gfx/sprites.xml)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritelib import NO_BOX, OFF_GRID, Frameset as F, Sprite, check, to_xml  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "sprites.xml")

# Built by the start-up in code; never in the file.
BUILT_IN_CODE = {"VANTOR_LOGO", "TS_LOGO", "LOADING", "LOADINGBG", "LOADINGLOGO", "LOADINGLOGOFILL"}

sprites = []


def add(name, framesets, hold=False, comment=None, src=None):
    sprites.append(Sprite(name, framesets, hold=hold, comment=comment, src=src))


def whole(w, h, inset=0):
    return (inset, inset, w - 2 * inset, h - 2 * inset)


def prop(name, w, h, framesets=("FRAMESET1",), count=1, delay=150, foot=None, action=True, sort=None,
         hold=False, comment=None):
    """A thing standing in the ward or on a screen: footprint at its bottom, clickable over its picture."""
    if foot is None:
        foot = (0, h - max(8, h // 4), w, max(8, h // 4) - 2)
    act = whole(w, h) if action is True else (action or NO_BOX)
    fss = [F(n, w, h, count=count, delay=delay, base=foot, action=act, sort=sort) for n in framesets]
    add(name, fss, hold=hold, comment=comment)


def flat(name, w, h, framesets=("FRAMESET1",), count=1, delay=150, action=False, hold=False, comment=None,
         repeat=True):
    """A picture without a footprint: panels, captions, particles, parts drawn over their container."""
    act = whole(w, h) if action is True else (action or NO_BOX)
    fss = [F(n, w, h, count=count, delay=delay, base=NO_BOX, action=act, sort=0, repeat=repeat)
           for n in framesets]
    add(name, fss, hold=hold, comment=comment)


# ---------------------------------------------------------------------------------------------------
# Invisible entities (generators, triggers, windows, text boxes, the action queue, the fader ...).
# No footprint and no action box: they never touch the cursor or the doctor.
add("EMPTY", [F("FRAMESET1", 4, 4, base=NO_BOX, action=NO_BOX, sort=0)], hold=True,
    comment="invisible entities: draw nothing")

# ---------------------------------------------------------------------------------------------------
# Patients.
#
# A patient draws its body, then an untinted skin overlay at the body's frameset INDEX and frame, so the
# street clothes, the pyjamas and the skin of one body kind share one frameset order and frame counts.
# The street-clothes sprites carry the pyjama framesets too: every name a rule may set resolves.
#
# Body frame W x H; the body stands on its whole frame (a patient snapped onto a chair has its frame
# bottom at the chair's seat), sorts near its feet, and is grabbed by its action box. In bed (frames
# LYING and the bed states) the patient lies at bed + (38, -10) and its action box covers the bed, so
# the doctor at the bed's use point touches the patient.
BODY_FRAMESETS = [  # name, frames, delay, in bed
    ("FRAMESET1", 2, 500, False),
    ("LYING", 2, 600, True),
    ("RUNNING", 4, 150, False),
    ("DRINKING", 4, 250, True),
    ("EXITING_GOOD", 4, 250, True),
    ("EXITING_BAD", 4, 250, True),
    ("ILL1", 2, 300, True),
    ("GIVEMONEY", 2, 300, True),
    ("ILIKEYOU", 2, 300, True),
]
# Contents follow their container's frameset changes unless told otherwise, so the arm carries every
# body frameset (in the body's order) and the head every body frameset besides its own moods.
ARM_FRAMESETS = [n for n, _, _, _ in BODY_FRAMESETS]
HEAD_FRAMESETS = ["FRAMESET1", "ILL1", "ILL2", "ILL3", "ILL1WAITING", "ILL2WAITING", "ILL3WAITING",
                  "VERYGOOD", "GOOD", "BAD", "VERYBAD", "BORED", "LYING", "GIVEMONEY", "ILIKEYOU",
                  "RUNNING", "DRINKING", "EXITING_GOOD", "EXITING_BAD"]
BODY_SIZE = {"MAN": (48, 96), "WOMAN": (48, 96), "BMAN": (56, 100), "BWOMAN": (56, 100), "DITE": (40, 76)}
HEAD_SIZE = {"MAN": (48, 40), "WOMAN": (48, 40), "BMAN": (56, 42), "BWOMAN": (56, 42), "DITE": (40, 34)}
# Relative offset of a patient lying in its bed (the bed places it there).
BED_OFFSET = {"MAN": (38, -10), "WOMAN": (38, -10), "BMAN": (38, -10), "BWOMAN": (38, -10), "DITE": (38, -7)}
BED_W, BED_H = 112, 104


def body_framesets(kind, boxes=True):
    w, h = BODY_SIZE[kind]
    ox, oy = BED_OFFSET[kind]
    upright_act = (4, 4, w - 8, h - 8)
    # The bed area from x 8 to 108 and y 10 to 96, in the patient's own coordinates.
    bed_act = (8 - ox, 10 - oy, 100, 86)
    out = []
    for name, count, delay, in_bed in BODY_FRAMESETS:
        if boxes:
            out.append(F(name, w, h, count=count, delay=delay, base=(0, 0, w, h),
                         action=bed_act if in_bed else upright_act, sort=h - 6))
        else:
            out.append(F(name, w, h, count=count, delay=delay, base=NO_BOX, action=NO_BOX, sort=0))
    return out


def arm_framesets(kind):
    w, h = BODY_SIZE[kind]
    counts = {n: c for n, c, _, _ in BODY_FRAMESETS}
    delays = {n: d for n, _, d, _ in BODY_FRAMESETS}
    return [F(n, w, h, count=counts[n], delay=delays[n], base=NO_BOX, action=NO_BOX, sort=0)
            for n in ARM_FRAMESETS]


for kind in ["MAN", "WOMAN", "BMAN", "BWOMAN", "DITE"]:
    add(kind + "PYZAMO", body_framesets(kind), hold=True,
        comment="patient body in pyjamas, tinted with the bed colour (kind %s)" % kind)
    add(kind + "PYZAMO_SKIN", body_framesets(kind, boxes=False), hold=True,
        comment="untinted skin over the body: same frameset order and frame counts as the bodies")
    add(kind + "PYZAMORUKA", arm_framesets(kind), hold=True, comment="pyjama arm, tinted")
    add(kind + "PYZAMORUKA_SKIN", arm_framesets(kind), hold=True,
        comment="untinted skin over the arm: same frameset order and frame counts as the arm")

# Street-clothes sprites and heads, by sprite name (not entity name: two pairs of kinds cross).
STREET = {
    "NEMOCNEJ1": "MAN", "PACIENT1": "MAN", "PACIENT2": "WOMAN", "PACIENT3": "WOMAN", "PACIENT4": "MAN",
    "PACIENT5": "MAN", "PACIENT9": "MAN", "PACIENT10": "WOMAN", "PACIENT11": "MAN", "PACIENT12": "WOMAN",
    "PACIENT13": "BWOMAN", "PACIENTSTAROSTA": "WOMAN", "PACIENTSAMAN": "MAN", "BLAZEN1": "MAN",
    "BLAZEN2": "WOMAN", "BLAZEN3": "MAN", "BLAZEN4": "WOMAN", "BLAZENCELEBRITA": "MAN",
    "DITEPACIENT1": "DITE", "DITEPACIENT2": "DITE", "DITEPACIENT3": "DITE", "DITEPACIENT4": "DITE",
    "DITEHELMUT": "DITE",
}
for sprite_name, kind in STREET.items():
    add(sprite_name, body_framesets(kind), comment="patient in street clothes (body kind %s)" % kind)
for sprite_name, kind in STREET.items():
    w, h = HEAD_SIZE[kind]
    add(sprite_name + "HLAVA",
        [F(n, w, h, count=2, delay=400, base=NO_BOX, action=NO_BOX, sort=0) for n in HEAD_FRAMESETS],
        comment="patient head, drawn at the patient's position over the body")

# Hearts row: FRAMESETk shows k of five hearts full. It hangs 48 pixels right of its patient and 26 down,
# and patients sit 55 pixels apart on couches and the bench, the next one drawn over it: only the 7 columns
# before the next seat stay clear of every patient's picture, so the five hearts stand in a column there,
# the full ones at the bottom. Bouncing about its centre (up to 1.65 times) the column stays clear of its
# neighbours' columns.
# Meter bar: exactly 21 pixels high (clipped from the top).
flat("SRDICKA", 7, 36, framesets=["FRAMESET0", "FRAMESET1", "FRAMESET2", "FRAMESET3", "FRAMESET4",
                                  "FRAMESET5"], hold=True)
flat("BAR", 8, 21, hold=True)
flat("BAROUTLINE", 12, 25)

# ---------------------------------------------------------------------------------------------------
# The doctor. Body frameset order DOWN, LEFT, RIGHT, UP, BORED1-3, VYSETRENI; the shoes and the
# stethoscope are drawn at the body's frameset index and frame, so they share order and frame counts.
# Feet point = centre of the base box = (32, 92). The hands follow the body's frameset names; their
# hold points go by the hand's frameset index: 0-2 (front and side views) and 3 (UP, the back view,
# where left and right swap sides).
DOC_W, DOC_H = 64, 96
DOC_FRAMESETS = [("DOWN", 4, 150, True), ("LEFT", 4, 150, True), ("RIGHT", 4, 150, True),
                 ("UP", 4, 150, True), ("BORED1", 6, 150, False), ("BORED2", 6, 150, False),
                 ("BORED3", 6, 150, False), ("VYSETRENI", 4, 200, True)]
DOC_BASE = (24, 88, 16, 8)
DOC_ACTION = (4, 4, 56, 92)


def doctor_framesets(boxes):
    return [F(n, DOC_W, DOC_H, count=c, delay=d, repeat=r, base=DOC_BASE if boxes else NO_BOX,
              action=DOC_ACTION if boxes else NO_BOX, sort=92 if boxes else 0)
            for n, c, d, r in DOC_FRAMESETS]


def overlay_framesets():
    # The doctor puts his shoes and stethoscope on "FRAMESET1" when he is made; it comes last, so that
    # the framesets the body selects by index keep the body's order.
    return doctor_framesets(False) + [F("FRAMESET1", DOC_W, DOC_H, base=NO_BOX, action=NO_BOX, sort=0)]


def hand_framesets():
    fs = {n: F(n, DOC_W, DOC_H, count=c, delay=d, repeat=r, base=NO_BOX, action=NO_BOX, sort=0)
          for n, c, d, r in DOC_FRAMESETS}
    order = [fs["DOWN"], fs["LEFT"], fs["RIGHT"], fs["UP"],
             F("FRAMESET1", DOC_W, DOC_H, base=NO_BOX, action=NO_BOX, sort=0),
             F("INVISIBLE", 1, 1, base=NO_BOX, action=NO_BOX, sort=0),
             fs["BORED1"], fs["BORED2"], fs["BORED3"], fs["VYSETRENI"]]
    return order


for prefix in ["", "M"]:
    for n in range(1, 6):
        body = "%sPLAYER%d" % (prefix, n)
        who = "male" if prefix else "female"
        add(body, doctor_framesets(True), hold=True, comment="doctor body, %s, look %d" % (who, n))
        for hand in ["LEFTDOWN", "LEFTUP", "RIGHTDOWN", "RIGHTUP"]:
            add(body + hand, hand_framesets(), hold=True,
                comment=None if hand != "LEFTDOWN" else "doctor's hands: DOWN = empty, UP = carrying")
        add("%sSHOES%d" % (prefix, n), overlay_framesets(), hold=True)
        add("%sSTETO%d" % (prefix, n), overlay_framesets(), hold=True)

# Things the doctor carries: centred on a hand's hold point; INVISIBLE while the hands are hidden.
for name, w, h in [("RECEPT", 24, 16), ("DRINK", 16, 26), ("GREENDRINK", 26, 16), ("KNIHA", 22, 26),
                   ("TOY", 26, 26), ("ODPAD", 32, 26), ("SPREJ", 16, 32)]:
    add(name, [F("FRAMESET1", w, h, base=NO_BOX, action=whole(w, h), sort=0),
               F("INVISIBLE", 1, 1, base=NO_BOX, action=NO_BOX, sort=0)])
# Medicine for one bed, by stage of the medicine upgrade; the bed number is drawn at (x..x+20, y+23).
for n in range(1, 6):
    add("LEK%d" % n, [F("FRAMESET1", 20, 32, base=NO_BOX, action=(0, 0, 20, 32), sort=0),
                      F("INVISIBLE", 1, 1, base=NO_BOX, action=NO_BOX, sort=0)])

# ---------------------------------------------------------------------------------------------------
# Beds: frame 112 x 104. The footprint (8, 16, 80, 72) ends more than one cell left of the use point
# (120, 100), so the doctor's standing cell is never blocked by the bed, wherever it stands. Children:
# pillow at (0, 10), blanket at (0, 50), rail and aura at (0, 0); a patient lies at (38, -10).
BED_BASE = (8, 16, 80, 72)
BED_MODELS = ["POSTEL1", "POSTEL2", "POSTEL3", "POSTEL3B", "POSTEL4", "POSTEL4B", "POSTEL5", "POSTEL5B",
              "POSTEL5C"]
for name in BED_MODELS:
    sets = [F("FRAMESET1", BED_W, BED_H, base=BED_BASE, action=whole(BED_W, BED_H), sort=16)]
    if name == "POSTEL4":
        sets.append(F("BROKEN", BED_W, BED_H, count=2, delay=300, base=BED_BASE,
                      action=whole(BED_W, BED_H), sort=16))
    add(name, sets, comment="bed frame; pillow, blanket, rail, aura and lamps are separate children")
for name in ["POSTEL1POLSTAR", "POSTEL3POLSTAR"]:
    flat(name, BED_W, 40, framesets=["FRAMESET1", "OBSAZENE", "ROZHAZENE"],
         comment="pillow, tinted with the bed colour")
for name in ["POSTEL1PRIKRYVKA", "POSTEL3PRIKRYVKA"]:
    flat(name, BED_W, 54, framesets=["FRAMESET1", "OBSAZENE", "ROZHAZENE"],
         comment="blanket, tinted with the bed colour")
    flat(name + "_SKIN", BED_W, 50, framesets=["FRAMESET1", "OBSAZENE", "ROZHAZENE"],
         comment="untinted part of the blanket, drawn 37 (style 3: 40) pixels above it")
for name in BED_MODELS:
    sets = ["FRAMESET1", "BROKEN"] if name == "POSTEL4" else ["FRAMESET1"]
    flat(name + "DOLNIMRIZ", BED_W, BED_H, framesets=sets,
         comment="lower rail drawn over the patient; the bed number goes on its plate near (63, 76)")
for name in ["POSTEL1AURA", "POSTEL3AURA", "POSTEL4AURA", "POSTEL4BAURA", "POSTEL5AURA", "POSTEL5BAURA",
             "POSTEL5CAURA"]:
    sets = ["FRAMESET1", "BROKEN"] if name == "POSTEL4AURA" else ["FRAMESET1"]
    add(name, [F(n, BED_W, BED_H, base=OFF_GRID, action=NO_BOX, sort=0) for n in sets],
        comment="glow around the bed; its footprint stays off the map so the bed's cells stay blocked")
flat("REDLIGHT", 12, 12, hold=True)
flat("GREENLIGHT", 12, 12, hold=True)

# ---------------------------------------------------------------------------------------------------
# Cursor: the hot spot is the entity position; it touches exactly the pixel under the mouse.
# Frame 0 button up, frame 1 pressed (the frames are chosen by code, not played).
for name, sets, count in [("KURZOR", ["NEUTRAL", "POINT", "DRAG"], 2), ("KURZOR2", ["FRAMESET1", "ACTIVE"], 4)]:
    add(name, [F(n, 32, 32, count=count, delay=150, base=(0, 0, 1, 1), action=(0, 0, 1, 1), sort=0)
               for n in sets], hold=True, comment="mouse pointer; hot spot at the top-left corner")
# The click sign: its base box is the area a click must hit.
add("OK", [F("FRAMESET1", 32, 20, base=(0, 0, 32, 20), action=NO_BOX, sort=0)], hold=True)

# ---------------------------------------------------------------------------------------------------
# Couches: seats every 55 pixels from x 0; a seated patient stands at couch + (55 i, 0).
for name, seats in [("SOFA1", 5), ("SOFA1B", 6), ("SOFA2", 5), ("SOFA3", 5), ("SOFA4", 5)]:
    w = 55 * seats + 5
    prop(name, w, 96, foot=(0, 56, w, 36), sort=40, comment="waiting couch, %d seats" % seats)

# Band.
prop("PODIUM", 200, 80, count=4, delay=150, foot=(0, 20, 200, 56), sort=20,
     comment="band podium; musicians stand at (60, -95) and (120, -72)")
for name, w, h in [("HUDEBNIK1", 56, 110), ("HUDEBNIK2", 56, 100)]:
    flat(name, w, h, count=4, delay=150, action=True)
    flat(name + "AURA", w + 10, h + 10)

# Pharmacy counters (starting frameset "EMPTY"), their glows and the two nurses.
# The three back-wall models put their medicines on fixed screen places (y 62 to 76) in front of their
# shelves; standing at y 16 against the back wall, they sort on a line above those places (16 + 40 = 56),
# so a medicine lying there is drawn over the counter, while the pharmacy nurse behind it (feet at y 44)
# stays behind. The first ward's counter stands free in the room and sorts on its footprint.
for name, w, h in [("LEKARNA", 160, 96), ("LEKARNA2", 240, 96), ("LEKARNA3", 200, 96), ("LEKARNA4", 200, 96)]:
    prop(name, w, h, framesets=["EMPTY"], foot=(0, h - 40, w, 36), sort=h - 40 if name == "LEKARNA" else 40,
         comment="pharmacy counter")
for name, w, h in [("LEKARNAAURA", 176, 114), ("LEKARNA2AURA", 248, 124), ("LEKARNA3AURA", 216, 114)]:
    flat(name, w, h)
prop("SESTRALEKARNASMALL", 48, 80, count=4, delay=200, foot=(8, 68, 32, 10), action=False,
     comment="pharmacy nurse, shown while medicines are being made")
prop("SESTRAPULT", 64, 80, count=4, delay=200, foot=(4, 68, 56, 10), action=False,
     comment="nurse at her desk")
prop("SESTRADIAGNOZA", 48, 96, framesets=["FRAMESET1", "AKTIVNI"], count=4, delay=150,
     foot=(8, 84, 32, 10), action=False, comment="diagnosis nurse: AKTIVNI while she measures")

# Examination chairs: a patient dropped on a chair sits with its frame bottom at the centre of the
# chair's footprint. The gauge stands at chair x + 45 / 58 / 34 / 43, y - 5.
for name, w in [("ZIDLE", 56), ("ZIDLE2", 64), ("ZIDLE3", 48), ("ZIDLE4", 56)]:
    prop(name, w, 72, foot=(4, 40, w - 8, 28), sort=40, comment="examination chair")
for name, w, h in [("ZIDLEAURA", 56, 72), ("ZIDLE2AURA", 64, 72), ("ZIDLE3AURA", 54, 84), ("ZIDLE4AURA", 56, 72)]:
    flat(name, w, h)
# Blood-pressure gauge: dial with three framesets, the fill column at (19, 0), 67 pixels high.
add("TLAKOMER", [F(n, 32, 80, base=OFF_GRID, action=NO_BOX, sort=60)
                 for n in ["FRAMESET1", "FRAMESET2", "FRAMESET3"]],
    comment="gauge: low, middle, high; walkable, so it never unblocks the chair beside it")
add("TLAKOMERFULL", [F("FRAMESET1", 8, 67, base=OFF_GRID, action=NO_BOX, sort=0)])
prop("CEDULKASTAVY", 48, 40, foot=(0, 30, 48, 8))

# Dispensers: the item is shown at the item offset; footprints end more than one cell above the use point.
prop("MEDDRINK", 64, 128, foot=(4, 84, 56, 32), sort=84,
     comment="drink machine: drink at (29, 80), lamp at (10, 87), use point (30, 150)")
prop("STROMAUTOMAT", 64, 120, foot=(8, 96, 48, 20), sort=96,
     comment="banana tree: banana at (9, 100), use point (25, 130)")
prop("KNIHOVNA", 140, 180, foot=(0, 140, 140, 36), sort=140,
     comment="bookcase: book at (95, 115), use point (110, 220)")
prop("TOYMATE", 96, 72, foot=(0, 40, 96, 28), sort=40, comment="toy box: toy at (42, 0), use point (50, 100)")
flat("AUTOMATSVETLO", 10, 10, framesets=["RED", "GREEN"], count=2, delay=300)

# Carts, cabinet, stick stand, spray stand.
for name in ["VOZIK", "VOZIK2", "VOZIK3", "VOZIK4"]:
    prop(name, 80, 64, foot=(0, 24, 80, 32), sort=24, comment="laundry hamper, use point (40, 90)")
prop("SKRINKA", 80, 64, foot=(0, 24, 80, 32), sort=24, comment="cabinet, use point (40, 90)")
prop("HULKAPODSTAVEC", 24, 48, foot=(0, 36, 24, 10), sort=36,
     comment="stick stand; a click must hit this action box")
flat("HULKA", 8, 48)
prop("ANTIV", 48, 64, foot=(4, 4, 40, 32), sort=36,
     comment="spray stand: can at (8, 23), use point (30, 70) below its footprint")

# Germs and puffs.
for name in ["BACILY", "BACILY2", "BACILY3", "BACILY4", "BACILY5"]:
    add(name, [F("FRAMESET1", 32, 32, count=4, delay=120, base=(4, 4, 24, 24), action=(4, 4, 24, 24),
                 sort=28)], comment="germ")
add("PRACH", [F(n, 32, 32, count=2, delay=150, base=NO_BOX, action=(4, 4, 24, 24), sort=0)
              for n in ["FRAMESET1", "RED"]], comment="dust puff; RED is the spray puff that clears germs")

# Ward scenery and event props.
prop("NOTES", 96, 96, foot=(0, 80, 96, 12), sort=0, comment="notice board; day number at x+30..60, y+60")
prop("BALCONY", 200, 120, foot=(0, 100, 200, 16), sort=0)
flat("KUKATKO", 48, 48)
prop("PLANT1", 48, 80, foot=(8, 66, 32, 10), sort=66)
add("PROPADLINA", [F("FRAMESET1", 64, 48, base=(4, 4, 56, 40), action=NO_BOX, sort=0)],
    comment="trapdoor on the floor: the doctor walks slowly over its footprint")
for name, sets in [("CLINIC1STUL", ["RIGHT"]), ("CLINIC2STUL", ["RIGHT"]), ("CLINIC3STUL", ["FRAMESET1"]),
                   ("CLINIC4STUL", ["FRAMESET1"])]:
    prop(name, 128, 96, framesets=sets, count=4, delay=200, foot=(0, 60, 128, 32), sort=60)
flat("PARROT", 48, 64, count=4, delay=200)
flat("MASOZRAVKA", 48, 80)
prop("OPICKA", 72, 130, framesets=["FRAMESET1", "JUMP", "RAJTUJE", "DESTROYED"], count=4, delay=150,
     foot=NO_BOX, action=(8, 70, 56, 60), sort=120,
     comment="monkey, drawn at the bottom of its frame: it lands at bed + (30, -95) and sits on the patient")
flat("MODRESRDCE", 24, 22)
flat("SRDCE", 24, 22)
add("MOTYL", [F(n, 32, 24, count=c, delay=120, base=OFF_GRID, action=(0, 0, 32, 24), sort=24)
              for n, c in [("FRAMESET1", 2), ("MRKANI", 2), ("LET", 4)]], comment="butterfly")
prop("OPRAVAR", 64, 96, framesets=["FRAMESET1", "WORK", "NUDA"], count=4, delay=150,
     foot=(24, 86, 16, 8), action=(4, 4, 56, 92), sort=92, comment="repairman; works at bed + (105, 0)")
for name in ["RODICE1", "RODICE2", "RODICE3"]:
    prop(name, 56, 96, framesets=["WAITING", "SMUTNO", "MATCH"], count=2, delay=300, foot=(16, 86, 24, 8),
         action=(4, 4, 48, 88), sort=92, comment="visiting parent; bed number drawn at (6..20, 62)")
prop("SASEK", 64, 110, framesets=["MRKANI", "OBJEVENISE", "AKCE"], count=4, delay=150,
     foot=(24, 100, 16, 8), action=(4, 4, 56, 104), sort=104, comment="clown")
# The clown's appearance plays once; the controller waits for its end.
sprites[-1].framesets[1].repeat = False
sprites[-1].framesets[1].count = 6
prop("DOKTORKA", 64, 96, framesets=["RIGHT", "LEFT"], count=4, delay=150, foot=(24, 88, 16, 8),
     action=(4, 4, 56, 92), sort=92, comment="strolling doctor")
flat("HLASIC", 64, 64, count=2, delay=200, comment="alarm announcer; red lamp at (-22, -20)")
flat("OADJUSTER_SKLO", 64, 64)
flat("OADJUSTER_RUCICKA", 8, 30)

# Small effects.
flat("WHITEPARTICLE", 12, 12)
flat("REDSTARPARTICLE", 16, 16)
flat("NAPISCURED", 130, 40)
flat("NAPISLOST", 130, 40)
flat("NAPISGOAL", 200, 60)
flat("NAPISEXPERTGOAL", 280, 60)
flat("Z", 48, 48)
flat("BUBLINA", 24, 24)

# Ward upgrade decorations.
for name, w, h in [("CLINIC1UPGRADE1", 96, 96), ("CLINIC1UPGRADE2", 96, 96), ("CLINIC1UPGRADE3", 128, 96),
                   ("CLINIC2UPGRADE1", 96, 96), ("CLINIC2UPGRADE2", 96, 96), ("CLINIC2UPGRADE3", 128, 96),
                   ("CLINIC3UPGRADE1", 96, 96), ("CLINIC3UPGRADE2", 96, 96), ("CLINIC3UPGRADE3", 128, 96),
                   ("CLINIC4UPGRADE1", 192, 128)]:
    prop(name, w, h, foot=(0, h - 24, w, 20), sort=h - 24, action=False)

# ---------------------------------------------------------------------------------------------------
# Shop, upgrades and perks.
for name in ["UPGRADEMEDS1", "UPGRADEMACHINES", "UPGRADEDIAGNOSTIC", "UPGRADESPEED", "UPGRADEREG"]:
    flat(name, 320, 45, action=True, comment="shop row: stars at x 65..157, price at (169, 25), BUY at (230, 10)")
for name in ["PERKTOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS"]:
    flat(name, 70, 70, action=True)
flat("PERKSAREA", 290, 70, action=True)
flat("PUNTIK", 16, 16, framesets=["EMPTY", "FULL"])
flat("UPGRADEHELP", 145, 104, comment="help bubble; text at (42, 20), 60 wide")
flat("UPGRADESICO", 96, 64, framesets=["FRAMESET1", "OPEN", "CLOSED"], count=2, delay=300, action=True)
flat("UPGRADESESIT2", 360, 500, action=True, hold=True, comment="shop notebook; close box at (314, 10)")
flat("BUYBUTTON", 87, 36, action=True)
flat("UPGRADECANCEL", 87, 36, action=True)
for name in ["BURSTICON", "LUCKICON", "VIRUSICON"]:
    add(name, [F("FRAMESET1", 30, 30, action=(0, 0, 30, 30), sort=0),
               F("FLASH", 30, 30, count=4, delay=100, action=(0, 0, 30, 30), sort=0)])
flat("CURETOUCHICON", 30, 30, action=True)

# DNA lab.
for n in range(1, 8):
    flat("DNA%d" % n, 48, 48, action=True, comment="DNA piece, tinted and scaled by code" if n == 1 else None)
flat("MISKA", 96, 64, action=True, comment="lab dish; order piece at (-7, -11), received piece at (27, 17)")

# ---------------------------------------------------------------------------------------------------
# Menus, windows and screens.
flat("MAGNET", 20, 20, hold=True)
flat("MENUBUTTON", 224, 44, action=True, hold=True, comment="menu button plate and input box")
flat("MENUQUESTIONWINDOW", 320, 220, action=True, hold=True)
flat("MENUCLOSE", 32, 32, action=True, hold=True)
flat("SLIDERTOP", 16, 24, action=(-20, -15, 56, 39), hold=True,
     comment="slider knob, 15 pixels below its track's line. A drag pulls the one-pixel cursor onto that line and\n"
             "       places the knob a frame after the mouse, stretched 209 to 200 and 10 pixels left of it: the action box\n"
             "       reaches up to the line and 20 pixels to either side, so the knob stays grabbed while it is dragged")
flat("MENUSLIDER", 230, 40, action=True, hold=True, comment="slider track, 209 pixels of travel")
# UNCHECKED first: a panel that takes the box in passes its own frameset down, and a box then shows
# its first frameset until its state is applied again.
flat("MENUCHECKBOX", 224, 36, framesets=["UNCHECKED", "CHECKED"], action=True, hold=True)
flat("MAPKALOGO", 180, 110, hold=True)
flat("MENUBG", 320, 400, action=True, hold=True,
     comment="menu panel; buttons at x 50 from y 86 down to y 364 (the hero choice's BACK)")
flat("HERO_M", 53, 135, action=True,
     comment="the hero choice centres each caption under a picture 53 (male) and 65 (female) pixels wide")
flat("HERO_F", 65, 135, action=True)
flat("UPGRADESESIT", 320, 500, action=True, comment="profiles notebook")
flat("COMIC", 800, 600)
flat("VICTORYPLAYERF", 300, 400)
flat("VICTORYPLAYERM", 300, 400)
flat("VICTORYCONGRATS", 400, 150)
flat("VICTORYCONFETTI", 800, 600)
for name in ["VICTORYBGBW", "VICTORYBGBWM", "VICTORYBGBWF", "MENUBW"]:
    flat(name, 800, 600)
flat("SIPKA", 48, 64, hold=True, comment="arrow pointing down; turned by code")
flat("TUTORIALBG", 800, 130, action=(336, 0, 464, 130), hold=True,
     comment="tutorial and tip panel: a board from x 336, the left corner see-through; text at (375, 28)")
flat("INTROTABLE", 300, 450, comment="day-intro notebook")
flat("SIDEBAR", 160, 300, comment="new-patient flap of the intro notebook")
flat("OUTROTABLE", 300, 380, comment="summary notebook; figures from y 90, the outro text from y 250")

# Status bars, clock and the closed sign.
flat("PODKLAD1", 400, 60, hold=True)
flat("PODKLAD1B", 400, 60, hold=True)
flat("IKONKYPOZADI", 132, 34, hold=True)
flat("STATUSSCORES", 120, 20, framesets=["GOAL", "EXPERT"], hold=True)
flat("BARRUCICKA", 40, 40, hold=True, comment="day-progress hand: the needle runs up from the frame centre, which it turns about")
flat("STATUSMENU", 76, 20, action=True, hold=True)
flat("HODINY", 40, 44, hold=True, comment="clock face; the hand at (12, 14) turns about the face centre (20, 22)")
flat("HODINYRUCICKA", 16, 16, hold=True, comment="clock hand: runs up from the frame centre")
# The closed sign hangs in front of the ward at the end of the day: it keeps its footprint, which the doctor
# walks around, but its sort line lies below the playfield, so the counter, the doctor and whatever else
# stands on the floor are drawn before it and never over it.
add("CLOSED", [F("FRAMESET1", 120, 60, base=(0, 44, 120, 12), action=(0, 0, 120, 60), sort=600)],
    comment="closed sign: drawn after everything on the floor")

# World map.
flat("MAPSTAR", 48, 48, count=4, delay=150, action=True)
for name in ["MAPCLINIC1", "MAPCLINIC2", "MAPCLINIC3", "MAPCLINIC4"]:
    flat(name, 160, 120)
flat("PLAYICO", 96, 64, action=True)
flat("MAINMENUICO", 96, 64, action=True)
flat("LEVELCOMPLETED", 16, 16, framesets=["FRAMESET1", "FRAMESET2"], action=True)
for name, w, h in [("MAPVLNY", 160, 48), ("MAPAUTICKA", 96, 32), ("MAPVLAJKA1", 24, 32), ("MAPVLAJKA2", 24, 32),
                   ("MAPVLAJKA3", 24, 32), ("MAPVLAJKA4", 24, 32), ("MAPAPACIENT", 24, 40),
                   ("MAPASESTRA1", 24, 40), ("MAPASESTRA2", 24, 40), ("MAPADOKTOR", 24, 40),
                   ("MAPRIVER1", 200, 80), ("MAPRIVER2", 200, 80), ("MAPRIVERSTONE", 48, 32),
                   ("MAPKOLECKO1", 48, 48), ("MAPKOLECKO2", 48, 48), ("MAPPERISKOP", 32, 48),
                   ("MAPBIRDS", 64, 32), ("MAPLODKY", 96, 48), ("MAPEYES", 48, 24), ("MAPALIGATOR", 96, 40),
                   ("MAPOPICE", 64, 48), ("MAPWINDOW", 32, 32), ("MAPCLOUD1", 180, 80), ("MAPCLOUD2", 160, 70),
                   ("MAPCLOUD3", 140, 60)]:
    flat(name, w, h, count=4, delay=200)
flat("MAPMADOVER", 120, 80)
flat("MAPALETADLO", 72, 56, framesets=["RIGHT"], count=4, delay=150)
flat("MAPPLANE", 72, 56, count=4, delay=150, comment="plane; smoke leaves it at (16, 44) and (53, 23)")
flat("LETADLOKOUR", 8, 8)

HEADER = [
    "The sprites of the game: every sprite an entity or the game's code asks for by name, with every",
    "frameset selected on it. Written by tools/inventory/sprites.py; edit that script, not this file.",
    "",
    "Frames lie left to right, one row per frameset, in the picture named by src (under data/gfx).",
    "Frames of a frameset named INVISIBLE stand for nothing shown: draw them transparent.",
    "bX bY bW bH: footprint on the floor; aX aY aW aH: what the mouse and the doctor touch; sortY: the",
    "line that orders drawing (bY when absent).",
]


def main(argv):
    out_path = os.path.abspath(argv[1]) if len(argv) > 1 else OUT
    problems = check(sprites, excluded=BUILT_IN_CODE)
    if problems:
        for p in problems:
            print("sprites.py:", p, file=sys.stderr)
        return 1
    xml = to_xml(sprites, HEADER)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(xml)
    print("wrote %s: %d sprites" % (os.path.relpath(out_path, ROOT), len(sprites)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
