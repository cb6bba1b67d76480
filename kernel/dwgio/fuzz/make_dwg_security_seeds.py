#!/usr/bin/env python3
"""Seeds of the dwg_security fuzz target: a security section and a
signature section (first byte 0 and 1), whole, cut short and oversized."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "dwg_security")


def main():
    os.makedirs(OUT, exist_ok=True)
    name = "Prov 1".encode("utf-16-le")
    sec = (struct.pack("<4I", 12, 0, 0xABCDABCD, 24) + struct.pack("<I", len(name)) + name +
           struct.pack("<3I", 0x6801, 40, 16) + bytes(range(16)))
    sig = struct.pack("<3I", 20, 4, 0xABCDABCD) + struct.pack("<2i", 1, -2) + b"\x01\x02\x03\x04"
    seeds = {
        "security": b"\x00" + sec,
        "security_cut": b"\x00" + sec[:30],
        "signature": b"\x01" + sig,
        "signature_huge": b"\x01" + struct.pack("<3I", 0xFFFFFFF0, 4, 0xABCDABCD) + b"\x00" * 8,
    }
    for file, data in seeds.items():
        with open(os.path.join(OUT, file), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
