#!/usr/bin/env python3
"""Writes the starting seeds of the database library's fuzz targets into
seeds/<name>/. Seeds that reproduce a fixed fault are added by hand beside
these (named crash-*) and are never rewritten here.

    usage: make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def text_rb(code, text):
    return struct.pack("<hH", code, len(text)) + text.encode("utf-16-le")


def header(text):
    """Header text, CR LF padded so the end byte 0x1A is byte 22 or later."""
    padded = text + "\r\n"
    if len(padded) < 22:
        padded = text + " " * (22 - len(padded)) + "\r\n"
    return padded.encode("ascii") + b"\x1a"


def shape(code, program, name=b""):
    return code, name + b"\0" + bytes(program)


def info(above, below, modes=0):
    return shape(0, [above, below, modes], b"seed font")


def regular(shapes, head="SEED shapes 1.0"):
    b = header(head) + struct.pack("<HHH", 0, 0, len(shapes))
    b += b"".join(struct.pack("<HH", c, len(d)) for c, d in shapes)
    return b + b"".join(d for _, d in shapes)


def unicode(info_rec, shapes):
    b = header("SEED unifont 1.0") + struct.pack("<IH", len(shapes) + 1, len(info_rec[1])) + info_rec[1]
    for c, d in shapes:
        b += struct.pack("<HH", c, len(d)) + d
    return b


def bigfont(ranges, height, below, width, shapes):
    b = header("SEED bigfont 1.0") + struct.pack("<HHH", 0, len(shapes), len(ranges))
    b += b"".join(struct.pack("<HH", s, e) for s, e in ranges)
    rec = bytes([ord("b"), ord("i"), ord("g"), 0, height, below, 0, width, 0])
    at = len(b) + 8 * len(shapes) + len(rec)
    for c, d in shapes:
        b += struct.pack("<HHI", c, len(d), at)
        at += len(d)
    return b + rec + b"".join(d for _, d in shapes)


# Programs touching each kind of code: vectors, pen up/down, scale, push/pop,
# offsets, octant arcs, bulge arcs, subshapes and vertical-only parts.
PROGRAMS = [
    [0x84, 0x80, 0],                                # up 8, right 8
    [2, 0x14, 1, 0x30, 0],                          # pen up, move, pen down
    [3, 2, 0x84, 4, 2, 0x40, 0],                    # scale down, up
    [5, 0x44, 6, 8, 3, 0xFD, 0],                    # push, pop, offset
    [9, 2, 0xFE, 0, 0, 0, 0],                       # offsets until (0,0)
    [10, 3, 0x12, 11, 1, 2, 0, 3, 0x21, 0],         # octant and fractional arcs
    [12, 4, 4, 50, 13, 4, 0, 127, 0, 0, 0],         # bulge arcs
    [7, 65, 14, 0x40, 0],                           # subshape, vertical-only
]

SEEDS = {
    "shx_font": {
        "regular": regular([info(10, 2)] + [shape(65 + i, p, bytes([65 + i])) for i, p in enumerate(PROGRAMS)]),
        "unicode": unicode(info(10, 2), [shape(0x41 + i, p) for i, p in enumerate(PROGRAMS)]
                           + [shape(0x3042, [0x84, 0])]),
        "bigfont": bigfont([(0x81, 0x9F)], 8, 2, 8, [shape(0x8140, [0x84, 0x80, 0]),
                                                      shape(0x8141, [2, 0x14, 1, 7, 0x81, 0x40, 0])]),
        "no_signature": header("SEED nothing 1.0") + b"\0" * 8,
    },
    "convert_utf": {
        "utf8_lenient": bytes([1 | 40]) + "a\u00e9\u20ac\U0001F600".encode("utf-8") + b"\xc0\x80\xed\xa0\x80",
        "utf16_strict": bytes([0 | 6]) + "x\u20ac".encode("utf-16-le") + b"\x00\xd8\x41\x00",
        "utf32": bytes([1]) + struct.pack("<4I", 0x41, 0x10FFFF, 0x110000, 0xDC00),
    },
    "wildcard": {
        "star_class": b"*[a-c]#@.?\0abc1x.y",
        "alternatives": b"~a*,b*,`*\0b123\0X*",
        "many_stars": b"a*a*a*a*a*a*a*b\0" + b"a" * 200,
        "spaces": b"a  b\0a    b",
        "negated_class": b"[~0-9]*\0Zoo",
    },
    "dwg_header": {
        "r14_file_zeros": bytes([21, 0]) + bytes(1500),
        "r2000_file_zeros": bytes([23, 0]) + bytes(1500),
        "r2018_file_zeros": bytes([33, 0]) + bytes(2000),
        "r2018_undo_ones": bytes([33, 2]) + bytes([1]) * 2000,
        "truncated": bytes([27, 0]) + bytes(300),
        "long_text": bytes([23, 0]) + bytes(32) + b"\xff\xff" + bytes(40),
    },
    "dwg_resbuf": {
        "int32_1071": struct.pack("<hi", 1071, 7),
        "text_1000": struct.pack("<hH", 1000, 2) + "ab".encode("utf-16-le"),
        "binary_310": struct.pack("<hi", 310, 3) + b"xyz",
        "binary_too_long": struct.pack("<hi", 310, 0x7FFFFFFF) + b"xyz",
        "point_10": struct.pack("<hddd", 10, 1.0, 2.0, 3.0),
        "refs": struct.pack("<hQhQhQ", 330, 1, 320, 2, 5, 3),
        "no_value": struct.pack("<hh", -3, 85),
        "colour_5011": struct.pack("<hhiB", 5011, 0, -1056964608, 0),
        # An external reference's object id group, then one cut short.
        "xref_object_id": text_rb(102, "{AcDbXrefObjectId") + struct.pack("<hQhihi", 330, 1, 90, 0x44332211, 91, -2005440939)
        + text_rb(102, "}") + text_rb(102, "{AcDbXrefObjectId") + struct.pack("<hi", 91, 5),
    },
    "dim_overrides": {
        "group": struct.pack("<hH", 1000, 6) + "DSTYLE".encode("utf-16-le")
        + struct.pack("<hH", 1002, 1) + "{".encode("utf-16-le")
        + struct.pack("<hh", 1070, 40) + struct.pack("<hd", 1040, 2.0)
        + struct.pack("<hh", 1070, 140) + struct.pack("<hH", 1000, 2) + "50".encode("utf-16-le")
        + struct.pack("<hH", 1002, 1) + "}".encode("utf-16-le"),
        "dangling_code": struct.pack("<hH", 1002, 1) + "{".encode("utf-16-le") + struct.pack("<hh", 1070, 41),
        "transparency_text": struct.pack("<hH", 1000, 7) + " byblock".encode("utf-16-le")[:14],
    },
    "dictionary_var": {
        "file_zeros": bytes([0]) + bytes(64),
        "copy_zeros": bytes([1]) + bytes(64),
        "undo_text": bytes([2]) + bytes(40) + bytes([3, 0, 5, 0]) + "ABCDE".encode("utf-16-le"),
        "copy_ones": bytes([1]) + bytes([1]) * 64,
    },
    "handle": {
        "hex": b"1F2e",
        "blanks": b" \t 00AbC \t",
        "long": b"123456789ABCDEF0123",
        "bad": b"12G",
        "wide": "  7fffffffffffffff".encode("utf-16-le"),
    },
}

def compound_file(streams, loop_mini=False, cycle=False, storage="S"):
    """A compound file of 512-byte sectors: a root entry whose children are
    the given (name, bytes) streams, all kept in the mini stream, and one
    storage (named "S" unless told) holding a copy of the first; the child trees are chains of
    right links in name order."""
    end, free, fatsect = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    sectors, fat = [], []

    def chain(data):
        if not data:
            return end
        first, n = len(sectors), (len(data) + 511) // 512
        for i in range(n):
            sectors.append(data[512 * i:512 * i + 512].ljust(512, b"\0"))
            fat.append(first + i + 1 if i + 1 < n else end)
        return first

    entries = [["Root Entry", 5, -1, -1, 1, end, 0]]
    mini, minifat = b"", []
    allstreams = list(streams) + [streams[0]]
    starts = []
    for _, data in allstreams:
        n = (len(data) + 63) // 64
        starts.append(len(minifat))
        minifat += [len(minifat) + i + 1 if i + 1 < n else end for i in range(n)]
        mini += data.ljust(64 * n, b"\0")
    if loop_mini:
        minifat[1] = 0
    for i, (name, data) in enumerate(streams):
        entries.append([name, 2, -1, i + 2, -1, starts[i], len(data)])
    entries[-1][3] = len(entries)
    entries.append([storage, 1, -1, -1, len(entries) + 1, end, 0])
    entries.append([streams[0][0], 2, -1, 0 if cycle else -1, -1, starts[-1], len(streams[0][1])])
    entries[0][5], entries[0][6] = chain(mini), len(mini)
    minifat_start = chain(b"".join(struct.pack("<I", v) for v in minifat))
    d = b""
    for name, kind, left, right, child, start, size in entries:
        units = name.encode("utf-16-le")
        d += units.ljust(64, b"\0") + struct.pack("<HBB", len(units) + 2, kind, 1)
        d += struct.pack("<iii", left, right, child) + bytes(36) + struct.pack("<IQ", start, size)
    while len(d) % 512:
        d += bytes(64) + struct.pack("<HBBIII", 0, 0, 0, free, free, free) + bytes(48)
    dir_start = chain(d)
    fat_start = len(sectors)
    sectors.append(b"")
    fat.append(fatsect)
    fat += [free] * (128 - len(fat))
    sectors[fat_start] = b"".join(struct.pack("<I", v) for v in fat)
    head = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(16) + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
    head += bytes(10) + struct.pack("<IIIIIIII", 1, dir_start, 0, 4096, minifat_start, 1, end, 0)
    head += struct.pack("<I", fat_start) + struct.pack("<I", free) * 108
    return head + b"".join(sectors)


# Selection filter lists: the filter text, a group 1 and then the
# entity's DXF data.
SEEDS["selection_filter"] = {
    "or_group": text_rb(-4, "<OR") + text_rb(8, "A") + text_rb(8, "B") + text_rb(-4, "OR>")
    + text_rb(1, "") + text_rb(0, "LINE") + text_rb(8, "b"),
    "relational": text_rb(-4, ">=") + struct.pack("<hd", 40, 2.0) + text_rb(-4, "&") + struct.pack("<hh", 70, 1)
    + text_rb(1, "") + struct.pack("<hd", 40, 2.5) + struct.pack("<hh", 70, 3),
    "xor_one_operand": text_rb(-4, "<XOR") + text_rb(8, "A") + text_rb(-4, "XOR>") + text_rb(1, "") + text_rb(8, "A"),
    "not_closed": text_rb(-4, "NOT>") + text_rb(-4, "<not") + text_rb(1, ""),
    "forbidden_code": struct.pack("<hQ", 330, 1) + text_rb(1, "") + struct.pack("<hQ", 330, 1),
    "xdata": struct.pack("<h", -3) + text_rb(1001, "APP*") + text_rb(1, ""),
}


SEEDS["structured_storage"] = {
    "three_streams": compound_file([("A", b"alpha" * 20), ("BB", bytes(range(200))), ("Dgn~H", b"\x10" * 88)]),
    "one_stream": compound_file([("X", b"x")]),
    "mini_loop": compound_file([("A", b"a" * 150)], loop_mini=True),
    "tree_cycle": compound_file([("A", b"a" * 10), ("B", b"b" * 70)], cycle=True),
}


def embedded_tiff(tile, width=8, height=2, pixel=1.0 / 300.0, tile_width=None):
    """The single-tile TIFF that embedded image data writes for `tile`."""
    c = len(tile)
    tags = [(256, 3, width), (257, 3, height), (258, 3, 1), (259, 3, 4), (262, 3, 0), (277, 3, 1),
            (278, 3, height), (282, 5, c + 206), (283, 5, c + 214), (284, 3, 1), (296, 3, 1),
            (322, 3, width if tile_width is None else tile_width), (323, 3, height), (324, 4, 8),
            (325, 4, c), (339, 3, 1)]
    body = struct.pack("<IIi", 0x002A4949, c + 8, 0)[:8] + tile + struct.pack("<H", len(tags))
    body += b"".join(struct.pack("<HHII", t, k, 1, v) for t, k, v in tags) + struct.pack("<I", 0)
    r, d = abs(1.0 / pixel), 1
    while r < 268435456 and d <= 0x0FFFFFFF:
        r, d = r * 8, d * 8
    return body + struct.pack("<II", int(r + 0.5), d) * 2


# Embedded images: the first byte chooses the input (0 a TIFF file, 2 and
# 3 the data object's record through a file or copy filer, 4 and 5 the
# embedded definition's).
SEEDS["embedded_image"] = {
    "tiff_marked": b"\x00" + embedded_tiff(b"\xaa\x55z"),
    "tiff_unmarked": b"\x00" + embedded_tiff(bytes(range(40))),
    "tiff_narrow_tile": b"\x00" + embedded_tiff(b"\x01\x02", tile_width=4),
    "tiff_big_endian": b"\x00MM\x00*" + embedded_tiff(b"\x01")[4:],
    "data_file": b"\x02" + struct.pack("<i", 1) + bytes(16) + struct.pack("<HH", 0, 0) + bytes(16)
    + struct.pack("<iii", 0, 2, -1) + bytes(52) + b"\x01" + bytes(24) + b"\x01\x02z",
    "data_copy": b"\x03" + struct.pack("<i", 1) + bytes(16) + struct.pack("<HH", 0, 0) + bytes(16)
    + struct.pack("<iii", 0, 2, -1) + bytes(52) + b"\x01" + bytes(24) + struct.pack("<i", 3) + b"\x01\x02z",
    "data_huge_count": b"\x03" + struct.pack("<i", 1) + bytes(36) + struct.pack("<iii", 0, 2, -1) + bytes(52)
    + b"\x01" + bytes(24) + struct.pack("<i", 0x7FFFFFFF),
    "definition": b"\x04" + struct.pack("<i", 0) + bytes(16) + struct.pack("<H", 0) + b"\x01\x00" + bytes(16)
    + struct.pack("<i", 0) + struct.pack("<H", 2) + "AB".encode("utf-16-le") + b"\x01",
}


if __name__ == "__main__":
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, "seeds", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            assert len(data) < 4096, name
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
