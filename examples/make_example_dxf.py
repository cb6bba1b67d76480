#!/usr/bin/env python3
"""Writes examples/drawing.dxf: a small AC1009 drawing made by this project
(lines, arcs, a circle, a polyline and text on the layers OUTLINE and NOTES)."""
import os

def group(code, value):
    return f"{code:>3}\n{value}\n"

def header():
    return (group(0, "SECTION") + group(2, "HEADER") + group(9, "$ACADVER") + group(1, "AC1009")
            + group(9, "$DWGCODEPAGE") + group(3, "ANSI_1252") + group(9, "$INSUNITS") + group(70, 4)
            + group(0, "ENDSEC"))

def layer(name, color):
    return group(0, "LAYER") + group(2, name) + group(70, 0) + group(62, color) + group(6, "CONTINUOUS")

def tables():
    out = group(0, "SECTION") + group(2, "TABLES")
    out += group(0, "TABLE") + group(2, "LAYER") + group(70, 3)
    out += layer("0", 7) + layer("OUTLINE", 5) + layer("NOTES", 1)
    out += group(0, "ENDTAB") + group(0, "ENDSEC")
    return out

def line(layer_name, x1, y1, x2, y2):
    return (group(0, "LINE") + group(8, layer_name) + group(10, x1) + group(20, y1) + group(30, 0.0)
            + group(11, x2) + group(21, y2) + group(31, 0.0))

def entities():
    out = group(0, "SECTION") + group(2, "ENTITIES")
    for x1, y1, x2, y2 in [(0, 0, 200, 0), (200, 0, 200, 120), (200, 120, 0, 120), (0, 120, 0, 0)]:
        out += line("OUTLINE", x1, y1, x2, y2)
    out += group(0, "CIRCLE") + group(8, "OUTLINE") + group(10, 50.0) + group(20, 60.0) + group(30, 0.0) + group(40, 25.0)
    out += (group(0, "ARC") + group(8, "OUTLINE") + group(10, 150.0) + group(20, 60.0) + group(30, 0.0)
            + group(40, 30.0) + group(50, 0.0) + group(51, 180.0))
    out += group(0, "POLYLINE") + group(8, "OUTLINE") + group(66, 1) + group(70, 1)
    for x, y in [(20, 10), (80, 10), (80, 30), (20, 30)]:
        out += group(0, "VERTEX") + group(8, "OUTLINE") + group(10, float(x)) + group(20, float(y)) + group(30, 0.0)
    out += group(0, "SEQEND") + group(8, "OUTLINE")
    for y, text in [(100.0, "Example drawing"), (90.0, "Made by the project")]:
        out += (group(0, "TEXT") + group(8, "NOTES") + group(10, 110.0) + group(20, y) + group(30, 0.0)
                + group(40, 5.0) + group(1, text))
    return out + group(0, "ENDSEC")

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    text = header() + tables() + entities() + group(0, "EOF")
    with open(os.path.join(here, "drawing.dxf"), "w", newline="\r\n") as f:
        f.write(text)

if __name__ == "__main__":
    main()
