#!/usr/bin/env python3
"""The vineyard game's pictures (minigame1/): the hillside with its path,
tool shed and tool rack, the foreground, a row's bed, plant stages and
overlays (sown soil, dry soil, weeds, grapes, wild shoots), its sign and hit
mask, the need icons, the ripening frame, the tool buttons and cursors, the
tutorial's hand, the pause plaque, the effects' particles, and the worker's
frames for each tool: walking both ways, standing and working.

A row's pictures share one 300 x 400 box centred on the row: its bed runs
from the path at the top down to the right, half a pixel across for each
pixel down, as the worker steps along it.

    vineyard.py <picture> [arguments...] [--out file.svg]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import PALETTE as P, grape, linear, mix, radial, shade, svg, tint, vine_leaf  # noqa: E402
from gui import cypress, hill  # noqa: E402

ROW_W, ROW_H = 300, 400
# The bed's middle line in the row's box, top to bottom.
BED_TOP = (60, 22)
BED_BOTTOM = (240, 378)
BED_HALF = 30
PATH_Y = 256
SHED_X = 318


def bed_point(t, across=0.0):
    """A point of the bed: t from 0 (top) to 1 (foot), across in pixels to
    the right of its middle line."""
    x = BED_TOP[0] + (BED_BOTTOM[0] - BED_TOP[0]) * t + across
    y = BED_TOP[1] + (BED_BOTTOM[1] - BED_TOP[1]) * t
    return x, y


def bed_outline(grow=0.0):
    (x0, y0), (x1, y1) = BED_TOP, BED_BOTTOM
    h = BED_HALF + grow
    return (f"M{x0 - h:.1f},{y0 - grow:.1f} L{x0 + h:.1f},{y0 - grow:.1f} "
            f"L{x1 + h:.1f},{y1 + grow:.1f} L{x1 - h:.1f},{y1 + grow:.1f} Z")


def row_svg(body, defs=""):
    return svg(ROW_W, ROW_H, body, defs)


# The hillside ---------------------------------------------------------------

def shed(x, ground):
    """The tool shed: plank walls, a tiled roof in Italy's terracotta, an
    open door the worker steps into, a watering can beside it."""
    wood, roof = P["wood"], P["italy"]
    left, right, top = x - 70, x + 62, ground - 96
    planks = "".join(f'<line x1="{px}" y1="{top + 4}" x2="{px}" y2="{ground}" stroke="{shade(wood, 0.3)}" '
                     f'stroke-width="1.5"/>' for px in range(left + 12, right, 12))
    tiles = "".join(f'<path d="M{left - 14 + i * 14},{top - 6 + 0} q7,8 14,0" fill="none" '
                    f'stroke="{shade(roof, 0.3)}" stroke-width="1.5"/>' for i in range(12))
    return (f'<rect x="{left + 4}" y="{top + 6}" width="{right - left}" height="{ground - top - 2}" class="shadow"/>'
            f'<rect x="{left}" y="{top}" width="{right - left}" height="{ground - top}" fill="url(#planks)" '
            f'class="outline"/>{planks}'
            f'<path d="M{left - 16},{top + 2} L{x - 4},{top - 46} L{right + 16},{top + 2} Z" fill="url(#roof)" '
            f'class="outline"/>{tiles}'
            # The open door: dark inside, the door leaf swung out to the left.
            f'<rect x="{x - 18}" y="{ground - 66}" width="40" height="66" fill="{shade(P["ink"], 0.2)}" '
            f'class="outline"/>'
            f'<path d="M{x - 18},{ground - 66} L{x - 40},{ground - 60} L{x - 40},{ground + 4} L{x - 18},{ground}" '
            f'fill="{tint(wood, 0.15)}" class="outline"/>'
            f'<circle cx="{x - 35}" cy="{ground - 30}" r="2.5" fill="{P["gold"]}"/>'
            # A small window with a flower box.
            f'<rect x="{right - 36}" y="{top + 18}" width="26" height="22" fill="{tint(P["sky"], 0.3)}" '
            f'class="outline"/>'
            f'<line x1="{right - 23}" y1="{top + 18}" x2="{right - 23}" y2="{top + 40}" class="thin"/>'
            f'<rect x="{right - 40}" y="{top + 40}" width="34" height="7" fill="{P["italy"]}" class="thin"/>'
            + "".join(f'<circle cx="{right - 36 + i * 7}" cy="{top + 38}" r="3" fill="{c}"/>'
                      for i, c in enumerate((P["red_wine"], P["gold"], P["highlight"], P["red_wine"], P["gold"]))))


def tool_rack(width):
    """The wooden beam across the top that the tool buttons hang on."""
    y = 14
    return (f'<rect x="300" y="{y + 4}" width="{width - 300}" height="78" rx="10" class="shadow"/>'
            f'<rect x="296" y="{y}" width="{width - 304}" height="76" rx="10" fill="url(#beam)" class="outline"/>'
            f'<rect x="306" y="{y + 6}" width="{width - 324}" height="6" rx="3" fill="#FFFFFF" opacity="0.18"/>'
            + "".join(f'<circle cx="{x}" cy="{y + 38}" r="4" fill="{shade(P["wood"], 0.45)}"/>'
                      for x in (312, width - 24)))


def background(width, height):
    sky = linear("sky", P["haze"], P["sky"], y1=1, y2=0)
    sun = ('<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">'
           f'<stop offset="0" stop-color="{P["highlight"]}"/><stop offset="0.35" stop-color="{P["white_wine"]}" '
           'stop-opacity="0.9"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    defs = (sky + sun + linear("planks", tint(P["wood"], 0.3), shade(P["wood"], 0.1))
            + linear("roof", tint(P["italy"], 0.2), shade(P["italy"], 0.2))
            + linear("beam", tint(P["wood"], 0.15), shade(P["wood"], 0.35))
            + linear("field", mix(P["young_leaf"], P["leaf"], 0.3), shade(P["leaf"], 0.15))
            + linear("path", tint(P["dry_soil"], 0.35), P["dry_soil"]))
    trees = "".join(cypress(x, 190 + (i % 3) * 3, 40 + 12 * (i % 2)) for i, x in enumerate((520, 548, 574, 880, 905)))
    town = "".join(f'<rect x="{x}" y="{y}" width="{w}" height="{190 - y}" fill="{tint(P["italy"], 0.35)}" '
                   f'stroke="{shade(P["italy"], 0.2)}" stroke-width="1"/>'
                   for x, y, w in ((660, 160, 18), (676, 150, 14), (688, 164, 22), (708, 142, 10), (716, 158, 20)))
    field = (f'<path d="M0,290 L{width},282 L{width},{height} L0,{height} Z" fill="url(#field)"/>'
             # Furrows of grass across the field, lighter up the slope.
             + "".join(f'<path d="M0,{y} Q{width / 2},{y - 8} {width},{y - 4}" fill="none" '
                       f'stroke="{shade(P["leaf"], 0.25)}" stroke-width="{1 + i * 0.4:.1f}" opacity="0.35"/>'
                       for i, y in enumerate(range(320, 680, 44))))
    road = (f'<path d="M0,236 C200,226 500,240 {width},230 L{width},286 C600,296 300,282 0,292 Z" '
            f'fill="url(#path)"/>'
            f'<path d="M0,236 C200,226 500,240 {width},230" fill="none" stroke="{shade(P["dry_soil"], 0.25)}" '
            f'stroke-width="2"/>'
            f'<path d="M0,292 C300,282 600,296 {width},286" fill="none" stroke="{shade(P["dry_soil"], 0.3)}" '
            f'stroke-width="2.5"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.6:.1f}" fill="{shade(P["dry_soil"], 0.2)}" '
                      f'opacity="0.6"/>' for x, y, r in ((80, 270, 4), (240, 250, 3), (470, 276, 5), (690, 250, 3),
                                                        (820, 272, 4), (960, 254, 3))))
    # A low stone wall and a cart of baskets at the far end of the path.
    baskets = (f'<ellipse cx="985" cy="262" rx="24" ry="8" class="shadow"/>'
               f'<path d="M962,232 L1008,232 L1002,262 L968,262 Z" fill="{tint(P["wood"], 0.35)}" class="outline"/>'
               + "".join(grape(970 + i * 9, 228 - (i % 2) * 4, 6, "url(#grape_black)") for i in range(5)))
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#sky)"/>'
               f'<circle cx="{width * 0.86:.0f}" cy="70" r="120" fill="url(#sun)"/>'
               + hill("far", width, 300, 150, 16, tint(P["hills"], 0.45), 0.4) + trees + town
               + hill("middle", width, 300, 196, 14, P["hills"], 2.1, 3, shade(P["hills"], 0.3))
               + field + road + shed(SHED_X, 250) + baskets + tool_rack(width),
               defs=defs)


def front_overlay(width, height):
    """What stands before the rows: grass and flowers along the foot of the
    field and the wooden board at the bottom that holds the ripening
    frames."""
    grass = []
    for i in range(0, width + 20, 14):
        h = 14 + (i * 7919 % 17)
        lean = (i * 31 % 9) - 4
        grass.append(f'<path d="M{i - 6},{676} Q{i + lean},{676 - h} {i + lean * 1.5:.1f},{676 - h - 4} '
                     f'Q{i + 2},{676 - h / 2:.1f} {i + 6},{676} Z" fill="{P["leaf"] if i % 28 else P["young_leaf"]}"/>')
    flowers = "".join(f'<circle cx="{x}" cy="{664 - (x % 5)}" r="4" fill="{c}" class="thin"/>'
                      f'<circle cx="{x}" cy="{664 - (x % 5)}" r="1.5" fill="{P["gold"]}"/>'
                      for x, c in ((40, P["highlight"]), (180, P["red_wine"]), (470, P["highlight"]),
                                   (600, P["gold"]), (860, P["red_wine"]), (990, P["highlight"])))
    board = (f'<rect x="0" y="676" width="{width}" height="{height - 676}" fill="url(#board)"/>'
             f'<line x1="0" y1="677" x2="{width}" y2="677" stroke="{P["ink"]}" stroke-width="3"/>'
             f'<line x1="0" y1="682" x2="{width}" y2="682" stroke="{P["gold"]}" stroke-width="2" opacity="0.8"/>'
             + "".join(f'<line x1="0" y1="{y}" x2="{width}" y2="{y}" stroke="{shade(P["frame"], 0.25)}" '
                       f'stroke-width="1" opacity="0.6"/>' for y in (706, 736)))
    return svg(width, height, "".join(grass) + flowers + board,
               defs=linear("board", tint(P["frame"], 0.15), shade(P["frame"], 0.25)))


# A row ------------------------------------------------------------------------

def seedbed():
    """The tilled bed: raised earth with furrows along it and a border of
    small stones."""
    furrows = "".join(
        f'<path d="M{bed_point(0.02, a)[0]:.1f},{bed_point(0.02, a)[1]:.1f} '
        f'L{bed_point(0.98, a)[0]:.1f},{bed_point(0.98, a)[1]:.1f}" stroke="{shade(P["wood"], 0.35)}" '
        f'stroke-width="2" opacity="0.5"/>' for a in (-16, 0, 16))
    stones = "".join(f'<ellipse cx="{bed_point(t, s * (BED_HALF + 3))[0]:.1f}" '
                     f'cy="{bed_point(t, s * (BED_HALF + 3))[1]:.1f}" rx="3.5" ry="2.5" fill="{tint(P["dry_soil"], 0.4)}" '
                     f'class="thin"/>' for t in [i / 12 for i in range(13)] for s in (-1, 1))
    return row_svg(f'<path d="{bed_outline(4)}" class="shadow" transform="translate(4,4)"/>'
                   f'<path d="{bed_outline()}" fill="url(#earth)" class="outline"/>{furrows}{stones}',
                   defs=linear("earth", tint(P["wood"], 0.1), shade(P["wood"], 0.3), x2=1, y2=1))


def hit_mask():
    """Where a click reaches the row: the bed and the plants above it, a
    little wider than the bed."""
    return row_svg(f'<path d="{bed_outline(16)}" fill="#000000"/>')


def sown_soil():
    """Fresh dark soil over the bed with little mounds where the seeds lie."""
    mounds = "".join(f'<ellipse cx="{bed_point(t, a)[0]:.1f}" cy="{bed_point(t, a)[1]:.1f}" rx="6" ry="3.5" '
                     f'fill="{shade(P["wood"], 0.5)}"/>'
                     f'<circle cx="{bed_point(t, a)[0] - 1:.1f}" cy="{bed_point(t, a)[1] - 1.5:.1f}" r="1.5" '
                     f'fill="{P["white_wine"]}"/>'
                     for t in [0.08 + i * 0.12 for i in range(8)] for a in (-12, 12))
    return row_svg(f'<path d="{bed_outline(-3)}" fill="{shade(P["wood"], 0.35)}" opacity="0.8"/>{mounds}')


def dry_soil():
    """The bed parched: pale earth with cracks."""
    cracks = []
    for i in range(9):
        t = 0.06 + i * 0.11
        x, y = bed_point(t, -14 + (i % 3) * 12)
        cracks.append(f'<path d="M{x:.1f},{y:.1f} l8,5 l-3,7 m3,-7 l9,-2 l4,6" fill="none" '
                      f'stroke="{shade(P["dry_soil"], 0.45)}" stroke-width="1.6" stroke-linecap="round"/>')
    return row_svg(f'<path d="{bed_outline(-2)}" fill="{tint(P["dry_soil"], 0.2)}" opacity="0.92"/>' + "".join(cracks))


def weed_tuft(x, y, size):
    blades = "".join(f'<path d="M{x + dx:.1f},{y:.1f} Q{x + dx * 2.2:.1f},{y - size * 0.6:.1f} '
                     f'{x + dx * 3:.1f},{y - size:.1f}" fill="none" stroke="{c}" stroke-width="3" '
                     f'stroke-linecap="round"/>'
                     for dx, c in ((-3, shade(P["hills"], 0.2)), (0, P["hills"]), (3, shade(P["hills"], 0.1)),
                                   (-1.5, tint(P["hills"], 0.2))))
    return blades + f'<circle cx="{x + 6:.1f}" cy="{y - size * 0.8:.1f}" r="2.5" fill="{P["white_grape"]}"/>'


def weeds(grown):
    """Weeds along both edges of the bed; grown from 1 (sprouting) to 3."""
    tufts = []
    for i in range(10):
        t = 0.04 + i * 0.1
        side = -1 if i % 2 else 1
        x, y = bed_point(t, side * (BED_HALF - 4))
        tufts.append(weed_tuft(x, y, 8 + 7 * grown + (i % 3) * 2))
    return row_svg("".join(tufts))


def plant_stage(stage):
    """The vines along the bed: sprouts (1), young vines on stakes (2), a
    full row on its trellis wire (3)."""
    parts = []
    count = 6
    spots = [bed_point(0.24 + i * 0.146, 0) for i in range(count)]
    if stage >= 2:
        # Stakes and, for the full row, the wire between them.
        height = 52 if stage == 2 else 72
        if stage == 3:
            top = [(x, y - height + 6) for x, y in spots]
            parts.append(f'<path d="M{top[0][0]:.1f},{top[0][1]:.1f} ' + " ".join(
                f'L{x:.1f},{y:.1f}' for x, y in top[1:]) + f'" fill="none" stroke="{P["ink"]}" stroke-width="1.2"/>')
        for x, y in spots:
            parts.append(f'<rect x="{x - 2:.1f}" y="{y - height:.1f}" width="4" height="{height}" '
                         f'fill="{tint(P["wood"], 0.2)}" class="thin"/>')
    for i, (x, y) in enumerate(spots):
        if stage == 1:
            parts.append(f'<path d="M{x:.1f},{y:.1f} q-1,-8 0,-14" fill="none" stroke="{P["leaf"]}" stroke-width="2.5"/>'
                         + vine_leaf(x - 5, y - 15, 11, -30, "url(#leaf)") + vine_leaf(x + 5, y - 16, 11, 30))
        elif stage == 2:
            parts.append(f'<path d="M{x:.1f},{y:.1f} q4,-18 -2,-40" fill="none" stroke="{P["wood"]}" stroke-width="4" '
                         f'stroke-linecap="round"/>'
                         + vine_leaf(x - 9, y - 30, 20, -25) + vine_leaf(x + 9, y - 40, 20, 20)
                         + vine_leaf(x - 2, y - 48, 16, 0))
        else:
            trunk = (f'<path d="M{x:.1f},{y:.1f} q6,-30 -2,-70" fill="none" stroke="{shade(P["wood"], 0.2)}" '
                     f'stroke-width="6" stroke-linecap="round"/>')
            leaves = "".join(vine_leaf(x + dx, y + dy, 26, rot) for dx, dy, rot in
                             ((-16, -62, -30), (14, -70, 25), (-2, -86, 0), (20, -50, 40), (-20, -42, -45)))
            parts.append(trunk + leaves)
    return row_svg("".join(parts))


def bunches():
    """Ripe bunches hanging under the leaves of the full row."""
    out = []
    for i in range(6):
        x, y = bed_point(0.24 + i * 0.146, 0)
        for side in (-1, 1):
            bx, by = x + side * 12, y - 46
            berries = [(0, 0), (-5, 0), (5, 0), (-2.5, 5), (2.5, 5), (0, 10), (-5, -5), (5, -5), (0, -5)]
            out.append("".join(grape(bx + dx, by + dy, 4.2, "url(#grape_black)") for dx, dy in berries))
    return row_svg("".join(out))


def wild_shoots():
    """Shoots that ran wild and want pruning: long thin canes with leaves
    sticking out of the row."""
    out = []
    for i in range(6):
        x, y = bed_point(0.24 + i * 0.146, 0)
        side = -1 if i % 2 else 1
        out.append(f'<path d="M{x:.1f},{y - 64:.1f} q{side * 20},-30 {side * 40},-26" fill="none" '
                   f'stroke="{P["young_leaf"]}" stroke-width="3" stroke-linecap="round"/>'
                   + vine_leaf(x + side * 40, y - 90, 16, side * 40) + vine_leaf(x + side * 22, y - 96, 14, -side * 20))
    return row_svg("".join(out))


def sign(width, height):
    """The row's little sign: a board on a post with room for the grape's
    picture on its right."""
    cx = width / 2
    return svg(width, height,
               f'<rect x="{cx - 3}" y="26" width="6" height="{height - 28}" fill="url(#post)" class="thin"/>'
               f'<rect x="6" y="6" width="{width - 12}" height="30" rx="6" fill="url(#board)" class="outline"/>'
               f'<rect x="12" y="10" width="{width - 24}" height="5" rx="2.5" fill="#FFFFFF" opacity="0.25"/>'
               f'<circle cx="{cx + 14}" cy="21" r="13" fill="{P["parchment"]}" class="thin"/>',
               defs=linear("board", tint(P["wood"], 0.3), shade(P["wood"], 0.2))
               + linear("post", tint(P["wood"], 0.1), shade(P["wood"], 0.3), x2=1, y2=0))


# Icons, frames, buttons and cursors ------------------------------------------

def water_can(cx, cy, s):
    """A watering can facing right."""
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<path d="M-12,-8 L10,-8 L12,12 L-12,12 Z" fill="{P["water"]}" class="outline"/>'
            f'<path d="M10,-2 L24,-14 L27,-11 L13,4 Z" fill="{shade(P["water"], 0.15)}" class="outline"/>'
            f'<path d="M-12,-6 Q-22,-2 -12,8" fill="none" class="line"/>'
            f'<path d="M-8,-8 Q0,-20 8,-8" fill="none" class="line"/>'
            f'<rect x="-9" y="-5" width="6" height="12" rx="3" fill="#FFFFFF" opacity="0.3"/></g>')


def seed_bag(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<path d="M-11,-6 Q-14,14 0,14 Q14,14 11,-6 Z" fill="{P["parchment_shade"]}" class="outline"/>'
            f'<path d="M-9,-6 L-6,-13 L6,-13 L9,-6 Z" fill="{tint(P["parchment_shade"], 0.3)}" class="outline"/>'
            f'<path d="M-8,-7 L8,-7" stroke="{P["claret"]}" stroke-width="2.5"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="2" ry="1.3" fill="{P["wood"]}"/>' for x, y in
                      ((-4, 3), (2, 6), (5, 0), (-1, 9))) + '</g>')


def fertilizer_sack(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<path d="M-12,-12 L12,-12 L14,14 L-14,14 Z" fill="{tint(P["leaf"], 0.25)}" class="outline"/>'
            f'<path d="M-12,-12 Q0,-18 12,-12" fill="none" class="line"/>'
            f'<circle cx="0" cy="2" r="6" fill="{P["highlight"]}" class="thin"/>'
            f'<path d="M-3,4 Q0,-4 3,4" fill="none" stroke="{P["leaf"]}" stroke-width="2"/></g>')


def hoe(cx, cy, s, angle=-40):
    return (f'<g transform="translate({cx},{cy}) rotate({angle}) scale({s})">'
            f'<rect x="-2.5" y="-20" width="5" height="38" rx="2" fill="{tint(P["wood"], 0.2)}" class="outline"/>'
            f'<path d="M-2,-20 L-14,-22 L-14,-12 L-2,-14 Z" fill="#9AA3AA" class="outline"/></g>')


def shears(cx, cy, s, open_=1.0):
    a = 14 * open_
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<path d="M0,0 L{-4 - a / 3},-18 L{2 - a / 3},-18 Z" fill="#B9C2C8" class="outline" '
            f'transform="rotate({-a})"/>'
            f'<path d="M0,0 L{4 + a / 3},-18 L{-2 + a / 3},-18 Z" fill="#B9C2C8" class="outline" '
            f'transform="rotate({a})"/>'
            f'<circle cx="-6" cy="9" r="5" fill="none" stroke="{P["claret"]}" stroke-width="3.5"/>'
            f'<circle cx="6" cy="9" r="5" fill="none" stroke="{P["claret"]}" stroke-width="3.5"/>'
            f'<circle cx="0" cy="0" r="2" fill="{P["ink"]}"/></g>')


TOOL_DRAW = {
    "water": lambda cx, cy, s: water_can(cx, cy, s),
    "seeds": lambda cx, cy, s: seed_bag(cx, cy, s),
    "fertilizer": lambda cx, cy, s: fertilizer_sack(cx, cy, s),
    "hoe": lambda cx, cy, s: hoe(cx, cy, s),
    "trim": lambda cx, cy, s: shears(cx, cy, s),
}
ICON_COLOURS = {"water": P["water"], "seeds": P["gold"], "fertilizer": P["leaf"], "hoe": P["wood"],
                "trim": P["claret"]}


def icon(kind, size):
    """A need over the row: a round badge in the need's colour with its tool."""
    c = size / 2
    ring = ICON_COLOURS[kind]
    return svg(size, size,
               f'<circle cx="{c + 1}" cy="{c + 2}" r="{c - 3}" class="shadow"/>'
               f'<circle cx="{c}" cy="{c}" r="{c - 3}" fill="url(#badge)" stroke="{ring}" stroke-width="3.5"/>'
               f'<circle cx="{c}" cy="{c}" r="{c - 1.2}" fill="none" stroke="{P["ink"]}" stroke-width="1.4"/>'
               + TOOL_DRAW[kind](c, c, size / 48),
               defs=radial("badge", P["highlight"], P["parchment_shade"]))


def queued(size):
    """The mark on a need the worker will see to: a green tick in a corner."""
    return svg(size, size,
               f'<circle cx="{size - 9}" cy="9" r="8" fill="{P["leaf"]}" class="thin"/>'
               f'<path d="M{size - 13},9 l3,3.5 l6,-7" fill="none" stroke="{P["highlight"]}" stroke-width="2.5" '
               f'stroke-linecap="round" stroke-linejoin="round"/>')


def grapes_frame(width, height):
    """The ripening card on the board: parchment in a wooden frame, the
    grape's place on the left."""
    return svg(width, height,
               f'<rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="8" fill="url(#wood)" '
               f'class="outline"/>'
               f'<rect x="8" y="8" width="{width - 16}" height="{height - 16}" rx="5" fill="url(#parchment)" '
               f'stroke="{P["gold"]}" stroke-width="1.5"/>'
               f'<circle cx="55" cy="55" r="17" fill="{tint(P["parchment_shade"], 0.2)}" '
               f'stroke="{P["parchment_shade"]}" stroke-width="2"/>')


TOOL_BUTTONS = {"water": "water", "grapeseeds": "seeds", "fertilizer": "fertilizer", "scissors": "trim",
                "hoe": "hoe"}


def tool_button(name, state, width, height):
    """A tool on the rack: a wooden tag with the tool, lighter under the
    pointer, darker and a pixel lower when pressed."""
    light = {"up": 0.0, "over": 0.25, "down": -0.15}[state]
    drop = 1 if state == "down" else 0
    top = tint(P["parchment"], light) if light >= 0 else shade(P["parchment"], -light)
    bottom = tint(P["parchment_shade"], light) if light >= 0 else shade(P["parchment_shade"], -light)
    kind = TOOL_BUTTONS[name]
    return svg(width, height,
               (f'<rect x="5" y="7" width="{width - 8}" height="{height - 9}" rx="12" class="shadow"/>'
                if not drop else "")
               + f'<rect x="3" y="{3 + drop}" width="{width - 8}" height="{height - 9}" rx="12" fill="url(#tag)" '
               f'class="outline"/>'
               f'<circle cx="{width / 2 - 1}" cy="{9 + drop}" r="3" fill="{P["ink"]}"/>'
               f'<circle cx="{width / 2 - 1}" cy="{height / 2 + 3 + drop}" r="{height / 2 - 10}" '
               f'fill="{ICON_COLOURS[kind]}" opacity="0.22"/>'
               + TOOL_DRAW[kind](width / 2 - 1, height / 2 + 3 + drop, (height - 18) / 34),
               defs=linear("tag", top, bottom))


def tool_cursor(kind, size):
    """A tool on the pointer: its tip at the top-left corner where the
    pointer's hot spot is; magenta is the cursor's transparent colour."""
    s = size / 48
    return svg(size, size,
               f'<rect width="{size}" height="{size}" fill="#FF00FF"/>'
               f'<g shape-rendering="crispEdges">'
               f'<path d="M1,1 L1,13 L4,10 L13,1 Z" fill="{P["highlight"]}" stroke="{P["ink"]}" stroke-width="1.5"/>'
               + TOOL_DRAW[kind](size * 0.58, size * 0.58, s * 1.05) + '</g>')


def hand(size, kind=None):
    """The tutorial's hand: a gloved pointing hand whose fingertip is the
    middle of the picture, holding the tool it shows."""
    c = size / 2
    tool = TOOL_DRAW[kind](c + 16, c + 18, size / 64) if kind else ""
    return svg(size, size,
               tool +
               f'<g transform="translate({c},{c})">'
               f'<path d="M-3,0 Q0,-3 3,0 L4,16 L10,14 Q15,15 14,20 L16,19 Q21,20 20,26 L21,25 Q26,27 24,33 '
               f'L22,44 Q14,52 2,48 L-8,34 Q-12,28 -6,26 L-4,28 Z" fill="{P["highlight"]}" class="outline"/>'
               f'<path d="M4,16 L5,26 M14,20 L14,28 M20,26 L20,31" fill="none" stroke="{P["parchment_shade"]}" '
               f'stroke-width="1.5"/>'
               f'<rect x="-2" y="44" width="22" height="9" rx="3" fill="{P["claret"]}" class="thin" '
               f'transform="rotate(-30 8 48)"/></g>')


def exit_button(state, width, height):
    light = {"up": 0.0, "over": 0.25, "down": -0.15}[state]
    drop = 1 if state == "down" else 0
    top = tint(P["wood"], 0.35 + light) if light >= 0 else shade(P["wood"], -light)
    return svg(width, height,
               (f'<rect x="4" y="5" width="{width - 6}" height="{height - 6}" rx="{(height - 6) / 2}" '
                f'class="shadow"/>' if not drop else "")
               + f'<rect x="2" y="{2 + drop}" width="{width - 6}" height="{height - 6}" rx="{(height - 6) / 2}" '
               f'fill="url(#plank)" class="outline"/>'
               f'<rect x="{height / 2}" y="{5 + drop}" width="{width - height - 6}" height="{(height - 6) / 3:.1f}" '
               f'rx="4" fill="#FFFFFF" opacity="0.25"/>',
               defs=linear("plank", top, shade(P["wood"], 0.3)))


def particle(kind, size):
    c = size / 2
    if kind == "drop":
        return svg(size, size, f'<path d="M{c},1 Q{size - 2},{c + 2} {c},{size - 1} Q2,{c + 2} {c},1 Z" '
                               f'fill="{tint(P["water"], 0.45)}" stroke="{P["water"]}" stroke-width="1"/>'
                               f'<circle cx="{c - 1.5}" cy="{c + 1}" r="1.2" fill="#FFFFFF"/>')
    if kind == "mist":
        return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="url(#mist)"/>',
                   defs=('<radialGradient id="mist" cx="0.5" cy="0.5" r="0.5">'
                         f'<stop offset="0" stop-color="{tint(P["young_leaf"], 0.6)}" stop-opacity="0.9"/>'
                         f'<stop offset="1" stop-color="{P["young_leaf"]}" stop-opacity="0"/></radialGradient>'))
    if kind == "dust":
        return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="url(#dust)"/>',
                   defs=('<radialGradient id="dust" cx="0.5" cy="0.5" r="0.5">'
                         f'<stop offset="0" stop-color="{tint(P["dry_soil"], 0.3)}" stop-opacity="0.85"/>'
                         f'<stop offset="1" stop-color="{P["dry_soil"]}" stop-opacity="0"/></radialGradient>'))
    sys.exit("vineyard.py: no particle " + kind)


# The worker ---------------------------------------------------------------------

WORKER_W, WORKER_H = 120, 150
FEET = (60, 140)
SKIN = "#E9B48A"
SHIRT = {"water": P["portugal"], "seed": P["italy"], "fertilizer": P["leaf"], "hoe": P["claret"],
         "trimming": P["black_grape"]}
TOOL_OF = {"water": "water", "seed": "seeds", "fertilizer": "fertilizer", "hoe": "hoe", "trimming": "trim"}


def limb(x0, y0, length, angle, width, colour):
    """A rounded limb hanging from (x0, y0), turned angle degrees forward."""
    a = math.radians(angle)
    x1, y1 = x0 + length * math.sin(a), y0 + length * math.cos(a)
    return (f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}" stroke="{P["ink"]}" '
            f'stroke-width="{width + 3}" stroke-linecap="round"/>'
            f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>'), (x1, y1)


def held_tool(tool, x, y, pose):
    """The tool in the front hand at (x, y); pose 0..1 is how far the work
    has gone (tilt, swing, cut)."""
    if tool == "water":
        tilt = 35 * pose
        return (f'<g transform="rotate({tilt:.1f} {x:.1f} {y:.1f})">{water_can(x + 8, y + 8, 0.9)}</g>'
                + ("".join(f'<circle cx="{x + 30 + i * 2:.1f}" cy="{y + 8 + i * 7:.1f}" r="1.8" '
                           f'fill="{tint(P["water"], 0.4)}"/>' for i in range(5)) if pose > 0.5 else ""))
    if tool == "seeds":
        return seed_bag(x + 4, y + 8, 0.85) + ("".join(
            f'<ellipse cx="{x + 14 + i * 5:.1f}" cy="{y + 16 + i * 6 + pose * 6:.1f}" rx="1.6" ry="1.1" '
            f'fill="{P["wood"]}"/>' for i in range(4)) if pose > 0.3 else "")
    if tool == "fertilizer":
        return (f'<g transform="rotate({30 * pose:.1f} {x:.1f} {y:.1f})">{fertilizer_sack(x + 6, y + 10, 0.8)}</g>'
                + ("".join(f'<circle cx="{x + 18 + i * 3:.1f}" cy="{y + 18 + i * 6:.1f}" r="1.6" '
                           f'fill="{P["highlight"]}" class="thin"/>' for i in range(4)) if pose > 0.5 else ""))
    if tool == "hoe":
        return hoe(x + 10, y, 1.1, -70 + 110 * pose)
    return shears(x + 6, y - 4, 0.8, 1.0 - pose)


def worker(tool_anim, mode, phase, facing):
    """One frame of the worker: mode "walk" (phase 0..5), "stand" or "work"
    (phase 0..3); facing 1 right, -1 left (the frame is mirrored)."""
    tool = TOOL_OF[tool_anim]
    fx, fy = FEET
    swing = math.sin(phase / 6 * 2 * math.pi) if mode == "walk" else 0.0
    bob = abs(swing) * 2.5
    hip = (fx, fy - 38 + bob)
    parts = [f'<ellipse cx="{fx}" cy="{fy + 2}" rx="22" ry="5" class="shadow"/>']
    # Legs: the back one first.
    for sign, shade_amount in ((-1, 0.25), (1, 0.0)):
        leg, foot = limb(hip[0] + sign * 4, hip[1], 34, sign * 24 * swing, 9, shade("#4B5E7A", shade_amount))
        parts.append(leg)
        parts.append(f'<ellipse cx="{foot[0] + 3:.1f}" cy="{foot[1] + 2:.1f}" rx="7" ry="4" fill="{P["wood"]}" '
                     f'class="thin"/>')
    body_top = hip[1] - 40
    shirt = SHIRT[tool_anim]
    # The back arm.
    back_arm, _ = limb(fx - 6, body_top + 6, 30, -20 * swing - 5, 7, shade(shirt, 0.25))
    parts.append(back_arm)
    # Body and overalls.
    parts.append(f'<path d="M{fx - 13},{body_top + 4} Q{fx},{body_top - 4} {fx + 13},{body_top + 4} '
                 f'L{fx + 12},{hip[1] + 4} L{fx - 12},{hip[1] + 4} Z" fill="{shirt}" class="outline"/>')
    parts.append(f'<path d="M{fx - 10},{body_top + 18} L{fx + 10},{body_top + 18} L{fx + 11},{hip[1] + 4} '
                 f'L{fx - 11},{hip[1] + 4} Z" fill="#5A7BA8" class="thin"/>')
    parts.append(f'<line x1="{fx - 8}" y1="{body_top + 2}" x2="{fx - 8}" y2="{body_top + 18}" stroke="#5A7BA8" '
                 f'stroke-width="3"/>'
                 f'<line x1="{fx + 8}" y1="{body_top + 2}" x2="{fx + 8}" y2="{body_top + 18}" stroke="#5A7BA8" '
                 f'stroke-width="3"/>')
    # Head with the straw hat.
    hx, hy = fx + 2, body_top - 14
    parts.append(f'<circle cx="{hx}" cy="{hy}" r="12" fill="{SKIN}" class="outline"/>'
                 f'<circle cx="{hx + 6}" cy="{hy - 1}" r="1.8" fill="{P["ink"]}"/>'
                 f'<path d="M{hx + 4},{hy + 6} q3,2 6,-1" fill="none" stroke="{P["ink"]}" stroke-width="1.5"/>'
                 f'<circle cx="{hx + 10}" cy="{hy + 3}" r="2.5" fill="{tint(P["red_wine"], 0.4)}" opacity="0.6"/>'
                 f'<ellipse cx="{hx}" cy="{hy - 8}" rx="21" ry="5" fill="{P["white_wine"]}" class="outline"/>'
                 f'<path d="M{hx - 11},{hy - 9} Q{hx},{hy - 26} {hx + 11},{hy - 9} Z" fill="{tint(P["white_wine"], 0.2)}" '
                 f'class="outline"/>'
                 f'<path d="M{hx - 11},{hy - 11} L{hx + 11},{hy - 11}" stroke="{P["claret"]}" stroke-width="3"/>')
    # The front arm and the tool in its hand.
    if mode == "work":
        pose = [0.0, 0.45, 1.0, 0.45][phase]
        arm_angle = {"water": 60 + 15 * pose, "seeds": 40 + 50 * pose, "fertilizer": 55 + 20 * pose,
                     "hoe": 120 - 80 * pose, "trim": 80}[tool]
    else:
        pose = 0.0
        arm_angle = 20 * swing + 10
    arm, hand_at = limb(fx + 4, body_top + 6, 28, arm_angle, 7, shirt)
    parts.append(held_tool(tool, hand_at[0], hand_at[1], pose))
    parts.append(arm)
    parts.append(f'<circle cx="{hand_at[0]:.1f}" cy="{hand_at[1]:.1f}" r="4.5" fill="{SKIN}" class="thin"/>')
    body = "".join(parts)
    if facing < 0:
        body = f'<g transform="translate({WORKER_W},0) scale(-1,1)">{body}</g>'
    return svg(WORKER_W, WORKER_H, body)


# What each tool's work sounds like, which way the worker faces while he
# works (the watering can from the row's right, the rest from its left) and
# how many rounds of work frames he plays.
WORK = {
    "water": {"SOUND": "", "OPEN": "open_water", "CLOSE": "close_water", "FACING": "-1", "LOOPS": "4"},
    "seed": {"SOUND": "seed", "OPEN": "", "CLOSE": "", "FACING": "1", "LOOPS": "3"},
    "fertilizer": {"SOUND": "fertilizer", "OPEN": "", "CLOSE": "", "FACING": "1", "LOOPS": "3"},
    "hoe": {"SOUND": "hoe", "OPEN": "", "CLOSE": "", "FACING": "1", "LOOPS": "4"},
    "trimming": {"SOUND": "trim", "OPEN": "", "CLOSE": "", "FACING": "1", "LOOPS": "4"},
}
WORK_DEPTH = 24


def worker_script(tool, template):
    """The worker's animation script with one tool, from the template."""
    with open(template, encoding="utf-8") as source:
        script = source.read()
    for key, value in dict(WORK[tool], TOOL=tool, DEPTH=str(WORK_DEPTH)).items():
        script = script.replace("@" + key + "@", value)
    return script


def worker_animation(tool):
    """The description of the worker's animation with one tool: his frames
    in the order the script counts them, and his script beside it."""
    frames = []
    for way in ("right", "left"):
        frames += [f"walk_{way}{i}" for i in range(6)] + [f"stand_{way}"] + [f"work_{way}{i}" for i in range(4)]
    return ('<animation name="%s" regx="%d" regy="%d">\n' % (tool, FEET[0], FEET[1])
            + "".join(f'  <frame image="{frame}"/>\n' for frame in frames)
            + f'  <script file="{tool}.lua"/>\n</animation>\n')


def main(args):
    if len(args) > 2 and args[-2] == "--out":
        os.makedirs(os.path.dirname(os.path.abspath(args[-1])), exist_ok=True)
        with open(args[-1], "w", encoding="utf-8") as out:
            sys.stdout = out
            main(args[:-2])
        return
    name, rest = args[0], args[1:]
    row_pictures = {"seedbed": seedbed, "bgseedbed": hit_mask, "soil": sown_soil, "dry_soil": dry_soil,
                    "grapes": bunches, "prune": wild_shoots}
    if name in row_pictures:
        sys.stdout.write(row_pictures[name]())
    elif name == "weed":
        sys.stdout.write(weeds(int(rest[0])))
    elif name == "stage":
        sys.stdout.write(plant_stage(int(rest[0])))
    elif name == "background":
        sys.stdout.write(background(1024, 768))
    elif name == "front_overlay":
        sys.stdout.write(front_overlay(1024, 768))
    elif name == "sign":
        sys.stdout.write(sign(int(rest[0]), int(rest[1])))
    elif name == "icon":
        sys.stdout.write(icon(rest[0], int(rest[1])))
    elif name == "queued":
        sys.stdout.write(queued(int(rest[0])))
    elif name == "grapes_frame":
        sys.stdout.write(grapes_frame(int(rest[0]), int(rest[1])))
    elif name == "tool":
        sys.stdout.write(tool_button(rest[0], rest[1], int(rest[2]), int(rest[3])))
    elif name == "cursor":
        sys.stdout.write(tool_cursor(rest[0], int(rest[1])))
    elif name == "hand":
        sys.stdout.write(hand(int(rest[0]), rest[1] if len(rest) > 1 else None))
    elif name == "exit":
        sys.stdout.write(exit_button(rest[0], int(rest[1]), int(rest[2])))
    elif name == "particle":
        sys.stdout.write(particle(rest[0], int(rest[1])))
    elif name == "workeranim":
        sys.stdout.write(worker_animation(rest[0]))
    elif name == "workerscript":
        sys.stdout.write(worker_script(rest[0], rest[1]))
    elif name == "worker":
        # worker <tool> <mode> <phase> <facing>
        sys.stdout.write(worker(rest[0], rest[1], int(rest[2]), int(rest[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
