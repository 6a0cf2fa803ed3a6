#!/usr/bin/env python3
"""Writes the tool bar icons the host shows for the plug-ins' buttons, toolbar/<buttonId>.png,
and the palette icon of the host's model import, host/import-model.png.

The outputs are committed; run this again only to change them:
    python3 make_toolbar_icons.py
Each icon is a list of shapes, each shape a coverage function sampled 4 x 4 times a pixel and
laid over the shapes before it, so the script needs nothing beyond Python's standard library.
"""
import math
import os

from make_host_resources import segment_distance, write_png

HERE = os.path.dirname(os.path.abspath(__file__))

INK = (64, 64, 64, 255)
SOFT = (150, 150, 150, 255)
PAPER = (250, 250, 250, 255)
BLUE = (42, 110, 200, 255)
PALE_BLUE = (170, 205, 240, 255)
ORANGE = (235, 150, 30, 255)
YELLOW = (250, 205, 60, 255)
RED = (215, 50, 45, 255)
GREEN = (50, 160, 60, 255)

SAMPLES = 4


# ---- shapes: functions (x, y) -> inside (bool), sampled at sub-pixel points


def stroke(points, width, closed=False):
    """A polyline of the given width with round joins and ends."""
    pts = list(points) + ([points[0]] if closed else [])
    segments = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
    half = width / 2.0
    return lambda x, y: min(segment_distance(x, y, *s) for s in segments) <= half


def polygon(points):
    """A filled polygon (even-odd rule)."""

    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result

    return inside


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r, width, start=None, end=None):
    """A circle of radius r; with start and end (degrees, y down, clockwise) only that arc."""
    half = width / 2.0

    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > half:
            return False
        if start is None:
            return True
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360.0
        return (angle - start) % 360.0 <= (end - start) % 360.0

    return inside


def arrow_head(tip, direction, length, width):
    """A filled triangle pointing along direction (degrees, y down) with its point at tip."""
    a = math.radians(direction)
    dx, dy = math.cos(a), math.sin(a)
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    nx, ny = -dy * width / 2.0, dx * width / 2.0
    return polygon([tip, (bx + nx, by + ny), (bx - nx, by - ny)])


def arrow(a, b, width, head=5.0, head_width=5.0):
    """A shaft from a to b with a filled head at b."""
    direction = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
    r = math.radians(direction)
    shaft_end = (b[0] - math.cos(r) * head * 0.8, b[1] - math.sin(r) * head * 0.8)
    shaft = stroke([a, shaft_end], width)
    tip = arrow_head(b, direction, head, head_width)
    return lambda x, y: shaft(x, y) or tip(x, y)


def paint(size, layers):
    """layers: (shape, colour) in drawing order; returns pixel(x, y) for write_png."""
    image = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                if not hits:
                    continue
                sa = hits / float(SAMPLES * SAMPLES) * colour[3] / 255.0
                out = sa + a * (1.0 - sa)
                r = (colour[0] * sa + r * a * (1.0 - sa)) / out
                g = (colour[1] * sa + g * a * (1.0 - sa)) / out
                b = (colour[2] * sa + b * a * (1.0 - sa)) / out
                a = out
            row.append((int(round(r)), int(round(g)), int(round(b)), int(round(255 * a))))
        image.append(row)
    return lambda x, y: image[y][x]


# ---- the icons, drawn on a 24 x 24 grid (y down)


def gizmoselect():
    # The mouse pointer.
    outline = [(6, 3), (6, 19), (10, 15.5), (13, 21.5), (15.5, 20.3), (12.6, 14.5), (18, 14.5)]
    return [(polygon(outline), PAPER), (stroke(outline, 1.5, closed=True), INK)]


def gizmomove():
    # Arrows to the four sides.
    c = (12, 12)
    layers = []
    for end in [(12, 2), (12, 22), (2, 12), (22, 12)]:
        layers.append((arrow(c, end, 1.8, head=5.0, head_width=6.0), BLUE))
    layers.append((disc(12, 12, 2.2), INK))
    return layers


def gizmorotate():
    # Three quarters of a circle ending in an arrow head.
    return [
        (ring(12, 12, 7.5, 2.0, 300, 210), BLUE),
        (arrow_head((7.8, 4.4), 300, 6.5, 7.0), BLUE),
        (disc(12, 12, 1.8), INK),
    ]


def gizmoscale():
    # A small square grown into a large one along the diagonal.
    return [
        (stroke([(3, 8), (16, 8), (16, 21), (3, 21)], 1.5, closed=True), SOFT),
        (rect(3, 14, 10, 21), BLUE),
        (arrow((9, 15), (21, 3), 1.8, head=6.0, head_width=6.5), INK),
    ]


def gizmocamera():
    # The point the camera turns around: a target.
    return [
        (ring(12, 12, 7.5, 1.6), INK),
        (stroke([(12, 1.5), (12, 7)], 1.6), INK),
        (stroke([(12, 17), (12, 22.5)], 1.6), INK),
        (stroke([(1.5, 12), (7, 12)], 1.6), INK),
        (stroke([(17, 12), (22.5, 12)], 1.6), INK),
        (disc(12, 12, 2.6), RED),
    ]


def picture_frame(x0, y0, x1, y1):
    """A landscape picture: sky, a sun, hills and a frame."""
    w, h = x1 - x0, y1 - y0
    hills = [(x0, y1), (x0, y0 + h * 0.75), (x0 + w * 0.35, y0 + h * 0.4), (x0 + w * 0.6, y0 + h * 0.7),
             (x0 + w * 0.78, y0 + h * 0.55), (x1, y0 + h * 0.8), (x1, y1)]
    return [
        (rect(x0, y0, x1, y1), PALE_BLUE),
        (disc(x0 + w * 0.72, y0 + h * 0.3, min(w, h) * 0.14), YELLOW),
        (polygon(hills), GREEN),
        (stroke([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], 1.5, closed=True), INK),
    ]


def render():
    # The picture a rendering makes.
    return picture_frame(2.5, 4.5, 21.5, 19.5)


def animation():
    # A film strip.
    layers = [(rect(3, 3, 21, 21), INK), (rect(7, 5, 17, 19), PALE_BLUE), (rect(7, 11.5, 17, 12.5), INK)]
    for y in (4.5, 8.5, 12.5, 16.5):
        layers.append((rect(4, y, 6, y + 2.5), PAPER))
        layers.append((rect(18, y, 20, y + 2.5), PAPER))
    return layers


def transition():
    # From one view to the next.
    return [
        (rect(1.5, 4, 9.5, 11), PALE_BLUE),
        (stroke([(1.5, 4), (9.5, 4), (9.5, 11), (1.5, 11)], 1.3, closed=True), INK),
        (rect(14.5, 13, 22.5, 20), PALE_BLUE),
        (stroke([(14.5, 13), (22.5, 13), (22.5, 20), (14.5, 20)], 1.3, closed=True), INK),
        (arrow((6, 14), (15, 17.5), 1.6, head=5.0, head_width=5.0), BLUE),
    ]


def batch():
    # A stack of pictures.
    layers = []
    for offset in (6, 3, 0):
        x0, y0 = 2 + offset, 10 - offset
        layers.append((rect(x0, y0, x0 + 14, y0 + 11), PAPER if offset else PALE_BLUE))
        layers.append((stroke([(x0, y0), (x0 + 14, y0), (x0 + 14, y0 + 11), (x0, y0 + 11)], 1.3, closed=True),
                       INK))
    return layers


def queued_renderings():
    # Jobs waiting in a list, the first one running.
    layers = []
    for i, y in enumerate((5, 12, 19)):
        layers.append((disc(4.5, y, 2.2), ORANGE if i == 0 else SOFT))
        layers.append((stroke([(9, y), (21, y)], 2.0), INK))
    return layers


def make_snapshot():
    # A photo camera.
    body = [(2.5, 8), (7.5, 8), (9.5, 5), (14.5, 5), (16.5, 8), (21.5, 8), (21.5, 19.5), (2.5, 19.5)]
    return [
        (polygon(body), SOFT),
        (stroke(body, 1.4, closed=True), INK),
        (disc(12, 13.5, 4.6), INK),
        (disc(12, 13.5, 3.0), PALE_BLUE),
        (disc(18.5, 10.5, 0.9), PAPER),
    ]


def easy_lighting():
    # A light bulb.
    glass = lambda x, y: math.hypot(x - 12, y - 9.5) <= 6.5 or (8.3 <= x <= 15.7 and 12 <= y <= 16)
    return [
        (glass, YELLOW),
        (ring(12, 9.5, 6.5, 1.4, 140, 40), INK),
        (stroke([(7.2, 13.8), (8.8, 16.2)], 1.4), INK),
        (stroke([(16.8, 13.8), (15.2, 16.2)], 1.4), INK),
        (rect(8.5, 16, 15.5, 20), SOFT),
        (stroke([(8.5, 17.3), (15.5, 17.3)], 1.0), INK),
        (stroke([(8.5, 19.3), (15.5, 19.3)], 1.0), INK),
        (rect(10.5, 20, 13.5, 22), INK),
    ]


def fit_to_view():
    # A box framed by the corners of the view.
    corners = [
        [(2, 7), (2, 2), (7, 2)],
        [(17, 2), (22, 2), (22, 7)],
        [(22, 17), (22, 22), (17, 22)],
        [(7, 22), (2, 22), (2, 17)],
    ]
    front = [(7, 10), (14, 10), (14, 17), (7, 17)]
    top = [(7, 10), (10, 7), (17, 7), (14, 10)]
    side = [(14, 10), (17, 7), (17, 14), (14, 17)]
    layers = [(stroke(c, 1.6), INK) for c in corners]
    layers += [(polygon(front), PALE_BLUE), (polygon(top), PAPER), (polygon(side), SOFT)]
    layers += [(stroke(p, 1.1, closed=True), INK) for p in (front, top, side)]
    return layers


def import_model(scale):
    # A model file (a folded page) with a box coming out of it onto the scene, for the palette.
    def s(points):
        return [(x * scale, y * scale) for x, y in points]

    page = s([(3, 2), (12, 2), (15, 5), (15, 21), (3, 21)])
    fold = s([(12, 2), (12, 5), (15, 5)])
    front = s([(11, 13), (18, 13), (18, 20), (11, 20)])
    top = s([(11, 13), (14, 10), (21, 10), (18, 13)])
    side = s([(18, 13), (21, 10), (21, 17), (18, 20)])
    width = 1.3 * scale
    return [
        (polygon(page), PAPER),
        (stroke(page, width, closed=True), SOFT),
        (stroke(fold, width), SOFT),
        (stroke(s([(5.5, 7), (10, 7)]), width), SOFT),
        (stroke(s([(5.5, 10), (10, 10)]), width), SOFT),
        (polygon(front), PALE_BLUE),
        (polygon(top), PAPER),
        (polygon(side), BLUE),
        (stroke(front, width * 0.9, closed=True), INK),
        (stroke(top, width * 0.9, closed=True), INK),
        (stroke(side, width * 0.9, closed=True), INK),
    ]


TOOLBAR = {
    "gizmoselect": gizmoselect,
    "gizmomove": gizmomove,
    "gizmorotate": gizmorotate,
    "gizmoscale": gizmoscale,
    "gizmocamera": gizmocamera,
    "Render": render,
    "Animation": animation,
    "Transition": transition,
    "Batch": batch,
    "QueuedRenderings": queued_renderings,
    "MakeSnapshot": make_snapshot,
    "EasyLighting": easy_lighting,
    "FitToView": fit_to_view,
}


def main():
    os.makedirs(os.path.join(HERE, "toolbar"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "host"), exist_ok=True)
    for name, draw in sorted(TOOLBAR.items()):
        write_png(os.path.join(HERE, "toolbar", name + ".png"), 24, 24, paint(24, draw()))
    write_png(os.path.join(HERE, "host", "import-model.png"), 48, 48, paint(48, import_model(2.0)))


if __name__ == "__main__":
    main()
