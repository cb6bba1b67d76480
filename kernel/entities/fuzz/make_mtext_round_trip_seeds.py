#!/usr/bin/env python3
"""Writes the seeds of the mtext_round_trip fuzz target: each item is a kind
byte and its value (see mtext_round_trip.cpp)."""
import pathlib
import struct

out = pathlib.Path(__file__).parent / "seeds" / "mtext_round_trip"
out.mkdir(parents=True, exist_ok=True)

def marker(k): return bytes([0, k])
def i16(v): return bytes([1]) + struct.pack("<h", v)
def i32(v): return bytes([2]) + struct.pack("<I", v & 0xFFFFFFFF)
def real(v): return bytes([3]) + struct.pack("<i", int(v * 16))
def text(n): return bytes([4, n])
def handle(h): return bytes([5]) + struct.pack("<H", h)

seeds = {
    "line-spacing": marker(0) + i16(73) + i16(2) + i16(44) + real(1.5) + marker(1),
    "background": marker(2) + i16(91) + i32(1) + i16(46) + real(1.5) + i16(64) + i32(0xC2000003) + i16(65) + text(3)
                  + i16(66) + text(0) + i16(442) + i32(0x02000080) + marker(3),
    "column-info": marker(4) + i16(75) + i16(2) + i16(79) + i16(0) + i16(76) + i16(3) + i16(50) + i16(3) + real(7)
                   + real(9) + real(5) + text(2) + marker(5),
    "columns": marker(6) + i16(47) + i16(3) + handle(0x2E) + handle(0x2F) + marker(7),
    "height-then-borders": marker(8) + i16(46) + real(100) + marker(9) + marker(10) + i16(80) + i16(16) + i16(46)
                           + real(1.5) + i16(81) + i16(1) + i16(5) + handle(0x30) + marker(11),
    "tag-without-value": marker(0) + i16(44),
    "huge-height-count": marker(4) + i16(50) + i16(32767) + real(1),
    "text-record": bytes([6]) + struct.pack("<i", 2276 * 16) + bytes([7, 250]) + bytes([7, 40]),
}
for name, data in seeds.items():
    (out / name).write_bytes(data)
