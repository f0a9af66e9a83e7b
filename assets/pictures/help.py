#!/usr/bin/env python3
"""The help book's page pictures: one small scene per page, framed like a
sketch glued into the book (parchment card, thin ink border, soft shadow).

    help.py <welcome|scene|winery|minigames|cellar|supplier|guild|travel> <width> <height>
"""
import sys

from art import PALETTE as P, grape, linear, shade, svg, tint, vine_leaf
from gui import cypress, hill

M = 6  # the card's margin: room for its shadow


def card(width, height, body, defs=""):
    """The picture's card: parchment, the scene clipped inside, an ink frame."""
    w, h = width - 2 * M, height - 2 * M
    clip = f'<clipPath id="inside"><rect x="{M}" y="{M}" width="{w}" height="{h}" rx="10"/></clipPath>'
    return svg(width, height,
               f'<rect x="{M + 2}" y="{M + 3}" width="{w}" height="{h}" rx="10" class="shadow"/>'
               f'<rect x="{M}" y="{M}" width="{w}" height="{h}" rx="10" fill="url(#parchment)"/>'
               f'<g clip-path="url(#inside)">{body}</g>'
               f'<rect x="{M}" y="{M}" width="{w}" height="{h}" rx="10" fill="none" class="outline"/>',
               defs=clip + defs)


def sky(width, height):
    return (f'<rect x="0" y="0" width="{width}" height="{height}" fill="url(#sky)"/>',
            linear("sky", tint(P["sky"], 0.1), P["haze"]))


def bunch(cx, cy, r, fill, rows=(4, 3, 3, 2, 1)):
    out = []
    for row, count in enumerate(rows):
        for i in range(count):
            out.append(grape(cx + (i - (count - 1) / 2) * r * 1.7, cy + row * r * 1.45, r, fill))
    return "".join(out)


def house(x, ground, s, roof):
    wall = tint(P["parchment_shade"], 0.25)
    return (f'<g transform="translate({x:.1f},{ground:.1f}) scale({s:.2f})">'
            f'<rect x="-40" y="-40" width="80" height="40" fill="{wall}" class="outline"/>'
            f'<path d="M-48,-40 L0,-66 L48,-40 Z" fill="{roof}" class="outline"/>'
            f'<rect x="-8" y="-22" width="16" height="22" rx="7" fill="{shade(P["wood"], 0.2)}" class="thin"/>'
            + "".join(f'<rect x="{wx}" y="-32" width="10" height="10" rx="3" fill="{P["ink"]}" opacity="0.75"/>'
                      for wx in (-30, 20))
            + '</g>')


def barrel(cx, cy, r):
    """A barrel seen from its end: wooden staves in iron hoops."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#wood)" class="outline"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.78}" fill="none" stroke="{P["ink"]}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.25}" fill="{shade(P["wood"], 0.35)}" class="thin"/>'
            f'<path d="M{cx - r * 0.78},{cy} L{cx + r * 0.78},{cy}" stroke="{shade(P["wood"], 0.4)}" '
            f'stroke-width="1.5"/>')


def bottle(x, bottom, h, fill):
    w = h * 0.3
    return (f'<path d="M{x - w / 2},{bottom} L{x - w / 2},{bottom - h * 0.6} Q{x - w / 2},{bottom - h * 0.72} '
            f'{x - w * 0.18},{bottom - h * 0.78} L{x - w * 0.18},{bottom - h} L{x + w * 0.18},{bottom - h} '
            f'L{x + w * 0.18},{bottom - h * 0.78} Q{x + w / 2},{bottom - h * 0.72} {x + w / 2},{bottom - h * 0.6} '
            f'L{x + w / 2},{bottom} Z" fill="{fill}" class="outline"/>'
            f'<rect x="{x - w * 0.4}" y="{bottom - h * 0.45}" width="{w * 0.8}" height="{h * 0.22}" '
            f'fill="{P["parchment"]}" class="thin"/>'
            f'<path d="M{x - w * 0.3},{bottom - h * 0.9} L{x - w * 0.3},{bottom - h * 0.15}" stroke="#FFFFFF" '
            f'stroke-width="2" opacity="0.35" stroke-linecap="round"/>')


def welcome(width, height):
    back, defs = sky(width, height)
    hills = hill("far", width, height, height * 0.55, 10, tint(P["hills"], 0.35), 1.3)
    glass = (f'<path d="M{width * 0.66},{height * 0.45} L{width * 0.78},{height * 0.45} '
             f'Q{width * 0.78},{height * 0.66} {width * 0.72},{height * 0.67} L{width * 0.72},{height * 0.82} '
             f'L{width * 0.77},{height * 0.84} L{width * 0.67},{height * 0.84} L{width * 0.72},{height * 0.82} '
             f'L{width * 0.72},{height * 0.67} Q{width * 0.66},{height * 0.66} {width * 0.66},{height * 0.45} Z" '
             f'fill="{tint(P["haze"], 0.4)}" fill-opacity="0.8" class="outline"/>'
             f'<path d="M{width * 0.665},{height * 0.54} L{width * 0.775},{height * 0.54} '
             f'Q{width * 0.77},{height * 0.655} {width * 0.72},{height * 0.66} '
             f'Q{width * 0.67},{height * 0.655} {width * 0.665},{height * 0.54} Z" fill="{P["red_wine"]}"/>')
    table = f'<rect x="0" y="{height * 0.84}" width="{width}" height="{height}" fill="url(#wood)"/>'
    return card(width, height, back + hills + table + bottle(width * 0.45, height * 0.86, height * 0.6, P["claret"])
                + glass + vine_leaf(width * 0.2, height * 0.3, 60, -20) + bunch(width * 0.2, height * 0.42, 7,
                                                                                 "url(#grape_black)"),
                defs)


def scene(width, height):
    back, defs = sky(width, height)
    far = hill("far", width, height, height * 0.5, 12, tint(P["hills"], 0.4), 0.7)
    near = hill("near", width, height, height * 0.7, 14, P["hills"], 2.1, 4, shade(P["hills"], 0.25))
    sun = f'<circle cx="{width * 0.82}" cy="{height * 0.22}" r="16" fill="{P["white_wine"]}"/>'
    trees = "".join(cypress(width * f, height * 0.62, 34) for f in (0.18, 0.22, 0.78))
    return card(width, height, back + sun + far + house(width * 0.5, height * 0.6, 0.8, P["italy"]) + trees + near,
                defs)


def winery(width, height):
    back, defs = sky(width, height)
    ground = f'<rect x="0" y="{height * 0.6}" width="{width}" height="{height}" fill="url(#leaf)"/>'
    rows = "".join(f'<path d="M{width * 0.5 + i * 8},{height * 0.6} L{width * 0.5 + i * 60},{height + 10}" '
                   f'stroke="{shade(P["leaf"], 0.35)}" stroke-width="7" stroke-dasharray="5 4" '
                   f'stroke-linecap="round"/>' for i in range(-3, 4))
    return card(width, height, back + ground + rows + house(width * 0.3, height * 0.6, 0.85, P["italy"])
                + barrel(width * 0.75, height * 0.5, 22), defs)


def minigames(width, height):
    back = f'<rect x="0" y="0" width="{width}" height="{height}" fill="{tint(P["young_leaf"], 0.55)}"/>'
    basket = (f'<path d="M{width * 0.22},{height * 0.55} L{width * 0.78},{height * 0.55} L{width * 0.7},{height * 0.9} '
              f'L{width * 0.3},{height * 0.9} Z" fill="url(#wood)" class="outline"/>'
              + "".join(f'<path d="M{width * 0.24 + i * width * 0.028},{height * 0.6 + (i % 2) * 4} '
                        f'L{width * 0.76 - i * width * 0.028},{height * 0.6 + (i % 2) * 4}" '
                        f'stroke="{shade(P["wood"], 0.3)}" stroke-width="1.5"/>' for i in range(0, 4)))
    fruit = (bunch(width * 0.38, height * 0.28, 8, "url(#grape_black)")
             + bunch(width * 0.6, height * 0.3, 8, "url(#grape_white)")
             + vine_leaf(width * 0.5, height * 0.2, 52, 10))
    return card(width, height, back + fruit + basket)


def cellar(width, height):
    stone = shade(P["parchment_shade"], 0.35)
    back = (f'<rect x="0" y="0" width="{width}" height="{height}" fill="{stone}"/>'
            f'<path d="M{width * 0.1},{height} L{width * 0.1},{height * 0.45} Q{width * 0.5},{height * 0.02} '
            f'{width * 0.9},{height * 0.45} L{width * 0.9},{height} Z" fill="{shade(P["ink"], 0.1)}" '
            f'class="outline"/>')
    barrels = "".join(barrel(width * x, height * y, 24) for x, y in ((0.3, 0.78), (0.5, 0.78), (0.7, 0.78),
                                                                  (0.4, 0.52), (0.6, 0.52)))
    lamp = f'<circle cx="{width * 0.5}" cy="{height * 0.2}" r="7" fill="{P["white_wine"]}" class="thin"/>'
    return card(width, height, back + lamp + barrels)


def supplier(width, height):
    back, defs = sky(width, height)
    ground = f'<rect x="0" y="{height * 0.72}" width="{width}" height="{height}" fill="{P["dry_soil"]}"/>'
    crate = (f'<rect x="{width * 0.2}" y="{height * 0.45}" width="{width * 0.6}" height="{height * 0.3}" '
             f'fill="url(#wood)" class="outline"/>'
             f'<path d="M{width * 0.2},{height * 0.6} L{width * 0.8},{height * 0.6}" stroke="{P["ink"]}" '
             f'stroke-width="2"/>')
    wheels = "".join(f'<circle cx="{width * x}" cy="{height * 0.8}" r="14" fill="{shade(P["wood"], 0.2)}" '
                     f'class="outline"/><circle cx="{width * x}" cy="{height * 0.8}" r="4" fill="{P["ink"]}"/>'
                     for x in (0.3, 0.7))
    goods = "".join(bottle(width * x, height * 0.46, height * 0.3, P["leaf"]) for x in (0.3, 0.4, 0.5))
    corks = "".join(f'<rect x="{width * x}" y="{height * 0.36}" width="12" height="10" rx="3" fill="{P["dry_soil"]}" '
                    f'class="thin"/>' for x in (0.6, 0.66, 0.72))
    return card(width, height, back + ground + goods + corks + crate + wheels, defs)


def guild(width, height):
    back, defs = sky(width, height)
    wall = tint(P["parchment_shade"], 0.3)
    hall = (f'<path d="M{width * 0.15},{height * 0.35} L{width * 0.5},{height * 0.12} L{width * 0.85},{height * 0.35} Z" '
            f'fill="{P["claret"]}" class="outline"/>'
            f'<rect x="{width * 0.18}" y="{height * 0.35}" width="{width * 0.64}" height="{height * 0.5}" '
            f'fill="{wall}" class="outline"/>'
            + "".join(f'<rect x="{width * x}" y="{height * 0.4}" width="10" height="{height * 0.45}" '
                      f'fill="{tint(P["parchment"], 0.3)}" class="thin"/>' for x in (0.24, 0.38, 0.58, 0.72))
            + f'<rect x="{width * 0.46}" y="{height * 0.55}" width="{width * 0.08}" height="{height * 0.3}" rx="8" '
              f'fill="{shade(P["wood"], 0.2)}" class="thin"/>')
    banner = (f'<path d="M{width * 0.5},{height * 0.12} L{width * 0.5},{height * 0.02}" class="line"/>'
              f'<path d="M{width * 0.5},{height * 0.02} L{width * 0.62},{height * 0.05} L{width * 0.5},{height * 0.08} Z" '
              f'fill="{P["gold"]}" class="thin"/>')
    ground = f'<rect x="0" y="{height * 0.85}" width="{width}" height="{height}" fill="{P["dry_soil"]}"/>'
    return card(width, height, back + ground + hall + banner, defs)


def travel(width, height):
    sea = f'<rect x="0" y="0" width="{width}" height="{height}" fill="{tint(P["water"], 0.45)}"/>'
    land = (f'<path d="M{width * 0.05},{height * 0.2} Q{width * 0.3},{height * 0.05} {width * 0.45},{height * 0.25} '
            f'Q{width * 0.4},{height * 0.45} {width * 0.2},{height * 0.5} Q{width * 0.05},{height * 0.45} '
            f'{width * 0.05},{height * 0.2} Z" fill="{tint(P["hills"], 0.3)}" class="outline"/>'
            f'<path d="M{width * 0.6},{height * 0.55} Q{width * 0.85},{height * 0.5} {width * 0.92},{height * 0.7} '
            f'Q{width * 0.85},{height * 0.92} {width * 0.68},{height * 0.88} Q{width * 0.55},{height * 0.75} '
            f'{width * 0.6},{height * 0.55} Z" fill="{tint(P["hills"], 0.3)}" class="outline"/>')
    route = (f'<path d="M{width * 0.3},{height * 0.3} Q{width * 0.55},{height * 0.35} {width * 0.75},{height * 0.7}" '
             f'fill="none" stroke="{P["claret"]}" stroke-width="3" stroke-dasharray="8 6" stroke-linecap="round"/>')
    pins = "".join(f'<circle cx="{width * x}" cy="{height * y}" r="6" fill="{P["gold"]}" class="thin"/>'
                   for x, y in ((0.3, 0.3), (0.75, 0.7)))
    ship = (f'<g transform="translate({width * 0.52},{height * 0.45})">'
            f'<path d="M-20,0 L20,0 L13,10 L-13,10 Z" fill="url(#wood)" class="thin"/>'
            f'<path d="M0,0 L0,-26 L16,-4 Z" fill="{P["parchment"]}" class="thin"/></g>')
    return card(width, height, sea + land + route + pins + ship)


PAGES = {"welcome": welcome, "scene": scene, "winery": winery, "minigames": minigames, "cellar": cellar,
         "supplier": supplier, "guild": guild, "travel": travel}


def main(args):
    if len(args) == 3 and args[0] in PAGES:
        sys.stdout.write(PAGES[args[0]](int(args[1]), int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
