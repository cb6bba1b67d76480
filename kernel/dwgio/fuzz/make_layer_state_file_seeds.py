#!/usr/bin/env python3
"""Writes the seed inputs of the layer state file fuzz target: exchange
files of one state (plain, true colour, several layers, names the drawing
lacks) and damaged forms of them."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "layer_state_file")

HEAD = [(0, "LAYERSTATEDICTIONARY"), (0, "LAYERSTATE"), (1, "Plan")]
STATE = [(91, -1), (301, "plan view"), (290, 0), (302, "Walls")]


def layer(name, flags=1, color=1, weight=25, ltype="Continuous", truecolor=None, book=None):
    out = [(8, name), (90, flags), (62, color), (370, weight), (6, ltype), (2, "Normal")]
    if truecolor is not None:
        out.append((92, truecolor))
        if book:
            out.append((300, book))
    out.append((440, 0))
    return out


def text(pairs):
    lines = []
    for code, value in pairs:
        lines.append("%3d" % code)
        lines.append("%6d" % value if isinstance(value, int) else str(value))
    return ("\r\n".join(lines) + "\r\n").encode()


def main():
    os.makedirs(OUT, exist_ok=True)
    plain = HEAD + STATE + layer("Walls") + layer("0", flags=0, color=7)
    rgb = HEAD + STATE + layer("Doors", truecolor=0xC20A141E - 2**32, book="PANTONE$100")
    many = HEAD + STATE + sum((layer("L%d" % i, flags=i % 64, color=i % 256) for i in range(20)), [])
    seeds = {
        "plain": text(plain),
        "true_colour": text(rgb),
        "many_layers": text(many),
        "viewport_flags": text(HEAD + STATE + layer("Walls", flags=0x200 | 0x10)),
        "reversed_markers": text([HEAD[1], HEAD[0], HEAD[2]] + STATE + layer("Walls")),
        "no_name": text(HEAD[:2]),
        "empty_name": text(HEAD[:2] + [(1, "")] + STATE),
        "bad_layer_name": text(HEAD + STATE + layer("a<b")),
        "entry_without_layer": text(HEAD + STATE + [(90, 1), (62, 3)]),
        "lf_only": text(plain).replace(b"\r\n", b"\n"),
    }
    whole = text(plain)
    seeds["cut"] = whole[: len(whole) * 2 // 3]
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
