#!/usr/bin/env python3
"""Draws the deliverable's committed pictures in resources/ (run by hand, not by the build)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources")


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def icon(x, y):
    # A green rounded tile with a white upward arrow.
    cx, cy = x - 15.5, y - 15.5
    if max(abs(cx), abs(cy)) > 15:
        return (0, 0, 0, 0)
    arrow = (abs(cx) <= 3 and 8 <= y <= 25) or (y >= 6 and y <= 14 and abs(cx) <= (y - 6))
    return (255, 255, 255, 255) if arrow else (43, 184, 86, 255)


def logo(x, y):
    # A dark band with an orange stripe and a row of orange squares, the service's colours.
    if 34 <= y <= 45 and 40 <= x <= 460:
        return (218, 67, 22, 255)
    if 55 <= y <= 64 and (x // 10) % 2 == 0 and 200 <= x <= 300:
        return (218, 67, 22, 255)
    return (0, 0, 0, 255)


write_png(os.path.join(RES, "upload-imgur.png"), 32, 32, icon)
write_png(os.path.join(RES, "httpuploader", "logo-augment.png"), 500, 80, logo)
