#!/usr/bin/env python3
"""Writes src/fonts/ZaBuiltinFontData.cpp: the embedded shape blocks of the
built-in text font, the built-in tolerance-symbol font and the built-in shape
font.

The letters, digits and punctuation (codes 32 to 126) are the Hershey
"Roman simplex" strokes of the Debian package hershey-fonts-data
(/usr/share/hershey-fonts/rowmans.jhf). The few symbols (degree, plus-minus,
diameter and the tolerance symbols) are drawn below. Usage:

    python3 kernel/database/tools/gen_builtin_fonts.py [rowmans.jhf] [output.cpp]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_JHF = "/usr/share/hershey-fonts/rowmans.jhf"
DEFAULT_OUT = os.path.join(HERE, "..", "src", "fonts", "ZaBuiltinFontData.cpp")
BASELINE = 9  # Hershey y of the base line (y grows downwards); caps reach -12


def read_jhf(path):
    """Glyphs in file order: (left, right, strokes), strokes as point lists."""
    with open(path, encoding="ascii") as f:
        text = f.read().split("\n")
    glyphs, i = [], 0
    while i < len(text):
        line = text[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        body = line[8:]
        while len(body) < 2 * count and i < len(text):
            body += text[i]
            i += 1
        pairs = [body[k:k + 2] for k in range(0, 2 * count, 2)]
        left, right = ord(pairs[0][0]) - 82, ord(pairs[0][1]) - 82
        strokes, cur = [], []
        for p in pairs[1:]:
            if p == " R":
                if cur:
                    strokes.append(cur)
                cur = []
                continue
            cur.append((ord(p[0]) - 82 - left, BASELINE - (ord(p[1]) - 82)))
        if cur:
            strokes.append(cur)
        glyphs.append((right - left, strokes))
    return glyphs


def s8(v):
    if not -127 <= v <= 127:
        raise ValueError("displacement out of range: %d" % v)
    return v & 0xFF


class Program:
    """Shape program bytes built from strokes and circles."""

    def __init__(self):
        self.out = []
        self.pos = (0, 0)

    def move(self, p):
        dx, dy = p[0] - self.pos[0], p[1] - self.pos[1]
        if dx or dy:
            self.out += [2, 8, s8(dx), s8(dy)]
        self.pos = p

    def line(self, pts):
        self.move(pts[0])
        steps = []
        for p in pts[1:]:
            dx, dy = p[0] - self.pos[0], p[1] - self.pos[1]
            if dx or dy:
                steps += [s8(dx), s8(dy)]
            self.pos = p
        if steps:
            self.out += [1, 9] + steps + [0, 0]

    def arc(self, cx, cy, r, octants=0, start=0):
        """Counter-clockwise from octant `start`; 0 octants is a full circle."""
        import math
        a0 = start * math.pi / 4
        self.move((round(cx + r * math.cos(a0)), round(cy + r * math.sin(a0))))
        self.out += [1, 10, r, (start << 4) | octants]
        n = octants or 8
        a1 = (start + n) * math.pi / 4
        self.pos = (round(cx + r * math.cos(a1)), round(cy + r * math.sin(a1)))

    def finish(self, advance):
        self.move((advance, 0))
        return bytes(self.out + [0])


def shape(name, advance, draw):
    prog = Program()
    draw(prog)
    return name.encode("ascii") + b"\0" + prog.finish(advance)


def hershey_shape(glyph):
    advance, strokes = glyph
    return shape("", advance, lambda p: [p.line(s) for s in strokes])


def lines(*polylines, circles=(), arcs=()):
    def draw(p):
        for pts in polylines:
            p.line(pts)
        for c in circles:
            p.arc(*c)
        for a in arcs:
            p.arc(*a)
    return draw


DEGREE = shape("", 14, lines(circles=[(7, 17, 3)]))
PLUS_MINUS = shape("", 18, lines([(9, 16), (9, 4)], [(3, 10), (15, 10)], [(3, 2), (15, 2)]))
DIAMETER = shape("", 20, lines([(2, 2), (18, 18)], circles=[(10, 10, 7)]))
SMALL_DIAMETER = shape("", 18, lines([(3, 1), (15, 13)], circles=[(9, 7, 5)]))
LINE_FEED = b"\0" + bytes([2, 8, 0, s8(-34), 0])

# Tolerance symbols in place of some lower-case letters.
GDT_SYMBOLS = {
    "a": shape("", 18, lines([(16, 0), (2, 0), (14, 12)])),                        # angularity
    "b": shape("", 18, lines([(2, 0), (16, 0)], [(9, 0), (9, 14)])),               # perpendicularity
    "c": shape("", 18, lines([(2, 2), (12, 2), (16, 12), (6, 12), (2, 2)])),       # flatness
    "d": shape("", 18, lines([(2, 4), (16, 4), (16, 5)], [(2, 4), (2, 5)], arcs=[(9, 5, 7, 4)])),  # surface
    "e": shape("", 18, lines(circles=[(9, 9, 7)])),                                # circularity
    "f": shape("", 18, lines([(2, 0), (8, 14)], [(8, 0), (14, 14)])),              # parallelism
    "g": shape("", 20, lines([(0, 0), (6, 18)], [(12, 0), (18, 18)], circles=[(9, 9, 6)])),  # cylindricity
    "h": shape("", 16, lines([(2, 0), (12, 10)], [(12, 10), (7, 9)], [(12, 10), (11, 5)])),   # runout
    "i": shape("", 18, lines([(4, 3), (14, 3)], [(0, 7), (18, 7)], [(4, 11), (14, 11)])),    # symmetry
    "j": shape("", 18, lines([(9, 1), (9, 17)], [(1, 9), (17, 9)], circles=[(9, 9, 5)])),    # position
    "k": shape("", 18, lines(arcs=[(9, 4, 7, 4)])),                                # profile of a line
    "n": DIAMETER,
    "r": shape("", 18, lines(circles=[(9, 9, 3), (9, 9, 7)])),                     # concentricity
    "t": shape("", 18, lines([(2, 0), (12, 10)], [(6, 0), (16, 10)], [(12, 10), (8, 9)], [(16, 10), (12, 9)])),
    "u": shape("", 18, lines([(2, 7), (16, 7)])),                                  # straightness
}


def block(entries):
    """count × {code i16, offset i32} then the shape bytes."""
    index, data = b"", b""
    for code, body in entries:
        index += struct.pack("<hi", code if code < 0x8000 else code - 0x10000, len(data))
        data += body
    return index + data, len(entries), len(data)


def simplex_entries(glyphs):
    entries = [(0, b"romansmr font\0" + bytes([21, 6, 2, 0])), (10, LINE_FEED)]
    entries += [(32 + i, hershey_shape(g)) for i, g in enumerate(glyphs)]
    entries += [(256, DEGREE), (257, PLUS_MINUS), (258, DIAMETER), (176, DEGREE), (177, PLUS_MINUS),
                (248, SMALL_DIAMETER), (216, DIAMETER), (8709, DIAMETER)]
    return entries


def gdt_entries(glyphs):
    entries = [(0, b"tolerance font\0" + bytes([21, 6, 2, 0])), (10, LINE_FEED)]
    for i, g in enumerate(glyphs):
        entries.append((32 + i, GDT_SYMBOLS.get(chr(32 + i)) or hershey_shape(g)))
    entries += [(130, DEGREE), (131, PLUS_MINUS), (132, DIAMETER), (256, DEGREE), (257, PLUS_MINUS),
                (258, DIAMETER)]
    return entries


def c_array(name, data):
    rows = [", ".join("0x%02X" % b for b in data[k:k + 16]) for k in range(0, len(data), 16)]
    return "const unsigned char %s[%d] = {\n    %s};\n" % (name, len(data), ",\n    ".join(rows))


def main():
    jhf = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_JHF
    out = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    glyphs = read_jhf(jhf)[:95]  # the file has one more glyph, for code 127
    if len(glyphs) != 95:
        raise SystemExit("expected 95 glyphs (codes 32 to 126), found %d" % len(glyphs))
    simplex, sc, sd = block(simplex_entries(glyphs))
    gdt, gc, gd = block(gdt_entries(glyphs))
    shapes, hc, hd = block([(32, bytes([0x00, 0x02, 0x08, 0x00, 0xDE, 0x0E, 0x08, 0x1E, 0x22, 0x00]))])
    with open(out, "w", encoding="ascii") as f:
        f.write("// GENERATED by kernel/database/tools/gen_builtin_fonts.py; do not edit.\n")
        f.write("// Strokes of codes 32 to 126: Hershey Roman simplex (hershey-fonts-data).\n")
        f.write('#include "fonts/ZaBuiltinFonts.h"\n\n')
        f.write(c_array("simplexData", simplex))
        f.write(c_array("gdtData", gdt))
        f.write(c_array("shapeData", shapes))
        f.write("\nconst ZaBuiltinFontBlock kSimplexFont = {simplexData, %d, %d, %d};\n" % (len(simplex), sc, sd))
        f.write("const ZaBuiltinFontBlock kGdtFont = {gdtData, %d, %d, %d};\n" % (len(gdt), gc, gd))
        f.write("const ZaBuiltinFontBlock kShapeFont = {shapeData, %d, %d, %d};\n" % (len(shapes), hc, hd))


if __name__ == "__main__":
    main()
