#!/usr/bin/env python3
"""The pictures of the HUD's inventory and wineries tabs: each country's
card on the wineries list (its emblem in an arched window of a wooden frame,
a band at its foot for the name; greyed where the player has no winery),
the inventory's two list buttons (a plaque with bottles and glass, or a
crate of grapes and supplies, the label's room beside the picture) and the
round "back" button.

    stock.py country <place> <normal|hover|pressed|disabled> <width> <height>
    stock.py listbutton <wines|supplies> <normal|hover|pressed> <width> <height>
    stock.py back <normal|hover|pressed> <size>
"""
import sys

from art import PALETTE as P, grape, linear, shade, svg, tint, vine_leaf
import worldmap

# The USA has no winery in the game's world; its card still shows a
# Californian estate: a mission house among vines under golden hills.
USA = "#B5533C"


def usa_motif(x, y, s):
    ground = 22
    body = (f'<path d="M-46,{ground} C-34,-6 -10,-8 4,4 C18,-6 36,-4 46,{ground} Z" fill="{tint(P["gold"], 0.1)}" '
            f'class="thin"/>'
            + worldmap.vines(-40, 10, 3, 30)
            + worldmap.house(10, ground - 2, 30, 12, P["highlight"], USA, gable=True)
            + f'<rect x="-8" y="{ground - 24}" width="7" height="12" fill="{P["highlight"]}" class="thin"/>'
            + f'<path d="M-9.5,{ground - 24} L-4.5,{ground - 31} L0.5,{ground - 24} Z" fill="{USA}" class="thin"/>'
            + worldmap.cypress(36, ground, 26, shade(P["leaf"], 0.2)))
    return f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.3f})">{body}</g>'


def accent(place):
    return USA if place == "usa" else P[place]


def motif(place, x, y, s):
    return usa_motif(x, y, s) if place == "usa" else worldmap.motif(place, x, y, s)


def arch(x, y, w, h):
    """A shape of that box with a round-arched top."""
    return f"M{x},{y + h} L{x},{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} L{x + w},{y + h} Z"


def country(place, state, width, height):
    """The card: a wooden frame arched at its top, the emblem in its window
    and a parchment band for the name. Lighter under the mouse, lower when
    pressed; greyed and pale without a winery."""
    wood_top, wood_bottom = tint(P["wood"], 0.25), shade(P["wood"], 0.25)
    drop = 0
    if state == "hover":
        wood_top, wood_bottom = tint(P["wood"], 0.45), tint(P["wood"], 0.05)
    elif state == "pressed":
        wood_top, wood_bottom, drop = shade(P["wood"], 0.05), shade(P["wood"], 0.4), 2
    elif state not in ("normal", "disabled"):
        sys.exit("stock.py: no state " + state)
    colour = accent(place)
    w, h = width - 6, height - 6
    x0, y0 = 2, 2 + drop
    window_w = w - 16
    window_h = h - 44
    band_y = y0 + h - 30
    frame = (f'<path d="{arch(x0, y0, w, h)}" fill="url(#card_wood)" class="outline"/>'
             f'<path d="{arch(x0 + 8, y0 + 8, window_w, window_h)}" fill="url(#card_sky)" class="thin"/>')
    inside = (f'<g clip-path="url(#card_window)">'
              f'<circle cx="{x0 + 26}" cy="{y0 + 34}" r="9" fill="{tint(P["gold"], 0.4)}"/>'
              + motif(place, x0 + 8 + window_w / 2, y0 + 8 + window_h - 30, window_w / 92 * 1.05)
              + '</g>')
    band = (f'<rect x="{x0 + 6}" y="{band_y}" width="{w - 12}" height="24" rx="6" fill="url(#parchment)" '
            f'class="thin"/>'
            f'<path d="M{x0 + 12},{band_y + 20} H{x0 + w - 12}" stroke="{colour}" stroke-width="2" opacity="0.8"/>')
    defs = (linear("card_wood", wood_top, wood_bottom)
            + linear("card_sky", tint(P["sky"], 0.45), tint(colour, 0.55))
            + f'<clipPath id="card_window"><path d="{arch(x0 + 8, y0 + 8, window_w, window_h)}"/></clipPath>')
    body = frame + inside + band
    shadow = (f'<path d="{arch(x0 + 2, y0 + 3, w, h)}" class="shadow"/>' if drop == 0 else "")
    if state == "disabled":
        defs += ('<filter id="greyed"><feColorMatrix type="saturate" values="0.08"/>'
                 '<feComponentTransfer><feFuncA type="linear" slope="0.6"/></feComponentTransfer></filter>')
        return svg(width, height, f'<g filter="url(#greyed)">{body}</g>', defs)
    return svg(width, height, shadow + body, defs)


def plaque_colours(state):
    if state == "hover":
        return tint(P["gold"], 0.6), tint(P["gold"], 0.1), 0
    if state == "pressed":
        return shade(P["gold"], 0.1), shade(P["gold"], 0.35), 1
    if state != "normal":
        sys.exit("stock.py: no state " + state)
    return tint(P["gold"], 0.4), shade(P["gold"], 0.2), 0


def bottle(x, y, s, fill):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-4,-40 H4 V-26 C12,-20 12,-14 12,-8 V30 H-12 V-8 C-12,-14 -12,-20 -4,-26 Z" '
            f'fill="{fill}" class="thin"/>'
            f'<rect x="-5" y="-44" width="10" height="6" rx="1" fill="{P["claret"]}" class="thin"/>'
            f'<rect x="-10" y="2" width="20" height="16" rx="2" fill="{P["parchment"]}" class="thin"/>'
            f'<path d="M-6,8 H6 M-6,12 H4" stroke="{P["ink"]}" stroke-width="1.2"/>'
            f'<path d="M-8,-8 V26" stroke="#FFFFFF" stroke-width="2.5" opacity="0.3"/></g>')


def glass(x, y, s):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-10,-18 H10 C10,-2 6,4 0,5 C-6,4 -10,-2 -10,-18 Z" fill="{P["highlight"]}" '
            f'fill-opacity="0.7" class="thin"/>'
            f'<path d="M-9,-10 H9 C8,0 5,3 0,4 C-5,3 -8,0 -9,-10 Z" fill="{P["red_wine"]}"/>'
            f'<path d="M0,5 V18 M-7,19 H7" stroke="{P["ink"]}" stroke-width="2.2" stroke-linecap="round"/></g>')


def crate(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2" fill="url(#wood)" class="thin"/>'
            f'<path d="M{x},{y + h / 2} H{x + w} M{x + 4},{y + 3} L{x + w - 4},{y + h - 3}" '
            f'stroke="{shade(P["wood"], 0.4)}" stroke-width="1.5"/>')


def wines_picture(cx, cy):
    return (bottle(cx - 22, cy + 4, 0.95, P["claret"]) + bottle(cx + 4, cy + 8, 0.85, P["leaf"])
            + glass(cx + 34, cy + 16, 1.0))


def supplies_picture(cx, cy):
    berries = "".join(grape(cx - 20 + dx, cy - 8 + dy, 6, "url(#grape_black)")
                      for dx, dy in ((0, 0), (11, 0), (22, 0), (5, -9), (16, -9), (11, 8), (0, 10), (22, 10)))
    return (vine_leaf(cx - 24, cy - 20, 22, -30) + berries + crate(cx - 34, cy + 4, 68, 26)
            # a cork and a roll of labels beside the crate
            + f'<rect x="{cx + 36}" y="{cy + 12}" width="10" height="18" rx="3" fill="{tint(P["dry_soil"], 0.2)}" '
              f'class="thin"/>'
            + f'<ellipse cx="{cx + 30}" cy="{cy - 2}" rx="9" ry="12" fill="{P["parchment"]}" class="thin"/>')


def listbutton(kind, state, width, height):
    """A gold-edged parchment plaque with the list's picture at its left."""
    top, bottom, drop = plaque_colours(state)
    w, h = width - 6, height - 7
    y = 2 + drop
    picture = wines_picture(66, y + h / 2) if kind == "wines" else supplies_picture(66, y + h / 2)
    if kind not in ("wines", "supplies"):
        sys.exit("stock.py: no list " + kind)
    shadow = "" if drop else f'<rect x="4" y="5" width="{w}" height="{h}" rx="16" class="shadow"/>'
    return svg(width, height,
               shadow
               + f'<rect x="2" y="{y}" width="{w}" height="{h}" rx="16" fill="url(#edge)" class="outline"/>'
               f'<rect x="9" y="{y + 7}" width="{w - 14}" height="{h - 14}" rx="11" fill="url(#parchment)" '
               f'class="thin"/>'
               f'<ellipse cx="66" cy="{y + h / 2}" rx="50" ry="{h / 2 - 12}" fill="{P["highlight"]}" '
               f'opacity="0.8"/>'
               + picture,
               linear("edge", top, bottom))


def back(state, size):
    """A round gold button with an arrow turning back to the left."""
    top, bottom, drop = plaque_colours(state)
    c = size / 2
    r = c - 4
    arrow = (f"M{c + r * 0.45:.1f},{c + r * 0.35 + drop:.1f} C{c + r * 0.55:.1f},{c - r * 0.3 + drop:.1f} "
             f"{c - r * 0.05:.1f},{c - r * 0.45 + drop:.1f} {c - r * 0.4:.1f},{c - r * 0.2 + drop:.1f}")
    head = (f"M{c - r * 0.55:.1f},{c - r * 0.55 + drop:.1f} L{c - r * 0.45:.1f},{c - r * 0.12 + drop:.1f} "
            f"L{c - r * 0.02:.1f},{c - r * 0.05 + drop:.1f}")
    shadow = "" if drop else f'<circle cx="{c + 1.5}" cy="{c + 2.5}" r="{r}" class="shadow"/>'
    return svg(size, size,
               shadow
               + f'<circle cx="{c}" cy="{c + drop}" r="{r}" fill="url(#edge)" class="outline"/>'
               f'<circle cx="{c}" cy="{c + drop}" r="{r - 6}" fill="url(#parchment)" class="thin"/>'
               + "".join(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
                         f'stroke-linecap="round" stroke-linejoin="round"/>'
                         for colour, width in ((P["ink"], 8), (P["claret"], 4.5)) for d in (arrow, head)),
               linear("edge", top, bottom))


def main(args):
    pictures = {
        "country": (4, lambda a: country(a[0], a[1], int(a[2]), int(a[3]))),
        "listbutton": (4, lambda a: listbutton(a[0], a[1], int(a[2]), int(a[3]))),
        "back": (2, lambda a: back(a[0], int(a[1]))),
    }
    if not args or args[0] not in pictures or len(args) != pictures[args[0]][0] + 1:
        sys.exit(__doc__)
    sys.stdout.write(pictures[args[0]][1](args[1:]))


if __name__ == "__main__":
    main(sys.argv[1:])
