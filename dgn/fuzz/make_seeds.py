#!/usr/bin/env python3
"""Writes the seeds of the record_readers fuzz target (fuzz/seeds/record_readers):
hand-made element records, linkage areas and XAttribute sets. The first byte
of each picks the reader (0 record, 1 linkages, 2 XAttribute sets)."""
import os
import sys
import zlib
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "record_readers")


def element_header(etype, flags, words, attr, level, handle):
    return struct.pack("<iHHIIIQd", 0, etype, flags, words, attr, level, handle, 1.0e12)


def display_header(props):
    return struct.pack("<IiHhiII6q", 0, 0, props, 0, 0, 1, 3, -10, -20, 0, 100, 200, 0)


def linkage(primary, payload):
    size = len(payload) + 4
    rounded = (size + 7) & ~7
    word = (rounded // 2 - 1) | 0x1000 | (primary << 16)
    return struct.pack("<I", word) + payload + bytes(rounded - size)


def record(etype, flags, fields, links, display=True):
    head = 36 + (72 if display else 0) + (4 if flags & 0x2000 else 0)
    fixed = head + len(fields)
    total = fixed + len(links)
    body = element_header(etype, flags, (total - 4) // 2, (fixed - 4) // 2, 64, 0x42)
    if display:
        body += display_header(0x0800)
    if flags & 0x2000:
        body += struct.pack("<i", 3)
    return body + fields + links


def xattribute_set(blocks):
    body = struct.pack("<I", len(blocks))
    for handler, xid, payload in blocks:
        body += struct.pack("<IIII", handler, xid, len(payload), 0) + payload
    return struct.pack("<IIIIQ", 0xA11B, len(body), 0xAA, 0, 0x42) + body


SEEDS = {
    "record-line": b"\0" + record(3, 0x1000, bytes(range(48)), linkage(0x56D4, b"\1\2\3")),
    "record-complex": b"\0" + record(12, 0x3000, bytes(16), b""),
    "record-table": b"\0" + record(96, 0x2400, bytes(8), linkage(0x56D2, b"name"), display=False),
    "record-shared-cell": b"\0" + record(35, 0, bytes(224), b"", display=False),
    "record-zero-offset": b"\0" + element_header(66, 0, 30, 0, 20, 7) + bytes(28),
    "linkages": b"\1" + linkage(0x56D4, b"\1\2\3") + linkage(0x0041, bytes(12)) + linkage(0x1234, bytes(300)),
    "linkage-remote-rest": b"\1" + struct.pack("<I", 0x56D45000) + bytes(20),
    "xattributes": b"\2" + xattribute_set([(0x57050000, 3, b"hello"), (0x57180000, 0, bytes(40))])
    + struct.pack("<I", 1) + xattribute_set([]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)

# The v8_blocks target: small compound files (laid out by the database
# library's seed maker) holding element, XAttribute and zip chunks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "kernel", "database", "fuzz"))
import make_seeds as storage_seeds  # noqa: E402

BLOCKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "v8_blocks")
head_only = element_header(66, 0, 16, 16, 0, 0x42)
element_chunk = struct.pack("<IIII", 1, 0, 0, 1) + zlib.compress(head_only)
BLOCK_SEEDS = {
    "nonmodel": storage_seeds.compound_file(
        [("$1", element_chunk), ("Dgn~H", b"\x08" * 20 + zlib.compress(b"header"))], storage="Dgn^Nm"),
    "xattributes": storage_seeds.compound_file(
        [("$1", struct.pack("<IIII", 0, 2, 0, 0)), ("^AH", struct.pack("<I", 1))], storage="Dgn^NmA"),
    "bad_zlib": storage_seeds.compound_file(
        [("$1", element_chunk[:16] + b"\x78\x9c\xff\xff"), ("Dgn~Mh", b"x")], storage="Dgn^G"),
}
os.makedirs(BLOCKS, exist_ok=True)
for name, data in BLOCK_SEEDS.items():
    with open(os.path.join(BLOCKS, name), "wb") as f:
        f.write(data)
