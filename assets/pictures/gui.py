#!/usr/bin/env python3
"""The interface's shared pieces: the dialog panel (parchment in a wooden
frame with a gold accent line), the gold button plaque in its four states
(normal, hover lighter, pressed darker and 1 px lower, disabled
desaturated), the backdrop of hills and vineyards under a summer sky
that screens and dialogs stand on, the sunken parchment box of entry
fields, and the slider: a wooden groove in three parts (rounded top,
middle that the slider stretches, rounded bottom; made upright, the
engine turns them for a level slider) and its gold knob (normal, hover
lighter).

    gui.py panel <width> <height>
    gui.py button <normal|hover|pressed|disabled> <width> <height> [check|cross]
    gui.py cursor <size>
    gui.py backdrop <width> <height>
    gui.py field <width> <height>
    gui.py rail <top|middle|bottom> <width> <height>
    gui.py knob <normal|hover> <size>
"""
import math
import sys

from art import PALETTE as P, linear, mix, radial, shade, svg, tint

FRAME = 14      # the wooden frame's width
RADIUS = 18     # the panel's corner
MARGIN = 4      # room for the outline and the shadow


def panel(width, height):
    w, h = width - 2 * MARGIN, height - 2 * MARGIN
    inner_w, inner_h = w - 2 * FRAME, h - 2 * FRAME
    return svg(width, height,
               f'<rect x="{MARGIN + 2}" y="{MARGIN + 3}" width="{w}" height="{h}" rx="{RADIUS}" class="shadow"/>'
               f'<rect x="{MARGIN}" y="{MARGIN}" width="{w}" height="{h}" rx="{RADIUS}" fill="url(#wood)" '
               f'class="outline"/>'
               # the grain of the frame
               f'<rect x="{MARGIN + 5}" y="{MARGIN + 5}" width="{w - 10}" height="{h - 10}" rx="{RADIUS - 4}" '
               f'fill="none" stroke="{tint(P["wood"], 0.35)}" stroke-width="1.2" opacity="0.6"/>'
               f'<rect x="{MARGIN + FRAME}" y="{MARGIN + FRAME}" width="{inner_w}" height="{inner_h}" '
               f'rx="{RADIUS - FRAME / 2}" fill="url(#parchment)" class="thin"/>'
               # the gold accent line inside the frame
               f'<rect x="{MARGIN + FRAME + 5}" y="{MARGIN + FRAME + 5}" width="{inner_w - 10}" '
               f'height="{inner_h - 10}" rx="{RADIUS - FRAME / 2 - 4}" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="2"/>')


def desaturated(colour, amount=0.75):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    grey = round(0.3 * r + 0.59 * g + 0.11 * b)
    return mix(colour, "#%02X%02X%02X" % (grey, grey, grey), amount)


def mark(kind, x, y, size):
    """The sign of a dialog's answer at the plaque's left: a green tick for
    yes and a claret cross for no."""
    s = size / 20.0
    shape = ("M-8,0 L-3,6 L8,-7" if kind == "check" else "M-6,-6 L6,6 M6,-6 L-6,6")
    colour = P["leaf"] if kind == "check" else P["claret"]
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})">'
            f'<path d="{shape}" fill="none" stroke="{P["ink"]}" stroke-width="6.5" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{shape}" fill="none" stroke="{colour}" stroke-width="3.5" stroke-linecap="round" '
            f'stroke-linejoin="round"/></g>')


def button(state, width, height, sign=None):
    gold = P["gold"]
    top, bottom, gloss, drop = tint(gold, 0.45), shade(gold, 0.2), 0.35, 0
    if state == "hover":
        top, bottom, gloss = tint(gold, 0.65), tint(gold, 0.1), 0.45
    elif state == "pressed":
        top, bottom, gloss, drop = shade(gold, 0.1), shade(gold, 0.35), 0.15, 1
    elif state == "disabled":
        top, bottom, gloss = desaturated(top), desaturated(bottom), 0.2
    elif state != "normal":
        sys.exit("gui.py: no button state " + state)
    w, h = width - 2 * MARGIN, height - 2 * MARGIN - 1
    r = h / 2
    y = MARGIN + drop
    shadow = "" if drop else (f'<rect x="{MARGIN + 1}" y="{MARGIN + 2}" width="{w}" height="{h}" rx="{r}" '
                              f'class="shadow"/>')
    return svg(width, height,
               shadow +
               f'<rect x="{MARGIN}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#plaque)" '
               f'class="outline"/>'
               f'<rect x="{MARGIN + r / 2}" y="{y + 3}" width="{w - r}" height="{h / 3}" rx="{h / 6}" '
               f'fill="#FFFFFF" opacity="{gloss}"/>'
               + (mark(sign, MARGIN + r + 2, y + h / 2, h * 0.55) if sign else ""),
               defs=linear("plaque", top, bottom))


def cursor(size):
    """The mouse pointer: a gold arrow with a dark outline on magenta, the
    cursor's transparent colour. Its edges are not smoothed, since a pixel
    half magenta would show as a pink fringe."""
    s = size / 32.0
    arrow = "M2,2 L2,26 L8,20 L12,30 L17,28 L13,18 L22,18 Z"
    return svg(size, size,
               f'<rect width="{size}" height="{size}" fill="#FF00FF"/>'
               f'<g transform="scale({s:.3f})" shape-rendering="crispEdges">'
               f'<path d="{arrow}" fill="{tint(P["gold"], 0.35)}" stroke="{P["ink"]}" stroke-width="2" '
               f'stroke-linejoin="round"/>'
               f'<path d="M5,8 L5,20 L9,16" fill="none" stroke="{P["highlight"]}" stroke-width="1.5"/></g>')


def crest(width, top, depth, phase, steps=32):
    """The points of a hill's crest: a gentle wave at height top."""
    return [(width * i / steps, top + depth * math.sin(i / steps * math.pi * 1.3 + phase))
            for i in range(steps + 1)]


def path_through(points):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points)


def hill(ident, width, height, top, depth, colour, phase, rows=0, row_colour=None):
    """A hill across the picture, with rows of vines that follow its crest."""
    outline = path_through(crest(width, top, depth, phase)) + f" L{width},{height} L0,{height} Z"
    out = [f'<clipPath id="{ident}"><path d="{outline}"/></clipPath>', f'<path d="{outline}" fill="{colour}"/>']
    for r in range(rows):
        # Rows come closer to the viewer, thicker and further apart.
        near = (r + 1) / rows
        offset = 14 + (height - top) * 0.55 * near * near
        size = 2.5 + 5 * near
        row = path_through([(x, y + offset) for x, y in crest(width, top, depth, phase)])
        out.append(f'<path d="{row}" clip-path="url(#{ident})" fill="none" stroke="{row_colour}" '
                   f'stroke-width="{size:.1f}" stroke-dasharray="{size * 1.3:.1f} {size * 2.2:.1f}" '
                   f'stroke-linecap="round"/>')
    return "".join(out)


def cypress(x, bottom, height):
    return (f'<ellipse cx="{x:.1f}" cy="{bottom - height / 2:.1f}" rx="{height / 6:.1f}" ry="{height / 2:.1f}" '
            f'fill="{shade(P["leaf"], 0.35)}"/>')


def backdrop(width, height):
    sky = linear("sky", P["haze"], P["sky"], y1=1, y2=0)
    sun = ('<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">'
           f'<stop offset="0" stop-color="{P["highlight"]}"/><stop offset="0.35" stop-color="{P["white_wine"]}" '
           'stop-opacity="0.9"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    trees = "".join(cypress(width * f, height * 0.53 + 8, 34 + 10 * (i % 2))
                    for i, f in enumerate((0.62, 0.65, 0.68, 0.86)))
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#sky)"/>'
               f'<circle cx="{width * 0.18:.0f}" cy="{height * 0.16:.0f}" r="{height * 0.22:.0f}" fill="url(#sun)"/>'
               + hill("far", width, height, height * 0.52, 22, tint(P["hills"], 0.45), 0.4) + trees
               + hill("middle", width, height, height * 0.62, 30, P["hills"], 2.1, 4, shade(P["hills"], 0.3))
               + hill("near", width, height, height * 0.78, 26, P["leaf"], 4.0, 4, shade(P["leaf"], 0.35)),
               defs=sky + sun)


def field(width, height):
    """A parchment box sunk into the panel: the shadow falls inside, from the
    upper left."""
    w, h = width - 2, height - 2
    return svg(width, height,
               f'<rect x="1" y="1" width="{w}" height="{h}" rx="6" fill="{tint(P["parchment"], 0.5)}" '
               f'class="thin"/>'
               f'<path d="M3,{h - 2} L3,7 Q3,3 7,3 L{w - 2},3" fill="none" stroke="{P["parchment_shade"]}" '
               f'stroke-width="3" stroke-linecap="round"/>')


def rail(part, width, height):
    """One part of the groove, which runs top to bottom; the top and the
    bottom part round it off, the middle one repeats when stretched."""
    groove = width - 4
    x = (width - groove) / 2
    r = groove / 2
    if part == "middle":
        shape = f'<rect x="{x}" y="-2" width="{groove}" height="{height + 4}" fill="url(#groove)"/>'
        sides = (f'<path d="M{x},0 L{x},{height} M{x + groove},0 L{x + groove},{height}" class="thin" '
                 f'fill="none"/>')
        return svg(width, height, shape + sides, defs=linear("groove", shade(P["wood"], 0.45), P["wood"],
                                                             x2=1, y2=0))
    if part not in ("top", "bottom"):
        sys.exit("gui.py: no rail part " + part)
    # The rounded end at the top; the bottom part is its mirror image, so the
    # groove's shading across stays the same.
    turn = f' transform="translate(0 {height}) scale(1 -1)"' if part == "bottom" else ""
    cap = (f'<path d="M{x},{height + 2} L{x},{r + 1} A{r},{r} 0 0 1 {x + groove},{r + 1} '
           f'L{x + groove},{height + 2} Z" fill="url(#groove)" class="thin"/>')
    return svg(width, height, f'<g{turn}>{cap}</g>',
               defs=linear("groove", shade(P["wood"], 0.45), P["wood"], x2=1, y2=0))


def knob(state, size):
    """The slider's round gold knob with a groove across it to hold."""
    light = {"normal": 0.45, "hover": 0.7}.get(state)
    if light is None:
        sys.exit("gui.py: no knob state " + state)
    c = size / 2
    r = c - 3
    return svg(size, size,
               f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>'
               f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#knob)" class="outline"/>'
               f'<path d="M{c - r * 0.5},{c} L{c + r * 0.5},{c}" stroke="{shade(P["gold"], 0.45)}" '
               f'stroke-width="2" stroke-linecap="round"/>'
               f'<ellipse cx="{c - r * 0.3}" cy="{c - r * 0.45}" rx="{r * 0.4}" ry="{r * 0.22}" class="gloss"/>',
               defs=radial("knob", tint(P["gold"], light), shade(P["gold"], 0.2)))


def main(args):
    if len(args) == 3 and args[0] == "panel":
        sys.stdout.write(panel(int(args[1]), int(args[2])))
    elif len(args) == 3 and args[0] == "backdrop":
        sys.stdout.write(backdrop(int(args[1]), int(args[2])))
    elif len(args) in (4, 5) and args[0] == "button":
        sys.stdout.write(button(args[1], int(args[2]), int(args[3]), args[4] if len(args) == 5 else None))
    elif len(args) == 2 and args[0] == "cursor":
        sys.stdout.write(cursor(int(args[1])))
    elif len(args) == 3 and args[0] == "field":
        sys.stdout.write(field(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "rail":
        sys.stdout.write(rail(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "knob":
        sys.stdout.write(knob(args[1], int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
