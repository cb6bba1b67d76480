#!/usr/bin/env python3
"""Writes the seed inputs of the dwg_file fuzz target: small R2000 and R14
drawings made here (file header, header variables, classes, a dictionary,
a line, the object map) and damaged forms of them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def crc(seed, data):
    value = seed
    for byte in data:
        x = (value ^ byte) & 0xFF
        for _ in range(8):
            x = (x >> 1) ^ 0xA001 if x & 1 else x >> 1
        value = (value >> 8) ^ x
    return value


class Bits:
    def __init__(self):
        self.bits = []

    def raw(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def byte(self, value):
        self.raw(value, 8)

    def rawle(self, value, size):
        for i in range(size):
            self.byte((value >> (8 * i)) & 0xFF)

    def bs(self, value):
        if value == 0:
            self.raw(2, 2)
        elif 0 < value < 256:
            self.raw(1, 2)
            self.byte(value)
        else:
            self.raw(0, 2)
            self.rawle(value & 0xFFFF, 2)

    def bl(self, value):
        if value == 0:
            self.raw(2, 2)
        else:
            self.raw(0, 2)
            self.rawle(value & 0xFFFFFFFF, 4)

    def text(self, value):
        self.bs(len(value))
        for ch in value.encode():
            self.byte(ch)

    def handle(self, code, value):
        data = value.to_bytes((value.bit_length() + 7) // 8, "big") if value else b""
        self.byte(code << 4 | len(data))
        for b in data:
            self.byte(b)

    def tobytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def modular_short(value):
    return struct.pack("<H", value) if value < 0x8000 else struct.pack("<HH", (value & 0x7FFF) | 0x8000, value >> 15)


def record(r2000, type_code, handle, entity, data, refs):
    """One object record: the head, the data bits `data` and references `refs`."""
    head = Bits()
    head.bs(type_code)
    fields = Bits()
    fields.bits = data.bits
    size_at = None
    if r2000:
        size_at = len(head.bits)
        head.rawle(0, 4)
    head.handle(0, handle)
    head.bs(0)  # no extended data
    if entity:
        head.raw(0, 1)
    if not r2000:
        size_at = len(head.bits)
        head.rawle(0, 4)
    all_bits = head.bits + fields.bits
    end = len(all_bits)
    size = Bits()
    size.rawle(end, 4)
    all_bits[size_at:size_at + 32] = size.bits
    body = Bits()
    body.bits = all_bits + refs.bits
    payload = body.tobytes()
    framed = modular_short(len(payload)) + payload
    return framed + struct.pack("<H", crc(0xC0C1, framed))


def dictionary(r2000):
    data = Bits()
    data.bl(0)  # reactors
    data.bl(1)  # entries
    data.bs(0)  # cloning
    if r2000:
        data.byte(0)
    data.text("KEY")
    refs = Bits()
    refs.handle(4, 0)  # owner
    refs.handle(3, 0)  # extension dictionary
    refs.handle(2, 0x21)
    return record(r2000, 42, 0x20, False, data, refs)


def line(r2000):
    data = Bits()
    data.raw(2, 2)  # model space
    data.bl(0)  # reactors
    if not r2000:
        data.raw(0, 1)
    data.raw(1, 1)  # no links
    data.bs(256)
    data.raw(0, 64)
    refs = Bits()
    refs.handle(3, 0)
    refs.handle(5, 0x10)  # layer
    return record(r2000, 19, 0x21, True, data, refs)


def framed_section(start, data):
    body = struct.pack("<I", len(data)) + data
    end = bytes(b ^ 0xFF for b in start)
    return start + body + struct.pack("<H", crc(0xC0C1, body)) + end


HEADER_START = bytes.fromhex("CF7B1F23FDDE38A95F7C68B84E6D335F")
CLASSES_START = bytes.fromhex("8DA1C4B8C4A9F8C5C0DCF45FE7CFB68A")


def classes_section():
    bits = Bits()
    bits.bs(500)
    bits.bs(0)
    bits.text("ObjectDBX Classes")
    bits.text("AcDbDictionaryWithDefault")
    bits.text("ACDBDICTIONARYWDFLT")
    bits.raw(0, 1)
    bits.bs(0x1F3)
    return bits.tobytes()


def object_map(entries):
    body = b""
    last_handle, last_offset = 0, 0
    for handle, offset in entries:
        body += unsigned_mc(handle - last_handle) + signed_mc(offset - last_offset)
        last_handle, last_offset = handle, offset
    chunk = struct.pack(">H", len(body) + 2) + body
    out = chunk + struct.pack(">H", crc(0xC0C1, chunk))
    closing = struct.pack(">H", 2)
    return out + closing + struct.pack(">H", crc(0xC0C1, closing))


def unsigned_mc(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def signed_mc(value):
    negative, value = value < 0, abs(value)
    out = bytearray()
    while value >= 0x40:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value | (0x40 if negative else 0))
    return bytes(out)


def drawing(version):
    r2000 = version == b"AC1015"
    header_data = bytes(3000)  # all variables zero, null references
    header_at = 25 + 9 * 5 + 2 + 16
    header = framed_section(HEADER_START, header_data)
    classes_at = header_at + len(header)
    classes = framed_section(CLASSES_START, classes_section())
    template_at = classes_at + len(classes)
    template = struct.pack("<hh", 0, 1)
    objects_at = template_at + len(template)
    objects = dictionary(r2000)
    line_at = objects_at + len(objects)
    objects += line(r2000)
    map_at = objects_at + len(objects)
    omap = object_map([(0x20, objects_at), (0x21, line_at)])
    locators = [(0, header_at, len(header)), (1, classes_at, len(classes)), (2, map_at, len(omap)),
                (3, 0, 0), (4, template_at, len(template))]
    head = version + bytes(5) + bytes([0, 1]) + struct.pack("<I", 0) + bytes([0, 0]) + struct.pack("<hI", 30, 5)
    for number, seeker, size in locators:
        head += struct.pack("<BII", number, seeker, size)
    head += struct.pack("<H", crc(0, head) ^ 0x3CC4)
    head += bytes.fromhex("95A04E2899821AE55E41E05F9D3A4D00")
    return head + header + classes + template + objects + omap


def main():
    out = os.path.join(HERE, "seeds", "dwg_file")
    os.makedirs(out, exist_ok=True)
    for version in (b"AC1015", b"AC1014"):
        data = drawing(version)
        name = version.decode().lower()
        seeds = {name: data, name + "_cut": data[: len(data) // 2],
                 name + "_flipped": data[:200] + bytes([data[200] ^ 0x20]) + data[201:]}
        for key, value in seeds.items():
            with open(os.path.join(out, key + ".dwg"), "wb") as f:
                f.write(value)


if __name__ == "__main__":
    main()
