"""The game's look in one place: the palette, the outline style and the
gradients that every picture shares, and small helpers for the generators.

A generator script prints one SVG picture; render.py puts the shared
definitions (shared_defs) into it, as it does into hand-written SVG files,
so a picture refers to them by id ("url(#gold)") or class ("outline").
"""

PALETTE = {
    # wine and grapes
    "claret": "#7B1E3A", "red_wine": "#A8324A", "black_grape": "#5B2A6E", "grape_bloom": "#9C6BB3",
    "white_grape": "#C9D46A", "white_wine": "#E8D77A",
    # vines and land
    "leaf": "#5E8C31", "young_leaf": "#8DB255", "wood": "#8B5A2B", "dry_soil": "#C89B6D", "hills": "#6F8F4A",
    # sky and water
    "sky": "#8EC9E8", "haze": "#D6EEF8", "water": "#4A86B5",
    # interface
    "parchment": "#F4E8C8", "parchment_shade": "#E2CFA0", "frame": "#6B4226", "gold": "#D9A441",
    "highlight": "#FFF7E0", "ink": "#3B2418",
    # countries
    "italy": "#C8643C", "france": "#8F7BC8", "germany": "#5C6B7A", "portugal": "#2F5FA7", "south_africa": "#D9667A",
}

OUTLINE = PALETTE["ink"]
OUTLINE_WIDTH = 2.5


def hex_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, amount):
    """a moved toward b by amount (0..1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * amount) for x, y in zip(ra, rb))


def tint(colour, amount):
    return mix(colour, "#FFFFFF", amount)


def shade(colour, amount):
    return mix(colour, "#000000", amount)


def linear(ident, top, bottom, x1=0, y1=0, x2=0, y2=1):
    """A gradient lit from the upper left: its light tone first."""
    return (f'<linearGradient id="{ident}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def radial(ident, centre, edge, cx=0.35, cy=0.3, r=0.75):
    return (f'<radialGradient id="{ident}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{centre}"/><stop offset="1" stop-color="{edge}"/></radialGradient>')


def shared_defs():
    """Definitions every picture may use."""
    p = PALETTE
    return "".join([
        "<defs>",
        "<style>",
        f".outline{{stroke:{OUTLINE};stroke-width:{OUTLINE_WIDTH};stroke-linejoin:round;stroke-linecap:round}}",
        f".thin{{stroke:{OUTLINE};stroke-width:1.5;stroke-linejoin:round;stroke-linecap:round}}",
        f".line{{fill:none;stroke:{OUTLINE};stroke-width:{OUTLINE_WIDTH};stroke-linecap:round;stroke-linejoin:round}}",
        ".gloss{fill:#FFFFFF;opacity:0.35}",
        ".shadow{fill:#000000;opacity:0.18}",
        "</style>",
        linear("gold", tint(p["gold"], 0.45), shade(p["gold"], 0.2)),
        linear("wood", tint(p["wood"], 0.25), shade(p["wood"], 0.25)),
        linear("parchment", p["highlight"], p["parchment_shade"]),
        linear("leaf", p["young_leaf"], p["leaf"]),
        radial("grape_black", tint(p["grape_bloom"], 0.2), shade(p["black_grape"], 0.15)),
        radial("grape_red", tint(p["red_wine"], 0.35), shade(p["claret"], 0.1)),
        radial("grape_white", tint(p["white_grape"], 0.45), shade(p["white_grape"], 0.25)),
        "</defs>",
    ])


def svg(width, height, body, defs=""):
    """A picture of the size, its own definitions beside the shared ones."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def grape(cx, cy, r, fill, outline=True):
    """One round berry with its highlight."""
    cls = ' class="thin"' if outline else ""
    return (f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{cls}/>'
            f'<ellipse cx="{cx - r * 0.35:.1f}" cy="{cy - r * 0.4:.1f}" rx="{r * 0.3:.1f}" ry="{r * 0.2:.1f}" '
            f'class="gloss"/>')


def vine_leaf(cx, cy, size, rotate=0, fill="url(#leaf)"):
    """A five-lobed vine leaf centred on (cx, cy)."""
    s = size / 40.0
    path = ("M0,18 C-6,12 -20,16 -22,6 C-30,4 -26,-8 -18,-8 C-22,-18 -10,-24 -4,-16 "
            "C-2,-26 10,-26 8,-16 C16,-22 26,-14 18,-6 C28,-4 26,10 18,8 C16,16 6,14 0,18 Z")
    veins = "M0,16 L0,-12 M0,4 L-14,-2 M0,4 L14,-2 M0,10 L-10,10 M0,10 L10,10"
    return (f'<g transform="translate({cx:.1f},{cy:.1f}) rotate({rotate}) scale({s:.3f})">'
            f'<path d="{path}" fill="{fill}" class="outline"/>'
            f'<path d="{veins}" fill="none" stroke="{shade(PALETTE["leaf"], 0.35)}" stroke-width="1.6"/></g>')


def print_picture(generator, pictures, args):
    """A generator's main: "<kind> <width> <height> [more...]" prints the
    picture of that kind at that size."""
    import sys
    kind = args[0] if args else ""
    if kind not in pictures or len(args) < 3:
        sys.exit(f"{generator}: no picture {kind}")
    sys.stdout.write(pictures[kind](int(args[1]), int(args[2]), *args[3:]))
