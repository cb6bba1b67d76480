#!/usr/bin/env python3
"""Writes the seeds of the curve_elements fuzz target (fuzz/seeds/curve_elements):
one input per line, curve and cell kind, and hostile ones. Each input is:
kind index, form byte (bit 0 3D, the rest the stored descendant count),
16-bit fields length, 16-bit fixed length, the fields (and linkages), then
whole member records."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "curve_elements")
KINDS = [3, 4, 6, 11, 12, 14, 15, 16, 22, 2, 34, 35, 27]


def d(*values):
    return struct.pack("<%dd" % len(values), *values)


def i32(*values):
    return struct.pack("<%di" % len(values), *values)


def member(etype, fields, is3d=False, complex_count=None):
    """A whole element record with display header."""
    flags = 0x1000 | (0x2000 if complex_count is not None else 0)
    body = fields if complex_count is None else i32(complex_count) + fields
    total = 108 + len(body)
    head = struct.pack("<iHHIIIQd", 0, etype, flags, (total - 4) // 2, (total - 4) // 2, 7, 0x42, 0.0)
    display = struct.pack("<IiHhiII6q", 0, 0, 0x0800 if is3d else 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0)
    return head + display + body


def component(etype, values, linkage=b""):
    """A knots (26) or weights (28) record: no display header, the doubles,
    then the linkage bytes."""
    body = d(*values)
    fixed = 36 + len(body)
    total = fixed + len(linkage)
    head = struct.pack("<iHHIIIQd", 0, etype, 0, (total - 4) // 2, (fixed - 4) // 2, 0, 0x43, 0.0)
    return head + body + linkage


def poles(points, is3d=False):
    flat = [c for p in points for c in (p if is3d else p[:2])]
    return member(21, i32(len(points), 0) + d(*flat), is3d)


def bspline(flags, npoles, nknots):
    return struct.pack("<III", flags, npoles, nknots)


def seed(kind, is3d, fields, fixed=None, members=b"", count=0):
    fixed = len(fields) if fixed is None else fixed
    form = (1 if is3d else 0) | (count << 1)
    return bytes([KINDS.index(kind), form & 0xFF]) + struct.pack("<HH", len(fields), fixed) + fields + members


LINE = d(0, 0, 10, 0)
ARC = d(0, 3.14159, 2, 2, 0, 1, 1)
# A boundary clip linkage: plane matrix, origin, reserved, count, points
# (the third a break between loops).
CLIP_POINTS = d(0, 0, 4, 0, 2e100, 0, 4, 3)
CLIP = (struct.pack("<I", (0x56DC << 16) | 0x1000 | ((124 + len(CLIP_POINTS)) // 2 - 1))
        + d(1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3, 1e300, 1e300) + struct.pack("<II", 0, 4) + CLIP_POINTS)
SEEDS = {
    "line2d": seed(3, False, LINE),
    "line3d": seed(3, True, d(0, 0, 0, 1, 2, 3)),
    "line-infinite": seed(3, False, LINE + struct.pack("<II", (0x56E9 << 16) | 0x1000 | 3, 3), fixed=32),
    "line-infinite-short": seed(3, False, LINE + struct.pack("<I", (0x56E9 << 16) | 0x1000 | 1), fixed=32),
    "linestring-break": seed(4, False, i32(4, 0) + d(0, 0, 1, 0, 1.7976931348623157e308, 1.7976931348623157e308, 2, 2)),
    "linestring-count-past": seed(4, True, i32(1000, 0) + d(1, 2, 3)),
    "linestring-count-huge": seed(4, False, i32(-1, 0) + d(1, 2, 3, 4)),
    "shape-bowtie": seed(6, False, i32(5, 0) + d(0, 0, 2, 2, 2, 0, 0, 2, 0, 0)),
    "shape-filled": seed(6, True, i32(4, 0) + d(0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0)
                         + struct.pack("<IHHI", (0x41 << 16) | 0x1000 | 7, 8, 0, 5) + bytes(4), fixed=8 + 96),
    "curve": seed(11, False, i32(7, 0) + d(0, 0, 1, 1, 2, 0, 3, 2, 4, 1, 5, 3, 6, 2)),
    "curve-huge": seed(11, True, i32(6, 0) + d(*([1e200, -1e200, 3.0] * 6))),
    "pointstring": seed(22, False, i32(2, 0) + d(1, 1, 2, 2) + d(1, 0, 0, 1, 1, 0, 0, 1)),
    "ellipse2d": seed(15, False, d(3, 2, 0.5, 10, 20)),
    "ellipse-zero-axes": seed(15, True, d(0, 0, 1, 0, 0, 0, 5, 5, 5)),
    "ellipse-nan-axes": seed(15, False, d(float("nan"), float("inf"), 0, 0, 0)),
    "ellipse-huge": seed(15, False, d(1e300, 1e-300, 0, 1e200, 0)),
    "arc2d": seed(16, False, ARC),
    "arc3d-clockwise": seed(16, True, d(0, -1.5, 2, 1, 0.5, 0.5, 0.5, 0.5, 1, 2, 3)),
    "arc-wild-sweep": seed(16, False, d(1e300, 1e300, 1, 1, 0, 0, 0)),
    "complex-string": seed(12, False, i32(0), members=member(3, LINE) + member(16, ARC), count=2),
    "complex-string-gapped": seed(12, False, i32(0), members=member(3, LINE) + member(3, d(10, 1, 10, 5))
                                  + member(15, d(1, 1, 0, 5, 5)), count=3),
    "complex-shape": seed(14, False, i32(0), members=member(4, i32(3, 0) + d(10, 0, 10, 5, 0, 0)) + member(3, LINE),
                          count=2),
    "cell2d": seed(2, False, struct.pack("<hh", 1, 0) + d(0, 0, 10, 10) + d(1, 0, 0, 1) + d(0, 0),
                   members=member(3, LINE) + member(15, d(1, 1, 0, 5, 5)), count=2),
    "cell2d-clip": seed(2, False, struct.pack("<hh", 1, 0) + d(0, 0, 10, 10) + d(1, 0, 0, 1) + d(0, 0) + CLIP,
                        fixed=84, members=member(3, LINE), count=1),
    "cell2d-clip-count-past": seed(2, False, struct.pack("<hh", 1, 0) + d(0, 0, 10, 10) + d(1, 0, 0, 1) + d(0, 0)
                                   + CLIP[:120] + struct.pack("<I", 0xFFFFFFF0) + CLIP[124:], fixed=84),
    "cell3d-count-past": seed(2, True, struct.pack("<hh", 1, 0) + d(0, 0, 0, 1, 1, 1) + d(1, 0, 0, 0, 1, 0, 0, 0, 1)
                              + d(0, 0, 0), members=member(3, d(0, 0, 0, 1, 1, 1), True), count=100),
    "shared-def": seed(34, True, struct.pack("<bbh", 0, 0, 1) + d(0, 0, 0, 1, 1, 0) + d(1, 0, 0, 0, 1, 0, 0, 0, 1)
                       + d(0, 0, 0), members=member(3, d(0, 0, 0, 1, 0, 0), True), count=1),
    "shared-instance": seed(35, True, i32(0) + struct.pack("<HH", 0x38, 1) + d(0, 0, 0, 1, 1, 0)
                            + d(0, -1, 0, 1, 0, 0, 0, 0, 1) + d(10, 20, 0),
                            members=member(34, struct.pack("<bbh", 0, 0, 1) + d(0, 0, 0, 1, 1, 0)
                                           + d(1, 0, 0, 0, 1, 0, 0, 0, 1) + d(0, 0, 0), True, 0)),
    "bspline-open-rational": seed(27, True, bspline(0x22 | 0x80, 6, 2), count=3,
                                  members=poles([(0, 0, 0), (1, 2, 0), (3, 3, 1), (5, 1, 0), (6, -1, 2), (8, 0, 0)], True)
                                  + component(26, [0.7, 0.2]) + component(28, [1, -2, 0.5])),
    "bspline-closed2d": seed(27, False, bspline(0x21 | 0x100 | 0x40, 4, 0), count=1,
                             members=poles([(0, 0), (4, 0), (4, 4), (0, 4)])),
    "bspline-fit": seed(27, True, bspline(0x22 | (1 << 17) | (1 << 24), 7, 0), count=1,
                        members=poles([(0, 0, 0), (2, 1, 0), (4, 0, 0), (6, 2, 0), (8, 0, 0), (1, 1, 0), (7, 1, 0)],
                                      True)),
    "bspline-order-past-poles": seed(27, False, bspline(0x3F, 2, 0), count=1, members=poles([(0, 0), (1, 1)])),
    "bspline-knots-wild": seed(27, False, bspline(0x22, 5, 9), count=2,
                               members=poles([(0, 0), (1, 1), (2, 0), (3, 1), (4, 0)])
                               + component(26, [0, 0, 0, 0.5, 0.4, 1e300, float("nan"), 1, 1],
                                           struct.pack("<IHHI", (0x41 << 16) | 0x1000 | 7, 8, 0, 5) + bytes(4))),
    "bspline-no-poles": seed(27, True, bspline(0x22, 1000, 1000), count=5, members=component(26, [0.5])),
    "shared-instance-no-def": seed(35, True, i32(0) + struct.pack("<HH", 0, 1) + d(*([0] * 6 + [1, 0, 0, 0, 1, 0, 0, 0, 1] + [0] * 3))),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
