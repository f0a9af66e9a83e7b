#!/usr/bin/env python3
"""The production screen: the winery's hall (stone vault and oak panelling,
the niche where the winery's bottle stands under the bracket of its sign,
the plaque of the wine's quality, the window on the vineyard over the
workbench, the vineyard's card and the slate of the day's production), the
empty bottle of a winery without a blend, the board behind the logo sign,
the round plaques of the three kinds of work, the glow that calls for the
grape selection, the hire-or-play panel and the frames of the two awards.

    winery.py bg <width> <height>
    winery.py noblend <width> <height>
    winery.py billboard <width> <height>
    winery.py work <vineyard|selecting|press> <up|over|down> <size>
    winery.py glow <size>
    winery.py award <quality|quantity> <width> <height>

With "--out FILE" the picture goes to the file (an animation's frame).

The positions of the niche, the plaque, the card and the slate are those
where the screen puts the bottle, the quality, the vineyard and the
production.
"""
import math
import os
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
import gui
import guild


# The hall ------------------------------------------------------------------

def stones(width, top, bottom):
    """Courses of soft sandstone blocks."""
    out = []
    row_h = 34
    for r, y in enumerate(range(int(top), int(bottom), row_h)):
        offset = 0 if r % 2 == 0 else 40
        for x in range(-offset, width, 80):
            out.append(f'<rect x="{x + 2}" y="{y + 2}" width="76" height="{row_h - 4}" rx="6" '
                       f'fill="{tint(P["dry_soil"], 0.35 + 0.05 * ((x // 80 + r) % 3))}" '
                       f'stroke="{shade(P["dry_soil"], 0.2)}" stroke-width="1.5"/>')
    return "".join(out)


def niche(x, y, w, h):
    """An arched alcove in the wall, lit from above, with its shelf."""
    arch = f'M{x},{y + h} L{x},{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} L{x + w},{y + h} Z'
    return (f'<path d="{arch}" fill="url(#alcove)" class="outline"/>'
            f'<path d="{arch}" fill="url(#alcovelight)"/>'
            f'<path d="{arch}" fill="none" stroke="{tint(P["dry_soil"], 0.55)}" stroke-width="10" '
            f'transform="translate(0,0)"/>'
            f'<path d="{arch}" fill="none" class="outline"/>'
            f'<rect x="{x - 14}" y="{y + h - 4}" width="{w + 28}" height="16" rx="4" fill="url(#wood)" '
            f'class="outline"/>'
            f'<rect x="{x - 8}" y="{y + h + 12}" width="{w + 16}" height="8" fill="{shade(P["wood"], 0.45)}" '
            f'opacity="0.5"/>')


def sign_bracket(x0, x1, y):
    """The wrought iron bracket the logo sign hangs from, with its chains."""
    out = [f'<path d="M{x0 - 30},{y - 8} L{x1 + 20},{y - 8}" stroke="{P["ink"]}" stroke-width="7" '
           f'stroke-linecap="round"/>',
           f'<path d="M{x0 - 30},{y - 8} q-10,30 14,40" fill="none" stroke="{P["ink"]}" stroke-width="5"/>',
           f'<circle cx="{x1 + 22}" cy="{y - 8}" r="6" fill="{P["ink"]}"/>']
    for cx in (x0 + 14, x1 - 14):
        for i in range(3):
            out.append(f'<ellipse cx="{cx}" cy="{y - 2 + i * 9}" rx="3" ry="5" fill="none" '
                       f'stroke="{shade(P["germany"], 0.3)}" stroke-width="2.4"/>')
    return "".join(out)


def quality_plaque(x, y, w, h):
    return (f'<rect x="{x + 3}" y="{y + 4}" width="{w}" height="{h}" rx="10" class="shadow"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="url(#wood)" class="outline"/>'
            f'<rect x="{x + 6}" y="{y + 6}" width="{w - 12}" height="{h - 12}" rx="6" fill="url(#parchment)" '
            f'class="thin"/>'
            f'<rect x="{x + 10}" y="{y + 10}" width="{w - 20}" height="{h - 20}" rx="4" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="1.5"/>')


def window(x, y, w, h):
    """A wide window on the vineyard, its sill and shutters."""
    inside = gui.backdrop(w, h)
    inside = inside[inside.index(">") + 1:inside.rindex("</svg>")]
    arch = f'M{x},{y + h} L{x},{y + 60} Q{x + w / 2},{y - 30} {x + w},{y + 60} L{x + w},{y + h} Z'
    return (f'<clipPath id="pane"><path d="{arch}"/></clipPath>'
            f'<path d="{arch}" fill="{P["sky"]}"/>'
            f'<g clip-path="url(#pane)"><g transform="translate({x},{y - 10}) scale(1,1.05)">{inside}</g></g>'
            f'<path d="{arch}" fill="url(#pane_light)"/>'
            f'<path d="{arch}" fill="none" stroke="{tint(P["dry_soil"], 0.45)}" stroke-width="18"/>'
            f'<path d="{arch}" fill="none" class="outline"/>'
            f'<path d="M{x + w / 3:.1f},{y + 18} L{x + w / 3:.1f},{y + h} M{x + 2 * w / 3:.1f},{y + 18} '
            f'L{x + 2 * w / 3:.1f},{y + h} M{x},{y + h * 0.5:.1f} L{x + w},{y + h * 0.5:.1f}" '
            f'stroke="{P["frame"]}" stroke-width="6"/>'
            f'<rect x="{x - 16}" y="{y + h - 4}" width="{w + 32}" height="16" rx="4" fill="url(#wood)" '
            f'class="outline"/>')


def workbench(x0, x1, top):
    """The long oak bench the three kinds of work stand on."""
    legs = "".join(f'<rect x="{lx}" y="{top + 22}" width="18" height="110" fill="{shade(P["wood"], 0.3)}" '
                   f'class="thin"/>' for lx in (x0 + 20, x1 - 38))
    return (legs
            + f'<rect x="{x0 + 4}" y="{top + 6}" width="{x1 - x0}" height="24" rx="6" class="shadow"/>'
            f'<rect x="{x0}" y="{top}" width="{x1 - x0}" height="24" rx="6" fill="url(#wood)" class="outline"/>'
            f'<path d="M{x0 + 10},{top + 9} L{x1 - 10},{top + 9}" stroke="{tint(P["wood"], 0.3)}" '
            f'stroke-width="2" opacity="0.7"/>')


def card(x, y, w, h):
    """The vineyard's parchment card pinned to the panelling."""
    leaves = vine_leaf(x + w - 22, y + 22, 30, 20) + vine_leaf(x + 20, y + h - 18, 24, -30)
    return (f'<rect x="{x + 3}" y="{y + 4}" width="{w}" height="{h}" rx="10" class="shadow"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="url(#parchment)" class="outline"/>'
            f'<rect x="{x + 7}" y="{y + 7}" width="{w - 14}" height="{h - 14}" rx="6" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2"/>'
            f'<circle cx="{x + w / 2}" cy="{y + 2}" r="6" fill="{P["claret"]}" class="thin"/>' + leaves)


def slate(x, y, w, h):
    """The blackboard of the day's production in its wooden frame, with a
    stick of chalk on its ledge."""
    return (f'<rect x="{x + 4}" y="{y + 5}" width="{w}" height="{h}" rx="8" class="shadow"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="url(#wood)" class="outline"/>'
            f'<rect x="{x + 10}" y="{y + 10}" width="{w - 20}" height="{h - 20}" rx="4" fill="url(#slate)" '
            f'class="thin"/>'
            f'<path d="M{x + 24},{y + 62} L{x + w - 24},{y + 62}" stroke="#FFFFFF" stroke-width="1.5" '
            f'opacity="0.25" stroke-dasharray="6 5"/>'
            f'<rect x="{x + 20}" y="{y + h - 2}" width="{w - 40}" height="8" rx="3" fill="{shade(P["wood"], 0.2)}" '
            f'class="thin"/>'
            f'<rect x="{x + w - 70}" y="{y + h - 6}" width="26" height="6" rx="3" fill="#FFFFFF" class="thin"/>')


def hall(width, height):
    vault_bottom = 300
    floor_y = 548
    beams = "".join(f'<rect x="{x}" y="0" width="26" height="{vault_bottom}" fill="url(#beam)" class="outline"/>'
                    for x in (300, 718))
    panels = "".join(f'<rect x="{x + 8}" y="{vault_bottom + 18}" width="{(width - 32) / 8 - 16:.1f}" '
                     f'height="{floor_y - vault_bottom - 36}" rx="6" fill="url(#panel)" class="thin"/>'
                     for x in (16 + i * (width - 32) / 8 for i in range(8)))
    lamp = "".join(guild.hanging_lamp(x, -14, 0.88) for x in (352, 672))
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#wall)"/>'
               + stones(width, 0, vault_bottom) +
               f'<rect y="{vault_bottom}" width="{width}" height="{floor_y - vault_bottom}" fill="url(#oak)"/>'
               + panels +
               f'<rect y="{vault_bottom - 8}" width="{width}" height="16" fill="url(#wood)" class="outline"/>'
               f'<rect y="{floor_y}" width="{width}" height="{height - floor_y}" fill="url(#tiles)"/>'
               f'<rect y="{floor_y - 12}" width="{width}" height="14" fill="{shade(P["wood"], 0.3)}" '
               f'class="outline"/>'
               + beams
               + window(340, 92, 344, 236)
               + guild.bottle_rack(20, 330, 2, 6, 30)
               + guild.barrel(980, floor_y + 12, 120, 110) + guild.barrel(705, floor_y + 14, 96, 88)
               + workbench(306, 730, 470)
               + niche(100, 118, 152, 266)
               + sign_bracket(126, 262, 40)
               + quality_plaque(118, 470, 176, 62)
               + card(756, 102, 240, 132)
               + slate(734, 338, 276, 132)
               + lamp,
               defs=linear("wall", tint(P["dry_soil"], 0.45), tint(P["dry_soil"], 0.15))
               + linear("oak", tint(P["wood"], 0.1), shade(P["wood"], 0.3))
               + linear("panel", shade(P["wood"], 0.05), shade(P["wood"], 0.4), x2=1, y2=1)
               + linear("beam", tint(P["wood"], 0.1), shade(P["wood"], 0.35), x2=1, y2=0)
               + linear("tiles", tint(P["italy"], 0.15), shade(P["italy"], 0.25))
               + linear("alcove", shade(P["wood"], 0.55), shade(P["wood"], 0.25))
               + linear("slate", "#3E4A45", "#27302C")
               + '<radialGradient id="alcovelight" cx="0.5" cy="0.15" r="0.8">'
                 '<stop offset="0" stop-color="#FFF7E0" stop-opacity="0.45"/>'
                 '<stop offset="1" stop-color="#FFF7E0" stop-opacity="0"/></radialGradient>'
               + '<linearGradient id="pane_light" x1="0" y1="0" x2="0" y2="1">'
                 '<stop offset="0" stop-color="#FFF7E0" stop-opacity="0.3"/>'
                 '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>'
               + '<radialGradient id="glow"><stop offset="0" stop-color="#FFF7E0" stop-opacity="0.5"/>'
                 '<stop offset="1" stop-color="#FFF7E0" stop-opacity="0"/></radialGradient>')


# Pieces --------------------------------------------------------------------

def noblend(width, height):
    """A winery without a blend: the outline of an empty bottle, dashed, with
    a question mark on its label (drawn at the size of the bottles)."""
    s = width / 160.0
    body = ("M58,40 L102,40 L102,150 C102,178 140,196 140,240 L140,452 C140,466 130,474 116,474 "
            "L44,474 C30,474 20,466 20,452 L20,240 C20,196 58,178 58,150 Z")
    return svg(width, height,
               f'<g transform="scale({s:.3f})">'
               f'<path d="{body}" fill="#FFFFFF" fill-opacity="0.18" stroke="{P["parchment"]}" stroke-width="5" '
               f'stroke-dasharray="16 10" stroke-linejoin="round"/>'
               f'<rect x="36" y="290" width="88" height="96" rx="10" fill="{P["parchment"]}" fill-opacity="0.8" '
               f'class="thin"/>'
               f'<text x="80" y="364" font-family="DejaVu Sans" font-weight="bold" font-size="72" '
               f'text-anchor="middle" fill="{P["claret"]}">?</text></g>')


def billboard(width, height):
    """The board the logo sign is mounted on: dark oak planks with iron
    rings at the top where the chains hold it."""
    planks = "".join(f'<path d="M6,{y} L{width - 6},{y}" stroke="{shade(P["wood"], 0.5)}" stroke-width="2"/>'
                     for y in range(int(height / 4), height - 4, int(height / 4)))
    return svg(width, height,
               f'<rect x="3" y="4" width="{width - 6}" height="{height - 7}" rx="10" fill="url(#board)" '
               f'class="outline"/>' + planks +
               f'<rect x="9" y="10" width="{width - 18}" height="{height - 19}" rx="6" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="2" opacity="0.8"/>',
               defs=linear("board", shade(P["wood"], 0.1), shade(P["wood"], 0.45), x2=1, y2=1))


def work_icon(kind, cx, cy, r):
    """The sign of a kind of work inside its plaque."""
    if kind == "vineyard":
        # a vine on its stake with a bunch and a watering can's spout
        return (f'<path d="M{cx - 4},{cy + r * 0.7} L{cx - 4},{cy - r * 0.55}" stroke="{P["wood"]}" '
                f'stroke-width="6" stroke-linecap="round"/>'
                + vine_leaf(cx - r * 0.32, cy - r * 0.18, r * 0.62, -25)
                + vine_leaf(cx + r * 0.3, cy - r * 0.32, r * 0.56, 30)
                + "".join(grape(cx + 8 + dx, cy + 6 + dy, r * 0.11, "url(#grape_black)")
                          for dx, dy in ((-6, 0), (6, 0), (0, 9), (-9, 9), (9, 9), (-4, 18), (4, 18), (0, 26)))
                + f'<path d="M{cx - r * 0.75},{cy + r * 0.62} Q{cx},{cy + r * 0.45} {cx + r * 0.75},'
                  f'{cy + r * 0.62}" fill="none" stroke="{P["dry_soil"]}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "selecting":
        # a basket of grapes with a leaf and a snail picked out
        basket = (f'<path d="M{cx - r * 0.62},{cy} L{cx + r * 0.62},{cy} L{cx + r * 0.45},{cy + r * 0.6} '
                  f'L{cx - r * 0.45},{cy + r * 0.6} Z" fill="url(#wood)" class="outline"/>'
                  + "".join(f'<path d="M{cx - r * 0.55 + i * r * 0.22:.1f},{cy + 6} L{cx - r * 0.42 + i * r * 0.18:.1f},'
                            f'{cy + r * 0.55:.1f}" stroke="{shade(P["wood"], 0.4)}" stroke-width="2"/>'
                            for i in range(6)))
        bunch = "".join(grape(cx + dx, cy - 6 + dy, r * 0.12, "url(#grape_red)")
                        for dx, dy in ((-18, 0), (-6, -4), (6, -4), (18, 0), (-12, -14), (0, -16), (12, -14),
                                       (-6, -26), (6, -26)))
        return (bunch + basket
                + f'<circle cx="{cx + r * 0.58}" cy="{cy - r * 0.5}" r="{r * 0.14}" fill="{P["dry_soil"]}" '
                  f'class="thin"/>'
                  f'<path d="M{cx + r * 0.5},{cy - r * 0.5} a{r * 0.08},{r * 0.08} 0 1 1 {r * 0.1},0" fill="none" '
                  f'stroke="{P["ink"]}" stroke-width="1.5"/>')
    # the press: a wooden vat with its screw and beam, wine at its spout
    return (f'<rect x="{cx - r * 0.5}" y="{cy - 2}" width="{r}" height="{r * 0.6}" rx="6" fill="url(#wood)" '
            f'class="outline"/>'
            f'<path d="M{cx - r * 0.5},{cy + r * 0.15} L{cx + r * 0.5},{cy + r * 0.15} M{cx - r * 0.5},'
            f'{cy + r * 0.38} L{cx + r * 0.5},{cy + r * 0.38}" stroke="{shade(P["germany"], 0.2)}" stroke-width="3"/>'
            f'<rect x="{cx - 4}" y="{cy - r * 0.62}" width="8" height="{r * 0.62}" fill="{shade(P["germany"], 0.2)}" '
            f'class="thin"/>'
            f'<rect x="{cx - r * 0.55}" y="{cy - r * 0.7}" width="{r * 1.1}" height="12" rx="5" fill="url(#wood)" '
            f'class="outline"/>'
            f'<path d="M{cx + r * 0.5},{cy + r * 0.45} L{cx + r * 0.66},{cy + r * 0.48}" stroke="{P["ink"]}" '
            f'stroke-width="4"/>'
            f'<path d="M{cx + r * 0.68},{cy + r * 0.52} q4,10 0,14 q-4,-4 0,-14" fill="{P["red_wine"]}"/>'
            + "".join(grape(cx + dx, cy - r * 0.12 + dy, r * 0.1, "url(#grape_black)")
                      for dx, dy in ((-16, 0), (-5, -3), (6, 0), (16, -2))))


def work(kind, state, size):
    """A round plaque of a kind of work: parchment in a gold ring on wood;
    lighter under the pointer, darker and a pixel lower when pressed."""
    c = size / 2
    drop = 1 if state == "down" else 0
    face = {"up": "url(#face)", "over": "url(#face_over)", "down": "url(#face_down)"}[state]
    r = size / 2 - 6
    return svg(size, size,
               f'<circle cx="{c + 2}" cy="{c + 4}" r="{r}" class="shadow"/>'
               f'<g transform="translate(0,{drop})">'
               f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#wood)" class="outline"/>'
               f'<circle cx="{c}" cy="{c}" r="{r - 7}" fill="url(#gold)" class="thin"/>'
               f'<circle cx="{c}" cy="{c}" r="{r - 12}" fill="{face}" class="thin"/>'
               + work_icon(kind, c, c, r - 14) +
               f'<ellipse cx="{c - r * 0.3:.1f}" cy="{c - r * 0.55:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.16:.1f}" '
               f'class="gloss"/></g>',
               defs=radial("face", P["highlight"], P["parchment_shade"])
               + radial("face_over", "#FFFFFF", P["parchment"])
               + radial("face_down", P["parchment_shade"], shade(P["parchment_shade"], 0.15)))


def glow(size):
    """The golden glow that rises behind the grape selection's plaque."""
    c = size / 2
    rays = "".join(f'<path d="M{c},{c} L{c + c * math.cos(a - 0.09):.1f},{c + c * math.sin(a - 0.09):.1f} '
                   f'L{c + c * math.cos(a + 0.09):.1f},{c + c * math.sin(a + 0.09):.1f} Z" fill="url(#ray)"/>'
                   for a in (i * math.pi / 8 for i in range(16)))
    return svg(size, size, rays + f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#halo)"/>',
               defs='<radialGradient id="halo"><stop offset="0.45" stop-color="#FFE9A0" stop-opacity="0.95"/>'
                    '<stop offset="1" stop-color="#D9A441" stop-opacity="0"/></radialGradient>'
                    '<radialGradient id="ray"><stop offset="0.3" stop-color="#FFF7E0" stop-opacity="0.8"/>'
                    '<stop offset="1" stop-color="#FFF7E0" stop-opacity="0"/></radialGradient>')


def award(kind, width, height):
    """An award's certificate: the parchment panel with a gold border of
    stars (quality) or of barrels (quantity) and a gold rosette."""
    panel = gui.panel(width, height)
    if kind == "quality":
        marks = "".join(f'<path d="M{x},{y - 9} L{x + 3},{y - 3} L{x + 9},{y - 3} L{x + 4},{y + 2} L{x + 6},{y + 9} '
                        f'L{x},{y + 5} L{x - 6},{y + 9} L{x - 4},{y + 2} L{x - 9},{y - 3} L{x - 3},{y - 3} Z" '
                        f'fill="url(#gold)" class="thin"/>'
                        for x, y in [(40 + i * (width - 80) / 9, 30) for i in range(10)]
                        + [(40 + i * (width - 80) / 9, height - 30) for i in range(10)])
    else:
        marks = "".join(guild.barrel(40 + i * (width - 80) / 7, 42, 26, 22)
                        for i in range(8)) + "".join(guild.barrel(40 + i * (width - 80) / 7, height - 18, 26, 22)
                                                    for i in range(8))
    rosette = (f'<g transform="translate({width - 70},{height - 100})">'
               + "".join(f'<circle cx="{18 * math.cos(a):.1f}" cy="{18 * math.sin(a):.1f}" r="12" '
                         f'fill="url(#gold)" class="thin"/>' for a in (i * math.pi / 6 for i in range(12)))
               + f'<circle r="20" fill="{P["claret"]}" class="outline"/>'
               f'<path d="M-12,18 L-20,52 L-6,44 L0,56 L6,44 L20,52 L12,18" fill="{P["red_wine"]}" '
               f'class="outline"/></g>')
    return panel.replace("</svg>", marks + rosette + "</svg>")


def main(args):
    out = None
    if "--out" in args:
        out = args[args.index("--out") + 1]
        args = args[:args.index("--out")]
    if out:
        os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
        sys.stdout = open(out, "w", encoding="utf-8")
    kind = args[0]
    if kind == "bg":
        print(hall(int(args[1]), int(args[2])))
    elif kind == "noblend":
        print(noblend(int(args[1]), int(args[2])))
    elif kind == "billboard":
        print(billboard(int(args[1]), int(args[2])))
    elif kind == "work":
        print(work(args[1], args[2], int(args[3])))
    elif kind == "glow":
        print(glow(int(args[1])))
    elif kind == "award":
        print(award(args[1], int(args[2]), int(args[3])))
    else:
        sys.exit("winery.py: no picture " + kind)


if __name__ == "__main__":
    main(sys.argv[1:])
