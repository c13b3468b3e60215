#!/usr/bin/env python3
"""Draw the browser's tool bar, icon and About dialog pictures.

Run from anywhere: the pictures are written next to this script.
Everything is computed from pixel masks, so the output is the same on
every run and needs nothing but Pillow.

Each picture of the tool bars and the dialog is drawn twice: NAME.png at
its size in logical pixels, and NAME@2.png with twice as many pixels each
way for screens scaled by two. Shapes are described in logical pixels; a
mask samples them at the centre of each device pixel, and every boundary
that the plain picture puts on a pixel's centre is pushed out by half a
logical pixel less half a device pixel, so the finer picture covers what
the plain one does and adds detail at its edges.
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

# The scales drawn, with the suffix of their files.
SCALES = ((1, ""), (2, "@2"))


def grow(s):
    """How far a boundary on a pixel's centre moves out at scale s."""
    return 0.5 - 0.5 / s


# --- masks: sets of (x, y) device pixel positions ------------------------

def mask_where(w, h, s, inside):
    """Device pixels of a w x h logical picture at scale s whose centre, in
    logical coordinates, is inside(x, y, g), g being grow(s)."""
    g = grow(s)
    return {(x, y) for y in range(h * s) for x in range(w * s)
            if inside((x + 0.5) / s - 0.5, (y + 0.5) / s - 0.5, g)}


def polygon_mask(w, h, s, points):
    img = Image.new("1", (w * s, h * s), 0)
    ImageDraw.Draw(img).polygon(
        [((px + 0.5) * s - 0.5, (py + 0.5) * s - 0.5) for px, py in points],
        fill=1)
    return {(x, y) for y in range(h * s) for x in range(w * s)
            if img.getpixel((x, y))}


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_mask(w, h, s, segments, width):
    half = width / 2.0
    return mask_where(w, h, s, lambda x, y, g: any(
        seg_dist(x, y, *seg) <= half + g for seg in segments))


def border(mask, w, h, s, diagonal=True):
    """Pixels just outside the mask: an outline one logical pixel wide."""
    steps = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        steps += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    inner = set(mask)
    out = set()
    for _ in range(s):
        ring = set()
        for (x, y) in inner:
            for dx, dy in steps:
                p = (x + dx, y + dy)
                if p not in inner and 0 <= p[0] < w * s and 0 <= p[1] < h * s:
                    ring.add(p)
        out |= ring
        inner |= ring
    return out


def lower_right_edge(mask, s):
    """Pixels of the mask less than a logical pixel from its right or lower
    edge."""
    return {(x, y) for (x, y) in mask
            if any((x + k, y) not in mask or (x, y + k) not in mask
                   for k in range(1, s + 1))}


def paint(img, mask, colour):
    for p in mask:
        img.putpixel(p, colour + (255,))


def canvas(w, h, s=1):
    return Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))


def save_png(img, name):
    img.save(os.path.join(OUT, name), "PNG", optimize=False)


def shape(w, h, s, mask, fill, shade, edge, diagonal=True):
    """A filled shape with a darker lower-right rim and a dark outline."""
    img = canvas(w, h, s)
    paint(img, mask, fill)
    if shade is not None:
        paint(img, lower_right_edge(mask, s), shade)
    paint(img, border(mask, w, h, s, diagonal), edge)
    return img


# --- navigation tool bar, 30 x 20 -----------------------------------------

NW, NH = 30, 20


def left_arrow_mask(w, h, s, tip, neck, tail, head_half, shaft_half):
    """Arrow pointing left; halves are measured from the centre line."""
    cy = (h - 1) / 2.0

    def inside(x, y, g):
        dy = abs(y - cy)
        if tip - g <= x <= neck - 1 + g:
            return dy <= min(x - tip + 0.5, head_half) + g
        if neck - 1 + g < x <= tail + g:
            return dy <= shaft_half + g
        return False
    return mask_where(w, h, s, inside)


def mirror(mask, w, s):
    return {(w * s - 1 - x, y) for (x, y) in mask}


def nav_arrow(s, pointing_left, fill, shade, edge):
    m = left_arrow_mask(NW, NH, s, tip=4, neck=12, tail=25,
                        head_half=7.5, shaft_half=3.5)
    if not pointing_left:
        m = mirror(m, NW, s)
    return shape(NW, NH, s, m, fill, shade, edge)


def nav_stop(s, fill, shade, edge, highlight):
    cx, cy = (NW - 1) / 2.0, (NH - 1) / 2.0

    def on_disc(x, y, g):
        return math.hypot(x - cx, y - cy) <= 8.0 + g
    disc = mask_where(NW, NH, s, on_disc)
    img = shape(NW, NH, s, disc, fill, shade, edge, diagonal=False)
    # Light catches the upper-left rim.
    rim = mask_where(NW, NH, s, lambda x, y, g: on_disc(x, y, g)
                     and 6.6 < math.hypot(x - cx, y - cy)
                     and x < cx - 1 and y < cy - 1)
    paint(img, rim, highlight)

    def on_cross(x, y, g):
        dx, dy = x - cx, y - cy
        if abs(dx) > 4.5 + g or abs(dy) > 4.5 + g:
            return False
        return abs(dx - dy) <= 1 + g or abs(dx + dy) <= 1 + g
    paint(img, mask_where(NW, NH, s, on_cross), WHITE)
    return img


def circling_arrows_mask(w, h, s, cx, cy, r_in, r_out):
    """Two arcs chasing each other anticlockwise, each ending in a head."""
    def angle(x, y):
        return math.degrees(math.atan2(-(y - cy), x - cx)) % 360

    def on_arc(x, y, g):
        d = math.hypot(x - cx, y - cy)
        if not (r_in - g <= d <= r_out + g):
            return False
        a = angle(x, y)
        return 65 <= a <= 180 or 245 <= a or a == 0
    m = mask_where(w, h, s, on_arc)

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
        m |= polygon_mask(w, h, s, pts)
    return m


def nav_refresh(s, paper, paper_edge, fold, arrow, arrow_shade, arrow_edge):
    img = canvas(NW, NH, s)
    left, top, right, bottom, dog = 5, 1, 20, 18, 4
    # A diagonal boundary moves out by g across it.
    slant = math.sqrt(2)
    sheet = mask_where(NW, NH, s, lambda x, y, g: left - g <= x <= right + g
                       and top - g <= y <= bottom + g
                       and (x - (right - dog)) <= (y - top) + slant * g)
    paint(img, sheet, paper)
    paint(img, border(sheet, NW, NH, s, diagonal=False), paper_edge)
    corner = mask_where(NW, NH, s, lambda x, y, g: right - dog - g <= x
                        <= right - 1 + g and top + 1 - g <= y <= top + dog + g
                        and x - (right - dog) <= y - top - 1 + slant * g)
    paint(img, corner, fold)
    paint(img, mask_where(NW, NH, s, lambda x, y, g: abs(x - (right - dog)) <= g
                          and top - g <= y <= top + dog + g), paper_edge)
    paint(img, mask_where(NW, NH, s, lambda x, y, g: abs(y - (top + dog)) <= g
                          and right - dog - g <= x <= right + g), paper_edge)

    arrows = circling_arrows_mask(NW, NH, s, 17.0, 11.0, 3.5, 5.6)
    paint(img, arrows, arrow)
    if arrow_shade is not None:
        paint(img, lower_right_edge(arrows, s), arrow_shade)
    paint(img, border(arrows, NW, NH, s, diagonal=False), arrow_edge)
    return img


def draw_nav(s, suffix):
    plain = [
        nav_arrow(s, True, WHITE, SILVER, BLACK),
        nav_arrow(s, False, WHITE, SILVER, BLACK),
        nav_stop(s, GREY, GREY, BLACK, SILVER),
        nav_refresh(s, WHITE, BLACK, SILVER, GREY, None, BLACK),
        nav_stop(s, MAROON, MAROON, BLACK, RED),
    ]
    hot = [
        nav_arrow(s, True, CYAN, TEAL, BLACK),
        nav_arrow(s, False, CYAN, TEAL, BLACK),
        nav_stop(s, RED, RED, MAROON, WHITE),
        nav_refresh(s, YELLOW, BLACK, OLIVE, LIME, None, BLACK),
        nav_stop(s, RED, RED, MAROON, WHITE),
    ]
    for i, img in enumerate(plain):
        save_png(img, "nav-%d%s.png" % (i, suffix))
    for i, img in enumerate(hot):
        save_png(img, "nav-hot-%d%s.png" % (i, suffix))


# --- links tool bar, 16 x 16 ----------------------------------------------

LW = LH = 16


def link_arrow(s, fill, shade, edge):
    m = left_arrow_mask(LW, LH, s, tip=2, neck=8, tail=13,
                        head_half=5.5, shaft_half=1.5)
    return shape(LW, LH, s, mirror(m, LW, s), fill, shade, edge)


def star(s, fill, shade, edge):
    cx, cy = 7.5, 7.8
    pts = []
    for i in range(10):
        r = 7.0 if i % 2 == 0 else 2.9
        a = math.radians(-90 + 36 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m = polygon_mask(LW, LH, s, pts)
    return shape(LW, LH, s, m, fill, shade, edge, diagonal=False)


def draw_links(s, suffix):
    for i in range(5):
        save_png(link_arrow(s, GREY, GREY, BLACK), "link-%d%s.png" % (i, suffix))
    hot = [
        link_arrow(s, RED, MAROON, BLACK),
        link_arrow(s, BLUE, NAVY, BLACK),
        link_arrow(s, MAGENTA, PURPLE, BLACK),
        link_arrow(s, LIME, GREEN, BLACK),
        star(s, YELLOW, OLIVE, BLACK),
    ]
    for i, img in enumerate(hot):
        save_png(img, "link-hot-%d%s.png" % (i, suffix))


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
    handle = stroke_mask(size, size, 1,
                         [(a, a, size - 1.6 * k, size - 1.6 * k)], thick)
    paint(img, border(handle, size, size, 1), BLACK)
    paint(img, handle, RED)
    paint(img, lower_right_edge(handle, 1), MAROON)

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


def draw_smile(s, suffix):
    # Pixel art: each of its pixels becomes an s x s block.
    colours = {".": SILVER, "K": BLACK, "Y": YELLOW}
    img = Image.new("RGB", (15 * s, 15 * s), SILVER)
    for y, row in enumerate(SMILE):
        for x, ch in enumerate(row):
            for dy in range(s):
                for dx in range(s):
                    img.putpixel((x * s + dx, y * s + dy), colours[ch])
    # No chroma subsampling: at this size it would smear the outline.
    img.save(os.path.join(OUT, "smile%s.jpg" % suffix), "JPEG", quality=95,
             subsampling=0)


def draw_checks(s, suffix):
    w = h = 18
    tick = stroke_mask(w, h, s, [(3.0, 9.0, 7.0, 13.0), (7.0, 13.0, 14.5, 3.5)],
                       3.0)
    on = canvas(w, h, s)
    paint(on, tick, GREEN)
    save_png(on, "check%s.png" % suffix)

    # Disabled look: grey glyph over a white copy shifted down-right.
    off = canvas(w, h, s)
    paint(off, {(x + s, y + s) for (x, y) in tick
                if x + s < w * s and y + s < h * s}, WHITE)
    paint(off, tick, GREY)
    save_png(off, "check-disabled%s.png" % suffix)


def main():
    for s, suffix in SCALES:
        draw_nav(s, suffix)
        draw_links(s, suffix)
        draw_smile(s, suffix)
        draw_checks(s, suffix)
    draw_icons()


if __name__ == "__main__":
    main()
