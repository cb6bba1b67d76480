#!/usr/bin/env python3
"""Writes the DXF seeds of the mleader_record fuzz target: the groups of
the first MULTILEADER record of each corpus drawing given, from its
"100 AcDbMLeader" marker on, behind the DXF mode byte, with the three
coordinates of a point on one value line.

    make_mleader_seeds.py <seeds/mleader_record folder> <drawing.dxf>...

The seed maker za_entities_fuzz_make_mleader_seeds then writes the DWG
seeds from these."""
import os
import sys


def groups(path):
    lines = open(path, encoding="latin-1").read().splitlines()
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def record(items):
    for i, (code, value) in enumerate(items):
        if code == "0" and value == "MULTILEADER":
            j = i + 1
            while items[j][0] != "0":
                j += 1
            body = items[i + 1 : j]
            start = next(k for k, g in enumerate(body) if g == ("100", "AcDbMLeader"))
            return body[start:]
    return None


def joined(body):
    out, k = [], 0
    while k < len(body):
        code, value = body[k]
        c = int(code)
        if 10 <= c <= 18 or 110 <= c <= 112:
            y = body[k + 1][1] if k + 1 < len(body) else "0"
            z = body[k + 2][1] if k + 2 < len(body) else "0"
            out.append((code, f"{value.strip()} {y.strip()} {z.strip()}"))
            k += 3
            continue
        out.append((code, value.strip()))
        k += 1
    return out


def main():
    folder = sys.argv[1]
    for n, path in enumerate(sys.argv[2:]):
        body = record(groups(path))
        if not body:
            continue
        text = "".join(f"{c}\n{v}\n" for c, v in joined(body))
        with open(os.path.join(folder, f"dxf-{n}"), "wb") as f:
            f.write(bytes([0x80 + n % 6]) + text.encode("latin-1"))


main()
