#!/usr/bin/env python3
"""Writes the seeds of the V7 reader's fuzz target: small V7 files built
from the stored record layouts (never copies of real drawings)."""
import math
import os
import struct
import sys


def word(v):
    return struct.pack('<H', v & 0xFFFF)


def int32(v):
    u = v & 0xFFFFFFFF
    return word(u >> 16) + word(u & 0xFFFF)


def uint32(v):
    return int32((v - 0x80000000) & 0xFFFFFFFF)


def vax(v):
    if v == 0:
        return b'\0' * 8
    f, e = math.frexp(abs(v))
    m = int(f * (1 << 56))
    w0 = (1 << 15 if v < 0 else 0) | (e + 128) << 7 | (m >> 48 & 0x7F)
    return word(w0) + word(m >> 32) + word(m >> 16) + word(m)


def record(rtype, level, body, flags=0):
    assert len(body) % 2 == 0
    return word(rtype << 8 | level | flags) + word(len(body) // 2) + body


def disp(symb=0, props=0, attr=0):
    return b''.join(uint32(0) for _ in range(6)) + word(0) + word(attr) + word(props) + word(symb)


def settings(is3d):
    body = b''.join(uint32(0) for _ in range(6)) + b'\0' * (1108 - 28)
    body += int32(0) + int32(12) + int32(1000) + b'FTIN' + b'\0' * 116
    body += vax(10.0) + vax(20.0) + vax(0.0)
    body += b'\0' * (1532 - len(body))
    return record(9, 8, body, 0x80 if is3d else 0)


def line(x0, y0, x1, y1, flags=0):
    return record(3, 1, disp(0x0300) + b''.join(int32(v) for v in (x0, y0, x1, y1)), flags)


def shape(pts, rtype=6, flags=0):
    return record(rtype, 2, disp() + word(len(pts)) + b''.join(int32(a) + int32(b) for a, b in pts), flags)


def arc():
    return record(16, 3, disp() + int32(0) + int32(36000000) + vax(5.0) + vax(2.5) + int32(0) + vax(1.0) + vax(2.0))


def complex_chain():
    return record(12, 1, disp() + word(0) + word(2)) + line(0, 0, 1, 1, 0x80) + shape([(1, 1), (2, 2)], 4, 0x80)


def text():
    body = disp() + bytes([1, 0]) + int32(600) + int32(900) + int32(0) + int32(5) + int32(6) + bytes([3, 0]) + b'ABC' + b'\0'
    return record(17, 1, body)


def text_options(flags, values):
    body = word(flags) + b''.join(int32(v) for v in values)
    return bytes([len(body) // 2 + 1, 0x10]) + word(32980) + body


def linked_text(chars, links, is3d=False, flags=0):
    rot = b''.join(int32(v) for v in (1518500250, 0, 0, 1518500250)) if is3d else int32(45 * 360000)
    pos = b''.join(int32(v) for v in ((5, 6, 7) if is3d else (5, 6)))
    body = bytes([2, 7]) + int32(1000) + int32(2000) + rot + pos + bytes([len(chars), 1]) + chars + bytes([0, 2, 1])
    if len(body) % 2:
        body += b'\0'
    head = disp(0, 0x0800 if links else 0, (4 + 32 + len(body) - 32) // 2 if links else 0)
    return record(17, 1, head + body + links, flags)


def text_node(components, count=None, is3d=False, flags=0):
    rot = b''.join(int32(v) for v in (2147483647, 0, 0, 0)) if is3d else int32(0)
    pos = b''.join(int32(v) for v in ((1, 2, 3) if is3d else (1, 2)))
    body = disp() + word(0) + word(len(components) if count is None else count) + word(5) + bytes([40, 0, 1, 2])
    body += int32(1200) + int32(1000) + int32(2000) + rot + pos
    return record(7, 2, body, flags) + b''.join(components)


def texts(is3d):
    wide = b'\xff\xfe' + 'AB\u043a'.encode('utf-16-le')
    coded = b'\xff\xfe\x01\x00AB'
    node = text_node([linked_text(wide, b'', is3d, 0x80), linked_text(coded, b'', is3d, 0x80)], is3d=is3d)
    inner = text_node([linked_text(b'I', b'', is3d, 0x80)], is3d=is3d, flags=0x80)
    nested = text_node([inner, linked_text(b'O', b'', is3d, 0x80)], count=3, is3d=is3d)
    options = linked_text(b'opt', text_options(0x1F, [1000, 350 * 360000]) + text_options(0x0D, [1, 2, 3]), is3d)
    return settings(is3d) + node + nested + options


def bspline(curve_word, poles, knots, weights, is3d, parts_order='kpw'):
    n = len(poles)
    head = record(27, 1, disp() + int32(0) + word(curve_word) + word(n) + word(len(knots)))
    pole_body = disp() + word(n) + b''.join(b''.join(int32(c) for c in p[:3 if is3d else 2]) for p in poles)
    parts = {'k': record(26, 1, disp() + b''.join(int32(k) for k in knots), 0x80) if knots else b'',
             'p': record(21, 1, pole_body, 0x80),
             'w': record(28, 1, disp() + b''.join(int32(v) for v in weights), 0x80) if weights else b''}
    return head + b''.join(parts[c] for c in parts_order)


def bsplines(is3d):
    pts = [(0, 0, 0), (10, 20, 5), (30, 0, 1), (40, 10, 2)]
    one = 2147483647
    return (settings(is3d) + bspline(0x00C2, pts, [0, one // 2, one], [one, one // 2, one // 2, one], is3d, 'pkw') +
            bspline(0x0011, pts[:3], [], [5, 6, 7], is3d) + bspline(0x0011, pts, [1] * 40, [], is3d)[:-8] +
            line(0, 0, 1, 1))


def views():
    desc = word(4 * 1600 + 5 * 40 + 19) + word(11 * 1600) + b'\0' * 14
    name = bytes([3, 0x10]) + word(22) + word(22 * 1600 + 9 * 40 + 5) + word(23 * 1600 + 31 * 40)
    view = word(7) + b'\x05' + b'\0' * 7 + b''.join(int32(v) for v in (10, 20, 30, 100, 200, 300))
    view += vax(1.0) + vax(0.0) + vax(0.0) + vax(1.0) + b'\0' * 40 + vax(0.5) + int32(9)
    named = disp(0, 0x0801, (4 + 32 + 18 + 2 + len(view) - 32) // 2) + desc + b'\1\2' + view + name
    acs = disp(0x0F0B, 0) + desc + b''.join(vax(v) for v in range(1, 10))
    return record(5, 3, named) + record(5, 3, named) + record(5, 3, acs) + record(5, 3, disp(0, 1) + desc)


def views_layout():
    """The views layout record: windows 0 and 2 open, the others closed."""
    body = disp() + b'\0' * (108 - 36)
    for n in range(8):
        body += word(1 if n in (0, 2) else 0) + b'\0' * 10 + b''.join(word(v) for v in (10 * n, 400, 610, 20))
    return record(66, 7, body + b'\0' * (604 - 268))


def camera_block():
    """A control block whose views 1 and 3 use a camera (3 with a zero focal
    length), view 0 with fills."""
    body = disp() + vax(0.0) + vax(0.0)
    for n in range(8):
        flags = (1 << 22 if n in (1, 3) else 0) | (1 << 16 if n == 0 else 0)
        focal = 0.0 if n == 3 else 50.0
        body += uint32(flags) + word(0) + word(0) + b''.join(vax(v) for v in (0, 0.5, focal, 0, 0, 100)) + b'\0' * 64
    return record(66, 9, body + b'\0' * 132)


def linked_line():
    link = bytes([3, 0x10]) + word(32047) + struct.pack('<i', 42)
    fill = bytes([7, 0x10]) + word(65) + b'\0' * 4 + word(5) + b'\0' * 6
    return record(3, 1, disp(0, 0x0800, 10) + b''.join(int32(v) for v in (1, 2, 3, 4)) + link + fill)


def cell(members):
    head = disp() + word(0) + uint32(0x32000000) + word(0) + b'\0' * 8
    head += b''.join(int32(v) for v in (0, 0, 9, 9, 214748, 0, 0, 214748, 3, 4))
    total = (4 + len(head) - 38 + len(members)) // 2
    head = head[:32] + word(total) + head[34:]
    return record(2, 0, head) + members


def color_map():
    return record(5, 1, disp() + word(0) + bytes((i * 7) & 0xFF for i in range(768)))


def arc3d():
    quat = b''.join(int32(v) for v in (0, 0, 0, 2147483647))
    return record(16, 3, disp() + int32(9000000) + int32(0x80000000 | 4500000) + vax(5.0) + vax(2.5) + quat +
                  vax(1.0) + vax(2.0) + vax(3.0))


def overrun_chain():
    return record(12, 1, disp() + word(0) + word(500)) + shape([(1, 1), (2, 2)], 4, 0x80)


def native(v):
    return struct.pack('<i', v)


def rotation2d():
    return vax(1.0) + vax(0.0) + vax(0.0) + vax(1.0) + b'\0' * 40


def shared_cells():
    head = disp() + word(0) + uint32(0) + word(0) + b'\0' * 8 + b''.join(native(v) for v in (0, 0, 0, 9, 9, 0))
    head += rotation2d() + b''.join(native(v) for v in (5, 5, 0, 0)) + b'DOOR\x00\x007\x00'
    member = line(5, 5, 15, 5, 0x80)
    total = (4 + len(head) - 38 + len(member)) // 2
    head = head[:32] + word(total) + head[34:]
    inst = disp() + word(0x41) + uint32(0) + word(1) + b'\0' * 8 + b''.join(int32(0) for _ in range(6))
    inst += rotation2d() + b''.join(native(v) for v in (100, 50, 0, 900)) + b'DOOR\x00\x007\x00'
    return record(34, 0, head) + member + record(35, 1, inst)


def library_cell(x):
    head = b''.join(uint32(0) for _ in range(6)) + word(0) + word(0) + uint32(0x1234ABCD) + word(0)
    head += b'\0' * 14 + b''.join(word(0x1F40) for _ in range(9))
    member = line(x, 0, x + 10, 0, 0x80)
    total = (4 + len(head) - 38 + len(member)) // 2
    head = head[:32] + word(total) + head[34:]
    return record(1, 1, head) + member


def padded(body):
    return body + b'\0' * (len(body) % 2)


def file_records():
    name = b'user attached from dialog'
    cmap = record(5, 1, padded(disp() + word(0) + bytes((i * 5) & 0xFF for i in range(768)) + word(len(name)) + name))
    level = word(5) + b'WALL'.ljust(34, b'\0') + b'walls'.ljust(66, b'\0') + word(2)
    levels = record(66, 6, disp() + word(0) + word(0) + word(2) + level + level)
    groups = record(66, 6, disp() + word(0) + word(1) + word(1) + b'GROUP'.ljust(34, b'\0') + word(2) + word(0))
    symbology = record(10, 0, b'\0' * 20 + uint32(0x00060000) + b''.join(word(0x0519) for _ in range(64)))
    styles = record(66, 23, padded(disp() + int32(0) + int32(-268435451) + b'RAIL\0' + int32(7) + b'DOTS\0' + b'\0' * 6))
    link = bytes([3, 0x10]) + word(7) + b'\0' * 4
    app = record(66, 20, disp(0, 0x0800, 8) + word(0x1234) + bytes(range(10)) + link)
    first = disp() + native(0) + b''.join(native(v) for v in (6, 11, 22, 0, 100, 6, 0xABC)) + bytes(range(10))
    later = disp() + native(0) + b''.join(native(v) for v in (40, 11, 22, 3)) + bytes(range(8))
    style = bytes([7, 0x10]) + word(31225) + uint32(0x10000007) + uint32(1 << 16 | 1) + vax(2.0) + int32(40)
    pattern = word(0x1A21) + word(6) + vax(12.0) + int32(0x12345) + bytes([7]) + b''.join(
        native(v) for v in (0, -2147483647, 2147483647, 0, 1, 2, 3)) + vax(0.5) + word(1)
    pattern = bytes([len(padded(pattern)) // 2 + 1, 0x10]) + word(32040) + padded(pattern)
    lined = record(3, 1, disp(0, 0x0800, 10) + b''.join(int32(v) for v in (1, 2, 3, 4)) + style + pattern)
    return cmap + levels + groups + symbology + styles + app + record(38, 1, first) + record(38, 1, later) + lined


END = b'\xff\xff'
SEEDS = {
    'lines2d': settings(False) + line(0, 0, 10, 10) + shape([(0, 0), (5, 0), (5, 5)]) + arc() + END,
    'complex': settings(False) + complex_chain() + text() + linked_line() + END,
    'cell': settings(False) + cell(line(0, 0, 1, 1, 0x80) + text()[:1] + text()[1:]) + END,
    'points3d': settings(True) + record(22, 1, disp() + word(1) + int32(1) + int32(2) + int32(3) +
                                        b''.join(int32(v) for v in (0, 0, 0, 1))) + END,
    'control_first': record(5, 8, b'\0' * 8) + line(0, 0, 1, 1) + END,
    'skipped_end': settings(False) + b'\xff\xff' + word(2) + b'\0' * 4 + line(1, 1, 2, 2) + END,
    'convert3d': settings(True) + color_map() + arc3d() + record(3, 0, disp(0x1A2B) + b''.join(
        int32(v) for v in (1, 2, 3, 4, 5, 6))) + END,
    'overrun': settings(False) + overrun_chain() + record(3, 1, b'') + line(0, 0, 2, 2) + END + b'\x01',
    'no_settings': line(0, 0, 1, 1) + cell(line(0, 0, 1, 1, 0x80)) + END,
    'shared_cells': settings(False) + shared_cells() + END,
    'file_records': settings(False) + file_records() + END,
    'library': record(5, 8, b'\0' * 1532) + library_cell(0) + library_cell(50) + END,
    'texts2d': texts(False) + END,
    'texts3d': texts(True) + END,
    'bsplines2d': bsplines(False) + END,
    'bsplines3d': bsplines(True) + END,
    'views': settings(False) + views() + line(0, 0, 1, 1) + END,
    'views_layout': settings(True) + camera_block() + views_layout() + views() + line(0, 0, 1, 1) + END,
    'control_block': settings(True) + record(66, 9, disp() + vax(1.0) + vax(2.0) + b''.join(
        uint32(1 << 22) + word(1) + word(2) + b''.join(vax(v) for v in (0, 0.5, 100, 1, 2, 3)) + b'\0' * 64
        for _ in range(8)) + uint32(0) + int32(0x12345678) + b'\0' * 60 + b'TEXT' + b'\0' * 50) + END,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'seeds', 'v7_reader')
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name + '.dgn'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
