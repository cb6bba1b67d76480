#!/usr/bin/env python3
"""Writes DXF drawings (AC1015) for the converter's benchmarks.

    za_make_bench_dxf.py mix N OUT.dxf      N entities of a realistic mix:
        lines, polylines, arcs, circles, text, MText, block references with
        attributes, hatches and dimensions on several layers and linetypes.
    za_make_bench_dxf.py inserts N OUT.dxf  N references of one block.

The drawing is the same pattern repeated on a grid, so time and memory per
entity should not change with N."""
import math, sys

LAYERS = [("WALLS", 7, "CONTINUOUS"), ("AXES", 1, "CENTER"), ("HIDDEN", 3, "HIDDEN"),
          ("NOTES", 5, "CONTINUOUS"), ("FILL", 8, "CONTINUOUS"), ("DIMS", 2, "DASHED")]
LTYPES = [("CONTINUOUS", "Solid line", []), ("CENTER", "Center ____ _ ____", [31.75, -6.35, 6.35, -6.35]),
          ("HIDDEN", "Hidden __ __ __", [6.35, -3.175]), ("DASHED", "Dashed __  __", [12.7, -6.35])]


class Writer:
    def __init__(self, out):
        self.out = out
        self.handle = 0x100

    def g(self, code, value):
        if isinstance(value, float):
            value = f"{value:.6f}".rstrip("0").rstrip(".") if value != int(value) else f"{value:.1f}"
        self.out.write(f"{code:>3}\n{value}\n")

    def next_handle(self):
        self.handle += 1
        return f"{self.handle:X}"

    def entity(self, kind, layer, owner="1F", subclass="AcDbEntity"):
        self.g(0, kind)
        self.g(5, self.next_handle())
        self.g(330, owner)
        self.g(100, subclass)
        self.g(8, layer)

    def point(self, base, x, y):
        self.g(base, float(x))
        self.g(base + 10, float(y))
        self.g(base + 20, 0.0)


def header(w):
    w.g(0, "SECTION"); w.g(2, "HEADER")
    w.g(9, "$ACADVER"); w.g(1, "AC1015")
    w.g(9, "$DWGCODEPAGE"); w.g(3, "ANSI_1252")
    w.g(9, "$INSUNITS"); w.g(70, 4)
    w.g(9, "$HANDSEED"); w.g(5, "FFFFFFF")
    w.g(0, "ENDSEC")


def table(w, name, handle, count):
    w.g(0, "TABLE"); w.g(2, name); w.g(5, handle); w.g(330, "0"); w.g(100, "AcDbSymbolTable"); w.g(70, count)


def record(w, kind, owner, subclass):
    w.g(0, kind); w.g(5, w.next_handle()); w.g(330, owner)
    w.g(100, "AcDbSymbolTableRecord"); w.g(100, subclass)


def tables(w, blocks):
    w.g(0, "SECTION"); w.g(2, "TABLES")
    table(w, "LTYPE", "5", len(LTYPES) + 2)
    for name in ("BYBLOCK", "BYLAYER"):
        record(w, "LTYPE", "5", "AcDbLinetypeTableRecord")
        w.g(2, name); w.g(70, 0); w.g(3, ""); w.g(72, 65); w.g(73, 0); w.g(40, 0.0)
    for name, text, dashes in LTYPES:
        record(w, "LTYPE", "5", "AcDbLinetypeTableRecord")
        w.g(2, name); w.g(70, 0); w.g(3, text); w.g(72, 65); w.g(73, len(dashes))
        w.g(40, float(sum(abs(d) for d in dashes)))
        for d in dashes:
            w.g(49, float(d)); w.g(74, 0)
    w.g(0, "ENDTAB")
    table(w, "LAYER", "2", len(LAYERS) + 1)
    for name, color, ltype in [("0", 7, "CONTINUOUS")] + LAYERS:
        record(w, "LAYER", "2", "AcDbLayerTableRecord")
        w.g(2, name); w.g(70, 0); w.g(62, color); w.g(6, ltype); w.g(370, -3)
    w.g(0, "ENDTAB")
    table(w, "STYLE", "3", 1)
    record(w, "STYLE", "3", "AcDbTextStyleTableRecord")
    w.g(2, "STANDARD"); w.g(70, 0); w.g(40, 0.0); w.g(41, 1.0); w.g(50, 0.0); w.g(71, 0); w.g(42, 2.5)
    w.g(3, "txt"); w.g(4, "")
    w.g(0, "ENDTAB")
    table(w, "BLOCK_RECORD", "1", len(blocks) + 2)
    for name, handle in [("*Model_Space", "1F"), ("*Paper_Space", "1E")] + blocks:
        w.g(0, "BLOCK_RECORD"); w.g(5, handle); w.g(330, "1")
        w.g(100, "AcDbSymbolTableRecord"); w.g(100, "AcDbBlockTableRecord"); w.g(2, name)
    w.g(0, "ENDTAB")
    w.g(0, "ENDSEC")


def block(w, name, record_handle, body):
    w.g(0, "BLOCK"); w.g(5, w.next_handle()); w.g(330, record_handle); w.g(100, "AcDbEntity"); w.g(8, "0")
    w.g(100, "AcDbBlockBegin"); w.g(2, name); w.g(70, 2 if name == "DOOR" else 0)
    w.point(10, 0, 0); w.g(3, name); w.g(1, "")
    body()
    w.g(0, "ENDBLK"); w.g(5, w.next_handle()); w.g(330, record_handle); w.g(100, "AcDbEntity"); w.g(8, "0")
    w.g(100, "AcDbBlockEnd")


def door_body(w):
    def inner():
        line(w, "0", 0, 0, 0, 9, owner="A1")
        arc(w, "0", 0, 0, 9, 0, 90, owner="A1")
        w.entity("ATTDEF", "0", owner="A1", subclass="AcDbEntity")
        w.g(100, "AcDbText"); w.point(10, 1, 1); w.g(40, 1.5); w.g(1, "D-1")
        w.g(100, "AcDbAttributeDefinition"); w.g(3, "Door number"); w.g(2, "NUMBER"); w.g(70, 0)
    return inner


def line(w, layer, x1, y1, x2, y2, owner="1F"):
    w.entity("LINE", layer, owner); w.g(100, "AcDbLine"); w.point(10, x1, y1); w.point(11, x2, y2)


def arc(w, layer, x, y, r, a0, a1, owner="1F"):
    w.entity("ARC", layer, owner); w.g(100, "AcDbCircle"); w.point(10, x, y); w.g(40, float(r))
    w.g(100, "AcDbArc"); w.g(50, float(a0)); w.g(51, float(a1))


def circle(w, layer, x, y, r):
    w.entity("CIRCLE", layer); w.g(100, "AcDbCircle"); w.point(10, x, y); w.g(40, float(r))


def polyline(w, layer, pts, closed):
    w.entity("LWPOLYLINE", layer); w.g(100, "AcDbPolyline"); w.g(90, len(pts)); w.g(70, 1 if closed else 0)
    for x, y in pts:
        w.g(10, float(x)); w.g(20, float(y))


def text(w, layer, x, y, s):
    w.entity("TEXT", layer); w.g(100, "AcDbText"); w.point(10, x, y); w.g(40, 2.5); w.g(1, s)
    w.g(100, "AcDbText")


def mtext(w, layer, x, y, s):
    w.entity("MTEXT", layer); w.g(100, "AcDbMText"); w.point(10, x, y); w.g(40, 2.0); w.g(41, 30.0)
    w.g(71, 1); w.g(1, s)


def insert(w, layer, x, y, number):
    w.entity("INSERT", layer); w.g(100, "AcDbBlockReference"); w.g(66, 1); w.g(2, "DOOR"); w.point(10, x, y)
    ref = f"{w.handle:X}"
    w.entity("ATTRIB", layer, owner=ref); w.g(100, "AcDbText"); w.point(10, x + 1, y + 1); w.g(40, 1.5)
    w.g(1, number); w.g(100, "AcDbAttribute"); w.g(2, "NUMBER"); w.g(70, 0)
    w.entity("SEQEND", layer, owner=ref)


def hatch(w, layer, x, y, solid):
    w.entity("HATCH", layer); w.g(100, "AcDbHatch"); w.point(10, 0, 0)
    w.g(210, 0.0); w.g(220, 0.0); w.g(230, 1.0)
    w.g(2, "SOLID" if solid else "ANSI31"); w.g(70, 1 if solid else 0); w.g(71, 0); w.g(91, 1)
    w.g(92, 3); w.g(72, 0); w.g(73, 1); w.g(93, 4)
    for px, py in [(x, y), (x + 8, y), (x + 8, y + 6), (x, y + 6)]:
        w.g(10, float(px)); w.g(20, float(py))
    w.g(97, 0); w.g(75, 0); w.g(76, 1)
    if not solid:
        w.g(52, 0.0); w.g(41, 1.0); w.g(77, 0); w.g(78, 1)
        w.g(53, 45.0); w.g(43, 0.0); w.g(44, 0.0); w.g(45, -2.245064); w.g(46, 2.245064); w.g(79, 0)
    w.g(98, 0)


def dimension(w, x, y, block_name):
    w.entity("DIMENSION", "DIMS"); w.g(100, "AcDbDimension"); w.g(2, block_name); w.point(10, x + 10, y - 3)
    w.point(11, x + 5, y - 2); w.g(70, 32); w.g(3, "STANDARD"); w.g(100, "AcDbAlignedDimension")
    w.point(13, x, y); w.point(14, x + 10, y); w.g(100, "AcDbRotatedDimension")


def dim_body(w, record_handle, x, y):
    def inner():
        line(w, "DIMS", x, y - 3, x + 10, y - 3, owner=record_handle)
        line(w, "DIMS", x, y, x, y - 4, owner=record_handle)
        line(w, "DIMS", x + 10, y, x + 10, y - 4, owner=record_handle)
        text(w, "DIMS", x + 4, y - 2.5, "10")
    return inner


# One cell of the mix: 24 entities (an insert with its attribute counts one).
def cell(w, i, x, y, dim_block):
    polyline(w, "WALLS", [(x, y), (x + 40, y), (x + 40, y + 30), (x, y + 30)], True)
    for k in range(6):
        line(w, "WALLS" if k % 2 else "HIDDEN", x + 2 + 6 * k, y + 2, x + 2 + 6 * k, y + 28)
    line(w, "AXES", x - 2, y + 15, x + 42, y + 15)
    line(w, "AXES", x + 20, y - 2, x + 20, y + 32)
    polyline(w, "HIDDEN", [(x + 3, y + 3), (x + 12, y + 8), (x + 20, y + 4), (x + 30, y + 9)], False)
    for k in range(3):
        circle(w, "WALLS", x + 8 + 10 * k, y + 22, 1.5 + 0.5 * k)
    arc(w, "WALLS", x + 30, y + 22, 4, 10, 170)
    arc(w, "HIDDEN", x + 10, y + 10, 3, 200, 340)
    text(w, "NOTES", x + 1, y + 31, f"ROOM {i}")
    text(w, "NOTES", x + 25, y + 31, f"{(i * 7) % 100} m2")
    mtext(w, "NOTES", x + 2, y + 27, f"Floor {i % 9}\\PFinish {('oak', 'tile', 'stone')[i % 3]}")
    insert(w, "WALLS", x + 30, y, f"D-{i}")
    insert(w, "WALLS", x + 2, y + 20, f"E-{i}")
    hatch(w, "FILL", x + 22, y + 3, True)
    hatch(w, "FILL", x + 31, y + 12, False)
    dimension(w, x, y, dim_block)


def write_mix(path, count):
    per_cell = 24
    cells = max(1, count // per_cell)
    side = int(math.ceil(math.sqrt(cells)))
    dim_blocks = [(f"*D{i + 1}", f"{0x10000000 + i:X}") for i in range(cells)]
    door = ("DOOR", "A1")
    with open(path, "w", newline="\r\n") as out:
        w = Writer(out)
        header(w)
        tables(w, [door] + dim_blocks)
        w.g(0, "SECTION"); w.g(2, "BLOCKS")
        block(w, "DOOR", "A1", door_body(w))
        for i, (name, handle) in enumerate(dim_blocks):
            x, y = (i % side) * 50.0, (i // side) * 40.0
            block(w, name, handle, dim_body(w, handle, x, y))
        w.g(0, "ENDSEC")
        w.g(0, "SECTION"); w.g(2, "ENTITIES")
        for i in range(cells):
            cell(w, i, (i % side) * 50.0, (i // side) * 40.0, dim_blocks[i][0])
        w.g(0, "ENDSEC")
        w.g(0, "EOF")


def write_inserts(path, count):
    side = int(math.ceil(math.sqrt(count)))
    with open(path, "w", newline="\r\n") as out:
        w = Writer(out)
        header(w)
        tables(w, [("DOOR", "A1")])
        w.g(0, "SECTION"); w.g(2, "BLOCKS")
        block(w, "DOOR", "A1", door_body(w))
        w.g(0, "ENDSEC")
        w.g(0, "SECTION"); w.g(2, "ENTITIES")
        for i in range(count):
            insert(w, "WALLS", (i % side) * 12.0, (i // side) * 12.0, f"D-{i}")
        w.g(0, "ENDSEC")
        w.g(0, "EOF")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("mix", "inserts"):
        print(__doc__)
        return 2
    (write_mix if sys.argv[1] == "mix" else write_inserts)(sys.argv[3], int(sys.argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
