#!/usr/bin/env python3
"""The cellar, where wine is sold: its vault of old brick with barrels and
bottle racks in lamplight, the parchment panels of the stock list and the
sale cart with the grooves their scroll bars run in, the scroll bars'
gold thumbs and arrows, the card of a lot for sale with the box of its
amount, the card of a lot in the cart and its return button, the add
button, the disabled plaques of the cart's buttons, and the inventory's
frame of a lot.

    cellar.py bg <width> <height>
    cellar.py stockpanel <width> <height>
    cellar.py cartpanel <width> <height>
    cellar.py thumb <horizontal|vertical> <width> <height>
    cellar.py arrow <left|right|up|down> <normal|lit> <width> <height> [--out file.svg]
    cellar.py lotcard <width> <height>
    cellar.py cartcard <width> <height>
    cellar.py amountbox <width> <height>
    cellar.py add <width> <height>
    cellar.py remove <size>
    cellar.py disabled <wood|claret> <width> <height>
    cellar.py winelot <width> <height>
"""
import os
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
import gui
from guild import barrel, bottle_rack

STONE = "#6E5A4A"
BRICK = "#8A4E34"


# The vault -------------------------------------------------------------------

def bricks(x0, y0, width, height, size, colour):
    """Rows of bricks laid in bond, each a little lighter or darker."""
    out = []
    rows = int(height / size) + 1
    for r in range(rows):
        y = y0 + r * size
        offset = (size if r % 2 else 0)
        for c in range(-1, int(width / (2 * size)) + 2):
            x = x0 + c * 2 * size + offset
            tone = (r * 7 + c * 13) % 5
            fill = tint(colour, 0.04 * tone) if tone % 2 else shade(colour, 0.05 * tone)
            out.append(f'<rect x="{x + 1:.1f}" y="{y + 1:.1f}" width="{2 * size - 3:.1f}" height="{size - 3:.1f}" '
                       f'rx="2" fill="{fill}"/>')
    return "".join(out)


def lantern(x, y):
    """A wrought-iron lantern on a chain, its warm glow around it."""
    return (f'<circle cx="{x}" cy="{y + 60}" r="120" fill="url(#glow)"/>'
            f'<path d="M{x},0 L{x},{y}" stroke="{P["ink"]}" stroke-width="3" stroke-dasharray="6 3"/>'
            f'<path d="M{x - 18},{y + 20} L{x - 14},{y + 70} L{x + 14},{y + 70} L{x + 18},{y + 20} Z" '
            f'fill="{P["white_wine"]}" class="outline"/>'
            f'<circle cx="{x}" cy="{y + 46}" r="9" fill="{P["highlight"]}"/>'
            f'<path d="M{x - 22},{y + 20} L{x},{y} L{x + 22},{y + 20} Z" fill="{P["ink"]}" class="thin"/>'
            f'<rect x="{x - 20}" y="{y + 68}" width="40" height="8" rx="3" fill="{P["ink"]}"/>')


def vault(width, height):
    """Brick walls under a stone arch, a floor of flags, barrels stacked in
    the lower left and along the right, a rack of bottles and a lantern."""
    floor_y = height * 0.72
    arch = (f'M60,{floor_y:.0f} L60,260 A{width / 2 - 60:.0f},230 0 0 1 {width - 60},260 '
            f'L{width - 60},{floor_y:.0f} Z')
    flags = "".join(f'<path d="M0,{floor_y + i * 40:.0f} L{width},{floor_y + i * 40:.0f}" '
                    f'stroke="{shade(STONE, 0.4)}" stroke-width="2" opacity="0.6"/>' for i in range(1, 6))
    flags += "".join(f'<path d="M{width / 2 + c * 60:.0f},{floor_y:.0f} L{width / 2 + c * 160:.0f},{height}" '
                     f'stroke="{shade(STONE, 0.4)}" stroke-width="2" opacity="0.6"/>' for c in range(-8, 9))
    casks = (barrel(90, floor_y + 120, 150, 140) + barrel(240, floor_y + 120, 150, 140)
             + barrel(390, floor_y + 120, 150, 140) + barrel(165, floor_y, 150, 140)
             + barrel(315, floor_y, 150, 140) + barrel(540, floor_y + 130, 160, 150)
             + barrel(975, floor_y + 60, 150, 150) + barrel(975, floor_y - 90, 150, 150))
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="{shade(BRICK, 0.45)}"/>'
               + bricks(0, 0, width, floor_y, 26, shade(BRICK, 0.4)) +
               f'<path d="{arch}" fill="{shade(STONE, 0.35)}"/>'
               + f'<g clip-path="url(#inside)">' + bricks(0, 0, width, floor_y, 30, shade(BRICK, 0.22)) + '</g>'
               + f'<path d="{arch}" fill="none" stroke="url(#stone)" stroke-width="34"/>'
               f'<path d="{arch}" fill="none" class="outline"/>'
               f'<rect y="{floor_y:.0f}" width="{width}" height="{height - floor_y:.0f}" fill="url(#floor)"/>'
               + flags +
               f'<rect y="{floor_y - 6:.0f}" width="{width}" height="10" fill="{shade(STONE, 0.3)}" class="thin"/>'
               + bottle_rack(655, 500, 6, 2, 34)
               + lantern(520, 330) + casks
               + f'<rect width="{width}" height="{height}" fill="url(#vignette)"/>',
               defs=f'<clipPath id="inside"><path d="{arch}"/></clipPath>'
               + linear("stone", tint(STONE, 0.35), shade(STONE, 0.2))
               + linear("floor", shade(STONE, 0.1), shade(STONE, 0.5))
               + '<radialGradient id="glow"><stop offset="0" stop-color="#FFE7A8" stop-opacity="0.55"/>'
                 '<stop offset="1" stop-color="#FFE7A8" stop-opacity="0"/></radialGradient>'
               + '<radialGradient id="vignette" cx="0.45" cy="0.4" r="0.8">'
                 '<stop offset="0.6" stop-color="#000000" stop-opacity="0"/>'
                 '<stop offset="1" stop-color="#000000" stop-opacity="0.35"/></radialGradient>')


# The panels ------------------------------------------------------------------

def groove(x, y, width, height):
    """The sunken wooden slot a scroll bar's thumb runs in."""
    r = min(width, height) / 2
    return (f'<rect x="{x - 2}" y="{y - 2}" width="{width + 4}" height="{height + 4}" rx="{r + 2}" '
            f'fill="{shade(P["wood"], 0.45)}" class="thin"/>'
            f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{r}" fill="{P["parchment_shade"]}" '
            f'opacity="0.5"/>')


def with_defs(text, defs):
    """The picture with more definitions right after its opening tag."""
    at = text.index(">", text.index("<svg")) + 1
    return text[:at] + "<defs>" + defs + "</defs>" + text[at:]


def with_panel(width, height, extra, defs=""):
    text = gui.panel(width, height).replace("</svg>", extra + "</svg>")
    return with_defs(text, defs) if defs else text


def heading_band(x, y, width, height):
    """A gold-edged band that a heading stands on, a vine leaf at each end."""
    return (f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{height / 2}" fill="url(#band)" '
            f'class="thin"/>'
            + vine_leaf(x + 16, y + height / 2, 20, -30) + vine_leaf(x + width - 16, y + height / 2, 20, 30))


def stockpanel(width, height):
    """The stock list's panel: its heading band, and under the list the
    level groove (screen 52..585 by 312..323, the panel standing at y 40)."""
    extra = heading_band(40, 19, width - 80, 22) + groove(52, 272, 533, 11)
    return with_panel(width, height, extra, linear("band", tint(P["gold"], 0.6), tint(P["gold"], 0.2)))


def cartpanel(width, height):
    """The cart's panel: the upright groove beside the list (screen 880..891
    by 112..402, the panel standing at (630, 50)) and the sunken box of the
    total at its foot."""
    extra = (groove(250, 62, 11, 290)
             + f'<rect x="22" y="388" width="{width - 44}" height="38" rx="10" fill="{P["parchment_shade"]}" '
               f'class="thin"/>'
             + f'<path d="M30,393 L{width - 30},393" stroke="{P["highlight"]}" stroke-width="2" opacity="0.8"/>')
    return with_panel(width, height, extra)


def thumb(orientation, width, height):
    """A scroll bar's gold thumb: a rounded bar with a grip in the middle."""
    r = min(width, height) / 2
    if orientation == "horizontal":
        grip = "".join(f'<path d="M{width / 2 + d},{2.5} L{width / 2 + d},{height - 2.5}" stroke="{P["ink"]}" '
                       f'stroke-width="1.2" opacity="0.6"/>' for d in (-4, 0, 4))
    elif orientation == "vertical":
        grip = "".join(f'<path d="M2.5,{height / 2 + d} L{width - 2.5},{height / 2 + d}" stroke="{P["ink"]}" '
                       f'stroke-width="1.2" opacity="0.6"/>' for d in (-4, 0, 4))
    else:
        sys.exit("cellar.py: no orientation " + orientation)
    return svg(width, height,
               f'<rect x="0.75" y="0.75" width="{width - 1.5}" height="{height - 1.5}" rx="{r - 0.75}" '
               f'fill="url(#gold)" stroke="{P["ink"]}" stroke-width="1.5"/>' + grip)


def arrow(direction, state, width, height):
    """A small gold plaque with an arrow into the list's direction; lit under
    the pointer."""
    turn = {"right": 0, "down": 90, "left": 180, "up": 270}.get(direction)
    if turn is None or state not in ("normal", "lit"):
        sys.exit("cellar.py: no arrow " + direction + " " + state)
    light = 0.6 if state == "lit" else 0.35
    cx, cy = width / 2, height / 2
    s = min(width, height) / 24
    return svg(width, height,
               f'<rect x="3" y="3" width="{width - 5}" height="{height - 5}" rx="7" class="shadow"/>'
               f'<rect x="1.5" y="1.5" width="{width - 5}" height="{height - 5}" rx="7" fill="url(#plate)" '
               f'class="thin"/>'
               f'<g transform="translate({cx - 1:.1f},{cy - 1:.1f}) rotate({turn}) scale({s:.2f})">'
               f'<path d="M-4,-7 L4,0 L-4,7" fill="none" stroke="{P["ink"]}" stroke-width="4" '
               f'stroke-linecap="round" stroke-linejoin="round"/></g>',
               defs=linear("plate", tint(P["gold"], light), shade(P["gold"], 0.2)))


# The cards -------------------------------------------------------------------

def card(width, height, extra=""):
    """A small parchment card in a thin wooden frame."""
    return svg(width, height,
               f'<rect x="3" y="4" width="{width - 5}" height="{height - 6}" rx="10" class="shadow"/>'
               f'<rect x="1.5" y="1.5" width="{width - 5}" height="{height - 5}" rx="10" fill="url(#wood)" '
               f'class="thin"/>'
               f'<rect x="6" y="6" width="{width - 14}" height="{height - 14}" rx="7" fill="url(#parchment)"/>'
               f'<rect x="9" y="9" width="{width - 20}" height="{height - 20}" rx="5" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="1.2" opacity="0.8"/>' + extra)


def lotcard(width, height):
    """The card of a lot for sale: a soft niche of light behind the bottle."""
    niche = (f'<ellipse cx="{width / 2:.1f}" cy="62" rx="40" ry="54" fill="url(#niche)" opacity="0.7"/>'
             f'<ellipse cx="{width / 2 - 2:.1f}" cy="112" rx="26" ry="4" class="shadow"/>')
    return with_defs(card(width, height, niche), radial("niche", "#FFFFFF", P["parchment"]))


def cartcard(width, height):
    """The card of a lot in the cart, with a gold rule under the name."""
    return card(width, height,
                f'<path d="M70,58 L{width - 16},58" stroke="{P["gold"]}" stroke-width="1.5" opacity="0.8"/>')


def amountbox(width, height):
    """The sunken box the amount is typed in."""
    return svg(width, height,
               f'<rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="7" fill="url(#wood)" class="thin"/>'
               f'<rect x="4" y="4" width="{width - 8}" height="{height - 8}" rx="5" fill="{P["highlight"]}"/>'
               f'<path d="M6,6 L{width - 6},6" stroke="{P["parchment_shade"]}" stroke-width="2"/>')


def add(width, height):
    """The add button: a gold plaque with a plus and a little basket."""
    cx, cy = width / 2, height / 2
    basket = (f'<path d="M{cx + 2},{cy - 4} L{cx + 22},{cy - 4} L{cx + 19},{cy + 9} L{cx + 5},{cy + 9} Z" '
              f'fill="{P["wood"]}" stroke="{P["ink"]}" stroke-width="1.8" stroke-linejoin="round"/>'
              f'<path d="M{cx + 6},{cy - 4} Q{cx + 12},{cy - 14} {cx + 18},{cy - 4}" fill="none" '
              f'stroke="{P["ink"]}" stroke-width="1.8"/>'
              + grape(cx + 9, cy - 5, 3.2, "url(#grape_red)") + grape(cx + 14, cy - 6, 3.2, "url(#grape_red)"))
    plus = (f'<path d="M{cx - 15},{cy} L{cx - 3},{cy} M{cx - 9},{cy - 6} L{cx - 9},{cy + 6}" stroke="{P["ink"]}" '
            f'stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M{cx - 15},{cy} L{cx - 3},{cy} M{cx - 9},{cy - 6} L{cx - 9},{cy + 6}" stroke="{P["highlight"]}" '
            f'stroke-width="3" stroke-linecap="round"/>')
    r = (height - 4) / 2
    return svg(width, height,
               f'<rect x="2" y="3" width="{width - 4}" height="{height - 4}" rx="{r}" class="shadow"/>'
               f'<rect x="1.5" y="1.5" width="{width - 4}" height="{height - 4}" rx="{r}" fill="url(#gold)" '
               f'class="thin"/>'
               f'<rect x="{r}" y="4" width="{width - 2 * r - 2}" height="{height / 4:.1f}" rx="{height / 8:.1f}" '
               f'class="gloss"/>' + plus + basket)


def remove(size):
    """The return button of a cart row: a round claret knob with a cream
    arrow bending back to the stock."""
    c, r = size / 2, size / 2 - 2
    bend = f"M{c + r * 0.45:.1f},{c + r * 0.4:.1f} Q{c + r * 0.45:.1f},{c - r * 0.3:.1f} {c - r * 0.35:.1f},{c - r * 0.3:.1f}"
    head = (f"M{c - r * 0.05:.1f},{c - r * 0.62:.1f} L{c - r * 0.45:.1f},{c - r * 0.3:.1f} "
            f"L{c - r * 0.05:.1f},{c + r * 0.02:.1f}")
    return svg(size, size,
               f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#knob)" class="thin"/>'
               f'<path d="{bend}" fill="none" stroke="{P["highlight"]}" stroke-width="2.6" stroke-linecap="round"/>'
               f'<path d="{head}" fill="none" stroke="{P["highlight"]}" stroke-width="2.6" stroke-linecap="round" '
               f'stroke-linejoin="round"/>',
               defs=radial("knob", tint(P["red_wine"], 0.3), shade(P["claret"], 0.2)))


def disabled(kind, width, height):
    """A cart button's plaque while the cart is empty: the wooden or claret
    plaque, desaturated and without its gloss."""
    base = P["wood"] if kind == "wood" else P["claret"] if kind == "claret" else None
    if base is None:
        sys.exit("cellar.py: no plaque " + kind)
    w, h = width - 3, height - 3
    r = h / 2
    return svg(width, height,
               f'<rect x="1.5" y="1.5" width="{w}" height="{h}" rx="{r}" fill="url(#plaque)" class="outline" '
               f'opacity="0.85"/>'
               f'<rect x="6" y="6" width="{w - 9}" height="{h - 9}" rx="{r - 4.5}" fill="none" '
               f'stroke="{gui.desaturated(P["gold"])}" stroke-width="1.6" opacity="0.7"/>',
               defs=linear("plaque", gui.desaturated(tint(base, 0.3)), gui.desaturated(shade(base, 0.3))))


def winelot(width, height):
    """The inventory's frame of a lot: a card with a niche for the bottle."""
    return card(width, height,
                f'<ellipse cx="24" cy="48" rx="18" ry="42" fill="{P["highlight"]}" opacity="0.8"/>'
                f'<path d="M12,{height - 30} L{width - 12},{height - 30}" stroke="{P["gold"]}" stroke-width="1.5" '
                f'opacity="0.8"/>')


def main(args):
    out = None
    if "--out" in args:
        at = args.index("--out")
        out = args[at + 1]
        args = args[:at] + args[at + 2:]
    kind, rest = (args[0], args[1:]) if args else ("", [])
    makers = {
        "bg": lambda: vault(int(rest[0]), int(rest[1])),
        "stockpanel": lambda: stockpanel(int(rest[0]), int(rest[1])),
        "cartpanel": lambda: cartpanel(int(rest[0]), int(rest[1])),
        "thumb": lambda: thumb(rest[0], int(rest[1]), int(rest[2])),
        "arrow": lambda: arrow(rest[0], rest[1], int(rest[2]), int(rest[3])),
        "lotcard": lambda: lotcard(int(rest[0]), int(rest[1])),
        "cartcard": lambda: cartcard(int(rest[0]), int(rest[1])),
        "amountbox": lambda: amountbox(int(rest[0]), int(rest[1])),
        "add": lambda: add(int(rest[0]), int(rest[1])),
        "remove": lambda: remove(int(rest[0])),
        "disabled": lambda: disabled(rest[0], int(rest[1]), int(rest[2])),
        "winelot": lambda: winelot(int(rest[0]), int(rest[1])),
    }
    if kind not in makers:
        sys.exit(__doc__)
    try:
        text = makers[kind]()
    except (IndexError, ValueError):
        sys.exit(__doc__)
    if out:
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with open(out, "w", encoding="utf-8") as target:
            target.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
