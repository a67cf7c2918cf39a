#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus (fuzz/corpus/<target>/). The seeds of
the run target are variants of the files of the sample boring in examples/.

Run from anywhere: python3 fuzz/make_corpus.py. The output is committed; run
again after changing this script. Inputs found by fuzzing are added to
fuzz/corpus/<target>/ by hand, named crash-<what> (a fault since fixed) or
found-<what> (a behaviour worth keeping in the corpus); they are kept here.

Every text is written as Microsoft's code page 932 (Python's "cp932"); lines
end with CR LF unless a seed is about line ends.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def sjis(text):
    return text.encode("cp932")


def lines(*records, end="\r\n"):
    return sjis("".join(r + end for r in records))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---- seeds for the readers and the codec -----------------------------------

TEXT_SEEDS = {
    "d10a_crlf": lines("1,1.20,,,,,,,0,0,0,,,,,,,,,", "2,3.45,,,,,,,2,10,600,,,,,,,,,"),
    "g10_lf": lines("1,10.00,900,500", "2,11.50,710,", end="\n"),
    "cnt_cr_quotes": lines('"B-1"', '"K17"', '"SITE"', '""', "21", "3", end="\r"),
    "mixed_line_ends": sjis("1,a\r\n2,b\n3,c\r4,d\n\r5,e\r\n\r\n"),
    "quoted_commas": lines('"a,b",x', '"ab"cd,e', '  "  blank  "  ,"",""""'),
    "unterminated_quote": sjis('1,"abc\r\n2,def'),
    "ctrl_z": lines("1,2.5,300", "2,3.0,400") + b"\x1a" + lines("3,junk,after the mark"),
    "ctrl_z_first": b"\x1a" + lines("1,2,3"),
    "sjis_text": lines("5,崖錐堆積物,がいすい", "7,沖積砂質土,", "8,ﾊﾝｶｸｶﾅ,①②Ⅲ～∵"),
    "nec_ibm_twins": b"\x81\xe6,\x87\x9a,\xfa\x5b\r\n\x87\x90,\x81\xe0\r\n\xed\x40,\xfa\x5c\r\n"
                     b"\x87\x54,\xfa\x4a\r\n\x81\x60,\x81\x5f\r\n",
    "invalid_bytes": b"1,\x80\xa0\xfd\xfe\xff\r\n2,\x81\r\n3,\x85\x40\x81\x7f\r\n4,\xfc",
    "blank_tail": lines("1,2.5,300", "2,3.0") + b"   \r\n \r\n\n  ",
    "numbers": lines("  -1.5, +.5,1e3, 12abc,１２,  3 ,\"4\",-,.,- 5,0012.50"),
    "cut_short": sjis("1,2.5,300\r\n2,3"),
    "empty_lines": b"\r\n\r\n,\r\n,,\r\n",
    "titl1": lines("県道１２号改良工事に伴う", "  地質調査業務", "第２工区", "Ｂ－１", "北山建設株式会社",
                   "南町地内", "  字北浦", "", "", "35.123", "139.456") + lines(*[""] * 17),
    "nul_bytes": b"1,a\x00b,c\r\n\x00\x00\r\n",
}

CODEC_SEEDS = {
    # The first three bytes are the byte cuts' counts; the rest is the text.
    "cuts_ascii": b"\x05\x02\x03AB      ",
    "cuts_japanese": b"\x03\x02\x03" + sjis("あいうえお"),
    "cuts_half": b"\x07\x04\x85" + sjis("ｱｲｳ漢字ｴｵ"),
    "twins": b"\x00\x00\x00" + b"".join(bytes([lead, trail]) for lead in (0x87, 0xed, 0xee, 0xfa, 0xfb, 0xfc)
                                           for trail in range(0x40, 0x60)),
    "every_lead": b"\x01\x01\x01" + b"".join(bytes([lead, 0x40, lead, 0x9f, lead, 0xfc])
                                              for lead in list(range(0x81, 0xa0)) + list(range(0xe0, 0xfd))),
    "lone_leads": b"\x02\x01\x02\x81\x20\x82\x0d\x0a\xfc\x7f\x9f",
    "utf8": "UTF-8: 変換 ✓ 😀".encode("utf-8") + b"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
}

for name, data in TEXT_SEEDS.items():
    CODEC_SEEDS["text_" + name] = data


# ---- seeds for the run ------------------------------------------------------

# The lists of fuzz/run_fuzzer.cpp, in the same order.
SOURCE_FILES = ["CNT.TXT", "TITL1.TXT", "TITL2.TXT", "D10A.TXT", "D10B.TXT", "G10.TXT",
                "G10A.TXT", "D12.TXT", "D12A.TXT", "D11.TXT", "D20.TXT", "D30.TXT",
                "G50.TXT", "D70.TXT", "D80.TXT", "G90.TXT", "D60.TXT", "G30.TXT",
                "G31.TXT", "G32.TXT", "G33.TXT", "G34.TXT", "G35.TXT", "G41.TXT",
                "G41A.txt", "G41B.txt", "G72.TXT", "N3_1.txt", "N5.hed", "N5.hd2",
                "D40.txt", "G40.txt", "N3.TXT", "N5.TXT", "N11.TXT", "N12.TXT",
                "N13.TXT", "N7.TXT", "N4.TXT"]
TABLES = ["KONNYU.TXT", "KISHITU.TXT", "XKISHITU.TXT", "L1.txt", "L2.txt", "L3.txt", "L4.txt",
          "l10.txt", "L13.txt", "L14.txt", "L15.txt", "L16.txt", "L17.txt", "L18b.txt",
          "L19.txt", "L23.txt", "L100.txt", "LTABLE/L8.txt", "LTABLE/L9.txt", "LTABLE/L22.txt",
          "Patdat.ini"]
MARKER = b"@@TABLE@@"


def repo_file(*parts):
    with open(os.path.join(HERE, "..", *parts), "rb") as f:
        return f.read()


def source_content(name):
    path = os.path.join(HERE, "..", "examples", "GANBAN", name)
    return repo_file("examples", "GANBAN", name) if os.path.exists(path) else lines("1,1.00,x")


def table_content(name):
    if name == "Patdat.ini":
        return repo_file("examples", "SYSTEM32", "Patdat.ini")
    return repo_file("examples", "PATDAT", *name.split("/"))


def quirks(data, i):
    """A real-looking twist on a file, by its number."""
    kind = i % 6
    if kind == 0:
        return data.replace(b"\r\n", b"\n")
    if kind == 1:
        return data + b"\x1a"
    if kind == 2:
        return data.replace(b"\r\n", b"\r") + b"\r\n\r\n  "
    if kind == 3:
        return data.rstrip(b"\r\n")[:-1]  # cut short
    if kind == 4:
        return data.replace(b",", b',"', 1).replace(b"\r\n", b'"\r\n', 1)
    return data + sjis("99,新しい土質名,") + b"\x81\r\n"


def run_seeds():
    seeds = {}
    for s, name in enumerate(SOURCE_FILES):
        t = (s * 7) % len(TABLES)
        table = TABLES[t]
        base = source_content(name)
        seeds["%s_as_is" % name] = bytes([s, t]) + base
        seeds["%s_quirk" % name] = bytes([s, t]) + quirks(base, s) + MARKER + quirks(table_content(table), s + 1)
    for t, table in enumerate(TABLES):
        s = SOURCE_FILES.index("G10A.TXT") if t < 3 else SOURCE_FILES.index("TITL1.TXT")
        seeds["table_%s" % table.replace("/", "_")] = (
            bytes([s, t]) + source_content(SOURCE_FILES[s]) + MARKER + quirks(table_content(table), t))
    # A soil description with no code yet, which extends KISHITU.TXT and XKISHITU.TXT.
    seeds["new_soil_name"] = bytes([SOURCE_FILES.index("G10A.TXT"), 1]) + lines(
        "710,Pt,腐植土,ふしょくど", "900,x,新しい土質名,y") + MARKER + lines("0010,表土,    ,    ,    ,0000")
    seeds["empty_g10"] = bytes([SOURCE_FILES.index("G10.TXT"), 0])
    seeds["no_konnyu"] = bytes([0, 0]) + source_content("CNT.TXT") + MARKER
    return seeds


XML_LAYERS = {
    "1.10": ("地質区分", "地質区分_深度", "地質区分_地質名称1"),
    "2.10": ("土質岩種区分", "土質岩種区分_下端深度", "土質岩種区分_土質岩種区分1"),
    "3.00": ("岩石土区分", "岩石土区分_下端深度", "岩石土区分_岩石土名"),
    "4.00": ("工学的地質区分名現場土質名", "工学的地質区分名現場土質名_下端深度",
             "工学的地質区分名現場土質名_工学的地質区分名現場土質名"),
}


def boring_xml(version, declared="Shift_JIS"):
    """A small boring of each kind of record the import reads, and one it leaves out."""
    layer, depth, name = XML_LAYERS[version]
    layers = "".join(f"<{layer}><{depth}>{d}</{depth}><{name}>{n}</{name}></{layer}>"
                     for d, n in (("1.20", "埋土"), ("3.5", "シルト混じり砂"), ("x", "礫"), ("7", "砂・シルト互層")))
    spt = ("<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
           "<標準貫入試験_合計打撃回数>3</標準貫入試験_合計打撃回数>"
           "<標準貫入試験_合計貫入量>45</標準貫入試験_合計貫入量></標準貫入試験>")
    note = "<観察記事><観察記事_上端深度>0</観察記事_上端深度><観察記事_記事>木片&amp;混入</観察記事_記事></観察記事>"
    place = ("<経度緯度情報><緯度_度>34</緯度_度><緯度_分>59</緯度_分><緯度_秒>53.2</緯度_秒>"
             "<経度_度>135</経度_度><経度_分>49</経度_分><経度_秒>58.2</経度_秒><測地系>1</測地系></経度緯度情報>")
    return (f'<?xml version="1.0" encoding="{declared}"?>\n<ボーリング情報 DTD_version="{version}">'
            f"<標題情報>{place}</標題情報><コア情報>{layers}{spt}{note}<孔内水位>3</孔内水位></コア情報></ボーリング情報>\n")


def boring_xml_seeds():
    seeds = {f"v{v}": boring_xml(v).encode("utf-8") for v in XML_LAYERS}
    seeds["v4.00_cp932"] = boring_xml("4.00").encode("cp932")
    seeds["v3.00_utf16"] = b"\xff\xfe" + boring_xml("3.00", "UTF-16").encode("utf-16-le")
    seeds["unknown_version"] = boring_xml("4.00").replace('"4.00"', '"5.00"').encode("utf-8")
    return seeds


def write_corpus(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    found = ("crash-", "found-")
    keep = {n for n in os.listdir(folder) if n.startswith(found)} if os.path.isdir(folder) else set()
    if os.path.isdir(folder):
        for n in os.listdir(folder):
            if n not in keep:
                os.remove(os.path.join(folder, n))
    for name, data in seeds.items():
        write(os.path.join(folder, name.replace(".", "_")), data)


def main():
    write_corpus("field_reader", TEXT_SEEDS)
    write_corpus("line_reader", TEXT_SEEDS)
    write_corpus("codec", CODEC_SEEDS)
    write_corpus("run", run_seeds())
    write_corpus("boring_xml", boring_xml_seeds())


if __name__ == "__main__":
    main()
