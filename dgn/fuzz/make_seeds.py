#!/usr/bin/env python3
"""Writes the seeds of the record_readers fuzz target (fuzz/seeds/record_readers):
hand-made element records, linkage areas and XAttribute sets. The first byte
of each picks the reader (0 record, 1 linkages, 2 XAttribute sets)."""
import os
import sys
import zlib
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "record_readers")


def element_header(etype, flags, words, attr, level, handle):
    return struct.pack("<iHHIIIQd", 0, etype, flags, words, attr, level, handle, 1.0e12)


def display_header(props):
    return struct.pack("<IiHhiII6q", 0, 0, props, 0, 0, 1, 3, -10, -20, 0, 100, 200, 0)


def linkage(primary, payload):
    size = len(payload) + 4
    rounded = (size + 7) & ~7
    word = (rounded // 2 - 1) | 0x1000 | (primary << 16)
    return struct.pack("<I", word) + payload + bytes(rounded - size)


def record(etype, flags, fields, links, display=True):
    head = 36 + (72 if display else 0) + (4 if flags & 0x2000 else 0)
    fixed = head + len(fields)
    total = fixed + len(links)
    body = element_header(etype, flags, (total - 4) // 2, (fixed - 4) // 2, 64, 0x42)
    if display:
        body += display_header(0x0800)
    if flags & 0x2000:
        body += struct.pack("<i", 3)
    return body + fields + links


def xattribute_set(blocks):
    body = struct.pack("<I", len(blocks))
    for handler, xid, payload in blocks:
        body += struct.pack("<IIII", handler, xid, len(payload), 0) + payload
    return struct.pack("<IIIIQ", 0xA11B, len(body), 0xAA, 0, 0x42) + body


def colour_table(name_length, name):
    fields = struct.pack("<h", 7) + bytes(range(256)) * 3 + struct.pack("<h", name_length) + name
    fields += bytes(836 - len(fields))
    fixed = 36 + len(fields)
    return element_header(5, 0x0400, (fixed - 4) // 2, (fixed - 4) // 2, 1, 0x43) + fields


def level(block_size, extra):
    fields = struct.pack("<IihHi8IfiiI", 70, -1, 2, 0x0261, -1, 0, 0, 0x305, 0x305, 0, 1, 5, 0x305, 0.25, 3000, 0, 9)
    fields = (fields + struct.pack("<q", 0))[:block_size] + extra
    fixed = 36 + len(fields)
    links = linkage(0x56D2, struct.pack("<II", 1, 5) + b"Walls")
    return element_header(95, 0x4400, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 1, 0x44) + fields + links


def line_style(fields_size, name, handle=0x48):
    fields = struct.pack("<IIHHHH4II3IQHHI", 0, 0, 0, 0, 0x1, 2, 0, 0, 0, 0, 0x81, 0, 0, 0, 0x5F5, 3, 0, 0xFFFFFF9B)
    fields = (fields + name.encode("utf-16-le") + bytes(128))[:fields_size]
    fixed = 36 + len(fields)
    links = linkage(0x56D2, struct.pack("<II", 3, 9) + b"lstyle.rsc")
    return element_header(95, 0x4400, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 7, handle) + fields + links


def view(flags1, flags2, focal=1.0, lens=0.0, cut=None):
    fields = struct.pack("<i9d4d3d3d3dddd4HIIihhHhiI7i", 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 5, 6, -1,
                         100, 50, 20, 10, 10, 60, lens, focal, 1000.0, 0, 0, 1024, 768, flags1, flags2, 7, 8, 1,
                         3, 9, 0, 0x102030, 1, 2, 3, 4, 5, 6, 7)
    fields = fields if cut is None else fields[:cut]
    links = linkage(0x56D2, struct.pack("<II", 1, 4) + b"Plan")
    fixed = 40 + len(fields)
    return (element_header(98, 0x6C40, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 1, 0x46)
            + struct.pack("<i", 1) + fields + links)


def view_group(order, count=8):
    fields = struct.pack("<hhIIIIi6h12d", 0, 1, 64, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, *([0] * 6), *([0.0] * 12))
    links = linkage(0x5751, struct.pack("<HHI", 22534, 0, count) + bytes(order))
    fixed = 40 + len(fields)
    return (element_header(97, 0x2C40, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 1, 0x47)
            + struct.pack("<i", 0) + fields + links)


def level_mask(bit_count, words, highest=None, cells=(), word_count=None, handle=0x4A):
    fields = struct.pack("<hiHQI", 0, 1, 0, 0, bit_count) + struct.pack("<%dH" % len(words), *words)
    links = b""
    if highest is not None:
        n = len(cells) if word_count is None else word_count
        links = linkage(0x5710, struct.pack("<hhiII", 1, 2, 2, highest, n) + struct.pack("<%dH" % len(cells), *cells))
    fixed = 36 + len(fields)
    return element_header(99, 0x4440, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 0, handle) + fields + links


def mask_index(name, index, handle=0x4B):
    fields = struct.pack("<Iiii", index, 0, 0, 0)
    links = linkage(0x56D2, struct.pack("<II", 1, len(name)) + name)
    fixed = 36 + len(fields)
    return element_header(95, 0x4400, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 19, handle) + fields + links


def mask_group(path):
    links = linkage(0x56F1, struct.pack("<iiI", 0, 3, len(path)) + b"".join(struct.pack("<Q", h) for h in path))
    fixed = 40 + 4
    return (element_header(107, 0x6460, (fixed + len(links) - 4) // 2, (fixed - 4) // 2, 0, 0x4D)
            + struct.pack("<ii", 2, 0) + links)


SEEDS = {
    "record-level-mask-group": b"\0" + mask_group([0x154AB]),
    "record-level-mask-group-empty-path": b"\0" + mask_group([]),
    "record-level-mask": b"\0" + level_mask(64, [0xFFFF, 0xFFFD, 0xFFFF, 0xFFFF], 9, [0xAAA9, 0xAA5A]),
    "record-level-mask-many-bits": b"\0" + level_mask(0xFFFFFFF0, [0xFFFF] * 4),
    "record-level-mask-cells-past": b"\0" + level_mask(17, [0, 1], 0xFFFFFFFF, [0xAAAA], word_count=0x7FFFFFFF),
    "record-level-mask-index": b"\0" + mask_index(b"Walls", 3),
    "record-level-mask-index-table": b"\0" + element_header(96, 0x2400, 24, 24, 19, 0x4C) + struct.pack("<iiIi", 0, 0, 3, 0),
    "record-view": b"\0" + view(0x0005B2F8, 0x000C8000),
    "record-view-camera": b"\0" + view(0x0045B278, 0x000C0000, focal=0.0, lens=0.5),
    "record-view-short": b"\0" + view(0x0005B278, 0x000C0000, cut=100),
    "record-view-group": b"\0" + view_group([3, 1, 0, 0, 0, 0, 0, 0]),
    "record-view-group-bad-order": b"\0" + view_group([9, 1, 1, 0xFF, 0, 2, 2, 2], count=0xFFFFFFFF),
    "record-line": b"\0" + record(3, 0x1000, bytes(range(48)), linkage(0x56D4, b"\1\2\3")),
    "record-complex": b"\0" + record(12, 0x3000, bytes(16), b""),
    "record-line-infinite": b"\0" + record(3, 0x1000, struct.pack("<4d", 0, 0, 10, 0), linkage(0x56E9, struct.pack("<I", 2))),
    "record-cell-clip": b"\0" + record(2, 0x3000, struct.pack("<hh", 1, 0) + struct.pack("<18d", 0, 0, 0, 10, 10, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
                                       linkage(0x56DC, struct.pack("<14d", 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3, 1e300, 1e300)
                                               + struct.pack("<II", 0, 3) + struct.pack("<6d", 0, 0, 4, 0, 4, 3))),
    "record-cell-feature": b"\0" + record(2, 0x3000, struct.pack("<hh", 1, 0) + bytes(144),
                                          linkage(0x5229, struct.pack("<HhIIII", 0, 4, 7, 9, 0x40, 0))),
    "record-cell-feature-short": b"\0" + record(2, 0x3000, struct.pack("<hh", 1, 0) + bytes(144),
                                                linkage(0x5229, struct.pack("<Hh", 0, 4))),
    "record-cell-clip-count-past": b"\0" + record(2, 0x3000, struct.pack("<hh", 1, 0) + bytes(144),
                                                  linkage(0x56DC, bytes(116) + struct.pack("<I", 0x7FFFFFFF) + bytes(16))),
    "record-table": b"\0" + record(96, 0x2400, bytes(8), linkage(0x56D2, b"name"), display=False),
    "record-shared-cell": b"\0" + record(35, 0, bytes(224), b"", display=False),
    "record-colour-table": b"\0" + colour_table(6, b"colors"),
    "record-colour-table-long-name": b"\0" + colour_table(70, b"n" * 64),
    "record-level": b"\0" + level(72, b""),
    "record-level-short-extra": b"\0" + level(64, bytes(10)),
    "record-level-table": b"\0" + element_header(96, 0x2400, 32, 32, 1, 0x45) + struct.pack("<i", 0)
    + struct.pack("<hHQdd", 0, 1, 0x99, 0.0, 0.0),
    "record-line-style": b"\0" + line_style(192, "(Edge)"),
    "record-line-style-short": b"\0" + line_style(100, "(Edge)"),
    "record-line-style-long-name": b"\0" + line_style(192, "\U0001F600" * 40),
    "record-line-style-table": b"\0" + element_header(96, 0x2400, 18, 18, 7, 0x49) + struct.pack("<i", 0),
    "record-zero-offset": b"\0" + element_header(66, 0, 30, 0, 20, 7) + bytes(28),
    "linkages": b"\1" + linkage(0x56D4, b"\1\2\3") + linkage(0x0041, bytes(12)) + linkage(0x1234, bytes(300)),
    "linkages-text": b"\1" + linkage(0x56D3, struct.pack("<III", 6, 6, 1) + bytes([0x18]) + bytes(7))
    + linkage(0x56D3, struct.pack("<III", 5, 20, 2) + b"\xAA\xBB\xCC" + bytes(5))
    + linkage(0x5810, struct.pack("<IddII2d", 0, 1.0, 2.0, 2, 0, 3.0, 4.5))
    + linkage(0x56F3, struct.pack("<Idd", 0, 2.5, 0.0)),
    "linkage-remote-rest": b"\1" + struct.pack("<I", 0x56D45000) + bytes(20),
    "xattributes-view": b"\2" + xattribute_set([(0x586A0000, 0, struct.pack("<I", 3)),
                                                 (0x58620000, 0, struct.pack("<9I", 0, 1, 0xFFFFFFFF, 1, 5, 0, 2, 6, 7)),
                                                 (0x58F50000, 0, b"\1\0P\0l\0a\0n\0\0\0"),
                                                 (0x58F40000, 0, b"\1"),
                                                 (0x57170001, 0, struct.pack("<III13dQ", 0, 1, 1, 1, 2, 3, 1, 1, 0, 0,
                                                                             0, 1, 0, 0, 0, 1, 0x77) + bytes(40))]),
    "xattributes-acs-grid": b"\2" + xattribute_set([(0x57170001, 0, struct.pack("<III", 0x03271957, 0x100, 0))]),
    "xattributes": b"\2" + xattribute_set([(0x57050000, 3, b"hello"), (0x57180000, 0, bytes(40))])
    + struct.pack("<I", 1) + xattribute_set([]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)

# The v8_blocks target: small compound files (laid out by the database
# library's seed maker) holding element, XAttribute and zip chunks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "kernel", "database", "fuzz"))
import make_seeds as storage_seeds  # noqa: E402

BLOCKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "v8_blocks")
head_only = element_header(66, 0, 16, 16, 0, 0x42)
element_chunk = struct.pack("<IIII", 1, 0, 0, 1) + zlib.compress(head_only)
BLOCK_SEEDS = {
    "nonmodel": storage_seeds.compound_file(
        [("$1", element_chunk), ("Dgn~H", b"\x08" * 20 + zlib.compress(b"header"))], storage="Dgn^Nm"),
    "xattributes": storage_seeds.compound_file(
        [("$1", struct.pack("<IIII", 0, 2, 0, 0)), ("^AH", struct.pack("<I", 1))], storage="Dgn^NmA"),
    "bad_zlib": storage_seeds.compound_file(
        [("$1", element_chunk[:16] + b"\x78\x9c\xff\xff"), ("Dgn~Mh", b"x")], storage="Dgn^G"),
}
os.makedirs(BLOCKS, exist_ok=True)
for name, data in BLOCK_SEEDS.items():
    with open(os.path.join(BLOCKS, name), "wb") as f:
        f.write(data)

# The v8_reader target: block trees as entries (path length, path, data
# length, data) after a 0 byte, and whole compound files after a 1 byte.
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "v8_reader")


def entry(path, data):
    p = path.encode("ascii")
    return bytes([len(p)]) + p + struct.pack("<I", len(data)) + data


def rec(etype, flags, handle, fields=b"\0\0\0\0", children=None, display=False, zero_links=False):
    head = 36 + (72 if display else 0)
    body_extra = b"" if children is None else struct.pack("<i", children)
    if children is not None:
        flags |= 0x2000
    if display:
        flags |= 0x1000
    total = head + len(body_extra) + len(fields)
    words = (total - 4) // 2
    body = struct.pack("<iHHIIIQd", 0, etype, flags, words, 0 if zero_links else words, 64, handle, 1.0e12)
    if display:
        body += display_header(0x0800)
    return body + body_extra + fields


def element_chunk_raw(records, last=False, claimed=None):
    n = len(records) if claimed is None else claimed
    return struct.pack("<IIII", n, 3 if last else 2, 1, n) + b"".join(records)


def model_header(name, flags=1, mtype=0):
    text = name.encode("ascii") + b"\0"
    link = struct.pack("<III", 0, 1, len(text)) + text
    link += bytes((-len(link)) % 8)
    link = struct.pack("<I", (len(link) // 2 - 1) | 0x1000 | (0x56D2 << 16)) + link[4:]
    elem = bytearray(500)
    struct.pack_into("<iHHIIIQ", elem, 0, 0, 66, 0, (500 + len(link)) // 2 - 2, 248, 32, 0x99)
    struct.pack_into("<h", elem, 38, mtype)
    struct.pack_into("<IIII", elem, 68, 1 | 2 << 3, flags, 1 | 2 << 3, 1 | 2 << 3)
    struct.pack_into("<dddd", elem, 84, 1000.0, 1.0, 1000.0, 1.0)
    struct.pack_into("<ddd", elem, 228, 10000.0, 1.0, 1.0)
    return struct.pack("<I", 1) + bytes(4092) + bytes(elem) + link


ROOT = (entry("Dgn~H", struct.pack("<hh", 1, 4) + bytes(288) + struct.pack("<IIII", 0, 8, 104, 2) + bytes(1596 - 308))
        + entry("Dgn~S", b"\xff" * 208) + entry("Dgn~Mf", b"\x10\x01" + bytes(274))
        + entry("Dgn^Nm/$1", element_chunk_raw([rec(9, 0, 0x900), rec(96, 0, 0x901, children=1), rec(95, 0x4000, 0x902)])))
MODEL = (entry("Dgn-Md/#000000/Dgn~Mh", model_header("Default"))
         + entry("Dgn-Md/#000000/Dgn^G/$2", element_chunk_raw([rec(3, 0, 0x20, display=True)], last=True))
         + entry("Dgn-Md/#000000/Dgn^G/$1", element_chunk_raw(
             [rec(2, 0, 0x10, children=2, display=True), rec(2, 0x4000, 0x11, children=1, display=True),
              rec(3, 0x4000, 0x12, display=True), rec(17, 0, 0x13, zero_links=True)]))
         + entry("Dgn-Md/#000000/Dgn^C/$1", element_chunk_raw([rec(66, 0, 0x30)]))
         + entry("Dgn-Nd/#000001/Dgn~Mh", model_header("Sheet", 0, 1)))
GROUP = bytearray(view_group([1, 0, 0, 0, 0, 0, 0, 0]))
struct.pack_into("<i", GROUP, 36, 1)
VIEWS = entry("Dgn^Nm/$2", element_chunk_raw([bytes(GROUP), view(0x0005B2F8, 0x000C0000), view(0x0005B278, 0x000C8000)]))
MASKED_VIEWS = entry("Dgn^Nm/$2", element_chunk_raw(
    [bytes(GROUP), view(0x0005B2F8, 0x000C0000), level_mask(64, [0xFFFF, 0xFFFD, 0xFFFF, 0xFFFF], 3, [0xAA89], handle=0x50),
     view(0x0005B278, 0x000C8000), level_mask(0, [], 1, [0xAAA9], handle=0x51)]))
MASK_INDEX = entry("Dgn^Nm/$4", element_chunk_raw(
    [element_header(96, 0x2400, 24, 24, 19, 0x909) + struct.pack("<iiIi", 2, 0, 3, 0), mask_index(b"Default", 1, 0x90A),
     mask_index(b"Walls", 3, 0x90B)]))
LINE_STYLES = entry("Dgn^Nm/$3", element_chunk_raw(
    [element_header(96, 0x2400, 20, 20, 7, 0x905) + struct.pack("<ii", 3, 0), line_style(192, "(Edge)", 0x906),
     line_style(192, "(Edge)", 0x907), line_style(100, "Short", 0x908)]))
READER_SEEDS = {
    "model": b"\0" + ROOT + MODEL,
    "line-styles": b"\0" + ROOT + LINE_STYLES + MODEL,
    "views": b"\0" + ROOT + VIEWS + MODEL,
    "level-masks": b"\0" + ROOT + MASKED_VIEWS + MASK_INDEX + MODEL,
    "encrypted": b"\0" + ROOT + entry("Dgn~ULC/x", b"") + MODEL,
    "damaged": b"\0" + ROOT + entry("Dgn-Md/#000000/Dgn^G/$1", element_chunk_raw(
        [rec(3, 0, 0x10), rec(3, 0, 0x11, fields=bytes(40))], claimed=5)[:-10]),
    "short-header": b"\0" + entry("Dgn~H", bytes(823)) + ROOT[ROOT.index(b"\x05Dgn~S"):],
}
for name, data in BLOCK_SEEDS.items():
    READER_SEEDS["compound-" + name] = b"\1" + data
os.makedirs(READER, exist_ok=True)
for name, data in READER_SEEDS.items():
    with open(os.path.join(READER, name), "wb") as f:
        f.write(data)

# summary_info: property-set streams; the first byte picks the summary (0)
# or the document summary (1).
SUMMARY = os.path.join(os.path.dirname(HERE), "summary_info")
FMT_SUMMARY = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")
FMT_DOC = bytes.fromhex("02d5cdd59c2e1b10939708002b2cf9ae")
FMT_USER = bytes.fromhex("05d5cdd59c2e1b10939708002b2cf9ae")


def wide(text):
    units = text.encode("utf-16-le") + b"\0\0"
    body = struct.pack("<II", 31, len(text) + 1) + units
    return body + bytes(-len(body) % 4)


def section(values):
    head = 8 + 8 * len(values)
    area, pairs = b"", b""
    for pid, data in values:
        pairs += struct.pack("<II", pid, head + len(area))
        area += data
    return struct.pack("<II", head + len(area), len(values)) + pairs + area


def stream(sections):
    out = struct.pack("<HHHH", 0xFFFE, 0, 5, 2) + bytes(16) + struct.pack("<I", len(sections))
    offset = len(out) + 20 * len(sections)
    listing, bodies = b"", b""
    for fmt, body in sections:
        listing += fmt + struct.pack("<I", offset + len(bodies))
        bodies += body
    return out + listing + bodies


def name_dictionary(entries):
    out = struct.pack("<I", len(entries))
    for pid, name in entries:
        out += struct.pack("<II", pid, len(name) + 1) + name.encode("utf-16-le") + b"\0\0"
        out += bytes(-len(out) % 4)
    return out


SUMMARY_SEEDS = {
    "summary": b"\0" + stream([(FMT_SUMMARY, section([
        (0, name_dictionary([(2, "Name"), (5, "Tag")])), (1, struct.pack("<IhH", 2, 1200, 0)),
        (2, wide("Title")), (4, wide("Author")), (5, struct.pack("<II", 30, 3) + b"kw\0\0"),
        (12, struct.pack("<Iq", 64, 125912016000000000)),
        (17, struct.pack("<IIII", 71, 12, 0xFFFFFFFF, 8) + b"BMP!"), (16, struct.pack("<II", 16, 1))]))]),
    "document-summary": b"\1" + stream([
        (FMT_DOC, section([(1, struct.pack("<IhH", 2, 1200, 0)), (15, wide("Company"))])),
        (FMT_USER, section([(0, struct.pack("<III", 1, 2, 8) + b"Project\0"), (2, wide("Bridge"))]))]),
}
os.makedirs(SUMMARY, exist_ok=True)
for name, data in SUMMARY_SEEDS.items():
    with open(os.path.join(SUMMARY, name), "wb") as f:
        f.write(data)

# v8_reader: a file whose root carries both property-set streams.
with open(os.path.join(READER, "summary"), "wb") as f:
    f.write(b"\0" + ROOT + entry("\x05SummaryInformation", SUMMARY_SEEDS["summary"][1:])
            + entry("\x05DocumentSummaryInformation", SUMMARY_SEEDS["document-summary"][1:]) + MODEL)

# v8_reader: a file whose index lists its model.
MODELS_LIST = (struct.pack("<IiiI", 0xAA00BA11, 4, 1, 0)
               + struct.pack("<hhidhhhhhhi", 0, 1, 0, 0.0, 32 + 14, 14, 0, 0, 0, 0, 0) + "Default".encode("utf-16-le"))
with open(os.path.join(READER, "index"), "wb") as f:
    f.write(b"\0" + ROOT + entry("Dgn^Ix/Dgn~Mix", MODELS_LIST) + MODEL)
