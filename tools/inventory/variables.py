#!/usr/bin/env python3
"""Writes data/variables.xml: the tuned values of the entity prototypes.

Each "entity" element names a prototype; its other attributes are the exported variables of that
prototype's class: the patients' tunables and sound keys, the tutorial and tip panel texts, the shop's
help texts and the perk icons' uses and durations. "|" breaks a displayed line.

Run from anywhere: python3 tools/inventory/variables.py
"""

import os
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "variables.xml")

# Patient kinds: the construction values of each kind (repeated here so that all tuning lives in one
# place), the voice of its sounds, and the payment-related values the classes leave at 0.
# name: (recoveryspeed, money, patience, pressurespeed, diseasename, voice)
PATIENTS = {
    "NEMOCNEJ1": (0.4, 1, 0.017, 0.012, "Sick", "SWIM"),
    "PACIENT1": (0.4, 1, 0.017, 0.022, "Mad Cow Disease", "COW"),
    "PACIENT2": (0.5, 0.5, 0.008, 0.01, "Swimmers ear", "SWIM"),
    "PACIENT3": (0.3, 8, 0.07, 0.008, "B-Hives", "HIVES"),
    "PACIENT4": (0.38, 2.7, 0.01, 0.015, "Horse Throat", "HORSE"),
    "PACIENT5": (0.27, 4, 0.014, 0.0035, "Hay Fever", "HAY"),
    "PACIENT9": (0.4, 2.2, 0.024, 0.015, "Elephantisis", "ELEPHANT"),
    "PACIENT10": (0.35, 4, 0.01, 0.01, "Shrunken head", "SHRUNK"),
    "PACIENT11": (0.18, 9, 0.015, 0.008, "3rd deg. sideburns", "SIDEB"),
    "PACIENT12": (0.2, 12, 0.035, 0.005, "Leperchaun", "LEPER"),
    "PACIENT13": (0.4, 15, 0.04, 0.012, "Disease", "HIVES"),
    "PACIENTSTAROSTA": (0.15, 7, 0.031, 0.012, "Conjuntiv-iris", "IRIS"),
    "PACIENTSAMAN": (0.2, 20, 0.024, 0.002, "Baboonic plague", "BABOON"),
    "BLAZEN1": (0.6, 1.9, 0.008, 0.012, "Bipolarbear Disorder", "BEAR"),
    "BLAZEN2": (0.6, 3.5, 0.01, 0.015, "Squirrely", "SQUIR"),
    "BLAZEN3": (0.3, 7, 0.015, 0.009, "Dislocated Elvis", "PELVIS"),
    "BLAZEN4": (0.25, 8.5, 0.01, 0.007, "Pearanoid", "PEAR"),
    "BLAZENCELEBRITA": (0.6, 19, 0.008, 0.003, "Napoleon Complex", "NAPOL"),
    "DITEPACIENT1": (0.55, 1.5, 0.008, 0.022, "Polka Pox", "POLKA"),
    "DITEPACIENT2": (0.35, 3, 0.01, 0.01, "Mother Goose Bumps", "GOOSE"),
    "DITEPACIENT3": (0.35, 4.5, 0.025, 0.03, "Chicken Pox", "CHICK"),
    "DITEPACIENT4": (0.2, 5.8, 0.02, 0.018, "Catatonia", "CAT"),
    "DITEHELMUT": (0.65, 10, 0.04, 0.012, "Shingles", "SHING"),
}


def num(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return text if text else "0"


def patient_attrs(name):
    recovery, money, patience, pressure, disease, voice = PATIENTS[name]
    # Richer patients pay bigger bonuses, stay ill longer and may call once more.
    colorbonus = 5 * round((10 + 2 * money) / 5)
    fastservice = 5 * round((20 + 2 * money) / 5)
    meter = 0.5 if money < 5 else (0.7 if money < 10 else 0.9)
    calls = 2 if money < 10 else 3
    return [
        ("colorbonus", num(colorbonus)),
        ("fastservice", num(fastservice)),
        ("money", num(money)),
        ("outbreaktimer", "5000"),
        ("outbreakmaxcount", num(calls)),
        ("maxkaselcount", "1"),
        ("patience", num(patience)),
        ("recoveryspeed", num(recovery)),
        ("meterFull", num(meter)),
        ("pressurespeed", num(pressure)),
        ("diseasename", disease),
        ("soundexithappy1", "EXITHAPPY_%s1" % voice),
        ("soundexithappy2", "EXITHAPPY_%s2" % voice),
        ("soundexitangry1", "EXITANGRY_%s1" % voice),
        ("soundexitangry2", "EXITANGRY_%s2" % voice),
        ("soundmeds1", "MEDS_%s1" % voice),
        ("soundmeds2", "MEDS_%s2" % voice),
        ("soundpanic1", "PANIC_%s1" % voice),
        ("soundpanic2", "PANIC_%s2" % voice),
        ("startupHearts", "0.65"),
    ]


# The first day: one panel per step, each pointing at what the player must do next.
TUTORIAL = [
    ("TUTORIAL1", "Welcome to your first day at the clinic, Doctor! A patient has arrived.|"
                  "Drag the patient from the couch onto the examination chair."),
    ("TUTORIAL1B", "The nurse is measuring the patient's blood pressure.|"
                   "When the gauge is full, click the patient to finish the check."),
    ("TUTORIAL2", "Check done! Now drag the patient into the free bed.|"
                  "A bed of the same colour as the pyjamas earns a colour bonus!"),
    ("TUTORIAL2B", "The patient is resting. Keep an eye on your beds:|"
                   "a patient who needs you will call for the doctor."),
    ("TUTORIAL3", "The patient is calling! Click the patient and the doctor|"
                  "will walk over to make a diagnosis."),
    ("TUTORIAL4", "The doctor has written a prescription.|"
                  "Click the pharmacy counter to hand it in."),
    ("TUTORIAL5", "The pharmacy is preparing the medicine.|It will be ready in a moment."),
    ("TUTORIAL6", "The medicine is ready! Click it to pick it up,|"
                  "then click the patient to hand it over."),
    ("TUTORIAL7", "Well done! The bar beside the patient shows how ill they are.|"
                  "When it is empty, the patient is cured."),
    ("TUTORIAL8", "The patient is cured and wants to pay!|Click the patient to collect the money."),
    ("TUTORIAL9", "The bed is dirty now. Click it and the doctor|will take the sheets off."),
    ("TUTORIAL9B", "Good! A clean bed is ready for the next patient."),
    ("TUTORIAL9C", "Oh dear, both beds need fresh sheets.|"
                   "The doctor has two hands and can carry two bundles at once."),
    ("TUTORIAL9D", "Now take the dirty sheets to the hamper."),
    ("TUTORIAL9E", "Excellent! You know how to run the ward.|Here comes your next patient."),
    ("TUTORIAL10", "A new patient is waiting on the couch: the chair is free for them.|"
                   "Earn enough money before the day ends to reach the goal. Good luck!"),
]

TIPS = [
    ("TIP1", "Wait until the blood-pressure gauge is full.|"
             "Then click the patient: a quick check makes a happy patient!"),
    ("TIP2", "The gauge is full! Click the patient now."),
    ("TIPOUTBREAK", "A patient can fall ill again while recovering.|"
                    "Whenever a patient calls, examine them and bring the medicine."),
    ("TIPOUTBREAK2", "The patient is calling again!|Click the patient to examine them once more."),
    ("TIPSRDICKA", "See the hearts above the patient?|That is the Happiness Meter."),
    ("TIPVIRUS", "Germs are loose in the ward and they upset the patients!|"
                 "Pick up the spray from its stand and walk the doctor into the germs."),
    ("TIPCLOWN", "A clown is visiting the ward!|Click the clown to cheer up every patient."),
    ("TIPPERK", "These are your perks. Click a perk to use it:|"
                "each one helps you out during the day."),
    ("TIPHLASIC", "This is the alarm. When its light is on,|germs are about to break out!"),
    ("TIPSHOP", "Welcome to the upgrade shop!"),
    ("TIPSHOPPERK", "Perks are free! Choose one perk|to help you on your next day."),
    ("REMINDPRESSURE", "This patient's blood pressure rises very slowly.|"
                       "Be patient, and click when the gauge is full!"),
]

# Diagnoses the cure touch heals at once each day: one click arms them all.
CURE_TOUCH_USES = 3


def cure_touch_text(uses):
    """The cure touch's help, which must promise what the icon's uses give."""
    if uses == 1:
        return "Your next|diagnosis|cures at|once."
    words = {2: "two", 3: "three", 4: "four", 5: "five"}
    return "Your next|%s|diagnoses|cure at|once." % words.get(uses, str(uses))


# Shop help bubbles: a narrow text box, so short words.
UPGRADES = [
    ("UPGRADEMEDS1", "Stronger|medicine|cures|faster."),
    ("UPGRADECHARISMA", "Charisma|makes|patients|happier."),
    ("UPGRADEDIAGNOSTIC", "A better|stetho-|scope|speeds up|diagnosis."),
    ("UPGRADESPEED", "Faster|shoes|for a|faster|doctor."),
    ("UPGRADEREG", "Quicker|paper-|work."),
    ("PERKCURETOUCH", cure_touch_text(CURE_TOUCH_USES)),
    ("PERKBURST", "The|doctor|runs|twice as|fast."),
    ("PERKLUCK", "New|patients|match|free|beds."),
    ("PERKVIRUS", "Wipes|out every|germ in|the ward."),
    ("PERKSAREA", "No perk|to take|today."),
]

# Perk icons of the status bar: uses per day and, for the timed perks, how long one use lasts (ms).
PERK_ICONS = [
    ("PERKBURSTICON", 1, 20000),
    ("PERKLUCKICON", 1, 20000),
    ("PERKVIRUSICON", 1, 20000),
    ("PERKCURETOUCHICON", CURE_TOUCH_USES, 20000),
]


def element(name, attrs):
    parts = ["  <entity name=%s" % quoteattr(name)]
    for key, value in attrs:
        parts.append("          %s=%s" % (key, quoteattr(value)))
    return "\n".join(parts) + "/>"


def build():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!--",
           "  Tuned values of the entity prototypes, applied once when each prototype is registered.",
           "  Written by tools/inventory/variables.py; edit that script, not this file.",
           "  \"|\" breaks a line in every displayed text.",
           "-->",
           "<variables>",
           "  <!-- Patients: payment, patience, illness, blood pressure, name and voice of each kind. -->"]
    for name in PATIENTS:
        out.append(element(name, patient_attrs(name)))
    out.append("  <!-- The first day's tutorial steps. -->")
    for name, text in TUTORIAL:
        out.append(element(name, [("text", text)]))
    out.append("  <!-- Tips. -->")
    for name, text in TIPS:
        out.append(element(name, [("text", text)]))
    out.append("  <!-- Shop help texts. -->")
    for name, text in UPGRADES:
        out.append(element(name, [("upgradetext", text)]))
    out.append("  <!-- Perk icons. -->")
    for name, uses, duration in PERK_ICONS:
        out.append(element(name, [("maxuses", str(uses)), ("duration", str(duration))]))
    out.append("</variables>")
    return "\n".join(out) + "\n"


def main():
    for name, text in TUTORIAL + TIPS + UPGRADES:
        if any(ord(c) > 126 for c in text):
            print("variables.py: %s: texts are shown byte by byte, keep them ASCII" % name, file=sys.stderr)
            return 1
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(build())
    print("wrote %s" % os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
