#!/usr/bin/env python3
"""Writes seeds of the table_data_record fuzz target from the corpus DXF
files: the grid part of each TABLECONTENT record (from its AcDbLinkedData
marker to the next class's) and the whole of it, each TABLEGEOMETRY
record, each CELLSTYLEMAP record and each data table
record (either name), as DXF code and
value lines after a first byte that picks the DXF form of the file's
version (R2004 for older files, R2018 else) and the record kind. Records
of the same groups are written once.

Usage: python3 make_table_data_seeds.py CORPUS_DIR OUT_DIR
"""
import os
import sys


def records(path, name):
    lines = open(path, encoding="latin-1").read().splitlines()
    try:
        pairs = [(int(lines[i].strip()), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    except ValueError:  # not a text DXF file
        return []
    out, cur = [], None
    for code, value in pairs:
        if code == 0:
            if cur:
                out.append(cur)
            cur = [] if value == name else None
        elif cur is not None:
            cur.append((code, value))
    return out


def grid_part(groups):
    out, inside = [], False
    for code, value in groups:
        if code == 100:
            if value == "AcDbLinkedData":
                inside = True
            elif value not in ("AcDbLinkedTableData",):
                break
        if inside:
            out.append((code, value))
    return out


def content_part(groups):
    out, inside = [], False
    for code, value in groups:
        inside = inside or (code == 100 and value == "AcDbLinkedData")
        if inside:
            out.append((code, value))
    return out


def geometry_part(groups):
    out, inside = [], False
    for code, value in groups:
        inside = inside or (code == 100 and value == "AcDbTableGeometry")
        if inside:
            out.append((code, value))
    return out


def map_part(groups):
    out, inside = [], False
    for code, value in groups:
        inside = inside or (code == 100 and value == "AcDbCellStyleMap")
        if inside:
            out.append((code, value))
    return out


def table_part(groups):
    out, inside = [], False
    for code, value in groups:
        inside = inside or (code == 100 and value in ("AcDbDataTable", "ACDBDATATABLE"))
        if inside:
            out.append((code, value))
    return out


def write(path, head, groups):
    with open(path, "wb") as f:
        f.write(bytes([head]))
        for code, value in groups:
            f.write(("%d\n%s\n" % (code, value)).encode("latin-1"))


def main():
    corpus, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seen = set()

    def once(path, head, groups):
        key = (head, tuple(groups))
        if key not in seen:
            seen.add(key)
            write(path, head, groups)

    for root, _, files in os.walk(corpus):
        for name in sorted(files):
            if not name.endswith(".dxf"):
                continue
            path = os.path.join(root, name)
            stem = os.path.splitext(name)[0]
            text = open(path, encoding="latin-1").read()
            version = 0 if ("AC1015" in text[:2000] or "AC1018" in text[:2000]) else 3
            for i, r in enumerate(records(path, "TABLECONTENT")):
                once(os.path.join(out, "grid-%s-%d" % (stem, i)), 4 | version, grid_part(r))
                once(os.path.join(out, "content-%s-%d" % (stem, i)), 64 | 4 | version, content_part(r))
            for i, r in enumerate(records(path, "TABLEGEOMETRY")):
                once(os.path.join(out, "geometry-%s-%d" % (stem, i)), 128 | 4 | version, geometry_part(r))
            for i, r in enumerate(records(path, "CELLSTYLEMAP")):
                once(os.path.join(out, "map-%s-%d" % (stem, i)), 8 | 4 | version, map_part(r))
            for name in ("DATATABLE", "ACDBDATATABLE"):
                for i, r in enumerate(records(path, name)):
                    once(os.path.join(out, "data-%s-%d" % (stem, i)), 32 | 4 | version, table_part(r))


if __name__ == "__main__":
    main()
