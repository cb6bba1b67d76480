#!/usr/bin/env python3
"""Seeds of the dwg_proxy_data fuzz target: a control byte (the version),
then proxy data as a DWG record holds it, one seed per header form."""
import os
import struct
import sys


class Bits:
    def __init__(self):
        self.bits = []

    def raw(self, value, count):
        for i in range(count - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def byte_le(self, data):
        for b in data:
            self.raw(b, 8)

    def bit(self, value):
        self.raw(1 if value else 0, 1)

    def bl(self, value):  # bit-coded long: code 00 and four bytes
        self.raw(0, 2)
        self.byte_le(struct.pack('<i', value))

    def bs(self, value):  # bit-coded short: code 00 and two bytes
        self.raw(0, 2)
        self.byte_le(struct.pack('<h', value))

    def text(self, s):
        self.bs(len(s))
        self.byte_le(s.encode('ascii'))

    def out(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int(''.join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def seed(control, build):
    b = Bits()
    build(b)
    b.byte_le(b'\xab\xcd\xef')
    return bytes([control]) + b.out()


SEEDS = {
    'r14': seed(0, lambda b: (b.bl(498), b.bl(500))),
    'r2000': seed(1, lambda b: (b.bl(500), b.bl((19 << 16) | 23), b.bit(0))),
    'r2004_dxf_form': seed(2, lambda b: (b.bl(500), b.text('cn:ZzFuzzClass'), b.bl(25), b.bit(1), b.bl(499),
                                         b.bl(500))),
    'r2018': seed(4, lambda b: (b.bl(500), b.text('cn:ZzFuzzClass'), b.bs(33), b.bl(0), b.bit(0))),
    'unknown_class': seed(1, lambda b: (b.bl(777), b.bl(23), b.bit(0))),
}

if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'seeds', 'dwg_proxy_data')
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
