#!/usr/bin/env python3
"""Writes the starting seeds of the dwg_datastorage fuzz target into
seeds/dwg_datastorage/: small data-storage files (inline records, a record
in two pages, an unknown schema) and damaged forms of them. Seeds that
reproduce a fixed fault are added by hand beside these (named crash-*) and
are never rewritten here; so is written-records, a file of the data-storage
writer (records of both types, two under one handle, out of handle order).

    usage: make_dwg_datastorage_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
THUMBNAIL = b'AcDb_Thumbnail_Schema'
ASM = b'AcDb3DSolid_ASM_Data'


class DsFile:
    def __init__(self):
        self.b = bytearray(128)
        self.offsets = [0, 0]

    def open(self):
        self.offsets.append(len(self.b))
        self.b += b'\x55' * 48
        return len(self.offsets) - 1

    def close(self, index, f7=0, f8=0, blob=False):
        start = self.offsets[index]
        while (len(self.b) - start) % 64:
            self.b.append(0x70)
        size = 48 if blob else len(self.b) - start
        self.b[start:start + 40] = struct.pack('<H6s8I', 0xD5AC, b'segmnt', index, int(blob), size, 0, 1, 0, f7, f8)

    def fill16(self, index, byte):
        while (len(self.b) - self.offsets[index]) % 16:
            self.b.append(byte)

    def data(self, records):
        index = self.open()
        start, table = self.offsets[index], len(self.b)
        self.b += b'\x62' * ((20 * len(records) + 16) // 16 * 16)
        area = len(self.b)
        for i, (handle, payload) in enumerate(records):
            self.b[table + 20 * i:table + 20 * i + 20] = struct.pack('<iiqI', 20, 1, handle, len(self.b) - area)
            self.b += payload
        self.close(index, 0, (area - start) // 16)
        return index

    def page(self, total, offset, number, count, data):
        index = self.open()
        self.b += struct.pack('<qqiiq', total, offset, number, count, len(data)) + data
        self.close(index, 0, number, True)
        return index

    def data_index(self, entries):
        index = self.open()
        self.b += struct.pack('<II', len(entries), 0)
        for e in entries:
            self.b += struct.pack('<III', *e)
        self.close(index)
        return index

    def schema_index(self, names):
        index = self.open()
        self.b += struct.pack('<ii', len(names), 0)
        for j in range(len(names)):
            self.b += struct.pack('<III', j, 0, 0)
        self.b += struct.pack('<qii', 0xAF10C, 0, 0)
        self.fill16(index, 0x73)
        f7 = (len(self.b) - self.offsets[index]) // 16
        self.b += struct.pack('<i', len(names)) + b''.join(n + b'\0' for n in names)
        self.close(index, f7)
        return index

    def finish(self, sch, dat):
        self.offsets[1] = len(self.b)
        self.b += b'\x55' * 48
        for o in self.offsets:
            self.b += struct.pack('<qi', o, 0)
        self.close(1)
        header = struct.pack('<14i', 0x6472616A, 0x80, 2, 2, 0, 1, self.offsets[1], 0, len(self.offsets), sch, dat,
                             0, 0, len(self.b))
        self.b[0:56] = header
        return bytes(self.b)


def inline(data):
    return struct.pack('<I', len(data)) + data


def blob_reference(total, pages):
    out = struct.pack('<IqiiiiII', 0xBB106BB1, total, len(pages), 32 + 8 * len(pages), pages[0][1], pages[-1][1], 0, 0)
    return out + b''.join(struct.pack('<ii', s, n) for s, n in pages)


def sound():
    f = DsFile()
    p1 = f.page(40, 0, 0, 2, b'\xA1' * 16)
    p2 = f.page(40, 16, 1, 2, b'\xA2' * 24)
    data = f.data([(0x2E1, blob_reference(40, [(p1, 16), (p2, 24)])), (0x22, inline(b'\x89PNG..')),
                   (0x23, inline(b'other'))])
    sch = f.schema_index([THUMBNAIL, ASM, b'Other_Schema'])
    dat = f.data_index([(data, 0, 1), (data, 20, 0), (data, 40, 2), (data, 7, 0), (0, 0, 0)])
    return f.finish(sch, dat)


def index_first(data):
    """`data` with its segment index (last) moved right after the file
    header, so that cutting the end cuts the last segments only."""
    at, count = struct.unpack_from('<i', data, 24)[0], struct.unpack_from('<i', data, 32)[0]
    size = len(data) - at
    out = bytearray(data[:128] + data[at:] + data[128:at])
    out[24:28] = struct.pack('<i', 128)
    for i in range(count):
        offset = struct.unpack_from('<q', data, at + 48 + 12 * i)[0]
        moved = 128 if i == 1 else offset + size if i > 1 else 0
        out[128 + 48 + 12 * i:128 + 56 + 12 * i] = struct.pack('<q', moved)
    return bytes(out)


def page_last():
    """A thumbnail inline, then modeler data in one page of 200 bytes, the
    page segment last in the file."""
    f = DsFile()
    sch = f.schema_index([THUMBNAIL, ASM])
    dat = f.data_index([(4, 0, 1), (4, 20, 0)])
    f.data([(0x41, blob_reference(200, [(5, 200)])), (0x42, inline(b'\x5C' * 100))])
    f.page(200, 0, 0, 1, b'\xB7' * 200)
    return index_first(f.finish(sch, dat))


def patched(data, at, value):
    return data[:at] + value + data[at + len(value):]


def main():
    out = os.path.join(HERE, 'seeds', 'dwg_datastorage')
    os.makedirs(out, exist_ok=True)
    base = sound()
    seeds = {
        'sound': base,
        'zeroed-header': bytes(128),
        'cut': base[:len(base) // 2],
        'segment-count-huge': patched(base, 32, struct.pack('<i', 0x7FFFFFFF)),
        'schema-segment-past': patched(base, 36, struct.pack('<i', 99)),
        'segment-index-negative': patched(base, 24, struct.pack('<i', -64)),
        # Damage that only fetching a located record meets.
        'page-longer-than-entry': patched(base, 128 + 72, struct.pack('<q', 17)),
        'page-length-huge': patched(base, 128 + 72, struct.pack('<q', -1)),
        'page-cut': page_last()[:-320 + 80 + 50],
        'page-last': page_last(),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
