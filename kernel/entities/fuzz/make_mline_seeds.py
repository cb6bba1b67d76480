#!/usr/bin/env python3
"""Writes the seeds of the mline_record fuzz target from the MLINE records of
the corpus DXF files: each record once as DXF items (first byte 1, items as
FuzzDxfItems.h decodes them) and once as the R2000 DWG bit stream of its own
fields (first byte 2); and one shape record of the DWG reader (first byte
0x80: the DIODE shape 131 of the corpus entities drawings).

Usage: python3 make_mline_seeds.py CORPUS_DIR OUT_DIR
"""
import os
import struct
import sys

POINTS = {10, 11, 12, 13, 210}
INTS = {70, 71, 72, 73, 74, 75}
REALS = {40, 41, 42}


def records(path):
    """The groups after the AcDbMline marker of each MLINE record."""
    lines = open(path, encoding="latin-1").read().splitlines()
    try:
        pairs = [(int(lines[i].strip()), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    except ValueError:  # not a text DXF file
        return []
    out, cur, inside = [], None, False
    for code, value in pairs:
        if code == 0:
            if cur:
                out.append(cur)
            cur, inside = ([], False) if value == "MLINE" else (None, False)
        elif cur is not None and code == 100:
            inside = value == "AcDbMline"
        elif cur is not None and inside:
            cur.append((code, value))
    return out


def grouped(groups):
    """Points from their x, y and z groups."""
    out = []
    for code, value in groups:
        if code in POINTS:
            out.append([code, [float(value), 0.0, 0.0]])
        elif code - 10 in POINTS and out and out[-1][0] == code - 10 and code < 40:
            out[-1][1][1] = float(value)
        elif code - 20 in POINTS and out and out[-1][0] == code - 20 and code < 40:
            out[-1][1][2] = float(value)
        elif code in (220, 230) and out and out[-1][0] == 210:
            out[-1][1][code // 10 - 21] = float(value)
        else:
            out.append([code, value])
    return out


def dxf_items(groups):
    b = bytearray([1])
    for code, value in groups:
        b += struct.pack("<h", code)
        if code in POINTS:
            b += struct.pack("<3d", *value)
        elif code in INTS:
            b += struct.pack("<h", int(value))
        elif code in REALS:
            b += struct.pack("<d", float(value))
        elif code == 340:
            b += struct.pack("<Q", int(value, 16))
        else:
            t = value.encode("latin-1")[:255]
            b += bytes([len(t)]) + t
    return bytes(b)


class Bits:
    def __init__(self):
        self.bits = []

    def raw(self, data):
        for byte in data:
            self.bits += [(byte >> (7 - i)) & 1 for i in range(8)]

    def code(self, c):
        self.bits += [(c >> 1) & 1, c & 1]

    def bd(self, v):
        self.code(0)
        self.raw(struct.pack("<d", v))

    def bs(self, v):
        self.code(0)
        self.raw(struct.pack("<h", v))

    def rc(self, v):
        self.raw(bytes([v & 0xFF]))

    def point(self, p):
        for c in p:
            self.bd(c)

    def data(self):
        out = bytearray()
        for i in range(0, len(self.bits), 8):
            chunk = self.bits[i:i + 8] + [0] * (8 - len(self.bits[i:i + 8]))
            out.append(sum(bit << (7 - j) for j, bit in enumerate(chunk)))
        return bytes(out)


def dwg_fields(groups):
    g = {}
    for code, value in groups:
        g.setdefault(code, value)
    w = Bits()
    w.bd(float(g.get(40, "1")))
    w.rc(int(g.get(70, "1")))
    w.point(g.get(10, [0, 0, 0]))
    w.point(g.get(210, [0, 0, 1]))
    w.bs(int(g.get(71, "1")))
    w.rc(int(g.get(73, "0")))
    w.bs(int(g.get(72, "0")))
    for code, value in groups:
        if code in (11, 12, 13):
            w.point(value)
        elif code in (74, 75):
            w.bs(int(value))
        elif code in (41, 42):
            w.bd(float(value))
    w.raw(bytes([0x40]))  # a null hard pointer: code 4, no bytes
    return bytes([2]) + w.data()


def shape_fields():
    w = Bits()
    for v in (6.0, 6.0, 0.0, 1.0, 0.5235987755982988, 1.0, 0.0, 0.0):
        w.bd(v)
    w.bs(131)
    w.point([0.0, 0.0, 1.0])
    w.raw(bytes([0x40]))
    return bytes([0x80]) + w.data()


def main():
    corpus, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "shape-dwg-0"), "wb") as f:
        f.write(shape_fields())
    n = 0
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            for rec in records(os.path.join(root, name)):
                groups = grouped(rec)
                for kind, data in (("dxf", dxf_items(groups)), ("dwg", dwg_fields(groups))):
                    with open(os.path.join(out, "%s-%d" % (kind, n)), "wb") as f:
                        f.write(data)
                n += 1


if __name__ == "__main__":
    main()
