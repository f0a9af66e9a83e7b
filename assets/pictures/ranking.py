#!/usr/bin/env python3
"""The ranking screen: its background (the summer backdrop with a gold
plaque at the top, where the mode's title slides, and a parchment panel
for the table) and the two boxes of a row: the name box, a parchment band
across the whole row with a gold medallion for the place, and the score
box, the cells of the weekly income, the three bonuses and the total.

    ranking.py bg <width> <height>
    ranking.py namebox <width> <height>
    ranking.py scorebox <width> <height>
"""
import sys

from art import PALETTE as P, linear, shade, svg, tint
import gui

# The score box's cells, left and right edges in the box (the box starts
# 180 pixels into the row): weekly income, wineries, blends, legendary wine,
# total. The texts the row lays over them are centred on these cells; the
# total's ends within the straight part of the name box's band.
CELLS = ((14, 166), (234, 326), (349, 441), (464, 556), (620, 740))
# The radius of the band's rounded ends.
BAND_RADIUS = 16


def bg(width, height):
    backdrop = gui.backdrop(width, height)
    inside = gui.panel(width - 24, height - 88)
    # The panel's own document, moved under the plaque.
    panel = inside[inside.index(">") + 1:inside.rindex("</svg>")]
    plaque_w, plaque_h = 280, 54
    px, py = (width - plaque_w) / 2, 20
    plaque = (f'<rect x="{px + 2}" y="{py + 3}" width="{plaque_w}" height="{plaque_h}" rx="{plaque_h / 2}" '
              f'class="shadow"/>'
              f'<rect x="{px}" y="{py}" width="{plaque_w}" height="{plaque_h}" rx="{plaque_h / 2}" fill="url(#plaquegold)" '
              f'class="outline"/>'
              f'<rect x="{px + 24}" y="{py + 5}" width="{plaque_w - 48}" height="{plaque_h / 3}" rx="{plaque_h / 6}" '
              f'class="gloss"/>')
    rule = (f'<path d="M70,196 L{width - 70},196" stroke="{P["gold"]}" stroke-width="2" stroke-linecap="round"/>')
    extra = (f'<defs>{linear("plaquegold", tint(P["gold"], 0.5), shade(P["gold"], 0.15))}</defs>'
             f'<g transform="translate(12 76)">{panel}</g>{plaque}{rule}')
    return backdrop[:backdrop.rindex("</svg>")] + extra + "</svg>\n"


def namebox(width, height):
    h = height - 8
    r = BAND_RADIUS
    # The place ("1.") is written from x = 12 and the name from x = 48: the
    # medallion sits under the place and ends before the name's first letter.
    medal = (f'<circle cx="26" cy="{height / 2}" r="19" fill="url(#gold)" class="thin"/>'
             f'<circle cx="26" cy="{height / 2}" r="15" fill="none" stroke="{P["highlight"]}" '
             f'stroke-width="1.5" opacity="0.7"/>')
    return svg(width, height,
               f'<rect x="3" y="6" width="{width - 6}" height="{h}" rx="{r}" class="shadow"/>'
               f'<rect x="2" y="4" width="{width - 6}" height="{h}" rx="{r}" fill="url(#band)" class="thin"/>'
               + medal,
               defs=linear("band", P["highlight"], tint(P["parchment_shade"], 0.3)))


def scorebox(width, height):
    cells = []
    for i, (left, right) in enumerate(CELLS):
        total = i == len(CELLS) - 1
        fill = "url(#total)" if total else tint(P["parchment_shade"], 0.35)
        cells.append(f'<rect x="{left}" y="12" width="{right - left}" height="{height - 24}" rx="12" '
                     f'fill="{fill}" class="thin"/>')
    return svg(width, height, "".join(cells),
               defs=linear("total", tint(P["gold"], 0.55), tint(P["gold"], 0.15)))


def main(arguments):
    kind, width, height = arguments[0], int(arguments[1]), int(arguments[2])
    pictures = {"bg": bg, "namebox": namebox, "scorebox": scorebox}
    if kind not in pictures:
        sys.exit("ranking.py: no picture " + kind)
    sys.stdout.write(pictures[kind](width, height))


if __name__ == "__main__":
    main(sys.argv[1:])
