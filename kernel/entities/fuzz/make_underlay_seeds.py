#!/usr/bin/env python3
"""Writes the DXF seeds of the underlay_record fuzz target from the PDF
underlay records of the corpus DXF files: each reference and definition
once as DXF items after their subclass marker (first byte 1 for a
reference, 3 for a definition; items as FuzzDxfItems.h decodes them).

Usage: python3 make_underlay_seeds.py CORPUS_DIR OUT_DIR
"""
import os
import struct
import sys

POINTS = {10, 11, 12, 210}
REALS = {41, 42, 43, 50}
INT8 = {280, 281, 282}
HANDLES = {340}


def records(path):
    lines = open(path, encoding="latin-1").read().splitlines()
    try:
        pairs = [(int(lines[i].strip()), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    except ValueError:
        return []
    out, cur, inside = [], None, False
    for code, value in pairs:
        if code == 0:
            if cur:
                out.append(cur)
            kind = {"PDFUNDERLAY": 1, "PDFDEFINITION": 3}.get(value)
            cur, inside = ((kind, []) if kind else None), False
        elif cur is not None and code == 100:
            inside = value in ("AcDbUnderlayReference", "AcDbUnderlayDefinition")
        elif cur is not None and inside:
            cur[1].append((code, value))
    return out


def items(kind, groups):
    b = bytearray([kind])
    i = 0
    while i < len(groups):
        code, value = groups[i]
        b += struct.pack("<h", code)
        if code in POINTS:
            xyz = [float(value), 0.0, 0.0]
            for k in (1, 2):
                if i + 1 < len(groups) and groups[i + 1][0] == code + 10 * k:
                    xyz[k] = float(groups[i + 1][1])
                    i += 1
            b += struct.pack("<3d", *xyz)
        elif code in REALS:
            b += struct.pack("<d", float(value))
        elif code in INT8:
            b += struct.pack("<b", int(value) if int(value) < 128 else int(value) - 256)
        elif code in HANDLES:
            h = value.encode()
            b += bytes([len(h)]) + h
        else:
            t = value.encode("latin-1")[:255]
            b += bytes([len(t)]) + t
        i += 1
    return bytes(b)


def main():
    corpus, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    n = 0
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            for kind, groups in records(os.path.join(root, name)):
                with open(os.path.join(out, "dxf-%d" % n), "wb") as f:
                    f.write(items(kind, groups))
                n += 1


if __name__ == "__main__":
    main()
