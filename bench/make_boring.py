#!/usr/bin/env python3
"""Lays out a large made-up boring as drives under ROOT, for timing runs.

    make_boring.py ROOT [SCALE]

At scale 1 every record file of the source folder holds 50,000 records,
KISHITU.TXT 20,000 entries, every name table 2,000 entries, and the layers
use a few hundred soil descriptions that neither soil list holds yet; every
count scales with SCALE (0.25, 0.5, 2 ...). The same ROOT and SCALE always
give the same bytes.

    ROOT/c/WINDOWS/SYSTEM32/   Patdat32.ini (D:\\PATDAT\\), Patdat.ini (D:\\PATDAT\\LTABLE\\)
    ROOT/d/GANBAN/             the source folder (it is its own base folder)
    ROOT/d/PATDAT/             the reference tables
    ROOT/d/PATDAT/LTABLE/      L8.txt, L9.txt, L22.txt
"""
import os
import random
import shutil
import sys

QUALITY = [(0, ""), (10, "砂質"), (20, "シルト質"), (30, "粘土質"), (40, "有機質"), (50, "火山灰質")]
ADMIXTURE = [(0, ""), (1, "玉石混り"), (2, "礫混り"), (3, "砂混り"), (4, "シルト混り"),
             (5, "粘土混り"), (6, "有機質土混り"), (7, "火山灰混り"), (8, "貝殻混り")]
SOILS = [(0, "表土"), (1, "埋土"), (2, "廃棄土"), (10, "浮石"), (20, "シラス"), (30, "スコリア"),
         (40, "火山灰"), (50, "ローム"), (60, "黒ボク"), (70, "マサ"), (91, "硬岩"), (92, "中硬岩"),
         (93, "軟岩"), (94, "玉石"), (100, "礫"), (200, "礫質土"), (300, "砂"), (400, "砂質土"),
         (500, "シルト"), (600, "粘性土"), (700, "有機質土"), (800, "火山灰質粘性土"),
         (900, "高有機質土")]
KANJI = "砂礫粘土腐植岩層質混貝殻灰黒赤青白黄褐灰緑硬軟細中粗"


def write(path, lines):
    """Shift-JIS lines, each ended by CR LF."""
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


def word(rng, n):
    return "".join(rng.choice(KANJI) for _ in range(n))


def scaled(count, scale):
    return max(1, int(count * scale))


def soil_names(rng, extra_soils):
    """Every single description (admixture, quality, main soil) with its codes."""
    soils = SOILS + extra_soils
    return [((a, q, m), an + qn + mn) for a, an in ADMIXTURE for q, qn in QUALITY for m, mn in soils]


class Vocabulary:
    """What the record files of a boring draw on, made with the reference tables."""

    def __init__(self, extra, known, added_only, fresh, d12a, table_size):
        self.extra = extra            # soil names of G10A.TXT, (code, name)
        self.known = known            # descriptions KISHITU.TXT holds, ((a, q, m), name)
        self.added_only = added_only  # descriptions only XKISHITU.TXT holds
        self.fresh = fresh            # alternating layers neither list holds, (codes, codes, name)
        self.d12a = d12a              # names of D12A.TXT and KONNYU.TXT, (code, name)
        self.table_size = table_size  # entries of every name table

    def g10a_lines(self):
        return ["%d,X%d,%s,x" % (c, c, n) for c, n in self.extra]

    def d12a_lines(self):
        return ["%d,%s,x" % p for p in self.d12a]


def make_tables(root, scale, rng):
    """Lays out under ROOT drive C: with the two settings files and D:\\PATDAT with
    the reference tables sized by SCALE; returns the Vocabulary of the record
    files. G10A.TXT and D12A.TXT are left to the caller (Vocabulary's lines),
    since they belong to the source base folder."""
    table_size = scaled(2000, scale)
    system32 = os.path.join(root, "c", "WINDOWS", "SYSTEM32")
    patdat = os.path.join(root, "d", "PATDAT")
    ltable = os.path.join(patdat, "LTABLE")
    for folder in (system32, ltable):
        os.makedirs(folder, exist_ok=True)
    write(os.path.join(system32, "Patdat32.ini"), ["[PATDAT]", "D:\\PATDAT\\"])
    write(os.path.join(system32, "Patdat.ini"), ["[PATDAT]", '"D:\\PATDAT\\LTABLE\\",layer tables'])

    # Soil names of the source base folder, and every description they make.
    extra = [(1000 + i, word(rng, 2) + "土") for i in range(40)]
    singles = soil_names(rng, extra)
    rng.shuffle(singles)
    known = singles[: len(singles) * 3 // 4]
    added_only = singles[len(singles) * 3 // 4: len(singles) * 3 // 4 + scaled(100, scale)]
    # Alternating layers of two descriptions: the names that neither list holds.
    fresh = []
    while len(fresh) < scaled(300, scale):
        first, second = rng.choice(known), rng.choice(known)
        fresh.append((first[0], second[0], first[1] + "と" + second[1] + "の互層"))

    main_list = ["%04d,%s,    ,    ,    ,0000" % (rng.randrange(1, 9999), name) for _, name in known]
    while len(main_list) < scaled(20000, scale):
        main_list.append("%04d,%s,    ,    ,    ,0000" % (rng.randrange(1, 9999), word(rng, 5)))
    rng.shuffle(main_list)
    write(os.path.join(patdat, "KISHITU.TXT"), main_list)
    added = ["%04d,%s,    ,    ,    ,0000" % (1000 + i, name) for i, (_, name) in enumerate(added_only)]
    added += ["4001,盛土（礫混り）,    ,    ,    ,0000", "4002,埋戻し土,    ,    ,    ,0000"]
    write(os.path.join(patdat, "XKISHITU.TXT"), added)

    # Reference tables: code and name pairs.
    d12a = [(i, word(rng, 4) + "層") for i in range(1, 61)]
    write(os.path.join(patdat, "KONNYU.TXT"), ["%d,%s,x,,0,0" % (i + 1, n) for i, (_, n) in enumerate(d12a)])
    for name in ("L4.txt", "L13.txt", "L14.txt", "L15.txt", "L16.txt", "L18b.txt", "L19.txt"):
        write(os.path.join(patdat, name), ["%d,%s" % (i, word(rng, 3)) for i in range(1, table_size + 1)])
    write(os.path.join(patdat, "L17.txt"), ["%d,x,%s" % (i, word(rng, 3)) for i in range(1, table_size + 1)])
    write(os.path.join(patdat, "l10.txt"), ["%d,%s" % (i, word(rng, 3)) for i in range(1, table_size + 1)])
    write(os.path.join(patdat, "L23.txt"),
          ["%d,%s,x,x" % (i, word(rng, 3)) for i in range(1, table_size + 1)])
    write(os.path.join(patdat, "L100.txt"), ["%d,%s" % (i, word(rng, 4)) for i in range(1, table_size + 1)])
    for name in ("L1.txt", "L2.txt", "L3.txt"):
        write(os.path.join(patdat, name), ["%d,%s" % (i, word(rng, 3)) for i in range(1, 61)])
    write(os.path.join(ltable, "L8.txt"), ["%d,%s,x" % (i, word(rng, 2)) for i in range(1, table_size + 1)])
    properties = [word(rng, 4) for _ in range(15)]
    for name in ("L9.txt", "L22.txt"):
        write(os.path.join(ltable, name), ["%d,%s" % (i + 1, p[:2]) for i, p in enumerate(properties)])
    return Vocabulary(extra, known, added_only, fresh, d12a, table_size)


def write_records(src, rng, records, vocab, step=0.05, g10_records=None):
    """The record files of the source folder SRC, RECORDS records each (G10.TXT
    G10_RECORDS when given), one record a line, depths ascending in STEP metres."""
    known, added_only, fresh, table_size = vocab.known, vocab.added_only, vocab.fresh, vocab.table_size

    def depth(i, offset=0.0):
        return "%.2f" % (offset + i * step)

    layers = []
    for i in range(1, records + 1):
        roll = rng.random()
        if roll < 0.05:
            first, second, _ = rng.choice(fresh)
            codes = list(first) + list(second)
        elif roll < 0.08:
            codes = list(rng.choice(added_only)[0]) + ["", "", ""]
        else:
            codes = list(rng.choice(known)[0]) + ["", "", ""]
        layers.append(",".join([str(i), depth(i)] + [""] * 6 + [str(c) for c in codes] + [""] * 6))
    write(os.path.join(src, "D10A.TXT"), layers)
    last = records * step + 1
    write(os.path.join(src, "G10.TXT"),
          ["%d,%s,%d,%d" % (i, depth(i, last), rng.choice(SOILS)[0], rng.choice(SOILS)[0])
           for i in range(1, (records if g10_records is None else g10_records) + 1)])

    def record_file(name, make_fields):
        write(os.path.join(src, name), [",".join([str(i), depth(i)] + make_fields(i)) for i in range(1, records + 1)])

    def packed():
        return "".join("%02d" % rng.randrange(0, 100) for _ in range(3))

    code = lambda: str(rng.randrange(0, table_size + 10))
    record_file("D12.TXT", lambda i: [rng.choice(["", word(rng, 2)]), str(rng.randrange(1, 70))])
    write(os.path.join(src, "G50.TXT"),
          ["%d,%s,%d,%s,%s,%s,%s" % (i, word(rng, 2), rng.randrange(1, table_size + 5), depth(i),
                                     depth(i + 1), rng.randrange(0, 9), rng.randrange(0, 9))
           for i in range(1, records + 1)])
    record_file("G90.TXT", lambda i: [str(rng.randrange(100, 2000)), word(rng, 2)])
    record_file("D20.TXT", lambda i: [packed(), packed()])
    record_file("N3_1.txt", lambda i: [word(rng, 2)])
    record_file("N13.TXT", lambda i: [packed()])
    record_file("D30.TXT", lambda i: [str(rng.randrange(1, 60)), str(rng.randrange(5, 31))] +
                [str(rng.randrange(0, 20)) for _ in range(6)])
    write(os.path.join(src, "N5.hed"), ["1,N値,x"])
    write(os.path.join(src, "N5.hd2"), ["1,打撃回数,x"])
    write(os.path.join(src, "D60.TXT"),
          ["%d,%s,%s" % (i, depth(i) if i % 3 else "", word(rng, 8)) for i in range(1, records + 1)])
    for name in ("G30.TXT", "G31.TXT", "G33.TXT", "G34.TXT", "G35.TXT"):
        record_file(name, lambda i: [code(), code()])
    # One layer property file in the older layout, which the run upgrades.
    record_file("G32.TXT", lambda i: [str(rng.randrange(1, 99))])
    record_file("G41.TXT", lambda i: [str(rng.randrange(0, 99)) for _ in range(3)])
    record_file("G41A.txt", lambda i: [str(rng.randrange(0, 99)) for _ in range(4)])
    record_file("G41B.txt", lambda i: [str(rng.randrange(0, 99)) for _ in range(2)])
    record_file("G72.TXT", lambda i: [str(rng.randrange(0, 99)), str(rng.randrange(0, 99)), code(), word(rng, 2)])
    flags = lambda: "".join(rng.choice("0001") for _ in range(15))
    for name, offset in (("D40.txt", 0.0), ("G40.txt", 0.025)):
        record_file(name, lambda i: [code(), depth(i, offset), depth(i + 1, offset),
                                     str(rng.randrange(1, 9)), str(rng.randrange(1, 9)), flags()])


def make(root, scale):
    rng = random.Random(20240611)
    shutil.rmtree(root, ignore_errors=True)
    vocab = make_tables(root, scale, rng)
    # The source folder is its own base folder: G10A.TXT and D12A.TXT go there.
    src = os.path.join(root, "d", "GANBAN")
    os.makedirs(src)
    write(os.path.join(src, "G10A.TXT"), vocab.g10a_lines())
    write(os.path.join(src, "D12A.TXT"), vocab.d12a_lines())

    # The title block and count file of a small boring.
    write(os.path.join(src, "CNT.TXT"), ['"B-1"', '"K17"', '"SITE"', '""', "21"])
    write(os.path.join(src, "TITL1.TXT"), [word(rng, 6) for _ in range(28)])
    write(os.path.join(src, "TITL2.TXT"), [word(rng, 3) for _ in range(15)])
    write_records(src, rng, scaled(50000, scale), vocab)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    make(sys.argv[1], float(sys.argv[2]) if len(sys.argv) == 3 else 1.0)
