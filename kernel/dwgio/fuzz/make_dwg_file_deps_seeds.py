#!/usr/bin/env python3
"""Seeds of the dwg_file_deps fuzz target: a control byte (16-bit texts
when odd) and a file dependency section as the format lays it out."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "dwg_file_deps")


def text(value, wide):
    data = value.encode("utf-16-le") if wide else value.encode("ascii")
    return struct.pack("<I", len(data)) + data


def section(features, entries, wide):
    out = struct.pack("<I", len(features)) + b"".join(text(f, wide) for f in features)
    out += struct.pack("<I", len(entries))
    for name, folder, fingerprint, version, feature, stamp, size, flag, count in entries:
        out += b"".join(text(s, wide) for s in (name, folder, fingerprint, version))
        out += struct.pack("<IiiHi", feature, stamp, size, flag, count)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    fonts = section(["Acad:Text", "Acad:PlotConfig"],
                    [("arial.ttf", "C:\\Windows\\FONTS\\", "", "", 0, 0x3B56A040, 0xBC860, 1, 2)], False)
    guid = "{8E1A6B4C-2D3F-4A5B-9C8D-7E6F5A4B3C2D}"
    mixed = section(["Acad:XRef", "Acad:Image", "Acad:PlotStyle", "Acad:Text"],
                    [("site/plan.dwg", "/work/site/", guid, guid, 0, 100, 2000, 1, 1),
                     ("photo.jpg", "", "", "", 1, -1, 0, 0, 3),
                     ("monochrome.ctb", "", "", "", 2, 0, 0, 0, 1),
                     ("romans.shx", "", "", "", 3, 0, 0, 1, 4)], True)
    default = section(["Acad:Text"], [("txt.shx", "", "", "", 0, -1, 0, 0, 1)], False)
    seeds = {
        "fonts_narrow": b"\0" + fonts,
        "mixed_wide": b"\1" + mixed,
        "default_font": b"\0" + default,
        "empty": b"\1" + struct.pack("<II", 0, 0),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
