#!/usr/bin/env python3
"""Seeds of the dwg_info_sections fuzz target: a control byte (reader in
the low two bits, 2007 texts in bit 2, the 64-bit free-space form in bit 3)
and a section body as the format lays it out."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "dwg_info_sections")


def free_space(wide):
    if wide:
        body = struct.pack("<QQII", 0, 0x1234, 2460000, 1000) + bytes([4])
        body += struct.pack("<8Q", 50, 0, 100, 0, 512, 0, 0xFFFFFFFF, 0)
    else:
        body = struct.pack("<IIIII", 0, 0x1234, 2460000, 1000, 0x1C0) + bytes([4])
        body += struct.pack("<8I", 50, 0, 100, 0, 512, 0, 0xFFFFFFFF, 0)
    return body


def narrow(text):
    data = text.encode("ascii")
    return struct.pack("<H", len(data) + 1) + data + b"\0"


def wide(text):
    return struct.pack("<H", len(text) + 1) + text.encode("utf-16-le") + b"\0\0"


def app_info(r2007):
    if not r2007:
        return narrow("AppInfoDataList") + struct.pack("<I", 2) + narrow("4001") + narrow("<P/>") + narrow("V 1.0")
    body = struct.pack("<I", 2) + wide("AppInfoDataList") + struct.pack("<I", 3)
    for text in ("V 1.0", "saved", "<P/>"):
        body += bytes(16) + wide(text)
    return body


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "free_space": bytes([0]) + free_space(False),
        "free_space_wide": bytes([8]) + free_space(True),
        "app_info": bytes([1]) + app_info(False),
        "app_info_wide": bytes([5]) + app_info(True),
        "rev_history": bytes([2]) + struct.pack("<III", 0, 0, 0),
        "rev_history_more": bytes([2]) + struct.pack("<IIII", 1, 2, 3, 4),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
