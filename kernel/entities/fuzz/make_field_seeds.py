#!/usr/bin/env python3
"""Writes the seeds of the field fuzz targets: host texts with field codes,
DIESEL expressions, and typed-value and field records in the byte forms the
test DWG filer and the fuzz DXF items read."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def utf16(text):
    return text.encode("utf-16-le")


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Test DWG filer: little-endian numbers, strings as a 16-bit count of UTF-16 units.
def i32(v):
    return struct.pack("<i", v)


def dbl(v):
    return struct.pack("<d", v)


def dwg_str(text):
    return struct.pack("<H", len(text)) + utf16(text)


def handle(v):
    return struct.pack("<Q", v)


# Fuzz DXF items: a 16-bit code, then texts as an 8-bit count of bytes,
# 32-bit integers (90-99), reals (140), points (11), handles (330).
def item(code, value):
    head = struct.pack("<h", code)
    if isinstance(value, str):
        raw = value.encode("latin-1")
        return head + bytes([len(raw)]) + raw
    if isinstance(value, float):
        return head + dbl(value)
    if isinstance(value, tuple):
        return head + b"".join(dbl(v) for v in value)
    return head + i32(value)


def value_dwg_new(kind, datum):
    # flags, data type, datum, unit, format, formatted text
    return i32(2) + i32(kind) + datum + i32(0) + dwg_str("%lu2") + dwg_str("x")


def main():
    codes = [
        "Date: %<\\AcVar Date \\f \"M/d/yyyy\">% Time: %<\\AcVar Time>%",
        "%<\\A %<\\B>% %<\\C>% >%",
        "%<\\AcObjProp Object(%<\\_ObjId 140737488355328>%).Area \\f \"%lu2\">%",
        "%<\\AcExpr (Table(%<\\_ObjId 1>%).A1)>% and >% stray %<\\",
        "%<\\AcVar ViewScale \\f \"%sn\">%",
    ]
    for i, c in enumerate(codes):
        write("field_code", "code-%d" % i, utf16(c))
    expressions = [
        "$(+,1,2)", "$(if,$(=,1,1),yes,no)", "$(strfill,ab,40)", "$(eval,\"$(upper,x)\")",
        "$(edtime,2458983.5,DD/MO/YYYY H:MM AM/PM)", "\"open", "$(index,1,\"a,b,c\")$(substr,abcdef,2,3)",
        "$(rtos,2.5,2,3)$(angtos,1.0)$(getvar,LUPREC)",
    ]
    for i, e in enumerate(expressions):
        write("diesel", "expr-%d" % i, utf16(e))
    # Typed values: byte 0 picks the form (bit 2 DXF) and the version (bits 0-1).
    write("value_filing", "dwg-2018-long", bytes([3]) + value_dwg_new(1, i32(7)))
    write("value_filing", "dwg-2018-text", bytes([3]) + value_dwg_new(4, i32(6) + utf16("ab") + b"\0\0"))
    write("value_filing", "dwg-2018-point", bytes([3]) + value_dwg_new(32, i32(24) + dbl(1) + dbl(2) + dbl(3)))
    write("value_filing", "dwg-2000-real", bytes([0]) + i32(2) + dbl(2.5))
    write("value_filing", "dwg-copy-text", bytes([8]) + i32(4) + i32(6) + utf16("ab") + b"\0\0")
    dxf_value = item(93, 0) + item(90, 4) + item(1, "text") + item(94, 0) + item(300, "") + item(302, "text") + \
        item(304, "ACVALUE_END")
    write("value_filing", "dxf-2018-text", bytes([7]) + dxf_value)
    write("value_filing", "dxf-2018-date", bytes([7]) + item(93, 0) + item(90, 8) + item(92, 16) +
          struct.pack("<h", 310) + bytes([16]) + struct.pack("<8h", 2020, 5, 0, 13, 1, 2, 3, 4) + item(304, "ACVALUE_END"))
    write("value_filing", "dxf-2000-point", bytes([4]) + item(90, 16) + item(11, (1.0, 2.0, 0.0)))
    # Field records: the field's own part.
    value = value_dwg_new(4, i32(6) + utf16("ab") + b"\0\0")
    field_dwg = (dwg_str("_text") + dwg_str("x %<\\_FldIdx 0>%") + i32(0) + i32(0) + i32(63) + i32(0) + i32(27) +
                 i32(2) + i32(0) + dwg_str("") + value + dwg_str("x ab") + i32(4) + i32(1) + dwg_str("K") + value)
    write("field_record", "dwg-2018", bytes([3]) + field_dwg)
    field_dwg_old = (dwg_str("AcVar") + dwg_str("\\AcVar Date") + i32(1) + handle(0) + i32(1) + handle(0) +
                     dwg_str("M/d") + i32(63) + i32(0) + i32(27) + i32(2) + i32(0) + dwg_str("") + i32(0) + i32(7) +
                     dwg_str("7") + i32(1) + i32(0))
    write("field_record", "dwg-2004", bytes([1]) + field_dwg_old)
    field_dxf = (item(1, "_text") + item(3, "a" * 200) + item(2, "%<\\_FldIdx 0>%") + item(90, 1) + struct.pack("<h", 360) + handle(0) +
                 item(97, 0) + item(91, 63) + item(92, 0) + item(94, 27) + item(95, 2) + item(96, 0) + item(300, "") +
                 item(93, 1) + item(6, "ACFD_FIELDTEXT_CHECKSUM") + item(93, 0) + item(90, 2) + item(140, 1.5) +
                 item(94, 0) + item(300, "") + item(302, "") + item(304, "ACVALUE_END") + item(7, "ACFD_FIELD_VALUE") +
                 dxf_value + item(301, "text") + item(98, 4))
    write("field_record", "dxf-2018", bytes([7]) + field_dxf)
    return 0


if __name__ == "__main__":
    sys.exit(main())
