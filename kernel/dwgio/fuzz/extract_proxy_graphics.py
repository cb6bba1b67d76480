#!/usr/bin/env python3
"""Writes the proxy graphics of the proxy entities of every DXF file under a
folder as inputs of the proxy graphics fuzz target: each stream whole, cut
in half and with every seventh byte flipped.

    extract_proxy_graphics.py DRAWINGS_FOLDER OUT_FOLDER

A folder without such graphics writes nothing (the replay then reports that
it has no inputs)."""
import os
import sys


def pairs(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    for i in range(0, len(lines) - 1, 2):
        yield lines[i].strip(), lines[i + 1].strip()


def graphics_of(path):
    """(handle, bytes) of each ACAD_PROXY_ENTITY record with graphics."""
    handle, data, in_proxy, collecting = "", b"", False, False
    for code, value in list(pairs(path)) + [("0", "EOF")]:
        if code == "0":
            if in_proxy and data:
                yield handle, data
            in_proxy, handle, data, collecting = value == "ACAD_PROXY_ENTITY", "", b"", False
        elif in_proxy and code == "5":
            handle = value
        elif in_proxy and code in ("92", "160"):
            collecting = not data
        elif in_proxy and collecting and code == "310":
            try:
                data += bytes.fromhex(value)
            except ValueError:
                collecting = False
        else:
            collecting = False


def main(source, out):
    os.makedirs(out, exist_ok=True)
    for root, _, files in os.walk(source):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            path = os.path.join(root, name)
            stem = os.path.relpath(path, source).replace(os.sep, "_")
            for handle, data in graphics_of(path):
                flipped = bytes(b ^ 0xFF if i % 7 == 3 else b for i, b in enumerate(data))
                for kind, bytes_ in (("whole", data), ("cut", data[: len(data) // 2]), ("flipped", flipped)):
                    with open(os.path.join(out, "%s_%s_%s" % (stem, handle, kind)), "wb") as f:
                        f.write(bytes_)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
