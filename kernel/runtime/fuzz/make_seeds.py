#!/usr/bin/env python3
"""Writes the starting seeds of the runtime's fuzz targets into seeds/<name>/.

Seeds that reproduce a fixed fault are added by hand beside these (named
crash-*) and are never rewritten here.

    usage: make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OFFSET_IDS = list(range(0, 22)) + [23, 42, 27, 28, 29, 30] + list(range(32, 42))


def codepage_file(blocks, header=b"seed H"):
    """Header, offset table, one block per id: 256 bytes, count, codes, chars."""
    start = len(header) + 1 + 4 * len(OFFSET_IDS)
    body, offsets = b"", {}
    for cp, pairs in sorted(blocks.items()):
        offsets[cp] = start + len(body)
        body += b"\0" * 256 + struct.pack("<H", len(pairs))
        body += b"".join(struct.pack("<H", c) for c, _ in pairs)
        body += b"".join(struct.pack("<H", u) for _, u in pairs)
    table = b"".join(struct.pack("<I", offsets.get(i, 0)) for i in OFFSET_IDS)
    return header + b"\0" + table + body


def hatch(version, lines, has_next=0, deviation=0.5):
    """One hatch-pattern record; lines are (angle, bx, by, ox, oy, [dashes])."""
    r = struct.pack("<BId", version, 1, 2.0)
    if version >= 2:
        r += struct.pack("<iI", 25, 0xC3000001)
    if version >= 3:
        r += struct.pack("<I", 128)
    if version >= 4:
        r += struct.pack("<B", has_next)
    r += struct.pack("<I", len(lines))
    for *values, dashes in lines:
        r += struct.pack("<5dI", *values, len(dashes))
        r += b"".join(struct.pack("<d", d) for d in dashes)
    return r + struct.pack("<Bd", 0, deviation)


def utf16(text):
    return text.encode("utf-16-le")


SEEDS = {
    "codepage_file": {
        "three_blocks": codepage_file({38: [(0x8140, 0x3000), (0x82A0, 0x3042)],
                                       39: [(0xC4E3, 0x4F60)], 41: [(0xA4A4, 0x4E2D)]}),
        "no_blocks": codepage_file({}),
        "bad_header": codepage_file({38: [(0x8140, 0x3000)]}, b"seed X"),
    },
    "multibyte": {
        "cp932": bytes([38]) + b"\x82\xa0\x81\x40abc\xb1",
        "utf8": bytes([45]) + "h\u00e9llo \u20ac \U0001F600".encode("utf-8") + b"\xff\xc0\x80",
        "cp1252_escape": bytes([30]) + b"\x80\\M+182A0\\U+20AC",
        "system": bytes([46]) + b"plain text",
        "cp936": bytes([39]) + "\u4f60\u597d".encode("gbk") + b"\x81",
        "cp949": bytes([40]) + "\ud55c\uad6d".encode("cp949") + b"\xfe\x01",
        "cp950": bytes([41]) + "\u4e2d\u6587".encode("cp950"),
    },
    "text_codes": {
        "percent_codes": b"%%c1%%d%%p %%uunder%%u %%oover%%o %%kstrike%%k %%%%%%123%%",
        "escapes": b"\\U+20AC\\M+182A0\\U+D83D\\u+\\M+9",
        "fullwidth_utf16": utf16("\uff21\uff42\uff13 %%u\u2205"),
        "sjis": b"\x82\x4f\x82\x60\x82\x9a",
        "double_byte_escapes": b"\\M+5C4E3\\M+2A4A4\\M+3B0A1\\M+4B0A1 %%u\\M+182A0%%u",
    },
    "strtod": {
        "plain": b"  -12.5e1x",
        "cut_exponent": b"1e",
        "huge": b"1e400",
        "tiny": b"-2.4703282292062327e-324",
        "long": b"0." + b"9" * 800 + b"e-30",
        "wide": utf16("+3.25E+2"),
    },
    "guid": {
        "hyphenated": b"01234567-89ab-cdef-0123-456789abcdef",
        "braced": b"{01234567-89AB-CDEF-0123-456789ABCDEF}",
        "short": b"(0123-45",
        "wide": utf16("0123456789abcdef0123456789abcdef"),
    },
    "hatch_pattern": {
        "v4_chain": hatch(4, [(0.5, 1, 2, 0, 0.125, [0.5, -0.25])], has_next=1)
        + hatch(4, [(0, 0, 0, 0, 1, [])]),
        "v1": hatch(1, [(0.0, 0, 0, 1, 1, [1.0])]),
        "v3_two_lines": hatch(3, [(0, 0, 0, 0, 1, []), (1.5, 0, 0, 1, 0, [2, -1, 0])]),
        "plain_fill": struct.pack("<Bd", 0, 0.25),
    },
    "bigfont_map": {
        "lines": b"# big fonts\r\nwhgtxt.shx;1\nchineset;5 # note\nC:\\fonts\\extfont2.shx;3\n"
                 b"bad;9\nnoindex\nwhgtxt.shx;2\nlast;4",
        "paths": b"/usr/share/x/BIGFONT.SHX;2\r\n;1\n;;\n#;3\n",
    },
    "streamer": {
        "every_read": bytes([8, 0, 1, 2, 3, 4, 5, 6 + 8 * 16, 7]) + bytes(range(64)),
        "doubles": bytes([3, 3, 3, 3]) + struct.pack("<ddd", 1.0, float("inf"), 5e-324),
        "text": bytes([0]) + utf16("abc\0def"),
    },
}

if __name__ == "__main__":
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, "seeds", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            assert len(data) < 4096, name
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
