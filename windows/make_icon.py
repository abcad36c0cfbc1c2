#!/usr/bin/env python3
"""Writes windows/vendro.ico, the program's icon: a white "V" on a navy rounded tile, at 16, 32, 48 and 256
pixels (PNG images inside the .ico, as Windows Vista and later read them). Run it again after changing it:
    python3 windows/make_icon.py windows/vendro.ico"""
import struct, sys, zlib

NAVY, WHITE = (0x00, 0x00, 0x80), (0xFF, 0xFF, 0xFF)


def coverage(x, y):
    """What covers the point (x, y) of the unit square: None, NAVY or WHITE."""
    r, m = 0.17, 0.03
    cx, cy = min(max(x, m + r), 1 - m - r), min(max(y, m + r), 1 - m - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r or not (m <= x <= 1 - m and m <= y <= 1 - m):
        return None
    # the V: two strokes from the top corners to the bottom middle
    top, bottom, half = 0.22, 0.80, 0.085
    for (x0, y0, x1, y1) in ((0.26, top, 0.5, bottom), (0.74, top, 0.5, bottom)):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        if (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= half * half and top <= y <= bottom + 0.02:
            return WHITE
    return NAVY


def png(size):
    rows, n = b"", 4
    for j in range(size):
        row = b"\x00"
        for i in range(size):
            acc, alpha = [0, 0, 0], 0
            for sj in range(n):
                for si in range(n):
                    c = coverage((i + (si + 0.5) / n) / size, (j + (sj + 0.5) / n) / size)
                    if c:
                        alpha += 1
                        acc = [a + v for a, v in zip(acc, c)]
            row += bytes([a // alpha for a in acc] + [255 * alpha // (n * n)]) if alpha else b"\x00\x00\x00\x00"
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


images = [(s, png(s)) for s in (16, 32, 48, 256)]
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, data in images:
    out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b"".join(data for _, data in images)
open(sys.argv[1] if len(sys.argv) > 1 else "vendro.ico", "wb").write(out)
