#!/usr/bin/env python3
"""The bottle of each blend, 160 by 480 pixels: the glass in the blend's
bottle shape and colour, its capsule, and a label drawn around the place
where the game puts the player's 66 by 51 pixel logo (data/bottles.xml).
With "small <width> <height>", the same bottle standing in a smaller box,
its outlines drawn thicker so that they keep their weight and a crest in
the logo's field: the blends book's buttons.

    bottles.py <data/bottles.xml> <blend> [small <width> <height>]
"""
import sys
import xml.etree.ElementTree as ElementTree

from art import PALETTE as P, grape, linear, mix, shade, svg, tint, vine_leaf

WIDTH, HEIGHT = 160, 480
LOGO_W, LOGO_H = 66, 51

# The bottle shapes: their outline, the half width of the body where the
# label sits, and how far down the neck the capsule reaches.
SHAPES = {
    "bordeaux": ("M67,34 L67,150 C67,178 34,180 34,210 L34,455 Q34,470 50,470 L110,470 Q126,470 126,455 "
                 "L126,210 C126,180 93,178 93,150 L93,34 Z", 46, 105),
    "burgundy": ("M67,34 L67,120 C67,190 30,200 30,262 L30,455 Q30,470 46,470 L114,470 Q130,470 130,455 "
                 "L130,262 C130,200 93,190 93,120 L93,34 Z", 50, 100),
    "flute": ("M69,30 L69,150 C69,222 42,232 42,282 L42,458 Q42,470 54,470 L106,470 Q118,470 118,458 "
              "L118,282 C118,232 91,222 91,150 L91,30 Z", 38, 110),
    "champagne": ("M65,30 L65,140 C65,200 30,212 30,258 L30,455 Q30,470 46,470 L114,470 Q130,470 130,455 "
                  "L130,258 C130,212 95,200 95,140 L95,30 Z", 50, 165),
    "port": ("M67,40 L67,110 C62,122 62,140 67,152 C67,186 32,192 32,226 L32,455 Q32,470 48,470 L112,470 "
             "Q128,470 128,455 L128,226 C128,192 93,186 93,152 L93,110 L93,40 Z", 48, 100),
    "fiasco": ("M69,30 L69,180 C69,222 6,262 6,360 C6,420 40,452 80,452 C120,452 154,420 154,360 "
               "C154,262 91,222 91,180 L91,30 Z", 60, 95),
    "ultimae": ("M68,34 L68,130 C68,160 40,170 36,210 C30,270 44,300 44,340 C44,380 28,410 34,450 "
                "Q36,470 56,470 L104,470 Q124,470 126,450 C132,410 116,380 116,340 C116,300 130,270 124,210 "
                "C120,170 92,160 92,130 L92,34 Z", 40, 120),
}

GLASS = {
    "green": "#2E5A34", "dark_green": "#1F3D26", "amber": "#6B3F1E", "blue": "#2A4F8F", "black": "#231C1A",
    "pale": "#DDEFD2", "gold": "#E3C15A", "claret": P["claret"],
}

# blend: shape, glass, wine seen through clear glass (or None), label,
# band, capsule, berry colour of the band's motif
BLENDS = {
    "chianti": ("fiasco", "green", None, P["parchment"], P["italy"], P["red_wine"], "grape_red"),
    "pinot_grigio_veneto": ("flute", "pale", P["white_wine"], P["highlight"], P["young_leaf"], P["gold"], "grape_white"),
    "barbera_d_asti": ("burgundy", "green", None, P["parchment"], P["claret"], P["claret"], "grape_red"),
    "super_tuscan": ("bordeaux", "dark_green", None, P["ink"], P["gold"], P["gold"], "grape_black"),
    "barolo": ("burgundy", "amber", None, P["parchment"], P["black_grape"], P["ink"], "grape_black"),
    "bordeaux_rouge": ("bordeaux", "green", None, P["parchment"], P["claret"], P["claret"], "grape_red"),
    "loire_blanc": ("burgundy", "pale", P["white_wine"], P["parchment"], P["france"], P["gold"], "grape_white"),
    "cotes_du_rhone": ("burgundy", "amber", None, P["parchment"], P["red_wine"], P["red_wine"], "grape_red"),
    "champagne": ("champagne", "dark_green", None, P["ink"], P["gold"], P["gold"], "grape_white"),
    "grand_cru_bordeaux": ("bordeaux", "dark_green", None, P["highlight"], P["gold"], P["claret"], "grape_black"),
    "riesling_kabinett": ("flute", "green", None, P["highlight"], P["germany"], P["germany"], "grape_white"),
    "liebfraumilch": ("flute", "blue", None, P["parchment"], P["water"], P["gold"], "grape_white"),
    "eiswein": ("flute", "pale", "#E5B443", P["ink"], P["haze"], P["gold"], "grape_white"),
    "vinho_verde": ("bordeaux", "pale", P["white_grape"], P["highlight"], P["portugal"], P["young_leaf"], "grape_white"),
    "douro_tinto": ("bordeaux", "amber", None, P["parchment"], P["portugal"], P["claret"], "grape_black"),
    "porto": ("port", "black", None, P["parchment"], P["claret"], P["gold"], "grape_black"),
    "cape_chenin": ("bordeaux", "pale", P["white_wine"], P["highlight"], P["south_africa"], P["gold"], "grape_white"),
    "pinotage_reserve": ("burgundy", "green", None, P["parchment"], P["south_africa"], P["claret"], "grape_red"),
    "cape_blend": ("bordeaux", "dark_green", None, P["ink"], P["south_africa"], P["gold"], "grape_black"),
    "vino_ultimae": ("ultimae", "claret", None, None, P["gold"], P["gold"], "grape_black"),
}


def glass_defs(colour, wine):
    body = wine if wine else colour
    return (f'<linearGradient id="glass" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{tint(body, 0.35)}"/><stop offset="0.35" stop-color="{body}"/>'
            f'<stop offset="1" stop-color="{shade(body, 0.45)}"/></linearGradient>'
            + linear("capsule", tint(P["gold"], 0.1), P["gold"])
            + f'<clipPath id="bottle"><path d="{{outline}}"/></clipPath>')


def capsule(outline, depth, colour):
    """The foil over the neck: the top of the bottle clipped to the outline."""
    return (f'<g clip-path="url(#bottle)"><rect x="0" y="0" width="{WIDTH}" height="{depth}" fill="{colour}"/>'
            f'<rect x="0" y="{depth - 6}" width="{WIDTH}" height="3" fill="{shade(colour, 0.3)}"/>'
            f'<rect x="60" y="20" width="8" height="{depth - 24}" fill="#FFFFFF" opacity="0.3"/></g>')


def motif(x, y, berry):
    berries = [(0, 0), (-7, -6), (7, -6), (-3.5, -12), (3.5, -12), (0, 6)]
    out = "".join(grape(x + dx, y + dy - 2, 4.2, f"url(#{berry})") for dx, dy in berries)
    return out + vine_leaf(x + 12, y - 16, 14, 30)


def label(logo_x, logo_y, half, base, band, berry):
    """A label around the logo's place: a plain field for the logo, the
    blend's band below it with its motif, gold lines framing both."""
    left, right = 80 - half + 4, 80 + half - 4
    top, bottom = logo_y - 14, logo_y + LOGO_H + 40
    ink = P["highlight"] if base == P["ink"] else P["ink"]
    field = tint(base, 0.5) if base != P["ink"] else shade(base, 0.3)
    band_top = logo_y + LOGO_H + 8
    return "".join([
        f'<rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" rx="6" fill="{base}" class="outline"/>',
        f'<rect x="{logo_x - 2}" y="{logo_y - 2}" width="{LOGO_W + 4}" height="{LOGO_H + 4}" rx="4" fill="{field}"/>',
        f'<rect x="{left + 3}" y="{band_top}" width="{right - left - 6}" height="{bottom - band_top - 4}" rx="3" '
        f'fill="{band}"/>',
        f'<line x1="{left + 5}" y1="{top + 5}" x2="{right - 5}" y2="{top + 5}" stroke="{P["gold"]}" stroke-width="1.5"/>',
        f'<line x1="{left + 5}" y1="{bottom - 3}" x2="{right - 5}" y2="{bottom - 3}" stroke="{P["gold"]}" '
        f'stroke-width="1.5"/>',
        motif(80, band_top + 20, berry),
        f'<circle cx="{left + 10}" cy="{band_top + 16}" r="2.5" fill="{ink}" opacity="0.6"/>',
        f'<circle cx="{right - 10}" cy="{band_top + 16}" r="2.5" fill="{ink}" opacity="0.6"/>',
    ])


def straw():
    """The straw basket of the round flask."""
    rows = "".join(f'<path d="M0,{y} Q80,{y + 14} 160,{y}" fill="none" stroke="{shade(P["dry_soil"], 0.3)}" '
                   f'stroke-width="2"/>' for y in range(372, 460, 11))
    return (f'<g clip-path="url(#bottle)"><rect x="0" y="366" width="160" height="100" fill="{P["dry_soil"]}"/>'
            f'{rows}</g><path d="M8,368 Q80,392 152,368" fill="none" class="outline"/>')


def crest():
    """The legendary bottle's gold crest in place of a label."""
    return "".join([
        f'<path d="M80,250 L108,262 L104,320 Q96,352 80,362 Q64,352 56,320 L52,262 Z" fill="url(#gold)" class="outline"/>',
        motif(80, 318, "grape_black"),
        f'<path d="M58,372 Q80,384 102,372" fill="none" stroke="{P["gold"]}" stroke-width="4"/>',
        f'<path d="M50,410 Q80,426 110,410" fill="none" stroke="{P["gold"]}" stroke-width="4"/>',
    ])


def crest_in_field(logo_x, logo_y):
    """Where no logo will be put, the field carries the grower's crest: a
    bunch of black grapes under a gold arch."""
    cx, cy = logo_x + LOGO_W / 2, logo_y + LOGO_H / 2
    return (f'<path d="M{cx - 24},{cy + 18} Q{cx},{cy - 38} {cx + 24},{cy + 18}" fill="none" stroke="{P["gold"]}" '
            f'stroke-width="4"/>' + motif(cx, cy + 6, "grape_black"))


def bottle_parts(blend, logo, crest_field=False):
    """The bottle's drawing and its definitions, in the 160 by 480 frame;
    with crest_field, a crest in the logo's field."""
    shape, glass, wine, base, band, foil, berry = BLENDS[blend]
    outline, half, depth = SHAPES[shape]
    defs = glass_defs(GLASS[glass], wine).replace("{outline}", outline)
    body = [
        f'<ellipse cx="84" cy="470" rx="58" ry="7" class="shadow"/>',
        f'<path d="{outline}" fill="url(#glass)" class="outline"/>',
        f'<g clip-path="url(#bottle)"><rect x="{80 - half + 8}" y="{depth + 40}" width="7" height="{300 - depth}" '
        f'rx="3.5" class="gloss"/></g>',
    ]
    if shape == "fiasco":
        body.append(straw())
    body.append(capsule(outline, depth, foil))
    body.append(f'<path d="{outline}" fill="none" class="outline"/>')
    if logo is None:
        body.append(crest())
    else:
        body.append(label(logo[0], logo[1], half, base, band, berry))
        if crest_field:
            body.append(crest_in_field(logo[0], logo[1]))
    return "".join(body), defs


def bottle(blend, logo):
    body, defs = bottle_parts(blend, logo)
    return svg(WIDTH, HEIGHT, body, defs)


def small_bottle(blend, logo, width, height):
    """The bottle as tall as the box allows, centred, with outlines about
    2 px wide at that size."""
    body, defs = bottle_parts(blend, logo, crest_field=True)
    scale = min(width / WIDTH, height / HEIGHT)
    x = (width - WIDTH * scale) / 2
    y = height - HEIGHT * scale
    weight = 2.2 / scale
    style = (f"<style>.small .outline{{stroke-width:{weight:.1f}}}"
             f".small .thin{{stroke-width:{weight * 0.6:.1f}}}</style>")
    return svg(width, height,
               f'<g class="small" transform="translate({x:.2f} {y:.2f}) scale({scale:.4f})">{body}</g>',
               style + defs)


def logo_place(bottles_file, blend):
    element = ElementTree.parse(bottles_file).getroot().find(blend)
    if element is None:
        return None
    return int(element.get("x")), int(element.get("y"))


def main(arguments):
    if len(arguments) not in (2, 5) or (len(arguments) == 5 and arguments[2] != "small"):
        sys.exit(__doc__)
    bottles_file, blend = arguments[:2]
    logo = logo_place(bottles_file, blend)
    if logo is None and blend != "vino_ultimae":
        sys.exit(f"bottles.py: {blend} has no label place in {bottles_file}")
    if len(arguments) == 5:
        sys.stdout.write(small_bottle(blend, logo, int(arguments[3]), int(arguments[4])))
    else:
        sys.stdout.write(bottle(blend, logo))


if __name__ == "__main__":
    main(sys.argv[1:])
