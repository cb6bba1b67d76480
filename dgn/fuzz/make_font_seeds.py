#!/usr/bin/env python3
"""Writes the seeds of the `fonts` fuzz target: resource font files, font
and text style records, and text style XAttribute payloads. The first byte
of each seed picks the reader (0 resource file, 1 record, 2 XAttribute)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "fonts")


def p32(v, big=False):
    return struct.pack(">I" if big else "<I", v & 0xFFFFFFFF)


def entry_list(fonts, big, platform, numbers):
    out = p32(0, big) + p32(len(fonts), big)
    for number, name, rid, _ in fonts:
        raw = name.encode() + b"\0"
        out += p32(0, big) + p32(0) + p32(number if numbers else rid, big) + p32(len(raw), big) + raw
        if platform != 1:
            out += b"\0" * ((4 - len(raw) % 4) % 4)
    return out


def font_resources(fonts):
    ranked = sorted(fonts, key=lambda f: f[2])
    header, chars, offs, vecs = [], [], [], []
    for number, name, rid, glyphs in ranked:
        h = [0] * 48
        h[16], h[17], h[18], h[19] = len(glyphs), glyphs[0][0], glyphs[-1][0], glyphs[0][0]
        h[25], h[26], h[27] = 100, 100, 100
        header.append((rid, struct.pack("<48H", *h)))
        c, o, v = b"", b"", b""
        for code, width, words in glyphs:
            c += struct.pack("<4H", code, width, 0, 0) + b"\0" * 12
            o += p32(len(v)) + p32(12 + 2 * len(words))
            v += b"\0" * 12 + struct.pack("<%dh" % len(words), *words)
        chars.append((rid, c))
        offs.append((rid, o))
        vecs.append((rid, v))
    return [(0x66744844, header), (0x66744348, chars), (0x6674564F, offs), (0x66745643, vecs)]


def container(types, platform):
    body = bytearray(88)
    data_offsets = []
    for _, items in types:
        offs = []
        for _, data in items:
            offs.append(len(body))
            body += data
        data_offsets.append(offs)
    tables = []
    for (code, items), offs in zip(types, data_offsets):
        tables.append(len(body))
        for (rid, data), off in zip(items, offs):
            body += p32(0) + p32(rid) + p32(off) + p32(len(data)) + b"\0" * 16
    directory = len(body)
    for (code, items), table in zip(types, tables):
        body += p32(0) + p32(code) + p32(len(items)) + p32(table) + p32(0) + p32(0)
    body[76:88] = p32(directory) + p32(len(types)) + p32(platform)
    return bytes(body)


def rsc(fonts, platform=10, fractions=()):
    big = platform == 4
    types = [(0x66744C42, [(0, entry_list(fonts, big, platform, True))]),
             (0x66744E4D, [(0, entry_list(fonts, big, platform, False))])]
    if fractions:
        types.append((0x66744652, [(0, b"".join(struct.pack("<HH", 0, c) for c in fractions))]))
    return container(types + font_resources(fonts), platform)


def square(t, x, y, s):
    return [t, 4, x, y, x + s, y, x + s, y + s, x, y + s]


def record(type_, subtype, fields):
    """An element record: the 36-byte header, then the fields (no linkages)."""
    if len(fields) % 2:
        fields += b"\0"
    words = (36 + len(fields) - 4) // 2
    head = struct.pack("<IHHIIIQd", 0, type_, 0x4400, words, words, subtype, 0x42, 0.0)
    return head + fields


def style_block(font, parent=0, overrides=0, flags=0):
    block = struct.pack("<II", font, 0) + struct.pack("<8d", 1.5, 2.5, 0.1, 0, 0, 0, 0, 0)
    block += struct.pack("<2d", 0, 0) + struct.pack("<4H", 7, 0, 0, 0) + struct.pack("<3i", 0, 1, 0)
    block += p32(0) + struct.pack("<2d", 0, 0) + struct.pack("<3i", 0, 1, 0) + struct.pack("<3i", 0, 1, 0)
    block += p32(parent) + p32(flags) + struct.pack("<Q", overrides) + p32(3) + b"\0" * 12 + struct.pack("<d", 0)
    assert len(block) == 192
    return block


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)
    open_font = (1, "ALPHA", 9, [(65, 80, [1, 2, 0, 0, 50, 100]), (66, 70, [0, 1, 1, 0, 0])])
    filled = (3, "FILLED", 5, [(65, 100, square(2, 0, 0, 90) + square(2, 31, 37, 21)), (103, 60, [1, 1, 5, -20])])
    write("rsc-two-fonts", b"\0" + rsc([open_font, filled], 10, (188, 190)))
    write("rsc-big-endian", b"\0" + rsc([open_font], 4))
    write("rsc-unpadded", b"\0" + rsc([filled], 1))
    font_fields = p32(0) + p32(0) + p32(512) + struct.pack("<H", 10) + "Arial".encode("utf-16-le")
    write("record-font", b"\x01\x02" + record(95, 2, font_fields))
    style = p32(4) + p32(0) + style_block(1025, 2, 0x8, 0xC004) + struct.pack("<H", 3) + b"Std" + b"\0" * 3
    write("record-text-style", b"\x01\x03" + record(95, 3, style))
    write("record-text-style-long-name", b"\x01\x03" + record(95, 3, p32(4) + p32(0) + style_block(3) +
                                                               struct.pack("<H", 400) + b"Name"))
    write("record-font-table", b"\x01\x02" + record(96, 2, p32(0)))
    payload = p32(7) + p32(0x28000609) + p32(0) + p32(1025) + struct.pack("<d", 2.5) + p32(1252)
    payload += struct.pack("<2d", 1, 2) + struct.pack("<HH", 0x85, 0) + p32(12)
    payload += b"\0" * ((8 - len(payload) % 8) % 8)
    write("xattr-text-style-data", b"\x02\x00" + payload)
    write("xattr-default-style", b"\x02\x01" + record(95, 3, style)[4:])


if __name__ == "__main__":
    main()
