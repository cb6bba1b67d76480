#!/usr/bin/env python3
"""Writes the seeds of the oleframe_record fuzz target: OLE2 frame records
with a small compound document, as DWG bit-stream fields of a 2018 and an
R14 file (first byte 0 and 2) and as DXF items after the subclass marker
(first byte 1; items as FuzzDxfItems.h decodes them).

Usage: python3 make_oleframe_seeds.py OUT_DIR
"""
import os
import struct
import sys


def binary_record(document):
    corners = [(0.0, 4.0, 0.0), (6.0, 4.0, 0.0), (6.0, 1.0, 0.0), (0.0, 1.0, 0.0)]
    out = bytearray([0x80, 0x55])
    for p in corners:
        out += struct.pack("<3d", *p)
    out += struct.pack("<HHi", 1500, 800, 1)
    # The item: OLE version, item id, advise type, no moniker, draw aspect,
    # then the document's length and bytes.
    out += struct.pack("<IIIHII", 0x100, 3, 1, 0, 4, len(document)) + document
    return bytes(out)


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def bl(self, value):
        self.put(0, 2)
        for b in struct.pack("<i", value):
            self.put(b, 8)

    def raw(self, data):
        for b in data:
            self.put(b, 8)

    def bytes(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def dwg_seed(record, later):
    b = Bits()
    b.bl(2)
    if later:
        b.bl(7)
    b.bl(len(record))
    b.raw(record)
    if later:
        b.put(2, 8)
    return bytes([0 if later else 2]) + b.bytes()


def dxf_seed(record):
    out = bytearray([1])
    out += struct.pack("<hh", 70, 2) + struct.pack("<hh", 71, 2) + struct.pack("<hh", 73, 2)
    out += struct.pack("<hi", 90, len(record))
    for at in range(0, len(record), 32):
        chunk = record[at:at + 32]
        out += struct.pack("<hB", 310, len(chunk)) + chunk
    out += struct.pack("<hB", 1, 3) + b"OLE"
    return bytes(out)


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    # A document that starts as a compound document does, and an empty one.
    documents = {"cfb": bytes.fromhex("d0cf11e0a1b11ae1") + bytes(56), "empty": b""}
    for name, document in documents.items():
        record = binary_record(document)
        seeds = {"dwg2018": dwg_seed(record, True), "dwgr14": dwg_seed(record, False), "dxf": dxf_seed(record)}
        for kind, data in seeds.items():
            with open(os.path.join(out_dir, f"{kind}-{name}"), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
