#!/usr/bin/env python3
"""Writes the host's own pictures and material file into this folder.

The outputs are committed; run this again only to change them:
    python3 make_host_resources.py
Pictures are drawn here pixel by pixel (PNG through zlib, Radiance pictures as flat RGBE
scanlines), so the script needs nothing beyond Python's standard library.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(distance, half_width):
    """Anti-aliased coverage of a stroke for a pixel centre at that distance from its axis."""
    return max(0.0, min(1.0, half_width + 0.5 - distance))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroked(segments, half_width, colour):
    def pixel(x, y):
        cx, cy = x + 0.5, y + 0.5
        c = max(coverage(segment_distance(cx, cy, *s), half_width) for s in segments)
        return (colour[0], colour[1], colour[2], int(round(255 * c)))

    return pixel


def rgbe(r, g, b):
    m = max(r, g, b)
    if m < 1e-32:
        return bytes((0, 0, 0, 0))
    mantissa, exponent = math.frexp(m)
    scale = mantissa * 256.0 / m
    return bytes((int(r * scale), int(g * scale), int(b * scale), exponent + 128))


def write_hdr(path, width, height, radiance):
    """radiance(u, v) -> (r, g, b) for u, v in 0..1, v = 0 at the top (latitude-longitude)."""
    out = bytearray(b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n")
    out += b"-Y %d +X %d\n" % (height, width)
    for y in range(height):
        for x in range(width):
            out += rgbe(*radiance((x + 0.5) / width, (y + 0.5) / height))
    with open(path, "wb") as f:
        f.write(out)


def studio(u, v):
    """A soft studio: bright sky above, a warm key light, a grey floor below the horizon."""
    elevation = (0.5 - v) * math.pi  # +pi/2 straight up
    azimuth = (u - 0.5) * 2.0 * math.pi
    if elevation >= 0:
        t = math.sin(elevation)
        sky = (0.85 + 0.15 * t, 0.9 + 0.1 * t, 1.0)
        base = tuple(c * (1.2 - 0.5 * t) for c in sky)
    else:
        t = -math.sin(elevation)
        base = tuple(c * (0.45 - 0.25 * t) for c in (1.0, 0.97, 0.92))
    # The key light: 40 degrees up, 30 degrees to the left of the back.
    kx = math.cos(math.radians(40)) * math.cos(math.radians(-30))
    ky = math.cos(math.radians(40)) * math.sin(math.radians(-30))
    kz = math.sin(math.radians(40))
    dx = math.cos(elevation) * math.cos(azimuth)
    dy = math.cos(elevation) * math.sin(azimuth)
    dz = math.sin(elevation)
    glow = max(0.0, kx * dx + ky * dy + kz * dz) ** 64
    return tuple(b + 12.0 * glow * w for b, w in zip(base, (1.0, 0.95, 0.85)))


def ceramic_material():
    # The keys of the shipped material files; a white glaze with a Fresnel reflection.
    parameters = [
        ("bump-level", "1"),
        ("bump-texture-name", ""),
        ("diffuse-texture-name", ""),
        ("diffuse-tint", "#f7f6f2"),
        ("glossiness", "0.6"),
        ("opacity", "1"),
        ("reflection-blur", "0.05"),
        ("reflection-depth", "4"),
        ("reflection-exit-color", "#000000"),
        ("reflection-fresnel", "true"),
        ("reflection-level", "0.25"),
        ("reflection-mask-name", ""),
        ("reflection-physical", "true"),
        ("reflection-samples", "2"),
        ("reflection-texture-name", ":/textures/env1 high.hdr"),
        ("reflection-tint", "#ffffff"),
        ("refraction-blur", "0"),
        ("refraction-depth", "4"),
        ("refraction-exit-color", "#000000"),
        ("refraction-exit-color-enabled", "false"),
        ("refraction-fog-color", "#ffffff"),
        ("refraction-fog-level", "0"),
        ("refraction-index", "1"),
        ("refraction-samples", "2"),
        ("refraction-tint", "#ffffff"),
        ("specular-color", "#ffffff"),
        ("specular-level", "0.5"),
    ]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<material version="1" name="Ceramic White">']
    lines += ['  <parameter name="%s" value="%s"/>' % p for p in parameters]
    lines += ["</material>", ""]
    return "\n".join(lines)


def main():
    grey = (90, 90, 90)
    write_png(os.path.join(HERE, "render-ui-close.png"), 24, 24,
              stroked([(6, 6, 18, 18), (18, 6, 6, 18)], 1.4, grey))
    # A tray with an arrow leaving it upwards.
    write_png(os.path.join(HERE, "render-ui-share.png"), 24, 24,
              stroked([(4, 12, 4, 20), (4, 20, 20, 20), (20, 20, 20, 12),
                       (12, 16, 12, 3), (12, 3, 7.5, 7.5), (12, 3, 16.5, 7.5)], 1.2, grey))
    write_png(os.path.join(HERE, "arrow.png"), 48, 24,
              stroked([(4, 12, 43, 12), (43, 12, 34, 4), (43, 12, 34, 20)], 1.5, (70, 70, 70)))
    write_hdr(os.path.join(HERE, "textures", "env1 med.hdr"), 64, 32, studio)
    write_hdr(os.path.join(HERE, "textures", "env1 high.hdr"), 128, 64, studio)
    with open(os.path.join(HERE, "materials", "material_ceramic_white.mtl"), "w") as f:
        f.write(ceramic_material())


if __name__ == "__main__":
    main()
