#!/usr/bin/env python3
"""Writes the starting seeds of the DWG bit stream fuzz target into
seeds/dwg_stream/. Seeds that reproduce a fixed fault are added by hand
beside these (named crash-*) and are never rewritten here.

A seed is the control byte (low three bits: bits cut from the end; bit 3:
R2007 texts; high four bits: the coding read first) and the data, written
here coding by coding in the target's order.

    usage: make_dwg_stream_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Bits:
    """Bits filling each byte from 0x80 down; raw values little-endian."""

    def __init__(self):
        self.bits = []

    def bit(self, b):
        self.bits.append(1 if b else 0)

    def code(self, c):
        self.bit(c & 2)
        self.bit(c & 1)

    def raw(self, data):
        for byte in data:
            for i in range(7, -1, -1):
                self.bit((byte >> i) & 1)

    def bs(self, v):
        v &= 0xFFFF
        if v == 0:
            self.code(2)
        elif v == 256:
            self.code(3)
        elif v < 256:
            self.code(1)
            self.raw([v])
        else:
            self.code(0)
            self.raw(struct.pack("<H", v))

    def bl(self, v):
        v &= 0xFFFFFFFF
        if v == 0:
            self.code(2)
        elif v < 256:
            self.code(1)
            self.raw([v])
        else:
            self.code(0)
            self.raw(struct.pack("<I", v))

    def bll(self, v):
        data = struct.pack("<Q", v).rstrip(b"\0")
        n = 7 if len(data) >= 7 else len(data)
        for i in (2, 1, 0):
            self.bit((n >> i) & 1)
        self.raw(struct.pack("<Q", v) if n == 7 else data)

    def bd(self, v):
        if v == 0.0:
            self.code(2)
        elif v == 1.0:
            self.code(1)
        else:
            self.code(0)
            self.raw(struct.pack("<d", v))

    def dd(self, v, default):
        if v == default:
            return self.code(0)
        self.code(3)
        self.raw(struct.pack("<d", v))

    def handle(self, code, value):
        data = value.to_bytes(8, "big").lstrip(b"\0")
        self.raw([(code << 4) | len(data)])
        self.raw(data)

    def text(self, s, wide):
        self.bs(len(s))
        self.raw(s.encode("utf-16-le") if wide else s.encode("ascii"))

    def data(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def codings(b, wide, plain):
    """The target's codings in order; `plain` picks the short forms."""
    return [
        lambda: b.bit(1),
        lambda: b.raw([0x7F]),
        lambda: b.bs(0 if plain else 0x1234),
        lambda: b.bl(0 if plain else -5),
        lambda: b.bll(0 if plain else 1 << 40),
        lambda: b.bd(1.0 if plain else 2.5),
        lambda: b.dd(1.0 if plain else 3.0, 1.0),
        lambda: b.raw(struct.pack("<d", 0.5)),
        lambda: b.raw(struct.pack("<H", 0xBEEF)),
        lambda: b.raw(struct.pack("<I", 0xDEADBEEF)),
        lambda: b.handle(5, 0 if plain else 0xABCDEF),
        lambda: b.text("" if plain else "Layer0", wide),
        lambda: b.bit(1) if plain else (b.bit(0), b.bd(0.25)),
        lambda: b.bit(1) if plain else (b.bit(0), b.bd(0.0), b.bd(1.0), b.bd(0.0)),
        lambda: b.raw(struct.pack("<dd", 1.0, 2.0)),
        lambda: (b.bd(3.0), b.bd(4.0), b.bd(5.0)),
        lambda: (b.bd(1.0), b.bd(1.0), b.bd(1.0)),
        lambda: (b.bit(1), b.raw(struct.pack("<d", 1.0)), b.dd(1.0, 1.0), b.raw(struct.pack("<d", 2.0)),
                 b.dd(2.5, 2.0)),
        lambda: b.raw(b"xyz"),
        lambda: (b.dd(1.0, 1.0), b.dd(2.0, 2.0), b.dd(7.0, 3.0)),
    ]


def seed(first=0, wide=False, plain=False, cut=0, rounds=1, extra=b""):
    b = Bits()
    steps = codings(b, wide, plain)
    for i in range(rounds * len(steps)):
        steps[(first + i) % len(steps)]()
    control = (first << 4) | (8 if wide else 0) | cut
    return bytes([control]) + b.data() + extra


def bad_codes():
    """A long whose code 3 is refused, then bytes for the end-bit copy."""
    b = Bits()
    b.bit(1)
    b.raw([1])
    b.bs(7)
    b.code(3)
    return bytes([0]) + b.data() + b"\x55\xAA\x0F"


def big_handle():
    """A handle that claims nine bytes."""
    b = Bits()
    for step in codings(b, False, False)[:10]:
        step()
    b.raw([0x09] + list(range(1, 10)))
    return bytes([0]) + b.data()


SEEDS = {
    "all_codings": seed(),
    "all_codings_r21": seed(wide=True),
    "short_forms": seed(plain=True, rounds=2),
    "start_at_text": seed(first=11, wide=True),
    "cut_bits": seed(first=3, cut=5),
    "bad_code": bad_codes(),
    "big_handle": big_handle(),
    "control_only": bytes([0x08]),
}


def main():
    folder = os.path.join(HERE, "seeds", "dwg_stream")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
