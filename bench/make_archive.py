#!/usr/bin/env python3
"""Lays out an office's archive of many small borings as drives under ROOT,
for timing batch conversions.

    make_archive.py ROOT N [RECORDS]

The reference tables are those of make_boring.py at scale 1 (KISHITU.TXT
20,000 entries, every name table 2,000 entries). The N borings are spread
over up to ten sites, D:\\ARCHIVE\\SITE01 ... SITE10, each boring a folder
B-001, B-002 ... of its site holding G10A.TXT and D12A.TXT (the source base
folder of the run) and the source folder GANBAN below it. Every source
folder holds every file of the sample boring, and D11.TXT, D70.TXT and
D80.TXT too; every record file holds about RECORDS records (default 40, each
boring between three quarters and five quarters of it). Most layers use soil
descriptions that KISHITU.TXT holds, a few use descriptions that only
XKISHITU.TXT holds or that neither list holds yet, so that runs add names.
Each boring is made from a random generator seeded with its site and
number, so a boring is the same whatever N, and the same ROOT, N and
RECORDS always give the same bytes.

    ROOT/c/WINDOWS/SYSTEM32/                  Patdat32.ini, Patdat.ini
    ROOT/d/PATDAT/                            the reference tables
    ROOT/d/ARCHIVE/SITEnn/B-nnn/              G10A.TXT, D12A.TXT
    ROOT/d/ARCHIVE/SITEnn/B-nnn/GANBAN/       the source folder
"""
import os
import random
import shutil
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_boring  # noqa: E402
from make_boring import word, write  # noqa: E402

SITES = 10
SURNAMES = ["山本", "大和田", "川村", "佐藤", "鈴木", "高橋", "田中", "渡辺", "伊藤", "中村",
            "小林", "加藤", "吉田", "山田", "松本", "井上", "木村", "清水", "森", "池田"]
GIVEN = ["一郎", "次郎", "三郎", "健", "誠", "茂", "修", "明", "学", "浩"]
METHODS = [("ロータリー式", "  ボーリング"), ("ロータリー式", "  機械ボーリング"), ("オーガー", "  ボーリング")]
MACHINES = ["YBM-05", "YBM-05DA", "TOP-1", "KR-100"]
PUMPS = ["ND-100", "MG-15", "NAS-3"]


def fullwidth(text):
    """ASCII letters, digits and signs as their full-width forms, as titles are typed."""
    return "".join(chr(ord(c) + 0xFEE0) if "!" <= c <= "~" else c for c in text)


def person(rng):
    return rng.choice(SURNAMES) + " " + rng.choice(GIVEN)


def site_title(site):
    """What every boring of one site shares: the work, the client, the place and
    the codes of its title tables (L1.txt and L2.txt hold codes 1 to 60)."""
    rng = random.Random("mobu archive " + site)
    return {
        "work": word(rng, 2) + "線" + word(rng, 2) + "改良工事に伴う",
        "lot": "第" + fullwidth(str(rng.randrange(1, 10))) + "工区",
        "client": word(rng, 2) + "建設株式会社",
        "place": (word(rng, 2) + "町地内", "  字" + word(rng, 2)),
        "l1": rng.randrange(1, 61),
        "year": rng.randrange(2015, 2027),
        "latitude": (rng.randrange(31, 44), rng.randrange(0, 60)),
        "longitude": (rng.randrange(130, 145), rng.randrange(0, 60)),
    }


def make_boring_folder(base, site, boring, title, vocab, records):
    rng = random.Random("mobu archive %s %s" % (site, boring))
    src = os.path.join(base, "GANBAN")
    os.makedirs(src)
    # The office's extra soil names and KONNYU names: in the base folder, where
    # the run reads them, and in the source folder, as the sample has them.
    for folder in (base, src):
        write(os.path.join(folder, "G10A.TXT"), vocab.g10a_lines())
        write(os.path.join(folder, "D12A.TXT"), vocab.d12a_lines())
    count = rng.randrange(max(1, records * 3 // 4), max(1, records * 5 // 4) + 1)
    step = 0.5
    depth = count * step

    write(os.path.join(src, "CNT.TXT"),
          ['"%s"' % boring, '"K17"', '"%s"' % site, '""', rng.choice(["2", "3", "21"]),
           str(rng.randrange(1, 6))])
    month, day = rng.randrange(1, 13), rng.randrange(1, 25)
    method = rng.choice(METHODS)
    write(os.path.join(src, "TITL1.TXT"), [
        title["work"], "  地質調査業務", title["lot"], fullwidth(boring), title["client"],
        title["place"][0], title["place"][1], "",
        str(title["year"]), str(month), str(day), str(title["year"]), str(month), str(day + rng.randrange(1, 5)),
        str(title["l1"]), str(rng.randrange(1, 30)),
        # L3.txt: a few soil classes in use; its names are longer than the
        # 4 bytes the title keeps, so each code in use adds its shortened name once.
        str(rng.randrange(1, 7)),
        person(rng), person(rng), person(rng), "",
        "%.2f" % (rng.randrange(200, 5000) / 100), "%.2f" % (depth + rng.randrange(0, 50) / 100),
        str(rng.randrange(1, 10)), str(rng.randrange(1, 10)),
        # L2.txt: the boring method, one of a few.
        str(rng.randrange(1, 5)), "", ""])
    write(os.path.join(src, "TITL2.TXT"), [
        method[0], method[1], rng.choice(MACHINES), rng.choice(PUMPS),
        str(title["latitude"][0]), str(title["latitude"][1]), "%.1f" % (rng.randrange(0, 600) / 10),
        str(title["longitude"][0]), str(title["longitude"][1]), "%.1f" % (rng.randrange(0, 600) / 10),
        str(rng.randrange(0, 3)), rng.choice(["66", "86", "116"]), "66", str(rng.randrange(30, 60)),
        "φ" + rng.choice(["66", "86", "116"]) + "mm"])
    # G10.TXT: a few layers below the D10A.TXT ones, each of two soils; every
    # pair is new to the soil lists until a run of the archive adds it.
    make_boring.write_records(src, rng, count, vocab, step, g10_records=max(1, count // 10))

    # Files the run only renames (to N2.TXT, N8.TXT, N9.TXT).
    def at(i):
        return "%.2f" % (i * step)

    write(os.path.join(src, "D11.TXT"), ["%d,%s,%s" % (i, at(i), word(rng, 3)) for i in range(1, count + 1)])
    write(os.path.join(src, "D70.TXT"),
          ["%d,%s,%d" % (i, at(i), rng.randrange(0, 500)) for i in range(1, count + 1)])
    write(os.path.join(src, "D80.TXT"),
          ["%d,%s,%.1f,%d" % (i, at(i), rng.randrange(0, 300) / 10, rng.randrange(0, 99))
           for i in range(1, count + 1)])


def make(root, n, records=40):
    shutil.rmtree(root, ignore_errors=True)
    vocab = make_boring.make_tables(root, 1.0, random.Random(20240611))
    archive = os.path.join(root, "d", "ARCHIVE")
    sites = min(SITES, n)
    for s in range(1, sites + 1):
        site = "SITE%02d" % s
        borings = n // sites + (1 if s <= n % sites else 0)
        width = max(3, len(str(borings)))
        title = site_title(site)
        for b in range(1, borings + 1):
            boring = "B-%0*d" % (width, b)
            make_boring_folder(os.path.join(archive, site, boring), site, boring, title, vocab, records)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    try:
        n = int(sys.argv[2])
        records = int(sys.argv[3]) if len(sys.argv) == 4 else 40
    except ValueError:
        sys.exit(__doc__)
    if n < 1 or records < 1:
        sys.exit(__doc__)
    make(sys.argv[1], n, records)
