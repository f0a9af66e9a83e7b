#!/usr/bin/env python3
"""The supplier's shop: its room (plank walls, a window on the vineyards,
shelves of goods, a counter), with the parchment boards the stock list and
the cart stand on and the grooves of their sliders; the cards of the offer,
cart and inventory rows; the sliders' gold thumbs; the scroll arrows'
frame; the round return button; and the pictures of every supply, drawn in
a 96 box and rendered at the size asked (96 in the shop, 64 in the
inventory tab).

    supplier.py room <width> <height> <top> <part height>
    supplier.py card <offer|cart|lot> <width> <height>
    supplier.py thumb <width> <height>
    supplier.py arrow <up|down> <width> <height>
    supplier.py return <up|over|down> <size>
    supplier.py supply <name> <size>

Any of them may end in --out <file.svg> to write the picture there.
"""
import os
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
import gui

# Where the screen's parts stand (the shop window's coordinates).
STOCK_BOARD = (24, 30, 500, 516)     # around the stock list and its slider
CART_BOARD = (536, 30, 760, 480)     # around the cart, its slider and total
STOCK_TRACK = (480, 104, 493, 466)
CART_TRACK = (725, 104, 736, 394)
TOTAL_BAND = (552, 432, 736, 470)


# The room -----------------------------------------------------------------

def planks(width, height):
    """The plank wall: warm boards with a darker seam and a few knots."""
    out = [f'<rect width="{width}" height="{height}" fill="url(#wall)"/>']
    board = 48
    for i, y in enumerate(range(0, height, board)):
        out.append(f'<path d="M0,{y} L{width},{y}" stroke="{shade(P["wood"], 0.4)}" stroke-width="2.5"/>')
        out.append(f'<path d="M0,{y + 3} L{width},{y + 3}" stroke="{tint(P["wood"], 0.35)}" stroke-width="1" '
                   f'opacity="0.6"/>')
        for x in range((i * 173) % 260 - 60, width, 260):
            out.append(f'<path d="M{x},{y} L{x},{y + board}" stroke="{shade(P["wood"], 0.35)}" stroke-width="2"/>')
            out.append(f'<ellipse cx="{x + 120}" cy="{y + board / 2:.0f}" rx="7" ry="3" '
                       f'fill="{shade(P["wood"], 0.25)}" opacity="0.7"/>')
    return "".join(out)


def board(x0, y0, x1, y1):
    """A parchment board in a wooden frame with its gold line, hung on the wall."""
    w, h = x1 - x0, y1 - y0
    return (f'<rect x="{x0 + 4}" y="{y0 + 6}" width="{w}" height="{h}" rx="18" class="shadow"/>'
            f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="18" fill="url(#wood)" class="outline"/>'
            f'<rect x="{x0 + 5}" y="{y0 + 5}" width="{w - 10}" height="{h - 10}" rx="14" fill="none" '
            f'stroke="{tint(P["wood"], 0.35)}" stroke-width="1.2" opacity="0.6"/>'
            f'<rect x="{x0 + 12}" y="{y0 + 36}" width="{w - 24}" height="{h - 48}" rx="10" fill="url(#parchment)" '
            f'class="thin"/>'
            f'<rect x="{x0 + 17}" y="{y0 + 41}" width="{w - 34}" height="{h - 58}" rx="7" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2"/>')


def header(cx, y, width):
    """The dark wooden plaque the board's title stands on."""
    return (f'<rect x="{cx - width / 2}" y="{y}" width="{width}" height="30" rx="15" '
            f'fill="{shade(P["wood"], 0.35)}" class="outline"/>'
            f'<rect x="{cx - width / 2 + 5}" y="{y + 4}" width="{width - 10}" height="22" rx="11" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="1.4"/>')


def groove(track):
    x0, y0, x1, y1 = track
    w = x1 - x0 + 4
    return (f'<rect x="{x0 - 2}" y="{y0 - 2}" width="{w}" height="{y1 - y0 + 4}" rx="{w / 2}" '
            f'fill="url(#groove)" class="thin"/>')


def coin(cx, cy, r):
    return (f'<ellipse cx="{cx}" cy="{cy + 3}" rx="{r}" ry="{r * 0.45:.1f}" fill="{shade(P["gold"], 0.3)}" '
            f'class="thin"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.45:.1f}" fill="url(#gold)" class="thin"/>')


def purse(cx, cy):
    """The coins beside the cart's total."""
    return coin(cx - 6, cy + 8, 11) + coin(cx - 6, cy + 2, 11) + coin(cx + 8, cy + 9, 10) + coin(cx - 6, cy - 4, 11)


def window(x, y, w, h):
    """A window on the vineyard hills, with shutters."""
    outside = gui.backdrop(w * 4, h * 4)
    outside = outside[outside.index(">") + 1:outside.rindex("</svg>")]
    return (f'<clipPath id="pane"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8"/></clipPath>'
            f'<g clip-path="url(#pane)"><g transform="translate({x},{y}) scale(0.25)">{outside}</g></g>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="none" stroke="{P["frame"]}" '
            f'stroke-width="10"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="none" class="outline"/>'
            f'<path d="M{x + w / 2},{y} L{x + w / 2},{y + h} M{x},{y + h / 2} L{x + w},{y + h / 2}" '
            f'stroke="{P["frame"]}" stroke-width="6"/>'
            f'<rect x="{x - 40}" y="{y - 4}" width="36" height="{h + 8}" rx="4" fill="{P["leaf"]}" class="outline"/>'
            f'<rect x="{x + w + 4}" y="{y - 4}" width="36" height="{h + 8}" rx="4" fill="{P["leaf"]}" '
            f'class="outline"/>'
            + "".join(f'<path d="M{sx + 6},{y + 10 + k * 16} L{sx + 30},{y + 10 + k * 16}" '
                      f'stroke="{shade(P["leaf"], 0.35)}" stroke-width="3"/>'
                      for sx in (x - 40, x + w + 4) for k in range(int(h / 16)))
            + f'<rect x="{x - 10}" y="{y + h - 2}" width="{w + 20}" height="12" rx="3" fill="url(#wood)" '
              f'class="outline"/>')


def shelf(x, y, w):
    return (f'<rect x="{x + 3}" y="{y + 4}" width="{w}" height="12" class="shadow"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="12" rx="2" fill="url(#wood)" class="outline"/>')


def goods_shelves(x, y):
    """Shelves on the wall right of the boards, filled with what is sold."""
    out = [shelf(x, y + 86, 220), shelf(x, y + 196, 220)]
    for i, name in enumerate(("bottles", "corks", "oak_barrels")):
        out.append(f'<g transform="translate({x + 4 + i * 72},{y + 14}) scale(0.75)">{SUPPLIES[name]()}</g>')
    for i, name in enumerate(("labels", "yeast", "capsules")):
        out.append(f'<g transform="translate({x + 4 + i * 72},{y + 124}) scale(0.75)">{SUPPLIES[name]()}</g>')
    return "".join(out)


def crate(x, y, w, h, fruit):
    berries = "".join(grape(x + 14 + (i % 5) * (w - 28) / 4, y + 8 + (i // 5) * 9 + (i % 2) * 3, 8, fruit)
                      for i in range(10))
    return (berries +
            f'<rect x="{x}" y="{y + 14}" width="{w}" height="{h - 14}" rx="3" fill="url(#wood)" class="outline"/>'
            f'<path d="M{x},{y + 14 + (h - 14) / 2} L{x + w},{y + 14 + (h - 14) / 2}" '
            f'stroke="{shade(P["wood"], 0.4)}" stroke-width="2"/>')


def counter(width, top, height):
    """The shop's counter along the foot of the room, with crates of grapes."""
    return (f'<rect x="0" y="{top}" width="{width}" height="{height - top}" fill="url(#counter)"/>'
            f'<rect x="-4" y="{top - 10}" width="{width + 8}" height="18" rx="4" fill="url(#wood)" class="outline"/>'
            + "".join(f'<path d="M{x},{top + 12} L{x},{height}" stroke="{shade(P["wood"], 0.45)}" '
                      f'stroke-width="3"/>' for x in range(60, width, 120)))


def room(width, height):
    counter_top = 540
    sx, sy, sx1, sy1 = STOCK_BOARD
    cx, cy, cx1, cy1 = CART_BOARD
    tx, ty, tx1, ty1 = TOTAL_BAND
    body = (planks(width, height)
            + window(806, 84, 150, 110)
            + goods_shelves(784, 236)
            + f'<path d="M770,0 L770,{counter_top}" stroke="{shade(P["wood"], 0.45)}" stroke-width="6"/>'
            + board(sx, sy, sx1, sy1) + header((sx + sx1) / 2, sy + 8, 230)
            + board(cx, cy, cx1, cy1) + header((cx + cx1) / 2, cy + 8, 180)
            + groove(STOCK_TRACK) + groove(CART_TRACK)
            + f'<rect x="{tx}" y="{ty}" width="{tx1 - tx}" height="{ty1 - ty}" rx="10" '
              f'fill="{tint(P["parchment"], 0.5)}" class="thin"/>'
            + purse(tx + 24, ty + 14)
            + counter(width, counter_top, height)
            + crate(792, counter_top - 42, 100, 42, "url(#grape_black)")
            + crate(900, counter_top - 38, 96, 38, "url(#grape_white)")
            + vine_leaf(34, counter_top - 4, 36, -20) + vine_leaf(990, counter_top - 2, 34, 30))
    return svg(width, height, body,
               defs=linear("wall", tint(P["wood"], 0.15), shade(P["wood"], 0.2))
               + linear("counter", shade(P["wood"], 0.1), shade(P["wood"], 0.45))
               + linear("groove", shade(P["wood"], 0.45), P["wood"], x2=1, y2=0))


# Cards, thumbs, arrows and the return button ---------------------------------

def ribbon(x, y, width, height):
    """The dark wooden band a card's name stands on, in gold letters."""
    return (f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{height / 2}" '
            f'fill="{shade(P["wood"], 0.4)}" class="thin"/>'
            f'<rect x="{x + 3}" y="{y + 2}" width="{width - 6}" height="{height / 3:.1f}" rx="{height / 6:.1f}" '
            f'fill="#FFFFFF" opacity="0.12"/>')


def card(kind, width, height):
    """A row's card: parchment in a thin wooden edge; the offer's card has a
    lighter stage for the picture, the band of its name and a sunken band at
    its foot for the amount and the add button; the cart's a stage on its
    left and the band of its name below."""
    w, h = width - 4, height - 5
    out = [f'<rect x="3" y="4" width="{w}" height="{h}" rx="12" class="shadow"/>',
           f'<rect x="1" y="1" width="{w}" height="{h}" rx="12" fill="url(#wood)" class="outline"/>',
           f'<rect x="6" y="6" width="{w - 10}" height="{h - 10}" rx="9" fill="url(#parchment)" class="thin"/>']
    if kind == "offer":
        out.append(f'<ellipse cx="{width / 2}" cy="58" rx="{w / 2 - 10}" ry="48" fill="url(#stage)"/>'
                   + ribbon(9, 104, w - 16, 22)
                   + f'<path d="M14,{h - 44} L{w - 12},{h - 44}" stroke="{P["gold"]}" stroke-width="1.4"/>'
                   f'<rect x="10" y="{h - 40}" width="{w - 18}" height="34" rx="8" '
                   f'fill="{shade(P["parchment"], 0.06)}"/>')
    elif kind == "cart":
        out.append(f'<ellipse cx="54" cy="{height / 2 - 8}" rx="46" ry="44" fill="url(#stage)"/>'
                   + ribbon(9, 98, w - 16, 21))
    elif kind == "lot":
        out.append(f'<ellipse cx="{width / 2}" cy="{height / 2 - 12}" rx="{w / 2 - 10}" ry="{h / 2 - 24}" '
                   f'fill="url(#stage)"/>')
    else:
        sys.exit("supplier.py: no card " + kind)
    return svg(width, height, "".join(out),
               defs='<radialGradient id="stage" cx="0.5" cy="0.45" r="0.6">'
                    f'<stop offset="0" stop-color="{P["highlight"]}"/>'
                    f'<stop offset="1" stop-color="{P["highlight"]}" stop-opacity="0"/></radialGradient>')


def thumb(width, height):
    """A slider's thumb: a gold capsule with three grip lines."""
    r = (width - 2) / 2
    grips = "".join(f'<path d="M{width * 0.28:.1f},{height / 2 + d} L{width * 0.72:.1f},{height / 2 + d}" '
                    f'stroke="{shade(P["gold"], 0.45)}" stroke-width="1.5" stroke-linecap="round"/>'
                    for d in (-5, 0, 5))
    return svg(width, height,
               f'<rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="{r}" fill="url(#thumb)" '
               f'stroke="{P["ink"]}" stroke-width="1.5"/>' + grips
               + f'<rect x="{width * 0.22:.1f}" y="4" width="{width * 0.22:.1f}" height="{height - 8}" '
                 f'rx="{width * 0.11:.1f}" class="gloss"/>',
               defs=linear("thumb", tint(P["gold"], 0.45), shade(P["gold"], 0.2), x2=1, y2=0))


def arrow(direction, width, height):
    """A scroll arrow: a gold plaque with a dark chevron, drawn with room
    above and below for its bobbing."""
    if direction not in ("up", "down"):
        sys.exit("supplier.py: no arrow " + direction)
    cx, cy = width / 2, height / 2
    d = -1 if direction == "up" else 1
    chevron = f"M{cx - 8},{cy - 4 * d} L{cx},{cy + 4 * d} L{cx + 8},{cy - 4 * d}"
    return svg(width, height,
               f'<rect x="4" y="5" width="{width - 6}" height="{height - 6}" rx="8" class="shadow"/>'
               f'<rect x="2" y="2" width="{width - 6}" height="{height - 6}" rx="8" fill="url(#gold)" '
               f'class="outline"/>'
               f'<path d="{chevron}" fill="none" stroke="{P["ink"]}" stroke-width="4" stroke-linecap="round" '
               f'stroke-linejoin="round"/>')


def return_button(state, size):
    """The cart row's round claret button with a cream arrow back to the
    stock: lighter under the pointer, darker and 1 px lower when pressed."""
    light = {"up": 0.2, "over": 0.4, "down": 0.0}.get(state)
    if light is None:
        sys.exit("supplier.py: no button state " + state)
    drop = 1 if state == "down" else 0
    c, r = size / 2, size / 2 - 3
    arc = (f'M{c + r * 0.45:.1f},{c + r * 0.35 + drop:.1f} A{r * 0.45:.1f},{r * 0.45:.1f} 0 1 0 '
           f'{c - r * 0.35:.1f},{c - r * 0.1 + drop:.1f}')
    head = (f'M{c - r * 0.55:.1f},{c - r * 0.45 + drop:.1f} L{c - r * 0.35:.1f},{c - r * 0.05 + drop:.1f} '
            f'L{c + r * 0.02:.1f},{c - r * 0.22 + drop:.1f}')
    return svg(size, size,
               ('' if drop else f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>')
               + f'<circle cx="{c}" cy="{c + drop}" r="{r}" fill="url(#knob)" class="outline"/>'
               f'<path d="{arc}" fill="none" stroke="{P["highlight"]}" stroke-width="3" stroke-linecap="round"/>'
               f'<path d="{head}" fill="none" stroke="{P["highlight"]}" stroke-width="3" stroke-linecap="round" '
               f'stroke-linejoin="round"/>',
               defs=radial("knob", tint(P["red_wine"], light + 0.2), shade(P["claret"], 0.3 - light * 0.5)))


# The supplies, each in a 96 box ------------------------------------------------

def wine_bottle(x, y, s, glass):
    body = (f"M{x - 9 * s},{y + 60 * s} L{x - 9 * s},{y + 22 * s} Q{x - 9 * s},{y + 12 * s} {x - 3 * s},{y + 8 * s} "
            f"L{x - 3 * s},{y - 6 * s} L{x + 3 * s},{y - 6 * s} L{x + 3 * s},{y + 8 * s} Q{x + 9 * s},{y + 12 * s} "
            f"{x + 9 * s},{y + 22 * s} L{x + 9 * s},{y + 60 * s} Z")
    return (f'<path d="{body}" fill="{glass}" class="outline"/>'
            f'<rect x="{x - 5 * s:.1f}" y="{y + 18 * s:.1f}" width="{3 * s:.1f}" height="{36 * s:.1f}" '
            f'rx="{1.5 * s:.1f}" class="gloss"/>')


def bottles():
    return (wine_bottle(58, 24, 1.0, "url(#glass)") + wine_bottle(38, 30, 0.95, "url(#glass_dark)")
            + f'<ellipse cx="48" cy="90" rx="34" ry="4" class="shadow"/>',
            linear("glass", tint(P["leaf"], 0.2), shade(P["leaf"], 0.45), x2=1, y2=0)
            + linear("glass_dark", tint(P["hills"], 0.05), shade(P["hills"], 0.55), x2=1, y2=0))


def cork(cx, cy, turn):
    return (f'<g transform="rotate({turn} {cx} {cy})">'
            f'<rect x="{cx - 11}" y="{cy - 17}" width="22" height="34" rx="5" fill="url(#cork)" class="outline"/>'
            f'<ellipse cx="{cx}" cy="{cy - 17}" rx="11" ry="4" fill="{tint(P["dry_soil"], 0.35)}" class="thin"/>'
            + "".join(f'<circle cx="{cx + dx}" cy="{cy + dy}" r="1.6" fill="{shade(P["dry_soil"], 0.4)}"/>'
                      for dx, dy in ((-4, -6), (5, -1), (-2, 6), (4, 10), (-6, 2)))
            + '</g>')


def corks():
    return (f'<ellipse cx="48" cy="86" rx="34" ry="5" class="shadow"/>'
            + cork(30, 60, -70) + cork(64, 62, 20) + cork(44, 40, -10),
            linear("cork", tint(P["dry_soil"], 0.25), shade(P["dry_soil"], 0.2), x2=1, y2=0))


def screw_cap(cx, cy):
    ridges = "".join(f'<path d="M{cx - 14 + i * 4},{cy - 8} L{cx - 14 + i * 4},{cy + 14}" '
                     f'stroke="{shade("#B8BEC6", 0.3)}" stroke-width="1.2"/>' for i in range(8))
    return (f'<rect x="{cx - 16}" y="{cy - 12}" width="32" height="28" rx="4" fill="url(#metal)" class="outline"/>'
            + ridges +
            f'<ellipse cx="{cx}" cy="{cy - 12}" rx="16" ry="5" fill="{tint("#B8BEC6", 0.4)}" class="thin"/>'
            f'<ellipse cx="{cx}" cy="{cy - 12}" rx="8" ry="2.5" fill="{P["gold"]}"/>')


def screw_caps():
    return (f'<ellipse cx="48" cy="86" rx="34" ry="5" class="shadow"/>'
            + screw_cap(30, 66) + screw_cap(66, 66) + screw_cap(48, 40),
            linear("metal", tint("#B8BEC6", 0.3), shade("#B8BEC6", 0.35), x2=1, y2=0))


def labels():
    def label(x, y, turn, fill):
        return (f'<g transform="rotate({turn} {x + 28} {y + 20})">'
                f'<rect x="{x}" y="{y}" width="56" height="40" rx="4" fill="{fill}" class="outline"/>'
                f'<rect x="{x + 5}" y="{y + 5}" width="46" height="30" rx="2" fill="none" stroke="{P["gold"]}" '
                f'stroke-width="1.5"/></g>')
    bunch = "".join(grape(48 + dx, 54 + dy, 4.5, "url(#grape_red)")
                    for dx, dy in ((-6, 0), (0, 0), (6, 0), (-3, 7), (3, 7), (0, 14)))
    return (f'<ellipse cx="48" cy="86" rx="34" ry="5" class="shadow"/>'
            + label(12, 26, -12, P["parchment_shade"]) + label(26, 34, 8, P["highlight"])
            + bunch + vine_leaf(56, 46, 14, 20), "")


def capsule(cx, cy, fill):
    return (f'<path d="M{cx - 10},{cy + 18} L{cx - 10},{cy - 12} Q{cx - 10},{cy - 18} {cx},{cy - 18} '
            f'Q{cx + 10},{cy - 18} {cx + 10},{cy - 12} L{cx + 10},{cy + 18} Z" fill="{fill}" class="outline"/>'
            f'<path d="M{cx - 10},{cy - 4} L{cx + 10},{cy - 4}" stroke="{P["gold"]}" stroke-width="2.5"/>'
            f'<rect x="{cx - 6}" y="{cy - 12}" width="3" height="26" rx="1.5" class="gloss"/>')


def capsules():
    return (f'<ellipse cx="48" cy="86" rx="34" ry="5" class="shadow"/>'
            + capsule(28, 62, "url(#foil_red)") + capsule(68, 62, "url(#foil_red)") + capsule(48, 52, "url(#foil_gold)"),
            linear("foil_red", tint(P["red_wine"], 0.25), shade(P["claret"], 0.2), x2=1, y2=0)
            + linear("foil_gold", tint(P["gold"], 0.4), shade(P["gold"], 0.25), x2=1, y2=0))


def oak_barrels():
    hoops = "".join(f'<path d="M{16 + i},{y} Q48,{y + 6} {80 - i},{y}" fill="none" stroke="{shade(P["wood"], 0.5)}" '
                    f'stroke-width="5"/>' for i, y in ((2, 28), (0, 44), (2, 66)))
    staves = "".join(f'<path d="M{x},16 Q{x + (x - 48) * 0.2:.1f},50 {x},82" fill="none" '
                     f'stroke="{shade(P["wood"], 0.3)}" stroke-width="1.4"/>' for x in (32, 42, 54, 64))
    return (f'<ellipse cx="48" cy="88" rx="34" ry="5" class="shadow"/>'
            f'<path d="M22,16 Q10,50 22,84 L74,84 Q86,50 74,16 Z" fill="url(#oak)" class="outline"/>'
            + staves + hoops +
            f'<ellipse cx="48" cy="16" rx="26" ry="7" fill="{tint(P["wood"], 0.3)}" class="outline"/>'
            f'<ellipse cx="48" cy="16" rx="18" ry="4" fill="none" stroke="{shade(P["wood"], 0.3)}" stroke-width="1.5"/>'
            f'<rect x="26" y="24" width="6" height="50" rx="3" class="gloss"/>',
            linear("oak", tint(P["wood"], 0.35), shade(P["wood"], 0.3), x2=1, y2=0))


def wire_cage(cx, cy):
    legs = "".join(f'<path d="M{cx},{cy - 16} L{cx + dx},{cy + 14}" stroke="url(#wire)" stroke-width="2.5" '
                   f'fill="none"/>' for dx in (-14, -5, 5, 14))
    return (legs +
            f'<ellipse cx="{cx}" cy="{cy + 14}" rx="15" ry="4" fill="none" stroke="{P["ink"]}" stroke-width="4"/>'
            f'<ellipse cx="{cx}" cy="{cy + 14}" rx="15" ry="4" fill="none" stroke="url(#wire)" stroke-width="2.5"/>'
            f'<ellipse cx="{cx}" cy="{cy - 16}" rx="9" ry="4" fill="url(#gold)" class="thin"/>'
            f'<path d="M{cx + 15},{cy + 14} q6,4 2,10" fill="none" stroke="url(#wire)" stroke-width="2.5"/>')


def wire_cages():
    return (f'<ellipse cx="48" cy="86" rx="34" ry="5" class="shadow"/>' + wire_cage(30, 58) + wire_cage(64, 56)
            + wire_cage(47, 36),
            linear("wire", "#E6E9EE", "#8E959E", x2=1, y2=0))


def yeast():
    grains = "".join(f'<circle cx="{40 + (i * 37) % 30}" cy="{78 + (i * 13) % 8}" r="2" fill="{P["white_wine"]}" '
                     f'class="thin"/>' for i in range(6))
    return (f'<ellipse cx="48" cy="88" rx="32" ry="5" class="shadow"/>'
            f'<path d="M22,20 L74,20 L72,82 L24,82 Z" fill="url(#sachet)" class="outline"/>'
            f'<path d="M22,20 L28,12 L34,20 L40,12 L46,20 L52,12 L58,20 L64,12 L70,20 L74,20" fill="url(#sachet)" '
            f'class="thin"/>'
            f'<rect x="30" y="36" width="36" height="30" rx="15" fill="{P["highlight"]}" class="thin"/>'
            + "".join(f'<circle cx="{48 + dx}" cy="{51 + dy}" r="{r}" fill="{P["white_wine"]}" class="thin"/>'
                      for dx, dy, r in ((-7, -3, 6), (5, -5, 5), (2, 6, 6)))
            + grains,
            linear("sachet", tint(P["france"], 0.3), shade(P["france"], 0.25), x2=1, y2=0))


def sugar():
    cubes = "".join(f'<g transform="translate({x},{y})">'
                    f'<path d="M0,8 L12,0 L26,6 L14,14 Z" fill="#FFFFFF" class="thin"/>'
                    f'<path d="M0,8 L14,14 L14,30 L0,24 Z" fill="#EEF0F2" class="thin"/>'
                    f'<path d="M14,14 L26,6 L26,22 L14,30 Z" fill="#D7DBE0" class="thin"/></g>'
                    for x, y in ((52, 56), (64, 50)))
    return (f'<ellipse cx="48" cy="88" rx="36" ry="5" class="shadow"/>'
            f'<path d="M14,84 Q8,54 20,34 Q28,26 26,18 L58,18 Q56,26 64,34 Q74,50 70,84 Z" fill="url(#sack)" '
            f'class="outline"/>'
            f'<path d="M26,22 Q42,28 58,22" fill="none" stroke="{shade(P["dry_soil"], 0.4)}" stroke-width="3"/>'
            f'<rect x="26" y="46" width="30" height="22" rx="4" fill="{P["highlight"]}" class="thin"/>'
            f'<path d="M32,57 L50,57 M41,50 L41,64" stroke="{P["claret"]}" stroke-width="2.5" stroke-linecap="round"/>'
            + cubes,
            linear("sack", tint(P["dry_soil"], 0.35), shade(P["dry_soil"], 0.15), x2=1, y2=0))


def grape_spirit():
    body = "M30,40 Q14,54 20,76 Q26,88 48,88 Q70,88 76,76 Q82,54 66,40 L58,34 L58,16 L38,16 L38,34 Z"
    return (f'<ellipse cx="48" cy="90" rx="32" ry="4" class="shadow"/>'
            f'<path d="{body}" fill="url(#spirit)" class="outline"/>'
            f'<path d="M24,64 Q48,58 72,64 Q76,80 48,84 Q22,82 24,64 Z" fill="{P["white_wine"]}" opacity="0.7"/>'
            f'<rect x="36" y="8" width="24" height="10" rx="3" fill="url(#cork)" class="thin"/>'
            f'<ellipse cx="34" cy="56" rx="5" ry="12" class="gloss"/>'
            f'<path d="M40,30 Q48,36 56,30" fill="none" stroke="{P["ink"]}" stroke-width="1.5"/>'
            + grape(64, 72, 5, "url(#grape_white)") + grape(58, 76, 5, "url(#grape_white)"),
            linear("spirit", "#FFFFFF", tint(P["haze"], 0.1)).replace('stop-color="#FFFFFF"/>',
                                                                       'stop-color="#FFFFFF" stop-opacity="0.85"/>')
            + linear("cork", tint(P["dry_soil"], 0.25), shade(P["dry_soil"], 0.2), x2=1, y2=0))


SUPPLIES_DRAWN = {"bottles": bottles, "corks": corks, "screw_caps": screw_caps, "labels": labels,
                  "capsules": capsules, "oak_barrels": oak_barrels, "wire_cages": wire_cages, "yeast": yeast,
                  "sugar": sugar, "grape_spirit": grape_spirit}
# Each supply's drawing alone (for the shelves) and with its definitions.
SUPPLIES = {name: (lambda draw=draw: draw()[0]) for name, draw in SUPPLIES_DRAWN.items()}


def supply(name, size):
    draw = SUPPLIES_DRAWN.get(name)
    if not draw:
        sys.exit("supplier.py: no supply " + name)
    body, defs = draw()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 96 96">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def shop_defs():
    """The supplies' gradients, which the room's shelves use as well."""
    return "".join(draw()[1] for draw in SUPPLIES_DRAWN.values())


def room_part(width, height, top, part_height):
    """A band of the room from top down, part_height high: the shop's
    background is its upper 512 rows and the counter below them a picture
    of its own, so that each is a texture of whole powers of two."""
    whole = room(width, height).replace("</defs>", shop_defs() + "</defs>", 1)
    return whole.replace(f'height="{height}" viewBox="0 0 {width} {height}"',
                         f'height="{part_height}" viewBox="0 {top} {width} {part_height}"', 1)


def main(args):
    if len(args) > 2 and args[-2] == "--out":
        os.makedirs(os.path.dirname(os.path.abspath(args[-1])), exist_ok=True)
        with open(args[-1], "w", encoding="utf-8") as out:
            sys.stdout = out
            main(args[:-2])
        return
    if len(args) == 5 and args[0] == "room":
        sys.stdout.write(room_part(int(args[1]), int(args[2]), int(args[3]), int(args[4])))
    elif len(args) == 4 and args[0] == "card":
        sys.stdout.write(card(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "thumb":
        sys.stdout.write(thumb(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "arrow":
        sys.stdout.write(arrow(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "return":
        sys.stdout.write(return_button(args[1], int(args[2])))
    elif len(args) == 3 and args[0] == "supply":
        sys.stdout.write(supply(args[1], int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
