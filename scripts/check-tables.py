#!/usr/bin/env python3
"""Checks the reference tables of a PATDAT folder after runs that extend them.

  check-tables.py PATDAT [--soils FILE] [--titles FILE]

Always: KISHITU.TXT and XKISHITU.TXT exist and hold only whole records (six
fields, ended by CR LF), L1.txt-L3.txt only records of two fields, and the two
soil lists agree on every code they both hold (one name a code).
--soils FILE: every name of the file (one a line, UTF-8) is in both lists
exactly once, and the codes of these names are 1000, 1001, ... each once.
--titles FILE: every name of the file is in L2.txt exactly once, each record
with a code of its own.
"""
import argparse
import os
import sys


def records(path, fields):
    data = open(path, "rb").read()
    problems = []
    if data and not data.endswith(b"\r\n"):
        problems.append(f"{path}: the last record is not whole")
    rows = []
    for number, line in enumerate(data.decode("cp932", "replace").split("\r\n")[:-1], 1):
        row = line.split(",")
        if len(row) != fields:
            problems.append(f"{path}: record {number} has {len(row)} fields")
        rows.append(row)
    return rows, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--soils")
    parser.add_argument("--titles")
    args = parser.parse_args()
    problems = []
    lists = {}
    for name in ("KISHITU.TXT", "XKISHITU.TXT"):
        path = os.path.join(args.folder, name)
        if not os.path.exists(path):
            problems.append(f"{name} is missing")
            continue
        lists[name], found = records(path, 6)
        problems += found
    for name in ("L1.txt", "L2.txt", "L3.txt"):
        path = os.path.join(args.folder, name)
        if os.path.exists(path):
            problems += records(path, 2)[1]

    names_of_code = {}
    for name, rows in lists.items():
        for row in rows:
            if len(row) == 6:
                names_of_code.setdefault(row[0], {}).setdefault(name, set()).add(row[1])
    for code, by_list in names_of_code.items():
        names = set().union(*by_list.values())
        if len(names) > 1:
            problems.append(f"code {code} stands for {sorted(names)}")

    if args.soils:
        wanted = open(args.soils, encoding="utf-8").read().split()
        codes = set()
        for name, rows in lists.items():
            added = [row for row in rows if len(row) == 6 and row[1] in wanted]
            if sorted(row[1] for row in added) != sorted(wanted):
                problems.append(f"{name}: {len(added)} of the {len(wanted)} names, "
                                f"{len({row[1] for row in added})} distinct")
            codes |= {int(row[0]) for row in added}
        if sorted(codes) != list(range(1000, 1000 + len(wanted))):
            problems.append(f"the added names' codes are not 1000 to {999 + len(wanted)}, each once")

    if args.titles:
        wanted = open(args.titles, encoding="utf-8").read().split()
        rows = records(os.path.join(args.folder, "L2.txt"), 2)[0]
        found = [row[1] for row in rows if row[1] in wanted]
        codes = [row[0] for row in rows]
        if sorted(found) != sorted(wanted) or len(set(codes)) != len(codes):
            problems.append(f"L2.txt holds {found} of {wanted}, codes {codes}")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
