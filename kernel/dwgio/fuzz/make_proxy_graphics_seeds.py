#!/usr/bin/env python3
"""Writes the seeds of the proxy graphics fuzz target: small streams with
one or a few records of each kind the player reads."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "proxy_graphics")


def rec(op, payload=b""):
    return struct.pack("<ii", 8 + len(payload), op) + payload


def pt(*v):
    return struct.pack("<3d", *(list(v) + [0.0] * (3 - len(v))))


def stream(*records):
    body = b"".join(records)
    return struct.pack("<ii", 8 + len(body), len(records)) + body


def str8(s):
    b = s.encode("latin1")
    return b + b"\0" * ((len(b) + 4) // 4 * 4 - len(b))


def str16(s):
    b = s.encode("utf-16-le")
    n = len(s)
    return b + b"\0" * ((2 * n + 2 if n % 2 else 2 * n + 4) - len(b))


IDENTITY = struct.pack("<16d", *[1.0 if i % 5 == 0 else 0.0 for i in range(16)])
STYLE = struct.pack("<4d5i", 2.5, 1.0, 0.0, 1.0, 0, 0, 0, 0, 0)

SEEDS = {
    "empty": b"",
    "circle": stream(rec(2, pt(1, 2) + struct.pack("<d", 3) + pt(0, 0, 1))),
    "arcs": stream(rec(4, pt() + struct.pack("<d", 1) + pt(0, 0, 1) + pt(1) + struct.pack("<di", 1.5, 0)),
                   rec(5, pt() + pt(1, 1) + pt(2) + struct.pack("<i", 0))),
    "polylines": stream(rec(6, struct.pack("<i", 2) + pt() + pt(1)), rec(7, struct.pack("<i", 3) + pt() + pt(1) + pt(1, 1)),
                        rec(32, struct.pack("<i", 2) + pt() + pt(0, 1) + pt(0, 0, 1))),
    "text": stream(rec(10, pt() + pt(0, 0, 1) + pt(1) + struct.pack("<3d", 1, 1, 0) + str8("abc")),
                   rec(36, pt() + pt(0, 0, 1) + pt(1) + struct.pack("<3d", 1, 1, 0) + str16("xyz"))),
    "text2": stream(rec(11, pt() + pt(0, 0, 1) + pt(1) + str8("LEADER") + struct.pack("<ii", 6, 1) + STYLE +
                        str8("txt") + str8("")),
                    rec(38, pt() + pt(0, 0, 1) + pt(1) + str16("ab") + struct.pack("<ii", 2, 0) + STYLE +
                        struct.pack("<4i", 0, 0, 0, 0) + str16("Arial") + str16("") + str16(""))),
    "traits": stream(rec(14, struct.pack("<i", 3)), rec(22, bytes([0x33, 0x22, 0x11, 0xC2])), rec(23, struct.pack("<i", 35)),
                     rec(24, struct.pack("<d", 2)), rec(25, struct.pack("<d", 1)), rec(19, struct.pack("<i", 7)),
                     rec(20, struct.pack("<i", 1)), rec(51, struct.pack("<I", 0x020000FF))),
    "transforms": stream(rec(29, IDENTITY), rec(30, pt(0, 0, 1)), rec(39, struct.pack("<i2d", 0, 1, 2)),
                         rec(47, struct.pack("<i3d", 0, 2, 2, 2)), rec(31), rec(31), rec(31)),
    "shell": stream(rec(9, struct.pack("<i", 4) + pt() + pt(1) + pt(1, 1) + pt(0, 1) + struct.pack("<6i", 5, 4, 0, 1, 2, 3)
                        + struct.pack("<i4i", 0x40, 1, 1, 1, 1) + struct.pack("<i", 0x80) + pt(0, 0, 1) + struct.pack("<i", 0))),
    "mesh": stream(rec(8, struct.pack("<ii", 2, 2) + pt() + pt(1) + pt(0, 1) + pt(1, 1) + struct.pack("<3i", 0, 0, 0))),
    "polypolygon": stream(rec(20, struct.pack("<i", 1)),
                          rec(48, struct.pack("<i", 1) + struct.pack("<i", 0) + pt() + struct.pack("<i", 3) + pt() + pt(1) +
                              pt(1, 1) + struct.pack("<iI", 0, 0xC2FF0000) + struct.pack("<i", 1) + struct.pack("<i", 1) +
                              struct.pack("<i", 1))),
    "clip": stream(rec(27, pt(0, 0, 1) + pt() + struct.pack("<i", 2) + struct.pack("<4d", 0, 0, 1, 1) + IDENTITY + IDENTITY +
                       struct.pack("<ii2di", 0, 0, 0, 0, 0)), rec(28)),
    "others": stream(rec(43, struct.pack("<i", 3) + pt() + pt(1)),
                     rec(44, pt() + pt(0, 0, 1) + struct.pack("<5di", 2, 1, 0, 3, 0, 0)),
                     rec(49, struct.pack("<i", 2) + pt() + pt(1) + bytes([1, 0, 0, 0]) + struct.pack("<q", 5)),
                     rec(42, struct.pack("<II", 2, 1) + b"\0" * 8 + pt() + pt(2) + pt(0, 1) + struct.pack("<i", 0)),
                     rec(60, b"\0" * 4), rec(12, pt() + pt(1)), rec(13, pt() + pt(1)), rec(1, pt() + pt(1, 1))),
    # A lightweight polyline's fields (a closed square, its points as raw
    # doubles after the count), then a circle that must still play.
    "pline": stream(rec(33, struct.pack("<i", 23) + bytes([0x00, 0x00, 0x40]) + bytes(20) + b"\0\0\0"),
                    rec(2, pt(5, 5) + struct.pack("<d", 1.0) + pt(0, 0, 1))),
    "cut": stream(rec(6, struct.pack("<i", 2) + pt() + pt(1)))[:-5],
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
