#!/usr/bin/env python3
"""Writes the seed inputs of the DXF fuzz targets: small text and binary
drawings and damaged forms of them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

PAIRS = [
    (0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "80"),
    (9, "$EXTMIN"), (10, 1.5), (20, -2.0), (30, 0.0), (0, "ENDSEC"),
    (0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"), (5, "2"), (330, "0"), (100, "AcDbSymbolTable"),
    (70, 1), (0, "LAYER"), (5, "10"), (330, "2"), (2, "Walls"), (70, 0), (0, "ENDTAB"), (0, "ENDSEC"),
    (0, "SECTION"), (2, "ENTITIES"), (0, "LINE"), (5, "30"), (102, "{ACAD_REACTORS"), (330, "40"), (102, "}"),
    (330, "1F"), (100, "AcDbEntity"), (8, "Walls"), (10, 0.1), (20, 0.2), (30, 0.0), (11, 3.0), (21, 4.0),
    (31, 0.0), (50, 90.0), (310, "0A0BFF"), (1001, "ACAD"), (1000, "x"), (1070, 3), (0, "ENDSEC"),
    (0, "SECTION"), (2, "OBJECTS"), (0, "DICTIONARY"), (5, "40"), (330, "0"), (100, "AcDbDictionary"),
    (3, "K"), (350, "30"), (0, "ENDSEC"), (0, "EOF"),
]

def text(pairs, end="\r\n"):
    out = []
    for code, value in pairs:
        out.append("%3d" % code)
        out.append(repr(value) if isinstance(value, float) else str(value))
    return (end.join(out) + end).encode()

def binary(pairs):
    out = bytearray(b"AutoCAD Binary DXF\r\n\x1a\x00")
    skip = set()
    for i, (code, value) in enumerate(pairs):
        if i in skip:
            continue
        out += struct.pack("<h", code)
        if isinstance(value, float):
            if code in (10, 11):  # a point: x, the y code, y, the z code, z
                out += struct.pack("<d", value)
                out += struct.pack("<h", pairs[i + 1][0]) + struct.pack("<d", pairs[i + 1][1])
                out += struct.pack("<h", pairs[i + 2][0]) + struct.pack("<d", pairs[i + 2][1])
                skip.update({i + 1, i + 2})
            else:
                out += struct.pack("<d", value)
        elif isinstance(value, int):
            out += struct.pack("<h", value)
        elif code == 310:
            data = bytes.fromhex(value)
            out += bytes([len(data)]) + data
        else:
            out += value.encode() + b"\0"
    return bytes(out)

def write(folder, name, data):
    path = os.path.join(HERE, "seeds", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)

drawing = text(PAIRS)
r12 = text([(0, "SECTION"), (2, "ENTITIES"), (0, "POLYLINE"), (8, "0"), (66, 1), (0, "VERTEX"), (10, 1.0),
            (20, 2.0), (1011, 1.0), (1021, 2.0), (1031, 3.0), (1021, 2.0), (1031, 3.0), (0, "SEQEND"),
            (0, "ENDSEC"), (0, "EOF")], "\n")
dxb = binary(PAIRS)
for folder in ("dxf_text", "dxf_file"):
    write(folder, "drawing.dxf", drawing)
    write(folder, "r12.dxf", r12)
    write(folder, "truncated.dxf", drawing[: len(drawing) // 2])
    write(folder, "no_endsec.dxf", drawing.replace(b"  0\r\nENDSEC\r\n", b"", 1))
    write(folder, "comments_cr.dxf", b"999\rnote\r" + drawing.replace(b"\r\n", b"\r"))
write("dxf_binary", "drawing.dxb", dxb[22:])
write("dxf_binary", "truncated.dxb", dxb[22:200])
write("dxf_file", "drawing.dxb", dxb)
write("dxf_file", "dwg_header.dwg", b"AC1015" + bytes(40))
# Header variables of each kind and records read by their own classes.
objects = [
    (0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1018"), (9, "$LTSCALE"), (40, 2.5),
    (9, "$CECOLOR"), (62, 300), (9, "$TDCREATE"), (40, 2451545.5), (9, "$CEPSNID"), (390, "2A"),
    (9, "$DWGCODEPAGE"), (3, "ANSI_1252"), (9, "$INSBASE"), (10, 420.0), (20, 297.0), (30, 0.0), (9, "$MENU"), (1, "acad"),
    (0, "ENDSEC"), (0, "SECTION"), (2, "OBJECTS"),
    (0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (281, 1), (3, "X"), (360, "2A"),
    (0, "XRECORD"), (5, "2A"), (330, "C"), (100, "AcDbXrecord"), (280, 1), (1, "text"), (40, 1.25), (70, 3),
    (0, "ENDSEC"), (0, "EOF"),
]
write("dxf_file", "objects.dxf", text(objects))
write("dxf_file", "objects.dxb", binary(objects))
# last_handle.dxb (a record with the handle FFFFFFFFFFFFFFFF) was found by
# the fuzzer and is kept as it was found.
# Symbol tables with their records (a standard one, a repeated viewport
# name, a nameless shape style), block records, a block with an entity and
# a block reference with its attribute chain.
def record(name, handle, owner, marker, *fields):
    return [(0, name), (5, handle), (330, owner), (100, "AcDbSymbolTableRecord"), (100, marker)] + list(fields)

def table(name, handle, *records):
    out = [(0, "TABLE"), (2, name), (5, handle), (330, "0"), (100, "AcDbSymbolTable"), (70, len(records))]
    for r in records:
        out += r
    return out + [(0, "ENDTAB")]

tables = (
    [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "100"),
     (9, "$CLAYER"), (8, "Walls"), (0, "ENDSEC"), (0, "SECTION"), (2, "TABLES")]
    + table("VPORT", "8", record("VPORT", "29", "8", "AcDbViewportTableRecord", (2, "*Active"), (70, 0)),
            record("VPORT", "2B", "8", "AcDbViewportTableRecord", (2, "*Active"), (70, 0)))
    + table("LAYER", "2", record("LAYER", "10", "2", "AcDbLayerTableRecord", (2, "0"), (70, 0), (62, 7)),
            record("LAYER", "40", "2", "AcDbLayerTableRecord", (2, "Walls"), (70, 0), (62, 1),
                   (1001, "APP"), (1000, "x")))
    + table("STYLE", "3", record("STYLE", "11", "3", "AcDbTextStyleTableRecord", (2, ""), (70, 1), (3, "a.shx")))
    + table("BLOCK_RECORD", "1", record("BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord", (2, "*Model_Space")),
            record("BLOCK_RECORD", "50", "1", "AcDbBlockTableRecord", (2, "Door")))
    + [(0, "ENDSEC"), (0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (5, "52"), (330, "50"), (100, "AcDbEntity"),
       (8, "0"), (100, "AcDbBlockBegin"), (2, "Door"), (0, "LINE"), (5, "51"), (330, "50"), (100, "AcDbEntity"),
       (8, "Walls"), (100, "AcDbLine"), (10, 0.0), (20, 0.0), (30, 0.0), (11, 1.0), (21, 1.0), (31, 0.0),
       (0, "ENDBLK"), (5, "54"), (330, "50"), (0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"),
       (0, "INSERT"), (5, "61"), (330, "1F"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"),
       (66, 1), (2, "Door"), (10, 5.0), (20, 5.0), (30, 0.0), (0, "ATTRIB"), (5, "62"), (330, "61"),
       (100, "AcDbEntity"), (8, "0"), (100, "AcDbText"), (10, 5.0), (20, 5.0), (30, 0.0), (40, 1.0), (1, "v"),
       (100, "AcDbAttribute"), (2, "TAG"), (70, 0), (0, "SEQEND"), (5, "63"), (330, "61"), (0, "ENDSEC"),
       (0, "EOF")])
write("dxf_file", "tables_blocks.dxf", text(tables))
write("dxf_file", "tables_blocks.dxb", binary(tables))
# Dimension styles: a standard one, one with its variables, an R12 table
# whose records carry no subclass markers, and $DIMSTYLE naming one.
dimstyles = (
    [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "100"),
     (9, "$DIMSTYLE"), (2, "Arch"), (0, "ENDSEC"), (0, "SECTION"), (2, "TABLES"),
     (0, "TABLE"), (2, "DIMSTYLE"), (5, "A"), (330, "0"), (100, "AcDbSymbolTable"), (70, 2),
     (100, "AcDbDimStyleTable"), (71, 0),
     (0, "DIMSTYLE"), (105, "2B"), (330, "A"), (100, "AcDbSymbolTableRecord"), (100, "AcDbDimStyleTableRecord"),
     (2, "Standard"), (70, 0), (41, 0.25),
     (0, "DIMSTYLE"), (105, "2C"), (330, "A"), (100, "AcDbSymbolTableRecord"), (100, "AcDbDimStyleTableRecord"),
     (2, "Arch"), (70, 0), (40, 48.0), (5, "_OPEN"), (340, "11"),
     (0, "ENDTAB"), (0, "ENDSEC"), (0, "EOF")])
write("dxf_file", "dimstyles.dxf", text(dimstyles))
write("dxf_file", "dimstyles.dxb", binary(dimstyles))
r12_dimstyles = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC"), (0, "SECTION"),
                 (2, "TABLES"), (0, "TABLE"), (2, "DIMSTYLE"), (70, 1), (0, "DIMSTYLE"), (2, "Arch"), (70, 0),
                 (40, 48.0), (6, "_DOT"), (0, "ENDTAB"), (0, "ENDSEC"), (0, "EOF")]
write("dxf_file", "r12_dimstyles.dxf", text(r12_dimstyles))
# r12_layer_colour.dxf (an R12 layer record with a colour a layer cannot
# have) was found by the fuzzer and is kept as it was found.
# handles_above_seed.dxb (records whose handles reach past $HANDSEED, so
# that new records must skip them) was found by the fuzzer and is kept as
# it was found.
# crash-long-layer-name.dxb (a block reference naming a second, undefined
# layer of thousands of characters whose bad character lies past the part
# the name repair checks) was found by the fuzzer and is kept as it was
# found.
# crash-handles-near-last.dxb (a table whose handle lies just below the
# last, so that the dictionaries made after the read would run past it) was
# found by the fuzzer and is kept as it was found.
# handles_used_up.dxb (records at the last handles, so that no handle is
# left for the records made after the load) was found by the fuzzer and is
# kept as it was found.
# A drawing over 1024 bytes whose last section is its preview, which the
# search from the end finds without a load.
preview = PAIRS[:-1] + [(999, "x" * 60)] * 20 + [
    (0, "SECTION"), (2, "THUMBNAILIMAGE"), (90, 8), (310, "2800000001020304"), (0, "ENDSEC"), (0, "EOF")]
write("dxf_file", "preview.dxf", text(preview))
# Proxies: data in DXF form (typed into bits on reading: texts, reals,
# points, angles, references), a record with an unknown marker, a zombie
# record and the kept transform of a proxy entity.
proxies = [
    (0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (0, "ENDSEC"),
    (0, "SECTION"), (2, "OBJECTS"),
    (0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (3, "P"), (350, "2A"),
    (0, "ACAD_PROXY_OBJECT"), (5, "2A"), (330, "C"), (100, "AcDbProxyObject"), (90, 499), (91, 500),
    (71, 31), (97, 125), (70, 1), (100, "ZzThing"), (1, "caf^Je"), (40, 2.5), (10, 1.0), (20, 2.0), (30, 3.0),
    (50, 90.0), (340, "C"), (360, "2B"), (310, "0A0B"), (90, -7),
    (0, "ACAD_PROXY_OBJECT"), (5, "2B"), (330, "2A"), (100, "ZzOther"), (90, 5),
    (0, "ACAD_ZOMBIE_OBJECT"), (5, "2C"), (330, "C"), (100, "AcDbZombieObject"), (90, 499), (91, 777),
    (93, 8), (310, "AB"),
    (0, "ACAD_PROXY_ENTITY_DATA"), (5, "2D"), (330, "C"), (100, "AcDbProxyEntityData"),
    (41, 1.0), (44, 7.0), (46, 1.0), (51, 57.29577951308232), (56, 57.29577951308232),
    (0, "ENDSEC"), (0, "EOF"),
]
write("dxf_file", "proxies.dxf", text(proxies))
# CLASS records that take over record names: a built-in name given to a
# class the program lacks (proxies), a new name given to a class it has.
classes = [
    (0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "200"), (0, "ENDSEC"),
    (0, "SECTION"), (2, "CLASSES"),
    (0, "CLASS"), (1, "LWPOLYLINE"), (2, "ZzPolyline"), (3, "app"), (90, 0), (280, 0), (281, 1),
    (0, "CLASS"), (1, "MYLINE"), (2, "AcDbLine"), (3, "app"), (90, 0), (280, 0), (281, 1),
    (0, "CLASS"), (1, "ZZOBJ"), (2, "ZzObject"), (3, "app"), (90, 0), (280, 0), (281, 0),
    (0, "ENDSEC"),
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "MYLINE"), (5, "A0"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"), (10, 1.0), (20, 2.0), (30, 0.0),
    (11, 3.0), (21, 4.0), (31, 0.0),
    (0, "LWPOLYLINE"), (5, "A1"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbPolyline"), (90, 2), (70, 0),
    (10, 0.0), (20, 0.0), (10, 5.0), (20, 0.0),
    (0, "ENDSEC"),
    (0, "SECTION"), (2, "OBJECTS"),
    (0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (3, "Z"), (350, "A2"),
    (0, "ZZOBJ"), (5, "A2"), (330, "C"), (100, "ZzObject"), (1, "x"), (40, 2.5),
    (0, "ENDSEC"), (0, "EOF"),
]
write("dxf_file", "classes_names.dxf", text(classes))
# Lines at every even handle below a seed of 1, the last one owned by the
# last handle: the stub a reference made there left no handle above it, and
# the dictionaries made after the read took handles of the lines.
last_owner = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "1"),
              (0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES")]
for h in range(2, 0x42, 2):
    last_owner += [(0, "LINE"), (5, "%X" % h)] + ([(330, "FFFFFFFFFFFFFFFF")] if h == 0x40 else []) + [
        (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"), (10, 0.0), (20, 0.0), (30, 0.0), (11, 1.0), (21, 1.0),
        (31, 0.0)]
last_owner += [(0, "ENDSEC"), (0, "EOF")]
write("dxf_file", "crash-last-handle-owner.dxb", binary(last_owner))
# An R12 block reference naming no block: the block made for it had no name,
# which the block table refused.
write("dxf_file", "crash-r12-reference-without-block-name.dxf",
      text([(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC"), (0, "SECTION"),
            (2, "ENTITIES"), (0, "INSERT"), (8, "0"), (2, ""), (10, 0.0), (20, 0.0), (0, "ENDSEC"), (0, "EOF")]))
