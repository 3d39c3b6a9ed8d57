#!/usr/bin/env python3
"""Makes the table of the played campaign from what the campaign tests print.

Every campaign test prints one line per day and player:
    played medium day3 person: earned 2100 of goal 1500 (expert 2300) = payments 900 + chains 300 +
        cleanup 500 + other 400, cured 6, lost 1
This script reads such lines (from a file, or standard input: the output of
`ctest --test-dir build/release -R PlayedDays -V`, or of the test program itself) and prints, per difficulty,
a row per day with the goal, the expert goal and each player's earnings by source and patients, then a
summary per ward: the goals' range and, per player, the mean earnings, cures, losses and the days on which
it reached the goal and the expert goal.

Usage: tools/levels/campaign_table.py [FILE] [--summary]
"""

import re
import sys
from collections import defaultdict

LINE = re.compile(
    r"played (\w+) (\w+) (\w+)(?: seed \d+)?: earned (-?\d+) of goal (\d+) \(expert (\d+)\) = payments (-?\d+) \+ "
    r"chains (-?\d+) \+ cleanup (-?\d+) \+ other (-?\d+), cured (\d+), lost (\d+)(, no summary)?")
PLAYERS = ["winning", "person", "lazy"]
DIFFICULTIES = ["easy", "medium", "hard"]
DAYS_PER_WARD = 8


def day_number(name):
    return 0 if name == "Tutorial" else int(name[3:])


def read(stream):
    runs = {}
    for text in stream:
        m = LINE.search(text)
        if not m:
            continue
        difficulty, day, player = m.group(1), m.group(2), m.group(3)
        (earned, goal, expert, payments, chains, cleanup, other, cured, lost) = map(int, m.groups()[3:12])
        runs[(difficulty, day, player)] = {
            "earned": earned, "goal": goal, "expert": expert, "payments": payments, "chains": chains,
            "cleanup": cleanup, "other": other, "cured": cured, "lost": lost, "summary": not m.group(13)}
    return runs


def days_of(runs, difficulty):
    return sorted({d for (diff, d, _) in runs if diff == difficulty}, key=day_number)


def ward_of(name):
    n = day_number(name)
    return 0 if n == 0 else (n - 1) // DAYS_PER_WARD + 1


def cell(run):
    if run is None:
        return "%-44s" % "-"
    mark = "" if run["summary"] else "*"
    return "%-44s" % ("%5d %4d/%4d/%4d/%4d %2d+%2d-%s" % (
        run["earned"], run["payments"], run["chains"], run["cleanup"], run["other"], run["cured"], run["lost"],
        mark))


def table(runs):
    out = []
    for difficulty in DIFFICULTIES:
        days = days_of(runs, difficulty)
        if not days:
            continue
        out.append("%s: goal expert | per player: earned payments/chains/cleanup/other cured+ lost- "
                   "(* no summary)" % difficulty)
        out.append("%-9s %5s %6s | %s" % ("day", "goal", "expert", " | ".join("%-44s" % p for p in PLAYERS)))
        for day in days:
            first = next(runs[(difficulty, day, p)] for p in PLAYERS if (difficulty, day, p) in runs)
            out.append("%-9s %5d %6d | %s" % (day, first["goal"], first["expert"], " | ".join(
                cell(runs.get((difficulty, day, p))) for p in PLAYERS)))
        out.append("")
    return out


def summary(runs):
    out = ["%-6s %-5s %-11s | %s" % ("diff", "ward", "goals", " | ".join(
        "%-36s" % ("%s: mean earned, cured, lost, goal/expert days" % p if i == 0 else p)
        for i, p in enumerate(PLAYERS)))]
    for difficulty in DIFFICULTIES:
        wards = defaultdict(list)
        for day in days_of(runs, difficulty):
            wards[ward_of(day)].append(day)
        for ward, days in sorted(wards.items()):
            goals = [next(runs[(difficulty, d, p)]["goal"] for p in PLAYERS if (difficulty, d, p) in runs)
                     for d in days]
            cells = []
            for p in PLAYERS:
                rs = [runs[(difficulty, d, p)] for d in days if (difficulty, d, p) in runs]
                if not rs:
                    cells.append("%-36s" % "-")
                    continue
                n = float(len(rs))
                cells.append("%-36s" % ("%6.0f %4.1f %4.1f  %d/%d of %d" % (
                    sum(r["earned"] for r in rs) / n, sum(r["cured"] for r in rs) / n,
                    sum(r["lost"] for r in rs) / n, sum(r["earned"] >= r["goal"] for r in rs),
                    sum(r["earned"] >= r["expert"] for r in rs), len(rs))))
            out.append("%-6s %-5s %-11s | %s" % (difficulty, "tut" if ward == 0 else str(ward),
                                                 "%d-%d" % (min(goals), max(goals)), " | ".join(cells)))
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    stream = open(args[0], encoding="utf-8", errors="replace") if args else sys.stdin
    runs = read(stream)
    lines = summary(runs) if "--summary" in sys.argv else table(runs) + summary(runs)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
