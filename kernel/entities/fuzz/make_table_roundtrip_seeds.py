#!/usr/bin/env python3
"""Writes the seeds of the table_roundtrip fuzz target: round-trip xrecords
as a save for an older release writes them (see table_roundtrip.cpp for the
first byte and the item encoding), with and without break data."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "table_roundtrip")


def text(code, s):
    b = s.encode("ascii")
    return struct.pack("<hB", code, len(b)) + b


def i16(code, v):
    return struct.pack("<hh", code, v)


def i32(code, v):
    return struct.pack("<hi", code, v)


def real(code, v):
    return struct.pack("<hd", code, v)


def point(code, x=0.0, y=0.0, z=0.0):
    return struct.pack("<hddd", code, x, y, z)


def handle(code, h):
    return struct.pack("<hQ", code, h)


def section_2008(broken):
    out = text(102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY") + handle(360, 1)
    if broken:
        out += i16(70, 1) + i32(90, 1) + i32(90, 1) + real(40, 0.99) + i32(90, 0) + i32(90, 0)
        out += i32(90, 1) + point(10, 0, -5, 0) + real(40, 12.5) + i32(90, 2)
        out += i32(90, 2) + point(10) + i32(90, 0) + i32(90, 0) + point(10, 30, 0, 0) + i32(90, 1) + i32(90, 1)
        out += i32(90, 1) + handle(330, 9)
    else:
        out += i16(70, 2) + i32(90, 1) + point(10) + i32(90, 0) + i32(90, 1)
    return out + handle(361, 2)


def section_pre2007():
    out = text(102, "ACAD_ROUNDTRIP_PRE2007_TABLE") + i32(90, 2) + i32(91, 2)
    out += i32(92, 2) + i32(93, 0) + text(1, "%lu2")
    out += i32(94, 1) + i32(95, 0) + text(2, "")
    return out + text(2, "ACAD_ROUNDTRIP_PRE2007_TABLECELL") + handle(360, 3)


SEEDS = {
    "r2004-both": bytes([0 | 4 << 3]) + section_2008(False) + section_pre2007(),
    "r2004-listed": bytes([0 | 4 | 4 << 3]) + section_2008(False) + section_pre2007(),
    "r2007-broken": bytes([1]) + section_2008(True),
    "r2018-dwg": bytes([2]) + section_2008(False),
    "dxf-broken": bytes([3]) + section_2008(True),
    "pre2007-only": bytes([0 | 4 << 3]) + section_pre2007(),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
