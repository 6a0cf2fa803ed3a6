#!/usr/bin/env python3
"""Draws the scene tree's 16 x 16 row icons (folder, shape, light; visible or not; for normal
and selected rows) as PNG files beside this script. Run by hand; the outputs are committed."""
import os
import struct
import zlib

SIZE = 16


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def folder(x, y):
    return (1 <= x <= 6 and 3 <= y <= 4) or (1 <= x <= 14 and 5 <= y <= 13)


def shape(x, y):
    return 3 <= x <= 12 and 3 <= y <= 12


def light(x, y):
    return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 5.5 ** 2


KINDS = {"folder": folder, "shape": shape, "light": light}


def draw(inside, colour, alpha):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            row.append(colour + (alpha,) if inside(x, y) else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, inside in KINDS.items():
        for visible in (True, False):
            for selected in (False, True):
                colour = (255, 255, 255) if selected else (90, 90, 90)
                alpha = 255 if visible else 90
                stem = "%s-%s-%s.png" % (name, "visible" if visible else "invisible",
                                         "selected" if selected else "unselected")
                png(os.path.join(here, stem), draw(inside, colour, alpha))


if __name__ == "__main__":
    main()
