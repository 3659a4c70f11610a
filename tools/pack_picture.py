#!/usr/bin/env python3
"""Packs a 24-bit bitmap into the program's packed picture form, drawn band by band as it is
inflated so that no decoded copy is held (see src/platform/qt/qt_canvas.h):
"TCZ1", width and height as 16-bit little-endian numbers, then the RGB rows from the top,
deflated with zlib.

    tools/pack_picture.py resources/images/IW_IMAGE.bmp resources/images/IW_IMAGE.tcz
"""
import struct
import sys
import zlib


def pack(bmp_path, out_path):
    d = open(bmp_path, 'rb').read()
    if d[:2] != b'BM' or struct.unpack_from('<H', d, 28)[0] != 24:
        sys.exit(bmp_path + ': not a 24-bit bitmap')
    off = struct.unpack_from('<I', d, 10)[0]
    w, h = struct.unpack_from('<ii', d, 18)
    top_down = h < 0
    h = abs(h)
    stride = (w * 3 + 3) // 4 * 4
    raw = bytearray()
    for y in (range(h) if top_down else range(h - 1, -1, -1)):
        row = d[off + y * stride: off + y * stride + w * 3]
        for i in range(0, w * 3, 3):
            raw += bytes((row[i + 2], row[i + 1], row[i]))  # stored BGR, packed RGB
    open(out_path, 'wb').write(b'TCZ1' + struct.pack('<HH', w, h) + zlib.compress(bytes(raw), 9))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pack(sys.argv[1], sys.argv[2])
