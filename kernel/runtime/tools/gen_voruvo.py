#!/usr/bin/env python3
"""Writes the code-page data file "voruvo.dat" of the character mapper.

The double-byte pairs of code pages 932, 936, 949 and 950 come from python's
codecs: every lead/trail pair that decodes to exactly one BMP character.

Layout (little-endian):
    header      bytes ending in 'H', then a zero byte
    offsets     38 x u32, absolute block offsets (0 = no block) for the ids
                0..21, 23, 42, 27, 28, 29, 30, 32..41
    block       256 free bytes (the code page name here), u16 N,
                N x u16 codes (ascending), N x u16 characters

    usage: gen_voruvo.py <out/voruvo.dat>
"""
import struct
import sys

HEADER = b"ZaCodePages 1 H\0"
OFFSET_IDS = list(range(0, 22)) + [23, 42, 27, 28, 29, 30] + list(range(32, 42))
# id -> (block name, python codec, lead-byte ranges)
DOUBLE_BYTE = {
    38: ("ansi_932", "cp932", [(0x81, 0x9F), (0xE0, 0xFC)]),
    39: ("ansi_936", "gbk", [(0x81, 0xFE)]),
    40: ("ansi_949", "cp949", [(0x81, 0xFE)]),
    41: ("ansi_950", "cp950", [(0x81, 0xFE)]),
}


def pairs_of(codec, leads):
    pairs = []
    for first, last in leads:
        for lead in range(first, last + 1):
            for trail in range(0x100):
                try:
                    text = bytes([lead, trail]).decode(codec)
                except UnicodeDecodeError:
                    continue
                if len(text) == 1 and ord(text) <= 0xFFFF:
                    pairs.append((lead * 256 + trail, ord(text)))
    return pairs


def block(name, pairs):
    head = name.encode("ascii").ljust(256, b"\0")
    codes = b"".join(struct.pack("<H", c) for c, _ in pairs)
    chars = b"".join(struct.pack("<H", u) for _, u in pairs)
    return head + struct.pack("<H", len(pairs)) + codes + chars


def build():
    blocks = {cp: block(name, pairs_of(codec, leads))
              for cp, (name, codec, leads) in DOUBLE_BYTE.items()}
    offset = len(HEADER) + 4 * len(OFFSET_IDS)
    offsets, body = {}, b""
    for cp in sorted(blocks):
        offsets[cp] = offset + len(body)
        body += blocks[cp]
    table = b"".join(struct.pack("<I", offsets.get(cp, 0)) for cp in OFFSET_IDS)
    return HEADER + table + body


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: gen_voruvo.py <out/voruvo.dat>")
    data = build()
    with open(sys.argv[1], "wb") as f:
        f.write(data)
