#!/usr/bin/env python3
"""Measures what the person-paced and the lazy player earn on every working day, over several seeds, and
sets the tables make_days.py takes the goals from.

It runs the campaign tests' measuring test (MeasuredDays.Earnings, in the release build's test_campaign,
which is there only with PLUMORA_MEASURE_EARNINGS set) once per day, a few at a time, and keeps every line they print in a file (re-read with
--from). Per day and difficulty it then takes:
  - PERSON: a low quantile of the person-paced player's earnings (the second lowest of the seeds), so that
    a goal set from it does not hang on one lucky seed;
  - PLAYED: the person-paced player's earnings from the day's first seed, the run the campaign tests play
    (no goal asks more, so that the tests hold it to every goal);
  - TYPICAL: the median of the person-paced player's earnings (the expert goal is set from it);
  - LAZY: the most the lazy player earned over the seeds (no goal may lie within its reach).
With --write it replaces those tables in tools/levels/make_days.py (between their markers); run make_days.py
afterwards and commit both.

With --only, the days played replace theirs in the file of the earlier run (--out), and the tables come from
the whole file.

Usage: tools/levels/measure_days.py [--build DIR] [--jobs N] [--only REGEX] [--from FILE] [--out FILE] [--write]
"""

import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAKE_DAYS = os.path.join(HERE, "make_days.py")
LINE = re.compile(r"played (\w+) (\w+) (person|lazy) seed (\d+): earned (-?\d+) .*?cured (\d+), lost (\d+)"
                  r"(, no summary)?")
SUITE = "Measure/MeasuredDays."
TEST = SUITE + "Earnings/"
# The measuring test is instantiated only with this set.
ENV = dict(os.environ, PLUMORA_MEASURE_EARNINGS="1", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
DIFFICULTIES = ["easy", "medium", "hard"]


def list_days(binary):
    out = subprocess.run([binary, "--gtest_list_tests", "--gtest_filter=" + TEST + "*"], capture_output=True,
                         text=True, check=True, env=ENV).stdout
    return [line.split()[0] for line in out.splitlines() if line.startswith("  ")]


def run_day(binary, build, case):
    done = subprocess.run([binary, "--gtest_filter=" + SUITE + case], capture_output=True, text=True, cwd=build,
                          env=ENV)
    return [line for line in done.stdout.splitlines() if line.startswith("played ")]


def day_number(name):
    return int(name[3:]) if name.startswith("day") else 0


def day_of(line):
    """The difficulty and day of a printed line."""
    m = LINE.search(line)
    return (m.group(1), m.group(2)) if m else None


def tables(lines):
    runs = {}
    for line in lines:
        m = LINE.search(line)
        if m:
            key = (m.group(1), m.group(2))
            run = runs.setdefault(key, {"person": [], "lazy": [], "played": None})
            run[m.group(3)].append(int(m.group(5)))
            if m.group(3) == "person" and int(m.group(4)) == day_number(m.group(2)):
                run["played"] = int(m.group(5))
    person, lowest, typical, lazy = {}, {}, {}, {}
    for difficulty in DIFFICULTIES:
        days = sorted((d for (diff, d) in runs if diff == difficulty and d.startswith("day")), key=day_number)
        if not days:
            continue
        person[difficulty] = []
        lowest[difficulty] = []
        typical[difficulty] = []
        lazy[difficulty] = []
        for day in days:
            p = sorted(runs[(difficulty, day)]["person"])
            z = runs[(difficulty, day)]["lazy"]
            person[difficulty].append(p[1] if len(p) > 2 else p[0])
            played = runs[(difficulty, day)]["played"]
            lowest[difficulty].append(p[0] if played is None else played)
            typical[difficulty].append(p[len(p) // 2])
            lazy[difficulty].append(max(z) if z else 0)
    return person, lowest, typical, lazy


def table_text(name, values, comment):
    out = ["%s = {  # %s" % (name, comment)]
    for difficulty in DIFFICULTIES:
        if difficulty not in values:
            continue
        v = values[difficulty]
        out.append('    "%s": [' % difficulty)
        for i in range(0, len(v), 8):
            out.append("        " + ", ".join("%d" % x for x in v[i:i + 8]) + ",")
        out.append("    ],")
    out.append("}")
    return "\n".join(out)


def write_tables(person, lowest, typical, lazy):
    with open(MAKE_DAYS, encoding="utf-8") as f:
        text = f.read()
    block = "\n".join([
        "# >>> measured by tools/levels/measure_days.py",
        table_text("PERSON", person, "a low quantile of the person-paced player's earnings"),
        table_text("PLAYED", lowest, "the person-paced player's earnings in the run the tests play"),
        table_text("TYPICAL", typical, "the median of the person-paced player's earnings"),
        table_text("LAZY", lazy, "the most the lazy player earned"),
        "# <<< measured"])
    start, end = text.index("# >>> measured"), text.index("# <<< measured") + len("# <<< measured")
    with open(MAKE_DAYS, "w", encoding="utf-8", newline="\n") as f:
        f.write(text[:start] + block + text[end:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="", help="a regex the test case names must match")
    parser.add_argument("--from", dest="source", help="read the lines of an earlier run instead of playing")
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "measured_days.txt"))
    parser.add_argument("--write", action="store_true", help="write the tables into make_days.py")
    args = parser.parse_args()

    if args.source:
        with open(args.source, encoding="utf-8") as f:
            lines = f.read().splitlines()
    else:
        binary = os.path.join(args.build, "test_campaign")
        cases = [c for c in list_days(binary) if re.search(args.only, c)]
        lines = []
        with ThreadPoolExecutor(args.jobs) as pool:
            for i, got in enumerate(pool.map(lambda c: run_day(binary, args.build, c), cases)):
                lines += got
                print("%d/%d %s" % (i + 1, len(cases), cases[i]), file=sys.stderr)
        if args.only and os.path.exists(args.out):
            # The days played again replace their lines of the earlier run; the others keep theirs.
            played = {day_of(line) for line in lines}
            with open(args.out, encoding="utf-8") as f:
                lines = [line for line in f.read().splitlines() if line and day_of(line) not in played] + lines
        with open(args.out, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    person, lowest, typical, lazy = tables(lines)
    print(table_text("PERSON", person, "low quantile"))
    print(table_text("PLAYED", lowest, "the tests' run"))
    print(table_text("TYPICAL", typical, "median"))
    print(table_text("LAZY", lazy, "most"))
    if args.write:
        write_tables(person, lowest, typical, lazy)


if __name__ == "__main__":
    main()
