#!/usr/bin/env python3
"""Writes the starting seeds of the paged-container fuzz targets into
seeds/dwg_r18_maps/ (edit lists, see dwg_r18_maps.cpp), seeds/dwg_r18_lz/
and seeds/dwg_r21_lz/ (destination size, then a stream of that coder) and
seeds/dwg_reed_solomon/ (coder and block count, then the bytes) and
seeds/dwg_r21_maps/ (edit lists, see dwg_r21_maps.cpp). Seeds that reproduce a fixed fault are
added by hand beside these (named crash-*) and are never rewritten here.

    usage: make_dwg_r18_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def edit(page_map, word, offset, value):
    return bytes([(1 if page_map else 0) | (2 if word else 0)]) + struct.pack('<HB', offset, value)


def literal(data):
    n = len(data)
    if n >= 19:
        head, v = b'\x00', n - 18
        while v > 255:
            head += b'\x00'
            v -= 255
        head += bytes([v])
    elif n >= 4:
        head = bytes([n - 3])
    else:
        head = bytes([0x11 + n]) if n else b''
    return head + data + b'\x11\x00\x00'


MAPS = {
    'sound': b'',
    'page-id-high': edit(True, False, 0, 0x63),
    'page-size-huge': edit(True, True, 4, 0x7F),
    'gap-entry': edit(True, True, 8, 0xFF),
    'appended-page': edit(True, False, 200, 0x01),
    'section-count': edit(False, True, 0, 0x40),
    'section-length': edit(False, False, 27, 0x01),
    'page-size-small': edit(False, True, 32, 0x10),
    'page-start': edit(False, False, 20 + 96 + 16 + 8, 0x00),
    'compression-flag': edit(False, False, 40, 0x01),
}

LZ = {
    'empty': (0, b'\x11\x00\x00'),
    'literal': (10, literal(b'abcdefghij')),
    'short-literal': (2, literal(b'ab')),
    'long-literal': (300, literal(bytes(range(256)) + bytes(range(44)))),
    'short-match': (12, b'\x01abcd\x80\x00\x11\x00\x00'),
    'medium-match': (40, b'\x01abcd\x20\x03\x0c\x00\x11\x00\x00'),
    'far-before-start': (64, b'\x01abcd\x12\x04\x00\x11\x00\x00'),
    'too-small': (3, b'\x01abcd\x11\x00\x00'),
}


R21_LZ = {
    'empty': (0, b''),
    'three-literals': (3, b'\x20\x00\x00\x03\x43\x42\x41'),
    'short-match': (12, b'\x20\x00\x00\x03\x43\x42\x41\x92\x00'),
    'far-long-match': (3000, b'\x20\x00\x00\x01\x00\x2f\x00\x00\x56\x08'),
    'long-literal': (278, b'\x0f\xff\x00\x00' + bytes(range(256)) + bytes(22)),
    'medium-after-match': (40, b'\x20\x00\x00\x03\x43\x42\x41\x92\x00\x15\x02\x00'),
    'too-small': (11, b'\x20\x00\x00\x03\x43\x42\x41\x92\x00'),
}

RS = {
    'zeros-data-coder': bytes([0x00, 0x00]),
    'zeros-system-coder-3-blocks': bytes([0x05, 0x00]),
    'pattern-data-coder-2-blocks': bytes([0x02]) + bytes(range(1, 200)),
    'pattern-system-coder': bytes([0x01]) + bytes(range(255, 0, -3)),
}


R21_MAPS = {
    'sound': b'',
    'page-id-high': edit(True, False, 8, 0x7F),
    'page-size': edit(True, True, 16, 0xFF),
    'section-length': edit(False, False, 7, 0x40),
    'section-pages': edit(False, True, 56, 0x30),
    'page-entry-id': edit(False, False, 64 + 26 + 16, 0x09),
    'page-entry-sizes': edit(False, True, 64 + 26 + 24, 0x80),
}


def write(folder, name, data):
    path = os.path.join(HERE, 'seeds', folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), 'wb') as f:
        f.write(data)


def main():
    for name, data in MAPS.items():
        write('dwg_r18_maps', name, data)
    for name, (size, stream) in LZ.items():
        write('dwg_r18_lz', name, struct.pack('<H', size) + stream)
    for name, (size, stream) in R21_LZ.items():
        write('dwg_r21_lz', name, struct.pack('<H', size) + stream)
    for name, data in R21_MAPS.items():
        write('dwg_r21_maps', name, data)
    for name, data in RS.items():
        write('dwg_reed_solomon', name, data)


if __name__ == '__main__':
    main()
