#!/usr/bin/env python3
"""Writes the seed inputs of the dwg_r12_file fuzz target: a small "AC1009"
drawing made here (header, layer and block tables, a block definition, a
line, circle, text, block reference, polyline with vertices, a jump) and
damaged forms of it."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = 0x6BF


def crc(seed, data):
    value = seed
    for byte in data:
        x = (value ^ byte) & 0xFF
        for _ in range(8):
            x = (x >> 1) ^ 0xA001 if x & 1 else x >> 1
        value = (value >> 8) ^ x
    return value


def record(kind, flags, layer, option, body):
    head = struct.pack('<BBHhH', kind, flags, 8 + len(body) + 2, layer, option) + body
    return head + struct.pack('<H', crc(0xC0C1, head))


def doubles(*values):
    return struct.pack('<%dd' % len(values), *values)


def counted(text):
    return struct.pack('<H', len(text)) + text


def table_record(name, body, size, mask):
    data = b'\0' + name.ljust(32, b'\0') + struct.pack('<h', -1) + body
    data = data.ljust(size - 2, b'\0')
    return data + struct.pack('<H', crc(0, data) ^ mask)


def drawing():
    entities = b''.join([
        record(1, 0x05, 1, 0, b'\x03' + doubles(0, 0, 10, 5)),
        record(3, 0x00, 0, 0, doubles(5, 5, 2)),
        record(7, 0x00, 0, 0x01, doubles(1, 1, 0.5) + counted(b'R12') + doubles(0.3)),
        record(14, 0x00, 0, 0x01, struct.pack('<h', 0) + doubles(2, 2, 1.5)),
        record(19, 0x00, 0, 0x01, b'\x01'),
        record(20, 0x00, 0, 0, doubles(0, 0)),
        record(20, 0x00, 0, 0x04, doubles(4, 0, 0.5)),
        record(17, 0x00, 0, 0, struct.pack('<i', 0)),
    ])
    jump_at = HEADER + len(entities)
    entities += struct.pack('<BBHI', 18, 0, 8, jump_at + 8)
    entities += record(8, 0x00, 1, 0, doubles(0, 0, 3, 0, 1.5))
    block = b''.join([
        record(12, 0x00, 0, 0, doubles(0, 0)),
        record(1, 0x04, 0, 0, doubles(0, 0, 1, 1)),
        record(13, 0x00, 0, 0, b''),
    ])
    layers = [table_record(b'0', struct.pack('<hh', 7, -1), 41, 0xC6AD),
              table_record(b'WALLS', struct.pack('<hh', 1, -1), 41, 0xC6AD)]
    blocks = [table_record(b'BOX', struct.pack('<I', 0), 45, 0x91C0)]
    ent_end = HEADER + len(entities)
    layer_at = ent_end + 32
    block_table_at = layer_at + 41 * len(layers) + 32
    block_start = block_table_at + 45 * len(blocks)
    head = bytearray(HEADER)
    head[0:6] = b'AC1009'
    struct.pack_into('<H', head, 0x11, 205)
    struct.pack_into('<IIIIII', head, 0x14, HEADER, ent_end, block_start, 0x40000000 | len(block), 0, 0x80000000)
    struct.pack_into('<HII', head, 0x2C, 45, len(blocks), block_table_at)
    struct.pack_into('<HII', head, 0x36, 41, len(layers), layer_at)
    struct.pack_into('<d', head, 0x132, 1.0)
    struct.pack_into('<H', head, 0x6BD, crc(0, bytes(head[:0x6BD])) ^ 0x6718)
    return (bytes(head) + entities + b'\x55' * 32 + b''.join(layers) + b'\x66' * 32 + b''.join(blocks) + block)


def main():
    out = os.path.join(HERE, 'seeds', 'dwg_r12_file')
    os.makedirs(out, exist_ok=True)
    data = drawing()
    flipped = bytearray(data)
    for at in range(HEADER + 3, len(flipped), 97):
        flipped[at] ^= 0x5A
    seeds = {
        'ac1009.dwg': data,
        'ac1009_cut.dwg': data[:len(data) * 2 // 3],
        'ac1009_flipped.dwg': bytes(flipped),
        'ac1009_loop.dwg': data[:HEADER] + struct.pack('<BBHI', 18, 0, 8, HEADER) + data[HEADER + 8:],
        'ac1004.dwg': b'AC1004' + data[6:],
    }
    for name, content in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(content)


if __name__ == '__main__':
    main()
