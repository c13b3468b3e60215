#!/usr/bin/env python3
"""Draw the browser's tool bar, icon and About dialog pictures.

Run from anywhere: the pictures are written next to this script.
Everything is computed from pixel masks, so the output is the same on
every run and needs nothing but Pillow.
"""

import math
import os

from PIL import Image, ImageDraw

OUT = os.path.dirname(os.path.abspath(__file__))

# Classic 16-colour palette; every picture sticks to these.
BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)
WHITE = (255, 255, 255)


# --- masks: sets of (x, y) pixel positions -------------------------------

def mask_where(w, h, inside):
    return {(x, y) for y in range(h) for x in range(w) if inside(x, y)}


def polygon_mask(w, h, points):
    img = Image.new("1", (w, h), 0)
    ImageDraw.Draw(img).polygon(points, fill=1)
    return {(x, y) for y in range(h) for x in range(w) if img.getpixel((x, y))}


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_mask(w, h, segments, width):
    half = width / 2.0
    return mask_where(w, h, lambda x, y: any(
        seg_dist(x, y, *s) <= half for s in segments))


def border(mask, w, h, diagonal=True):
    """Pixels just outside the mask: a one-pixel outline hugging it."""
    steps = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        steps += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    out = set()
    for (x, y) in mask:
        for dx, dy in steps:
            p = (x + dx, y + dy)
            if p not in mask and 0 <= p[0] < w and 0 <= p[1] < h:
                out.add(p)
    return out


def lower_right_edge(mask):
    """Pixels of the mask whose right or lower neighbour is outside it."""
    return {(x, y) for (x, y) in mask
            if (x + 1, y) not in mask or (x, y + 1) not in mask}


def paint(img, mask, colour):
    for p in mask:
        img.putpixel(p, colour + (255,))


def canvas(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def save_png(img, name):
    img.save(os.path.join(OUT, name), "PNG", optimize=False)


def shape(w, h, mask, fill, shade, edge, diagonal=True):
    """A filled shape with a darker lower-right rim and a dark outline."""
    img = canvas(w, h)
    paint(img, mask, fill)
    if shade is not None:
        paint(img, lower_right_edge(mask), shade)
    paint(img, border(mask, w, h, diagonal), edge)
    return img


# --- navigation tool bar, 30 x 20 -----------------------------------------

NW, NH = 30, 20


def left_arrow_mask(w, h, tip, neck, tail, head_half, shaft_half):
    """Arrow pointing left; halves are measured from the centre line."""
    cy = (h - 1) / 2.0

    def inside(x, y):
        dy = abs(y - cy)
        if tip <= x < neck:
            return dy <= min(x - tip + 0.5, head_half)
        if neck <= x <= tail:
            return dy <= shaft_half
        return False
    return mask_where(w, h, inside)


def mirror(mask, w):
    return {(w - 1 - x, y) for (x, y) in mask}


def nav_arrow(pointing_left, fill, shade, edge):
    m = left_arrow_mask(NW, NH, tip=4, neck=12, tail=25,
                        head_half=7.5, shaft_half=3.5)
    if not pointing_left:
        m = mirror(m, NW)
    return shape(NW, NH, m, fill, shade, edge)


def nav_stop(fill, shade, edge, highlight):
    cx, cy = (NW - 1) / 2.0, (NH - 1) / 2.0
    disc = mask_where(NW, NH, lambda x, y: math.hypot(x - cx, y - cy) <= 8.0)
    img = shape(NW, NH, disc, fill, shade, edge, diagonal=False)
    # Light catches the upper-left rim.
    rim = {(x, y) for (x, y) in disc
           if 6.6 < math.hypot(x - cx, y - cy) and x < cx - 1 and y < cy - 1}
    paint(img, rim, highlight)

    def on_cross(x, y):
        dx, dy = x - cx, y - cy
        if abs(dx) > 4.5 or abs(dy) > 4.5:
            return False
        return abs(dx - dy) <= 1 or abs(dx + dy) <= 1
    paint(img, mask_where(NW, NH, on_cross), WHITE)
    return img


def circling_arrows_mask(w, h, cx, cy, r_in, r_out):
    """Two arcs chasing each other anticlockwise, each ending in a head."""
    def angle(x, y):
        return math.degrees(math.atan2(-(y - cy), x - cx)) % 360

    def on_arc(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r_in <= d <= r_out):
            return False
        a = angle(x, y)
        return 65 <= a <= 180 or 245 <= a or a == 0
    m = mask_where(w, h, on_arc)

    mid = (r_in + r_out) / 2.0
    for end in (180, 0):
        t = math.radians(end)
        # Radial and anticlockwise tangent directions in image coordinates.
        rx, ry = math.cos(t), -math.sin(t)
        tx, ty = -math.sin(t), -math.cos(t)
        bx, by = cx + mid * rx, cy + mid * ry
        spread = (r_out - r_in) / 2.0 + 1.2
        pts = [(bx + spread * rx, by + spread * ry),
               (bx - spread * rx, by - spread * ry),
               (bx + 2.6 * tx, by + 2.6 * ty)]
        m |= polygon_mask(w, h, pts)
    return m


def nav_refresh(paper, paper_edge, fold, arrow, arrow_shade, arrow_edge):
    img = canvas(NW, NH)
    left, top, right, bottom, dog = 5, 1, 20, 18, 4
    sheet = mask_where(NW, NH, lambda x, y: left <= x <= right
                       and top <= y <= bottom and (x - (right - dog)) <= (y - top))
    paint(img, sheet, paper)
    paint(img, border(sheet, NW, NH, diagonal=False), paper_edge)
    corner = mask_where(NW, NH, lambda x, y: right - dog <= x < right
                        and top < y <= top + dog and x - (right - dog) < y - top)
    paint(img, corner, fold)
    paint(img, {(right - dog, y) for y in range(top, top + dog + 1)}, paper_edge)
    paint(img, {(x, top + dog) for x in range(right - dog, right + 1)}, paper_edge)

    arrows = circling_arrows_mask(NW, NH, 17.0, 11.0, 3.5, 5.6)
    paint(img, arrows, arrow)
    if arrow_shade is not None:
        paint(img, lower_right_edge(arrows), arrow_shade)
    paint(img, border(arrows, NW, NH, diagonal=False), arrow_edge)
    return img


def draw_nav():
    plain = [
        nav_arrow(True, WHITE, SILVER, BLACK),
        nav_arrow(False, WHITE, SILVER, BLACK),
        nav_stop(GREY, GREY, BLACK, SILVER),
        nav_refresh(WHITE, BLACK, SILVER, GREY, None, BLACK),
        nav_stop(MAROON, MAROON, BLACK, RED),
    ]
    hot = [
        nav_arrow(True, CYAN, TEAL, BLACK),
        nav_arrow(False, CYAN, TEAL, BLACK),
        nav_stop(RED, RED, MAROON, WHITE),
        nav_refresh(YELLOW, BLACK, OLIVE, LIME, None, BLACK),
        nav_stop(RED, RED, MAROON, WHITE),
    ]
    for i, img in enumerate(plain):
        save_png(img, "nav-%d.png" % i)
    for i, img in enumerate(hot):
        save_png(img, "nav-hot-%d.png" % i)


# --- links tool bar, 16 x 16 ----------------------------------------------

LW = LH = 16


def link_arrow(fill, shade, edge):
    m = left_arrow_mask(LW, LH, tip=2, neck=8, tail=13,
                        head_half=5.5, shaft_half=1.5)
    return shape(LW, LH, mirror(m, LW), fill, shade, edge)


def star(fill, shade, edge):
    cx, cy = 7.5, 7.8
    pts = []
    for i in range(10):
        r = 7.0 if i % 2 == 0 else 2.9
        a = math.radians(-90 + 36 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m = polygon_mask(LW, LH, pts)
    return shape(LW, LH, m, fill, shade, edge, diagonal=False)


def draw_links():
    for i in range(5):
        save_png(link_arrow(GREY, GREY, BLACK), "link-%d.png" % i)
    hot = [
        link_arrow(RED, MAROON, BLACK),
        link_arrow(BLUE, NAVY, BLACK),
        link_arrow(MAGENTA, PURPLE, BLACK),
        link_arrow(LIME, GREEN, BLACK),
        star(YELLOW, OLIVE, BLACK),
    ]
    for i, img in enumerate(hot):
        save_png(img, "link-hot-%d.png" % i)


# --- program icon: globe under a magnifying glass -------------------------

def icon(size):
    k = size / 16.0
    img = canvas(size, size)
    c = 6.0 * k if size == 16 else 12.0
    r_globe = 4.5 * k if size == 16 else 9.3
    r_ring = 5.5 * k if size == 16 else 11.2
    r_edge = 6.5 * k if size == 16 else 12.4

    # Handle first so the lens rim sits on top of its end.
    thick = 2.2 if size == 16 else 4.2
    a = c + r_ring * 0.6
    handle = stroke_mask(size, size, [(a, a, size - 1.6 * k, size - 1.6 * k)],
                         thick)
    paint(img, border(handle, size, size), BLACK)
    paint(img, handle, RED)
    paint(img, lower_right_edge(handle), MAROON)

    land = [(-0.40, -0.35, 0.38, 0.40), (-0.10, 0.45, 0.25, 0.35),
            (0.45, -0.15, 0.32, 0.30), (0.55, 0.45, 0.18, 0.18)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= r_globe:
                u, v = (x - c) / r_globe, (y - c) / r_globe
                is_land = any(((u - lx) / rx) ** 2 + ((v - ly) / ry) ** 2 <= 1
                              for lx, ly, rx, ry in land)
                shadow = u + v > 0.75
                if is_land:
                    col = GREEN if shadow else LIME
                else:
                    col = NAVY if shadow else BLUE
                img.putpixel((x, y), col + (255,))
            elif d <= r_ring:
                # Rim: bright on the upper left, dim on the lower right.
                col = WHITE if (x - c) + (y - c) < -r_ring * 0.6 else (
                    GREY if (x - c) + (y - c) > r_ring * 0.6 else SILVER)
                img.putpixel((x, y), col + (255,))
            elif d <= r_edge:
                img.putpixel((x, y), BLACK + (255,))
    # Glint on the glass.
    g = c - r_globe * 0.5
    glint = [(g, g)] if size == 16 else [(g, g), (g + 1, g), (g, g + 1)]
    for (x, y) in glint:
        img.putpixel((int(round(x)), int(round(y))), WHITE + (255,))
    return img


def draw_icons():
    save_png(icon(16), "icon-16.png")
    save_png(icon(32), "icon-32.png")


# --- About dialog ---------------------------------------------------------

SMILE = [
    ".....KKKKK.....",
    "...KKYYYYYKK...",
    "..KYYYYYYYYYK..",
    ".KYYYYYYYYYYYK.",
    ".KYYYKYYYKYYYK.",
    "KYYYYKYYYKYYYYK",
    "KYYYYKYYYKYYYYK",
    "KYYYYYYYYYYYYYK",
    "KYYKYYYYYYYKYYK",
    "KYYYKYYYYYKYYYK",
    ".KYYYKKKKKYYYK.",
    ".KYYYYYYYYYYYK.",
    "..KYYYYYYYYYK..",
    "...KKYYYYYKK...",
    ".....KKKKK.....",
]


def draw_smile():
    colours = {".": SILVER, "K": BLACK, "Y": YELLOW}
    img = Image.new("RGB", (15, 15), SILVER)
    for y, row in enumerate(SMILE):
        for x, ch in enumerate(row):
            img.putpixel((x, y), colours[ch])
    # No chroma subsampling: at this size it would smear the outline.
    img.save(os.path.join(OUT, "smile.jpg"), "JPEG", quality=95,
             subsampling=0)


def draw_checks():
    w = h = 18
    tick = stroke_mask(w, h, [(3.0, 9.0, 7.0, 13.0), (7.0, 13.0, 14.5, 3.5)],
                       3.0)
    on = canvas(w, h)
    paint(on, tick, GREEN)
    save_png(on, "check.png")

    # Disabled look: grey glyph over a white copy shifted down-right.
    off = canvas(w, h)
    paint(off, {(x + 1, y + 1) for (x, y) in tick
                if x + 1 < w and y + 1 < h}, WHITE)
    paint(off, tick, GREY)
    save_png(off, "check-disabled.png")


def main():
    draw_nav()
    draw_links()
    draw_icons()
    draw_smile()
    draw_checks()


if __name__ == "__main__":
    main()
