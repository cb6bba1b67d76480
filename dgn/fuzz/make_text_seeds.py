#!/usr/bin/env python3
"""Writes the seeds of the text_elements fuzz target (fuzz/seeds/text_elements):
texts and text nodes in 2D and 3D with their stored character forms and text
attribute linkages, and hostile ones. Each input is: kind byte (bit 0 3D,
bit 1 text node), 16-bit fields length, 16-bit fixed length, the fields (and
linkages), then whole member records."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "text_elements")


def d(*values):
    return struct.pack("<%dd" % len(values), *values)


def text_fields(text, font=3, is3d=False, count=None, ed=b"", ed_count=0, just=2):
    n = len(text) if count is None else count
    head = struct.pack("<IHH", font, just, n) + d(1.0, 2.0, 3.0, 2.0)
    place = d(1, 0, 0, 0, 5, 6, 7) if is3d else d(0.5, 5, 6)
    body = head + place + struct.pack("<H", ed_count) + text + ed
    return body + (b"\0" if (108 + len(body)) % 2 else b"")


def node_fields(is3d=False):
    head = struct.pack("<IIHH", 3, 1024, 40, 6) + d(3.0, 1.0, 2.0)
    return head + (d(1, 0, 0, 0, 5, 6, 7) if is3d else d(0.25, 5, 6))


def linkage(pid, payload, claim=None):
    body = payload + b"\0" * (-(4 + len(payload)) % 8)
    words = (4 + len(body)) // 2 - 1 if claim is None else claim
    return struct.pack("<I", (pid << 16) | 0x1000 | words) + body


def attributes(primary, extended, fields):
    return linkage(0x80D4, struct.pack("<HHI", primary, 0, extended) + fields)


def member(fields, is3d=False):
    total = 108 + len(fields)
    head = struct.pack("<iHHIIIQd", 0, 17, 0x1000, (total - 4) // 2, (total - 4) // 2, 7, 0x42, 0.0)
    display = struct.pack("<IiHhiII6q", 0, 0, 0x0800 if is3d else 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0)
    return head + display + fields


def seed(kind, fields, links=b"", members=b""):
    body = fields + links
    return bytes([kind]) + struct.pack("<HH", len(body), len(fields)) + body + members


FULL = attributes(0x0004 | 0x0008 | 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x8000 | 0x0001,
                  0x1 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x200000 | (2 << 1) | (2 << 5),
                  d(0.2, 0.3, 0.5, 1, 2) + struct.pack("<II", 1252, 4) + struct.pack("<III", 1, 2, 3) +
                  d(0.1, 0.2) + struct.pack("<I", 5) + d(0.25) + struct.pack("<I", 9) +
                  struct.pack("<6I", 1, 2, 3, 4, 5, 6) + d(100.0) + struct.pack("<III", 0x10, 0x400, 7))
SCALE = linkage(0x56F3, struct.pack("<I", 0) + d(2.5, 0.0))

SEEDS = {
    "text2d_resource": seed(0, text_fields(b"AB\xe9")),
    "text3d_resource": seed(1, text_fields(b"Hello", is3d=True)),
    "text2d_marked": seed(0, text_fields(b"\xff\xfe\x01\x00abc", font=2000)),
    "text2d_unicode": seed(0, text_fields(b"\xff\xfe\x2d\x4e\x41\x00", font=2000)),
    "text2d_bigfont": seed(0, text_fields(b"\xff\xfd\x2d\x4e", font=500)),
    "text2d_full_attributes": seed(0, text_fields(b"AB"), FULL + SCALE),
    "text3d_full_attributes": seed(1, text_fields(b"AB", is3d=True), FULL),
    "text2d_edit_fields": seed(0, text_fields(b"ABCD", ed=b"\x01\x02\x00", ed_count=1)),
    "node2d_two_texts": seed(2, node_fields(), FULL,
                             member(text_fields(b"one")) + member(text_fields(b"two"))),
    "node3d_text": seed(3, node_fields(True), b"", member(text_fields(b"x", is3d=True), True)),
    # Hostile: counts past the record, odd 16-bit text, no terminator,
    # announced edit fields that are not there, linkages that lie.
    "hostile_count_past_record": seed(0, text_fields(b"AB", count=60000)),
    "hostile_odd_unicode": seed(0, text_fields(b"\xff\xfe\x41\x00\x42")),
    "hostile_no_terminator": seed(0, text_fields(b"Z" * 41, font=2000)),
    "hostile_edit_fields": seed(0, text_fields(b"AB", ed_count=40)),
    "hostile_linkage_size": seed(0, text_fields(b"AB"), attributes(0x0001, 0, d(1.0))[:4] + b"\0" * 4, b""),
    "hostile_attribute_claims_more": seed(0, text_fields(b"AB"), linkage(0x80D4, struct.pack("<HHI", 0xFFFF, 0, 0xFFFFFFFF), claim=255)),
    "hostile_scale_short": seed(0, text_fields(b"AB"), linkage(0x56F3, b"\0\0\0\0")),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
