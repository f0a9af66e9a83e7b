#!/usr/bin/env python3
"""Pieces of the career's screens: the badges that mark a country's request
on the scene, the map and the guild (a gold star with "!" for a new one, a
claret wax seal with a tick for an accepted one), the tutorial's panels (wide,
tall and the small note it shows beside a control) and its arrow, and the
small panel of the best-price tooltip.

    career.py new <size>
    career.py accepted <size>
    career.py tutorial <width> <height>
    career.py note <width> <height>
    career.py arrow <up|down|left|right> <width> <height>
    career.py bestprice <width> <height>
"""
import math
import sys

from art import PALETTE as P, grape, radial, shade, svg, tint, vine_leaf
import gui


def badge(size, radius, fill, inside):
    """A round badge whose edge lies at radius(i) for 48 steps round it,
    with its drop shadow, filled with the radial gradient (light, dark)."""
    c = size / 2
    points = " ".join(f"{c + radius(i) * math.cos(math.pi * i / 24 - math.pi / 2):.1f},"
                      f"{c + radius(i) * math.sin(math.pi * i / 24 - math.pi / 2):.1f}" for i in range(48))
    return svg(size, size,
               f'<polygon points="{points}" class="shadow" transform="translate(1 2)"/>'
               f'<polygon points="{points}" fill="url(#badge)" class="outline"/>' + inside,
               defs=radial("badge", *fill))


def star(size):
    c = size / 2
    outer, inner = c - 3, c * 0.66
    mark = (f'<circle cx="{c:.1f}" cy="{c:.1f}" r="{inner - 3:.1f}" fill="{P["highlight"]}" opacity="0.5"/>'
            f'<path d="M{c - 3.2:.1f},{c - c * 0.42:.1f} L{c + 3.2:.1f},{c - c * 0.42:.1f} L{c + 1.8:.1f},'
            f'{c + c * 0.12:.1f} L{c - 1.8:.1f},{c + c * 0.12:.1f} Z" fill="{P["claret"]}" class="thin"/>'
            f'<circle cx="{c:.1f}" cy="{c + c * 0.32:.1f}" r="3.2" fill="{P["claret"]}" class="thin"/>')
    return badge(size, lambda i: outer if i % 4 == 0 else inner if i % 4 == 2 else (outer + inner) / 2,
                 (tint(P["gold"], 0.6), shade(P["gold"], 0.15)), mark)


def seal(size):
    c = size / 2
    tick = (f'<circle cx="{c:.1f}" cy="{c:.1f}" r="{c * 0.62:.1f}" fill="none" stroke="{shade(P["claret"], 0.3)}" '
            f'stroke-width="1.5"/>'
            f'<path d="M{c - c * 0.36:.1f},{c + 1:.1f} L{c - c * 0.08:.1f},{c + c * 0.3:.1f} '
            f'L{c + c * 0.4:.1f},{c - c * 0.32:.1f}" fill="none" stroke="{P["highlight"]}" stroke-width="4.5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<ellipse cx="{c * 0.7:.1f}" cy="{c * 0.55:.1f}" rx="{c * 0.25:.1f}" ry="{c * 0.12:.1f}" class="gloss"/>')
    return badge(size, lambda i: c - 4 + 1.6 * math.sin(i * 2.3) + (1.2 if i % 3 == 0 else 0),
                 (tint(P["red_wine"], 0.3), shade(P["claret"], 0.2)), tick)


def tutorial(width, height):
    """The shared dialog panel with a bunch of grapes hanging from a leaf at
    its top-right corner."""
    panel = gui.panel(width, height)
    x, y = width - 34, 30
    grapes = "".join(grape(x + dx, y + dy, 6, "url(#grape_black)")
                     for dx, dy in ((-6, 6), (6, 6), (0, 16), (-10, 16), (10, 16), (-4, 26), (6, 26), (0, 35)))
    ornament = vine_leaf(x - 14, y - 6, 34, -20) + grapes
    return panel.replace("</svg>", ornament + "</svg>")


def note(width, height):
    """The tutorial's small note: parchment in a thin gold edge with a vine
    leaf pinned to its top-left corner."""
    w, h = width - 10, height - 10
    return svg(width, height,
               f'<rect x="6" y="8" width="{w}" height="{h}" rx="12" class="shadow"/>'
               f'<rect x="4" y="5" width="{w}" height="{h}" rx="12" fill="url(#parchment)" class="outline"/>'
               f'<rect x="10" y="11" width="{w - 12}" height="{h - 12}" rx="8" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="1.6"/>'
               + vine_leaf(20, 18, 26, -30))


# The arrow drawn pointing down in a box of 48 by 64; other directions turn it.
ARROW_TURN = {"down": 0, "left": 90, "up": 180, "right": 270}


def arrow(direction, width, height):
    """A fat golden arrow with its shadow, lit from the upper left, pointing
    in the direction; its tip touches the box's edge."""
    body = ("M14,4 L34,4 Q36,4 36,6 L36,34 L45,34 Q47,35 46,37 L26,61 Q24,63 22,61 L2,37 "
            "Q1,35 3,34 L12,34 L12,6 Q12,4 14,4 Z")
    gloss = "M16,8 L22,8 L22,36 L12,38 L16,34 Z"
    turn = ARROW_TURN[direction]
    # Turned about the middle of the 48 by 64 box, then moved into this box.
    place = f"translate({width / 2} {height / 2}) rotate({turn}) translate(-24 -32)"
    return svg(width, height,
               f'<g transform="{place}">'
               f'<path d="{body}" class="shadow" transform="translate(1.5 2)"/>'
               f'<path d="{body}" fill="url(#gold)" class="outline"/>'
               f'<path d="{gloss}" class="gloss"/></g>')


def bestprice(width, height):
    """A small parchment note in a thin wooden edge with a gold line."""
    w, h = width - 4, height - 5
    return svg(width, height,
               f'<rect x="3" y="4" width="{w}" height="{h}" rx="10" class="shadow"/>'
               f'<rect x="1" y="1" width="{w}" height="{h}" rx="10" fill="url(#wood)" class="outline"/>'
               f'<rect x="6" y="6" width="{w - 10}" height="{h - 10}" rx="7" fill="url(#parchment)" class="thin"/>'
               f'<rect x="9" y="9" width="{w - 16}" height="{h - 16}" rx="5" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="1.4"/>')


def main(args):
    if len(args) == 2 and args[0] == "new":
        sys.stdout.write(star(int(args[1])))
    elif len(args) == 2 and args[0] == "accepted":
        sys.stdout.write(seal(int(args[1])))
    elif len(args) == 3 and args[0] == "tutorial":
        sys.stdout.write(tutorial(int(args[1]), int(args[2])))
    elif len(args) == 3 and args[0] == "note":
        sys.stdout.write(note(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "arrow" and args[1] in ARROW_TURN:
        sys.stdout.write(arrow(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "bestprice":
        sys.stdout.write(bestprice(int(args[1]), int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
