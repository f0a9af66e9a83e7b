#!/usr/bin/env python3
"""The title screen's pictures: the vineyard at the golden hour behind it,
the ribbon with the game's name, the wooden plaque that holds the player's
logo and name, and the mote of dust that drifts over the screen.

    mainmenu.py background <width> <height>
    mainmenu.py title <width> <height>
    mainmenu.py logoframe <width> <height>
    mainmenu.py dust <size>
"""
import math
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
from gui import crest, cypress, hill, path_through

GAME_NAME = "Ostravel Quellium"


def chateau(x, ground, scale):
    """A small winery on a hill: a house with a tower, seen from afar."""
    s = scale
    wall, roof = tint(P["parchment_shade"], 0.2), P["italy"]
    return (f'<g transform="translate({x:.1f},{ground:.1f}) scale({s:.2f})">'
            f'<rect x="-40" y="-34" width="80" height="34" fill="{wall}" class="thin"/>'
            f'<path d="M-46,-34 L0,-58 L46,-34 Z" fill="{roof}" class="thin"/>'
            f'<rect x="30" y="-70" width="22" height="70" fill="{wall}" class="thin"/>'
            f'<path d="M27,-70 L41,-88 L55,-70 Z" fill="{roof}" class="thin"/>'
            + "".join(f'<rect x="{wx}" y="-24" width="8" height="12" rx="3" fill="{P["ink"]}" opacity="0.7"/>'
                      for wx in (-30, -14, 2, 18))
            + f'<rect x="37" y="-58" width="8" height="12" rx="3" fill="{P["ink"]}" opacity="0.7"/></g>')


def vineyard_rows(width, height, horizon, count):
    """Rows of vines running from the viewer to a point on the horizon."""
    vx = width * 0.58
    out = []
    for i in range(-count, count + 1):
        x = vx + i * width * 0.16
        out.append(f'<path d="M{vx + i * 6:.1f},{horizon:.1f} L{x:.1f},{height + 40}" stroke="{shade(P["leaf"], 0.3)}" '
                   f'stroke-width="{9 + abs(i) * 1.5:.1f}" stroke-linecap="round" '
                   f'stroke-dasharray="6 5" opacity="0.9"/>')
        out.append(f'<path d="M{vx + i * 6 + 3:.1f},{horizon:.1f} L{x + 10:.1f},{height + 40}" '
                   f'stroke="{P["young_leaf"]}" stroke-width="{4 + abs(i):.1f}" stroke-linecap="round" '
                   f'stroke-dasharray="4 9" opacity="0.8"/>')
    return "".join(out)


def bunch(cx, cy, r, fill):
    """A small hanging bunch of grapes, widest at the top."""
    berries = []
    for row, count in enumerate((4, 3, 3, 2, 1)):
        for i in range(count):
            x = cx + (i - (count - 1) / 2) * r * 1.7
            berries.append(grape(x, cy + row * r * 1.45, r, fill))
    return "".join(berries)


def background(width, height):
    horizon = height * 0.55
    sky = linear("dusk", tint(P["sky"], 0.15), tint(P["white_wine"], 0.35))
    sun = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
           f'<stop offset="0" stop-color="{P["highlight"]}"/><stop offset="0.3" stop-color="{P["white_wine"]}" '
           f'stop-opacity="0.85"/><stop offset="1" stop-color="{P["gold"]}" stop-opacity="0"/></radialGradient>')
    ground = linear("field", tint(P["leaf"], 0.1), shade(P["leaf"], 0.25))
    far = hill("far", width, height, horizon - 20, 18, tint(P["hills"], 0.5), 0.9)
    middle = hill("middle", width, height, horizon + 20, 26, tint(P["hills"], 0.15), 2.6, 5, shade(P["hills"], 0.25))
    # The winery stands on the far hill, right of the middle.
    cx = width * 0.74
    top = min(y for x, y in crest(width, horizon - 20, 18, 0.9) if abs(x - cx) < width * 0.05)
    trees = "".join(cypress(width * f, horizon - 8 + 6 * (i % 3), 40 + 12 * (i % 2))
                    for i, f in enumerate((0.62, 0.645, 0.835, 0.86, 0.12, 0.145)))
    near_top = horizon + 70
    near = (f'<path d="{path_through(crest(width, near_top, 14, 4.2))} L{width},{height} L0,{height} Z" '
            f'fill="url(#field)"/>')
    # Leaves and grapes hang into the corners from the edge of the picture.
    corner_left = ("".join(vine_leaf(x, y, s, r) for x, y, s, r in
                           ((30, height - 60, 120, 20), (120, height - 20, 100, -15), (-10, height - 170, 110, 40)))
                   + bunch(92, height - 130, 11, "url(#grape_black)"))
    corner_right = ("".join(vine_leaf(x, y, s, r) for x, y, s, r in
                            ((width - 40, height - 50, 120, -25), (width - 140, height - 10, 96, 10),
                             (width + 5, height - 160, 104, -45)))
                    + bunch(width - 96, height - 120, 10, "url(#grape_white)"))
    vine_top = ("".join(vine_leaf(x, y, s, r) for x, y, s, r in
                        ((20, 10, 96, 160), (90, -8, 80, 190), (width - 30, 6, 100, 200), (width - 110, -12, 78, 170)))
                + f'<path d="M-10,40 C60,20 110,40 170,6" class="line" stroke-width="4" '
                  f'stroke="{shade(P["wood"], 0.2)}"/>'
                + f'<path d="M{width + 10},44 C{width - 70},22 {width - 120},40 {width - 180},4" class="line" '
                  f'stroke-width="4"/>')
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#dusk)"/>'
               f'<circle cx="{width * 0.3:.0f}" cy="{horizon - 40:.0f}" r="{height * 0.34:.0f}" fill="url(#glow)"/>'
               f'<circle cx="{width * 0.3:.0f}" cy="{horizon - 40:.0f}" r="34" fill="{P["highlight"]}" opacity="0.9"/>'
               + far + chateau(cx, top + 6, 0.9) + trees + middle + near
               + f'<clipPath id="nearclip"><path d="{path_through(crest(width, near_top, 14, 4.2))} '
                 f'L{width},{height} L0,{height} Z"/></clipPath>'
               + f'<g clip-path="url(#nearclip)">{vineyard_rows(width, height, near_top - 10, 6)}</g>'
               + corner_left + corner_right + vine_top,
               defs=sky + sun + ground)


def title(width, height):
    """The game's name on a claret ribbon with golden edges."""
    w, h = width, height
    band_top, band_bottom = h * 0.32, h * 0.86
    tail = w * 0.09
    ribbon = (f'<path d="M{tail * 0.2:.1f},{band_top + 18:.1f} L{tail * 1.6:.1f},{band_top + 18:.1f} '
              f'L{tail * 1.6:.1f},{band_bottom + 14:.1f} L{tail * 0.2:.1f},{band_bottom + 14:.1f} '
              f'L{tail * 0.75:.1f},{(band_top + band_bottom) / 2 + 16:.1f} Z" fill="{shade(P["claret"], 0.25)}" '
              f'class="outline"/>'
              f'<path d="M{w - tail * 0.2:.1f},{band_top + 18:.1f} L{w - tail * 1.6:.1f},{band_top + 18:.1f} '
              f'L{w - tail * 1.6:.1f},{band_bottom + 14:.1f} L{w - tail * 0.2:.1f},{band_bottom + 14:.1f} '
              f'L{w - tail * 0.75:.1f},{(band_top + band_bottom) / 2 + 16:.1f} Z" fill="{shade(P["claret"], 0.25)}" '
              f'class="outline"/>'
              f'<path d="M{tail:.1f},{band_top:.1f} Q{w / 2:.1f},{band_top - 26:.1f} {w - tail:.1f},{band_top:.1f} '
              f'L{w - tail:.1f},{band_bottom:.1f} Q{w / 2:.1f},{band_bottom - 26:.1f} {tail:.1f},{band_bottom:.1f} Z" '
              f'fill="url(#ribbon)" class="outline"/>'
              f'<path d="M{tail + 8:.1f},{band_top + 8:.1f} Q{w / 2:.1f},{band_top - 18:.1f} {w - tail - 8:.1f},'
              f'{band_top + 8:.1f}" fill="none" stroke="{P["gold"]}" stroke-width="3"/>'
              f'<path d="M{tail + 8:.1f},{band_bottom - 8:.1f} Q{w / 2:.1f},{band_bottom - 34:.1f} {w - tail - 8:.1f},'
              f'{band_bottom - 8:.1f}" fill="none" stroke="{P["gold"]}" stroke-width="3"/>')
    size = h * 0.34
    baseline = (band_top + band_bottom) / 2 + size * 0.3 - 8
    text = (f'font-family="Lobster Two" font-weight="bold" font-style="italic" font-size="{size:.0f}" '
            f'text-anchor="middle"')
    name = (f'<text x="{w / 2 + 2:.1f}" y="{baseline + 4:.1f}" {text} fill="{P["ink"]}" opacity="0.55">{GAME_NAME}</text>'
            f'<text x="{w / 2:.1f}" y="{baseline:.1f}" {text} fill="url(#lettering)" stroke="{P["ink"]}" '
            f'stroke-width="2.5" paint-order="stroke">{GAME_NAME}</text>')
    # A bunch and two leaves crown the ribbon.
    crown = (vine_leaf(w / 2 - 34, band_top - 22, 46, -30) + vine_leaf(w / 2 + 34, band_top - 22, 46, 30)
             + bunch(w / 2, band_top - 30, 6.5, "url(#grape_red)"))
    return svg(width, height, ribbon + crown + name,
               defs=linear("ribbon", tint(P["red_wine"], 0.1), shade(P["claret"], 0.1))
               + linear("lettering", P["highlight"], tint(P["gold"], 0.2)))


def logoframe(width, height):
    """Wood around a parchment window for the logo, and a band for the name.
    A faint vine is pressed into the parchment: it shows while no player
    has made a logo, which covers it."""
    m = 4
    w, h = width - 2 * m, height - 2 * m
    band = 46
    cx, cy = width / 2, m + 12 + (h - band - 24) / 2
    emblem = (f'<g opacity="0.22">' + vine_leaf(cx - 22, cy - 20, 40, -35) + vine_leaf(cx + 22, cy - 20, 40, 35)
              + bunch(cx, cy - 16, 6, P["claret"]) + '</g>')
    return svg(width, height,
               f'<rect x="{m + 3}" y="{m + 4}" width="{w}" height="{h}" rx="20" class="shadow"/>'
               f'<rect x="{m}" y="{m}" width="{w}" height="{h}" rx="20" fill="url(#wood)" class="outline"/>'
               f'<rect x="{m + 12}" y="{m + 12}" width="{w - 24}" height="{h - band - 24}" rx="12" '
               f'fill="url(#parchment)" class="thin"/>'
               f'<rect x="{m + 17}" y="{m + 17}" width="{w - 34}" height="{h - band - 34}" rx="9" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="2"/>' + emblem +
               f'<rect x="{m + 14}" y="{h - band + m - 4}" width="{w - 28}" height="{band - 8}" rx="10" '
               f'fill="{shade(P["wood"], 0.35)}" stroke="{P["gold"]}" stroke-width="1.5"/>'
               + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="url(#gold)" class="thin"/>'
                         for x, y in ((m + 7, m + 7), (width - m - 7, m + 7))))


def dust(size):
    """One warm, soft mote of pollen in the evening light."""
    return svg(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="url(#mote)"/>',
               defs=radial("mote", P["highlight"], "#FFF7E000", cx=0.5, cy=0.5, r=0.5).replace(
                   'stop-color="#FFF7E000"', f'stop-color="{P["highlight"]}" stop-opacity="0"'))


def main(args):
    kinds = {"background": background, "title": title, "logoframe": logoframe}
    if len(args) == 3 and args[0] in kinds:
        sys.stdout.write(kinds[args[0]](int(args[1]), int(args[2])))
    elif len(args) == 2 and args[0] == "dust":
        sys.stdout.write(dust(int(args[1])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
