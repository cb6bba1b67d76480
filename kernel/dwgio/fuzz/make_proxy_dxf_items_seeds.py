#!/usr/bin/env python3
"""Seeds of the proxy_dxf_items fuzz target: item streams with texts in
the data stream or in a string stream of their own (control byte first)."""
import os


class Bits:
    def __init__(self):
        self.bits = []

    def raw(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def bs(self, value):  # bit short
        if value == 0:
            self.raw(0b10, 2)
        elif 0 < value < 256:
            self.raw(0b01, 2)
            self.raw(value, 8)
        else:
            self.raw(0b00, 2)
            v = value & 0xFFFF
            self.raw(v & 0xFF, 8)
            self.raw(v >> 8, 8)

    def bd_zero(self):
        self.raw(0b10, 2)

    def text8(self, s):
        self.bs(len(s))
        for c in s.encode("latin1"):
            self.raw(c, 8)

    def text16(self, s):
        self.bs(len(s))
        for c in s:
            self.raw(ord(c) & 0xFF, 8)
            self.raw(ord(c) >> 8, 8)

    def data(self):
        b = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, b[i:i + 8])), 2) for i in range(0, len(b), 8))


def items(data, strings):
    data.bs(1)
    strings.text16("ab") if strings is not data else data.text8("ab")
    for code, value in ((70, 3), (290, 1)):
        data.bs(code)
        data.bs(value)
    data.bs(40)
    data.bd_zero()
    data.bs(340)
    data.bs(100)
    strings.text16("Sub") if strings is not data else data.text8("Sub")
    data.bs(0)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "proxy_dxf_items")
    os.makedirs(out, exist_ok=True)
    joined = Bits()
    items(joined, joined)
    with open(os.path.join(out, "joined"), "wb") as f:
        f.write(b"\x00" + joined.data())
    data, strings = Bits(), Bits()
    items(data, strings)
    s = strings.data()
    with open(os.path.join(out, "apart"), "wb") as f:
        f.write(bytes([1 | (len(s) << 1)]) + data.data() + s)
    with open(os.path.join(out, "only_end"), "wb") as f:
        f.write(b"\x00\x80")


if __name__ == "__main__":
    main()
