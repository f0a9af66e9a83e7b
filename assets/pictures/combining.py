#!/usr/bin/env python3
"""The combining game's press (minigame3/): the cellar behind it, the press
frame around the column of grape cells, the piston's housing and rod, the
press box with its spout and funnel, the pressure gauge with its combo
lamps, the recipe card, the production sign, the clock's plaque, the
buttons and the cursors.

The whole-screen pieces are drawn in screen pixels: the board's column of
cells stands with its right edge at x 692 and its rows from y 36 to 696
(60 pixels a row, the press row at the bottom); it is 3, 4 or 5 cells wide.
The piston pushes the press row to the right, into the press box; the
housing at the lower left drives it.

    combining.py <picture> <width> <height> [more...]
"""
import math
import sys

from art import PALETTE as P, grape, linear, print_picture, radial, shade, svg, tint, vine_leaf
from gui import panel

RIGHT = 692          # the grid's right edge
TOP = 36             # the top row's top
PRESS_Y = 636        # the press row's top
BOTTOM = 696
POST = 22            # width of the frame's posts
HOUSING_RIGHT = 300  # the piston housing ends before the widest board's piston head
ROD_Y = 664

STEEL = "#7D8A94"
IRON = "#4E565E"
STONE = "#C7A77E"
MORTAR = "#A98B66"


def steel_defs():
    return (linear("steel", tint(STEEL, 0.45), shade(STEEL, 0.35))
            + linear("steel_h", tint(STEEL, 0.5), shade(STEEL, 0.4), x2=1, y2=0)
            + linear("iron", tint(IRON, 0.25), shade(IRON, 0.3))
            + linear("oak", tint(P["wood"], 0.35), shade(P["wood"], 0.15), x2=1, y2=0)
            + linear("oak_v", tint(P["wood"], 0.3), shade(P["wood"], 0.25))
            + linear("copper", "#F0B27A", "#9A5628"))


def rivets(x0, x1, y, step=22, r=3):
    out = ""
    x = x0
    while x <= x1:
        out += (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{tint(STEEL, 0.2)}" stroke="{P["ink"]}" '
                f'stroke-width="1"/><circle cx="{x - 1:.1f}" cy="{y - 1:.1f}" r="1" fill="#FFFFFF" opacity="0.6"/>')
        x += step
    return out


def planks(x, y, w, h, fill="url(#oak_v)", step=28):
    """Vertical boards of a wooden panel."""
    out = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" class="outline"/>'
    bx = x + step
    while bx < x + w - 4:
        out += f'<line x1="{bx}" y1="{y + 3}" x2="{bx}" y2="{y + h - 3}" stroke="{shade(P["wood"], 0.4)}" stroke-width="1.5"/>'
        bx += step
    return out


# The cellar ------------------------------------------------------------------

def background(width, height):
    """A stone cellar lit from a window at the upper left, a wooden floor,
    and the press's trough along the bottom row."""
    body = [f'<rect width="{width}" height="{height}" fill="url(#wall)"/>']
    # Courses of stone, offset every other row.
    for row in range(0, 13):
        y = row * 48
        offset = 0 if row % 2 == 0 else 44
        body.append(f'<line x1="0" y1="{y}" x2="{width}" y2="{y}" stroke="{MORTAR}" stroke-width="3" opacity="0.7"/>')
        x = -offset
        while x < width:
            body.append(f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 48}" stroke="{MORTAR}" stroke-width="3" '
                        f'opacity="0.7"/>')
            x += 88
    # The window's warm light across the wall.
    body.append(f'<path d="M120,0 L330,0 L760,{height} L280,{height} Z" fill="#FFF3D0" opacity="0.16"/>')
    # An arch of the vault over the press.
    body.append(f'<path d="M330,{height} L330,250 Q560,40 790,250 L790,{height}" fill="none" '
                f'stroke="{shade(STONE, 0.25)}" stroke-width="26" opacity="0.55"/>')
    # Barrels resting at the right, under the sign.
    for bx, by in ((790, 560), (900, 560)):
        body.append(barrel(bx, by, 98, 74))
    # The floor.
    body.append(f'<rect x="0" y="604" width="{width}" height="{height - 604}" fill="url(#floor)"/>')
    for x in range(0, width, 64):
        body.append(f'<line x1="{x}" y1="604" x2="{x - 40}" y2="{height}" stroke="{shade(P["wood"], 0.45)}" '
                    f'stroke-width="2" opacity="0.6"/>')
    # The trough the press row runs in, from the housing into the press box.
    body.append(f'<rect x="{HOUSING_RIGHT - 10}" y="{PRESS_Y - 4}" width="{RIGHT + 30 - HOUSING_RIGHT}" '
                f'height="{BOTTOM - PRESS_Y + 14}" rx="6" fill="url(#trough)" class="outline"/>')
    body.append(f'<rect x="{HOUSING_RIGHT - 4}" y="{BOTTOM + 2}" width="{RIGHT + 20 - HOUSING_RIGHT}" height="6" '
                f'fill="{P["claret"]}" opacity="0.45"/>')
    defs = (linear("wall", tint(STONE, 0.15), shade(STONE, 0.22))
            + linear("floor", tint(P["wood"], 0.1), shade(P["wood"], 0.45))
            + linear("trough", shade(P["wood"], 0.25), shade(P["wood"], 0.55))
            + steel_defs())
    return svg(width, height, "".join(body), defs=defs)


def barrel(x, y, w, h):
    """A barrel on its side, its round end towards the viewer."""
    cx, cy = x + w / 2, y + h / 2
    out = f'<ellipse cx="{cx}" cy="{cy}" rx="{w / 2}" ry="{h / 2}" fill="url(#oak_v)" class="outline"/>'
    for r in (0.92, 0.62):
        out += (f'<ellipse cx="{cx}" cy="{cy}" rx="{w / 2 * r:.1f}" ry="{h / 2 * r:.1f}" fill="none" '
                f'stroke="{IRON}" stroke-width="4"/>')
    out += f'<circle cx="{cx}" cy="{cy}" r="5" fill="{shade(P["wood"], 0.5)}"/>'
    return out


# The press frame ------------------------------------------------------------

def grid_left(count):
    return RIGHT - 60 * count


def frame_left(count):
    """The left post beside the grid, and for narrower boards the boarded
    panel that closes the frame up to it."""
    left = grid_left(count)
    widest = grid_left(5) - POST
    body = []
    if count < 5:
        body.append(planks(widest, TOP - 14, left - widest, PRESS_Y - 16 - TOP + 14))
        # A bunch of grapes painted on the panel.
        cx = (widest + left - POST) / 2 + POST / 2
        body.append(f'<g opacity="0.85">{vine_leaf(cx, 260, 34, -20)}</g>')
        for i, (gx, gy) in enumerate(((0, 0), (14, 0), (-14, 0), (7, 12), (-7, 12), (0, 24))):
            body.append(grape(cx + gx, 290 + gy, 8, "url(#grape_black)"))
    body.append(f'<rect x="{left - POST}" y="{TOP - 14}" width="{POST}" height="{PRESS_Y - 16 - TOP + 14}" '
                f'fill="url(#oak)" class="outline"/>')
    for y in range(TOP + 40, PRESS_Y - 40, 120):
        body.append(f'<rect x="{left - POST - 2}" y="{y}" width="{POST + 4}" height="12" fill="url(#iron)" '
                    f'class="thin"/>')
        body.append(rivets(left - POST + 6, left - 6, y + 6, step=POST - 12, r=2))
    if count == 5:
        body.append(hopper())
        # The right post, down to the press box.
        body.append(f'<rect x="{RIGHT}" y="{TOP - 14}" width="{POST}" height="{PRESS_Y - 12 - TOP + 14}" '
                    f'fill="url(#oak)" class="outline"/>')
    return svg(1024, 768, "".join(body), defs=steel_defs())


def hopper():
    """The hopper over the grid, where the lines come in: its lip hides a
    line until it drops into the top row."""
    x0, x1 = grid_left(5) - POST - 10, RIGHT + POST + 10
    return (f'<path d="M{x0},{TOP - 2} L{x0 + 20},0 L{x1 - 20},0 L{x1},{TOP - 2} Z" fill="url(#oak_v)" '
            f'class="outline"/>'
            f'<rect x="{x0 - 6}" y="{TOP - 6}" width="{x1 - x0 + 12}" height="14" rx="4" fill="url(#iron)" '
            f'class="thin"/>' + rivets(x0 + 8, x1 - 8, TOP + 1, step=30, r=2.5))


def right_back(width, height):
    """Behind the wine jet: the shadowed mouth of the spout."""
    return svg(width, height,
               '<ellipse cx="918" cy="662" rx="16" ry="9" fill="#2A1410" opacity="0.85"/>')


def right(width, height):
    """The press box's body, which takes the squashed row in; the frame's
    right post above it."""
    x0, y0, x1, y1 = RIGHT - 4, PRESS_Y - 22, 905, BOTTOM + 18
    body = (f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="10" fill="url(#steel)" '
            f'class="outline"/>'
            # The spout on the box's right side.
            f'<path d="M{x1 - 4},648 L930,652 L930,672 L{x1 - 4},676 Z" fill="url(#copper)" class="thin"/>'
            f'<rect x="924" y="648" width="10" height="28" rx="3" fill="url(#copper)" class="thin"/>')
    return svg(width, height, body, defs=steel_defs())


def front_plate(width, height):
    """The box's front: iron bands and rivets, a wine stain under the
    mouth the piston head enters."""
    x0, y0, x1, y1 = RIGHT + 14, PRESS_Y - 22, 905, BOTTOM + 18
    body = (f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="10" fill="url(#steel)" '
            f'class="outline"/>'
            f'<rect x="{x0 + 10}" y="{y0 + 12}" width="{x1 - x0 - 20}" height="{y1 - y0 - 24}" rx="6" '
            f'fill="none" stroke="{shade(STEEL, 0.45)}" stroke-width="2"/>'
            + rivets(x0 + 14, x1 - 14, y0 + 7, step=24) + rivets(x0 + 14, x1 - 14, y1 - 7, step=24)
            + f'<text x="{(x0 + x1) / 2:.0f}" y="{(y0 + y1) / 2 + 9:.0f}" text-anchor="middle" '
              f'font-family="DejaVu Serif" font-weight="bold" font-size="26" fill="{shade(STEEL, 0.55)}" '
              f'opacity="0.8">TORCULAR</text>'
            + f'<path d="M{x0},{BOTTOM - 10} q10,14 22,4 q8,10 16,2" fill="{P["claret"]}" opacity="0.6"/>')
    return svg(width, height, body, defs=steel_defs())


# The piston ------------------------------------------------------------------

def squasher_body(width, height):
    """The housing that drives the piston, with a notch in its top where the
    flywheel shows, and the rod's sleeve on its right side."""
    notch_cx, notch_cy, notch_r = 97, 639, 66
    top = 596
    body = (f'<path d="M0,{top} L{notch_cx - notch_r},{top} A{notch_r},{notch_r} 0 0 0 {notch_cx + notch_r},{top} '
            f'L{HOUSING_RIGHT - 12},{top} Q{HOUSING_RIGHT},{top} {HOUSING_RIGHT},{top + 12} L{HOUSING_RIGHT},768 L0,768 Z" '
            f'fill="url(#iron)" class="outline"/>'
            f'<rect x="{HOUSING_RIGHT - 30}" y="{ROD_Y - 22}" width="34" height="44" rx="6" fill="url(#steel)" '
            f'class="outline"/>'
            + rivets(18, HOUSING_RIGHT - 40, 740, step=30)
            + f'<rect x="150" y="690" width="110" height="28" rx="5" fill="url(#copper)" class="thin"/>'
              f'<text x="205" y="710" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
              f'font-size="15" fill="{P["ink"]}">PRESS</text>')
    return svg(width, height, body, defs=steel_defs())


def piston_squasher(width, height):
    """The rod, long enough to stay in the housing at the stroke's end."""
    return svg(width, height,
               f'<rect x="2" y="3" width="{width - 4}" height="{height - 6}" rx="{(height - 6) / 2}" '
               f'fill="url(#steel)" class="thin"/>'
               f'<rect x="6" y="6" width="{width - 12}" height="3" fill="#FFFFFF" opacity="0.45"/>',
               defs=steel_defs())


def piston_head(width, height):
    """The press plate: an oak block banded with iron."""
    return svg(width, height,
               f'<rect x="3" y="2" width="{width - 6}" height="{height - 4}" rx="6" fill="url(#oak)" '
               f'class="outline"/>'
               f'<rect x="{width - 14}" y="2" width="11" height="{height - 4}" rx="3" fill="url(#iron)" class="thin"/>'
               f'<rect x="3" y="{height / 2 - 5}" width="{width - 6}" height="10" fill="url(#iron)" class="thin"/>'
               + rivets(width - 8.5, width - 8.5, 12, r=2.2) + rivets(width - 8.5, width - 8.5, height - 12, r=2.2),
               defs=steel_defs())


def gear(width, height):
    """The flywheel's cog wheel."""
    cx, cy, r = width / 2, height / 2, width / 2 - 6
    teeth = ""
    for i in range(16):
        a = i * 360 / 16
        teeth += (f'<rect x="{cx - 6}" y="{cy - r - 4}" width="12" height="14" rx="2" fill="url(#iron)" '
                  f'class="thin" transform="rotate({a} {cx} {cy})"/>')
    spokes = "".join(f'<rect x="{cx - 4}" y="{cy - r + 14}" width="8" height="{2 * r - 28}" fill="url(#iron)" '
                     f'transform="rotate({a} {cx} {cy})"/>' for a in (0, 60, 120))
    return svg(width, height,
               teeth + f'<circle cx="{cx}" cy="{cy}" r="{r - 4}" fill="url(#iron)" class="outline"/>'
               f'<circle cx="{cx}" cy="{cy}" r="{r - 14}" fill="{shade(IRON, 0.45)}"/>' + spokes,
               defs=steel_defs())


def disk(width, height):
    cx, cy, r = width / 2, height / 2, width / 2 - 3
    return svg(width, height,
               f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#copper)" class="outline"/>'
               f'<circle cx="{cx}" cy="{cy}" r="{r / 3:.1f}" fill="{P["ink"]}"/>'
               f'<circle cx="{cx - r / 3:.1f}" cy="{cy - r / 3:.1f}" r="{r / 5:.1f}" class="gloss"/>',
               defs=steel_defs())


def chimney(width, height):
    """The chimney's cap, from which the steam puffs."""
    return svg(width, height,
               f'<rect x="12" y="{height / 2 - 4}" width="{width - 24}" height="{height / 2}" fill="url(#iron)" '
               f'class="outline"/>'
               f'<rect x="4" y="{height / 2 - 14}" width="{width - 8}" height="14" rx="4" fill="url(#copper)" '
               f'class="outline"/>', defs=steel_defs())


def chimney_stick(width, height):
    """The pipe from the housing up to the chimney's cap."""
    return svg(width, height,
               f'<rect x="5" y="0" width="{width - 10}" height="{height}" fill="url(#steel_h)" class="thin"/>'
               + "".join(f'<rect x="2" y="{y}" width="{width - 4}" height="8" rx="2" fill="url(#iron)" class="thin"/>'
                         for y in range(40, height - 20, 70)), defs=steel_defs())


def funnel_back(width, height):
    """The funnel's far rim and its dark inside."""
    return svg(width, height,
               f'<ellipse cx="{width / 2}" cy="{height / 2}" rx="{width / 2 - 3}" ry="{height / 2 - 8}" '
               f'fill="#3A1A14" class="outline"/>'
               f'<ellipse cx="{width / 2}" cy="{height / 2 + 4}" rx="{width / 2 - 14}" ry="{height / 2 - 16}" '
               f'fill="{P["claret"]}" opacity="0.8"/>')


def funnel_front(width, height):
    """The funnel's cone, which the picture places 49 pixels right of and 37
    below its rim's middle, over a tub of wine."""
    cx = width / 2 - 49  # the rim's middle
    top = height / 2 - 37
    return svg(width, height,
               f'<path d="M{cx - 42},{top} L{cx + 42},{top} L{cx + 10},{top + 34} L{cx + 10},{height} '
               f'L{cx - 10},{height} L{cx - 10},{top + 34} Z" fill="url(#copper)" class="outline"/>'
               f'<path d="M{cx - 36},{top + 3} L{cx - 22},{top + 3} L{cx - 4},{top + 30} Z" class="gloss"/>',
               defs=steel_defs())


# The gauge -------------------------------------------------------------------

def pressure_back(width, height):
    """The gauge's dome: its face with the scale, the five lamp sockets on
    its upper rim. The pivot is at (126, 176)."""
    cx, cy = 126, 176
    body = [f'<path d="M6,{cy + 40} L6,{cy - 40} A120,150 0 0 1 246,{cy - 40} L246,{cy + 40} Z" '
            f'fill="url(#brass)" class="outline"/>',
            f'<path d="M18,{cy + 30} L18,{cy - 40} A108,138 0 0 1 234,{cy - 40} L234,{cy + 30} Z" '
            f'fill="url(#face)"/>']
    # The scale: green to red along the arc the pointer sweeps.
    for i in range(13):
        a = math.radians(-30 + i * 5)
        x1, y1 = cx + 100 * math.sin(a), cy - 100 * math.cos(a)
        x2, y2 = cx + (88 if i % 3 == 0 else 93) * math.sin(a), cy - (88 if i % 3 == 0 else 93) * math.cos(a)
        colour = mix_scale(i / 12)
        body.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
                    f'stroke-width="{4 if i % 3 == 0 else 2.5}" stroke-linecap="round"/>')
    for lx, ly in ((-51, -101), (-27, -120), (1, -127), (30, -120), (54, -101)):
        body.append(f'<circle cx="{cx + lx}" cy="{cy + ly}" r="11" fill="{shade(IRON, 0.2)}" class="thin"/>'
                    f'<circle cx="{cx + lx}" cy="{cy + ly}" r="7" fill="#5A4A3A"/>')
    defs = (linear("brass", tint(P["gold"], 0.3), shade(P["gold"], 0.35))
            + radial("face", P["highlight"], P["parchment_shade"], cx=0.5, cy=0.55, r=0.7))
    return svg(width, height, "".join(body), defs=defs)


def mix_scale(t):
    from art import mix
    return mix("#4E9A3A", "#C0392B", t)


def pressure_frame(width, height):
    """The gauge's glass rim and the pointer's cap, over the pointer; the
    pivot is at (126, 182)."""
    cx, cy = 126, 182
    return svg(width, height,
               f'<path d="M12,{cy + 34} L12,{cy - 34} A114,144 0 0 1 240,{cy - 34} L240,{cy + 34}" fill="none" '
               f'stroke="url(#brass)" stroke-width="9"/>'
               f'<path d="M22,{cy - 40} A104,134 0 0 1 120,{cy - 168}" fill="none" stroke="#FFFFFF" '
               f'stroke-width="5" opacity="0.35" stroke-linecap="round"/>'
               f'<rect x="6" y="{cy + 26}" width="240" height="{height - cy - 30}" rx="8" fill="url(#brass)" '
               f'class="outline"/>'
               f'<circle cx="{cx}" cy="{cy}" r="13" fill="url(#iron)" class="outline"/>'
               f'<circle cx="{cx - 4}" cy="{cy - 4}" r="4" class="gloss"/>',
               defs=linear("brass", tint(P["gold"], 0.3), shade(P["gold"], 0.35)) + steel_defs())


def pressure_pointer(width, height):
    """The needle, pointing up from its pivot 116 pixels below its top."""
    cx = width / 2
    return svg(width, height,
               f'<path d="M{cx},4 L{cx + 5},116 L{cx},{height - 4} L{cx - 5},116 Z" fill="#B0281E" class="thin"/>')


def lamp(width, height, colour):
    """A lit combo lamp: a glowing bulb."""
    c = "#" + colour
    cx, cy = width / 2, height / 2
    return svg(width, height,
               f'<circle cx="{cx}" cy="{cy}" r="{width / 2 - 1}" fill="url(#glow)"/>'
               f'<circle cx="{cx}" cy="{cy}" r="7.5" fill="{tint(c, 0.35)}" stroke="{shade(c, 0.4)}" stroke-width="1.2"/>'
               f'<circle cx="{cx - 2.5}" cy="{cy - 2.5}" r="2.5" fill="#FFFFFF" opacity="0.8"/>',
               defs=(f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{c}" '
                     f'stop-opacity="0.9"/><stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>'))


def speed_ring(width, height, frame):
    """A frame of the speed-up burst: a golden ring spreading out round the
    multiplier with sparks."""
    t = int(frame) / 5.0
    cx, cy = width / 2, height / 2
    r = 30 + 44 * t
    sparks = ""
    for i in range(10):
        a = math.radians(i * 36 + 10 * t)
        d = r + 6
        sparks += (f'<path d="M{cx + d * math.cos(a):.1f},{cy + d * math.sin(a):.1f} '
                   f'l{8 * math.cos(a):.1f},{8 * math.sin(a):.1f}" stroke="{P["highlight"]}" stroke-width="3" '
                   f'stroke-linecap="round" opacity="{1 - 0.7 * t:.2f}"/>')
    return svg(width, height,
               f'<circle cx="{cx}" cy="{cy}" r="{r:.1f}" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="{10 - 6 * t:.1f}" opacity="{1 - 0.6 * t:.2f}"/>' + sparks)


def bonus_badge(width, height):
    """The production bonus: a wax seal with a ribbon, its middle left plain
    for the bonus figure and the caption under it."""
    cx, cy = width / 2, height / 2 - 6
    points = []
    for i in range(48):
        a = math.radians(i * 7.5)
        rr = 82 if i % 2 == 0 else 74
        points.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return svg(width, height,
               f'<path d="M{cx - 40},{cy + 50} L{cx - 62},{height - 4} L{cx - 38},{height - 18} L{cx - 22},{height - 2} '
               f'L{cx - 10},{cy + 60} Z" fill="{P["claret"]}" class="thin"/>'
               f'<path d="M{cx + 40},{cy + 50} L{cx + 62},{height - 4} L{cx + 38},{height - 18} L{cx + 22},{height - 2} '
               f'L{cx + 10},{cy + 60} Z" fill="{P["claret"]}" class="thin"/>'
               f'<polygon points="{" ".join(points)}" fill="url(#seal)" class="outline"/>'
               f'<circle cx="{cx}" cy="{cy}" r="64" fill="none" stroke="{P["gold"]}" stroke-width="3"/>'
               f'<circle cx="{cx}" cy="{cy}" r="58" fill="{P["highlight"]}" opacity="0.92"/>',
               defs=radial("seal", tint(P["gold"], 0.5), shade(P["gold"], 0.25)))


# The panels ------------------------------------------------------------------

def pattern(width, height):
    """The recipe card: a parchment panel with a title band, the blend's
    name under it and a shelf where the recipe's grapes stand."""
    body = panel(width, height)
    body = body[:body.rindex("</svg>")]
    body += (f'<rect x="70" y="14" width="{width - 140}" height="34" rx="8" fill="url(#wood)" class="thin"/>'
             f'<text x="{width / 2}" y="38" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             f'font-size="19" fill="{P["highlight"]}">RECIPE</text>'
             f'<rect x="30" y="172" width="{width - 60}" height="70" rx="10" fill="{P["parchment_shade"]}" '
             f'opacity="0.8" stroke="{shade(P["parchment_shade"], 0.25)}" stroke-width="1.5"/>')
    return body + "</svg>\n"


def meter(width, height):
    """The production sign: a wooden board hung from two chains, its face
    parchment, where the bottle and the count stand."""
    body = (f'<line x1="40" y1="0" x2="52" y2="26" stroke="{IRON}" stroke-width="3" stroke-dasharray="5 3"/>'
            f'<line x1="{width - 40}" y1="0" x2="{width - 52}" y2="26" stroke="{IRON}" stroke-width="3" '
            f'stroke-dasharray="5 3"/>'
            f'<rect x="4" y="20" width="{width - 8}" height="{height - 24}" rx="14" fill="url(#wood)" class="outline"/>'
            f'<rect x="16" y="58" width="{width - 32}" height="{height - 74}" rx="8" fill="url(#parchment)" '
            f'class="thin"/>')
    return svg(width, height, body)


def star(width, height, full):
    cx, cy, r = width / 2, height / 2 + 1, width / 2 - 2
    points = " ".join(f"{cx + (r if i % 2 == 0 else r * 0.45) * math.sin(math.radians(i * 36)):.1f},"
                      f"{cy - (r if i % 2 == 0 else r * 0.45) * math.cos(math.radians(i * 36)):.1f}" for i in range(10))
    fill = "url(#gold)" if full == "full" else P["parchment_shade"]
    return svg(width, height, f'<polygon points="{points}" fill="{fill}" class="thin"/>')


def clock_back(width, height):
    """The clock's plaque, round the dial at (786, 67)."""
    return svg(width, height,
               f'<circle cx="786" cy="67" r="64" fill="url(#wood)" class="outline"/>'
               f'<circle cx="786" cy="67" r="58" fill="none" stroke="{P["gold"]}" stroke-width="3"/>')


def plaque(width, height, look):
    """A wooden plaque for a button; its label is written over it."""
    fill = {"wood": "url(#wood)", "gold": "url(#gold)", "claret": "url(#claret)"}[look]
    return svg(width, height,
               f'<rect x="3" y="5" width="{width - 6}" height="{height - 7}" rx="{(height - 8) / 2}" class="shadow"/>'
               f'<rect x="2" y="2" width="{width - 6}" height="{height - 8}" rx="{(height - 8) / 2}" fill="{fill}" '
               f'class="outline"/>'
               f'<rect x="{height / 2}" y="6" width="{width - height - 4}" height="{(height - 8) / 4:.1f}" '
               f'rx="3" fill="#FFFFFF" opacity="0.25"/>',
               defs=linear("claret", tint(P["claret"], 0.3), shade(P["claret"], 0.2)))


def square(width, height):
    """A cell of the grid: a shallow wooden slot."""
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="{shade(P["wood"], 0.35)}"/>'
               f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="6" fill="url(#slot)"/>'
               f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="6" fill="none" '
               f'stroke="{shade(P["wood"], 0.6)}" stroke-width="1.5"/>',
               defs=linear("slot", shade(P["wood"], 0.45), tint(P["wood"], 0.05)))


def highlight(width, height):
    """The selected grape's golden halo."""
    return svg(width, height,
               f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="10" fill="url(#halo)" '
               f'stroke="{P["gold"]}" stroke-width="4"/>',
               defs=(f'<radialGradient id="halo" cx="0.5" cy="0.5" r="0.6"><stop offset="0.4" '
                     f'stop-color="{P["highlight"]}" stop-opacity="0.85"/><stop offset="1" stop-color="{P["gold"]}" '
                     f'stop-opacity="0.6"/></radialGradient>'))


# Cursors ---------------------------------------------------------------------

def no_cursor(width, height):
    """An empty pointer: magenta only, all transparent."""
    return svg(width, height, f'<rect width="{width}" height="{height}" fill="#FF00FF"/>')


def puff(width, height):
    """A soft white cloud of steam."""
    return svg(width, height,
               f'<circle cx="{width / 2}" cy="{height / 2}" r="{width / 2}" fill="url(#cloud)"/>',
               defs=('<radialGradient id="cloud" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF" '
                     'stop-opacity="0.9"/><stop offset="0.6" stop-color="#F2F2F2" stop-opacity="0.5"/>'
                     '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'))


def drop(width, height):
    """A drop of wine, white so that the effect tints it the wine's colour."""
    cx = width / 2
    return svg(width, height,
               f'<path d="M{cx},1 Q{width - 2},{height * 0.55} {cx},{height - 1} Q2,{height * 0.55} {cx},1 Z" '
               f'fill="#FFFFFF"/>'
               f'<ellipse cx="{cx - 2}" cy="{height * 0.6}" rx="1.6" ry="2.5" fill="#FFFFFF" opacity="0.5"/>')


def note(width, height):
    """The lesson's note: the dialog panel."""
    return panel(width, height)


if __name__ == "__main__":
    pictures = {
        "background": background, "right_back": right_back, "right": right, "front_plate": front_plate,
        "left": lambda w, h, count: frame_left(int(count)),
        "squasher_body": squasher_body, "piston_squasher": piston_squasher, "piston_head": piston_head,
        "gear": gear, "disk": disk, "chimney": chimney, "chimney_stick": chimney_stick,
        "funnel_back": funnel_back, "funnel_front": funnel_front,
        "pressure_back": pressure_back, "pressure_frame": pressure_frame, "pressure_pointer": pressure_pointer,
        "lamp": lamp, "speed": speed_ring, "bonus": bonus_badge, "pattern": pattern, "meter": meter,
        "star": star, "clock_back": clock_back, "plaque": plaque, "square": square, "highlight": highlight,
        "nocursor": no_cursor, "puff": puff, "drop": drop, "note": note,
    }
    args = sys.argv[1:]
    if "--out" in args:
        # An animation's frame, written where the packer looks for it.
        at = args.index("--out")
        out = args[at + 1]
        del args[at:at + 2]
        with open(out, "w", encoding="utf-8") as target:
            sys.stdout = target
            print_picture("combining.py", pictures, args)
    else:
        print_picture("combining.py", pictures, args)
