"""The buildings of the country scenes: where each stands on its country's
landscape, and how it is drawn in that country's style. scenes.py turns a
drawing into the building's four pictures; landscapes.py lays the ground
and the paths under the places given here.

A building is drawn around its ground point (its middle, where it meets the
ground), upward; PLACES moves and scales it onto the landscape."""
import math

from art import PALETTE as P, linear, shade, tint

# Ground point (x, y) and scale of each building on each landscape.
PLACES = {
    "italy": {"winery": (380, 318, 1.0), "cellar": (602, 352, 0.85), "guild": (826, 262, 0.8),
              "supplier": (168, 446, 0.9), "port": (820, 478, 0.95)},
    "france": {"winery": (400, 300, 1.0), "cellar": (630, 358, 0.85), "guild": (186, 300, 0.8),
               "supplier": (250, 470, 0.9), "port": (820, 476, 0.95)},
    "germany": {"winery": (330, 326, 1.0), "cellar": (148, 420, 0.85), "guild": (560, 300, 0.82),
                "supplier": (330, 480, 0.9), "port": (800, 470, 0.95)},
    "portugal": {"winery": (420, 290, 1.0), "cellar": (176, 372, 0.85), "guild": (760, 236, 0.78),
                 "supplier": (560, 420, 0.9), "port": (300, 490, 0.95)},
    "south_africa": {"winery": (470, 330, 1.0), "cellar": (730, 380, 0.85), "guild": (190, 330, 0.8),
                     "supplier": (300, 470, 0.9), "port": (830, 486, 0.95)},
}

# Each country's way of building: walls, roofs, shutters, the stone of its
# cellars and its accent colour (banners, awnings, the port's boat).
STYLES = {
    "italy": {"wall": "#EBC78F", "roof": "#C8643C", "trim": "#F4E8C8", "shutter": "#6F8F4A", "stone": "#D3BE9E",
              "accent": "#C8643C", "door": "#8B5A2B", "boat": "sail"},
    "france": {"wall": "#F1E8D4", "roof": "#5F6F8C", "trim": "#FFF7E0", "shutter": "#8F7BC8", "stone": "#DCCFB2",
               "accent": "#8F7BC8", "door": "#6B4226", "boat": "barge"},
    "germany": {"wall": "#F5EFE0", "roof": "#A9472F", "trim": "#5A3A22", "shutter": "#4F7A3A", "stone": "#A4ACB5",
                "accent": "#5C6B7A", "door": "#6B4226", "boat": "steamer"},
    "portugal": {"wall": "#FBF8F0", "roof": "#C8643C", "trim": "#2F5FA7", "shutter": "#2F5FA7", "stone": "#DCD0BA",
                 "accent": "#2F5FA7", "door": "#7B1E3A", "boat": "rabelo"},
    "south_africa": {"wall": "#FBF8F0", "roof": "#C9A15A", "trim": "#FFFFFF", "shutter": "#4E6B3A",
                     "stone": "#C8B89A", "accent": "#D9667A", "door": "#6B4226", "boat": "sail"},
}

GLASS = "#3E5C78"


class Paint:
    """Gradients made on demand: a surface lit from the upper left, a side
    in shade, a roof lit from above."""

    def __init__(self):
        self.defs = {}

    def __call__(self, colour, kind="lit"):
        ident = f"{kind}{colour.lstrip('#')}"
        if ident not in self.defs:
            if kind == "lit":
                self.defs[ident] = linear(ident, tint(colour, 0.25), shade(colour, 0.1), x2=1, y2=1)
            elif kind == "side":
                self.defs[ident] = linear(ident, shade(colour, 0.12), shade(colour, 0.3), x2=1, y2=1)
            elif kind == "roof":
                self.defs[ident] = linear(ident, tint(colour, 0.2), shade(colour, 0.22))
            else:
                self.defs[ident] = linear(ident, tint(colour, 0.3), shade(colour, 0.15), x2=1, y2=0)
        return f"url(#{ident})"


def pts(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def poly(points, fill, cls="outline", extra=""):
    return f'<polygon points="{pts(points)}" fill="{fill}" class="{cls}"{extra}/>'


def rect(x, y, w, h, fill, cls="outline", rx=0):
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" fill="{fill}" class="{cls}"/>'


def ground_shadow(w):
    return f'<ellipse cx="4" cy="2" rx="{w / 2:.1f}" ry="{w / 12:.1f}" class="shadow"/>'


def window(paint, x, y, w, h, shutter=None, arch=False, sill=P["highlight"]):
    """A window whose top-left corner is (x, y), with its shutters open."""
    out = []
    if shutter:
        out.append(rect(x - w * 0.55, y, w * 0.5, h, paint(shutter), "thin"))
        out.append(rect(x + w * 1.05, y, w * 0.5, h, paint(shutter), "thin"))
    if arch:
        r = w / 2
        out.append(f'<path d="M{x:.1f},{y + h:.1f} L{x:.1f},{y + r:.1f} A{r:.1f},{r:.1f} 0 0 1 {x + w:.1f},'
                   f'{y + r:.1f} L{x + w:.1f},{y + h:.1f} Z" fill="{paint(GLASS, "side")}" class="thin"/>')
    else:
        out.append(rect(x, y, w, h, paint(GLASS, "side"), "thin"))
    out.append(f'<path d="M{x + w / 2:.1f},{y + 2:.1f} L{x + w / 2:.1f},{y + h:.1f} M{x:.1f},{y + h * 0.5:.1f} '
               f'L{x + w:.1f},{y + h * 0.5:.1f}" stroke="{P["ink"]}" stroke-width="1.2"/>')
    out.append(f'<path d="M{x + 2:.1f},{y + h - 3:.1f} L{x + w * 0.4:.1f},{y + 4:.1f}" stroke="#FFFFFF" '
               f'stroke-width="2" opacity="0.35"/>')
    out.append(rect(x - 2, y + h, w + 4, 3.5, sill, "thin"))
    return "".join(out)


def door(paint, x, y, w, h, colour, arch=True):
    r = w / 2
    top = f"L{x:.1f},{y + r:.1f} A{r:.1f},{r:.1f} 0 0 1 {x + w:.1f},{y + r:.1f}" if arch else \
        f"L{x:.1f},{y:.1f} L{x + w:.1f},{y:.1f}"
    return (f'<path d="M{x:.1f},{y + h:.1f} {top} L{x + w:.1f},{y + h:.1f} Z" fill="{paint(colour)}" '
            f'class="outline"/>'
            f'<path d="M{x + w / 2:.1f},{y + (r if arch else 0) - r * 0.1 + 3:.1f} L{x + w / 2:.1f},{y + h:.1f}" '
            f'stroke="{P["ink"]}" stroke-width="1.3"/>'
            f'<circle cx="{x + w * 0.62:.1f}" cy="{y + h * 0.62:.1f}" r="1.6" fill="{P["gold"]}"/>')


def roof_lines(left, right, apex_y, eave_y, colour, count=4):
    """Rows of tiles across a roof between its slopes."""
    out = []
    for i in range(1, count + 1):
        t = i / (count + 1)
        y = apex_y + (eave_y - apex_y) * t
        out.append(f"M{left(t):.1f},{y:.1f} L{right(t):.1f},{y:.1f}")
    return f'<path d="{" ".join(out)}" stroke="{shade(colour, 0.35)}" stroke-width="1.3" opacity="0.7"/>'


def gable_roof(paint, x0, x1, eave, apex, colour, overhang=10):
    """A roof seen from its long side: a trapezoid of tiles."""
    left, right = x0 - overhang, x1 + overhang
    inset = (apex - eave) * -0.6
    points = [(left, eave), (left + inset, apex), (right - inset, apex), (right, eave)]
    lines = roof_lines(lambda t: left + inset * (1 - t), lambda t: right - inset * (1 - t), apex, eave, colour)
    return poly(points, paint(colour, "roof")) + lines


def pointed_roof(paint, x0, x1, eave, apex, colour, overhang=8, lines=4):
    left, right = x0 - overhang, x1 + overhang
    mid = (left + right) / 2
    body = poly([(left, eave), (mid, apex), (right, eave)], paint(colour, "roof"))
    return body + roof_lines(lambda t: mid - (mid - left) * t, lambda t: mid + (right - mid) * t, apex, eave,
                             colour, lines)


def barrel(paint, x, y, s=1.0):
    w, h = 22 * s, 26 * s
    return (f'<g transform="translate({x:.1f} {y:.1f})">'
            f'<path d="M{-w / 2:.1f},0 Q{-w * 0.62:.1f},{-h / 2:.1f} {-w / 2:.1f},{-h:.1f} L{w / 2:.1f},{-h:.1f} '
            f'Q{w * 0.62:.1f},{-h / 2:.1f} {w / 2:.1f},0 Z" fill="{paint(P["wood"])}" class="outline"/>'
            f'<path d="M{-w * 0.55:.1f},{-h * 0.25:.1f} L{w * 0.55:.1f},{-h * 0.25:.1f} M{-w * 0.55:.1f},'
            f'{-h * 0.75:.1f} L{w * 0.55:.1f},{-h * 0.75:.1f}" stroke="{shade(P["wood"], 0.5)}" '
            f'stroke-width="{2.2 * s:.1f}"/></g>')


def cypress(paint, x, y, h):
    w = h * 0.2
    return (f'<path d="M{x:.1f},{y - h:.1f} C{x + w * 0.9:.1f},{y - h * 0.6:.1f} {x + w:.1f},{y - h * 0.2:.1f} '
            f'{x + w * 0.3:.1f},{y:.1f} L{x - w * 0.3:.1f},{y:.1f} C{x - w:.1f},{y - h * 0.2:.1f} '
            f'{x - w * 0.9:.1f},{y - h * 0.6:.1f} {x:.1f},{y - h:.1f} Z" fill="{paint(P["leaf"], "side")}" '
            f'class="outline"/>'
            f'<path d="M{x - w * 0.25:.1f},{y - h * 0.85:.1f} C{x - w * 0.6:.1f},{y - h * 0.55:.1f} '
            f'{x - w * 0.6:.1f},{y - h * 0.3:.1f} {x - w * 0.35:.1f},{y - h * 0.1:.1f}" stroke="{P["young_leaf"]}" '
            f'stroke-width="{w * 0.25:.1f}" fill="none" stroke-linecap="round" opacity="0.6"/>')


def flower_box(x, y, w, colour):
    blooms = "".join(f'<circle cx="{x + 4 + i * (w - 8) / 3:.1f}" cy="{y - 2:.1f}" r="3" fill="{colour}" '
                     f'class="thin"/>' for i in range(4))
    return rect(x, y, w, 6, P["wood"], "thin") + blooms


# The five wineries, one per country's way of building.

def winery_italy(paint, s):
    out = [ground_shadow(240), cypress(paint, -128, 0, 120), cypress(paint, 118, 0, 104)]
    # The tower on the left, then the house.
    out.append(rect(-92, -150, 52, 150, paint(s["wall"], "side")))
    out.append(gable_roof(paint, -92, -40, -150, -170, s["roof"], 6))
    out.append(window(paint, -76, -130, 18, 24, arch=True))
    out.append(rect(-44, -96, 150, 96, paint(s["wall"])))
    out.append(gable_roof(paint, -44, 106, -96, -122, s["roof"]))
    for x in (-30, 20, 70):
        out.append(window(paint, x, -84, 18, 24, s["shutter"]))
    out.append(f'<path d="M-20,0 L-20,-28 A12,12 0 0 1 4,-28 L4,0 M12,0 L12,-28 A12,12 0 0 1 36,-28 L36,0" '
               f'fill="{shade(s["wall"], 0.45)}" class="outline"/>')
    out.append(rect(-44, -48, 150, 5, tint(s["wall"], 0.35), "thin"))
    out.append(barrel(paint, 64, 0) + barrel(paint, 88, 0))
    return out


def winery_france(paint, s):
    out = [ground_shadow(260)]
    out.append(rect(-80, -100, 160, 100, paint(s["wall"])))
    # Mansard roof with dormers.
    out.append(poly([(-88, -100), (-70, -146), (70, -146), (88, -100)], paint(s["roof"], "roof")))
    for x in (-42, 0, 42):
        out.append(rect(x - 9, -134, 18, 20, paint(s["wall"]), "thin"))
        out.append(pointed_roof(paint, x - 9, x + 9, -134, -148, s["roof"], 3, 1))
        out.append(rect(x - 5, -129, 10, 13, paint(GLASS, "side"), "thin"))
    for x in (-58, -24, 12, 46):
        out.append(window(paint, x, -82, 14, 26))
    out.append(door(paint, -11, -40, 22, 40, s["door"]))
    # Round towers with pointed roofs at both ends.
    for cx in (-98, 98):
        out.append(rect(cx - 22, -126, 44, 126, paint(s["wall"], "lit" if cx < 0 else "side")))
        out.append(pointed_roof(paint, cx - 22, cx + 22, -126, -196, s["roof"], 6))
        out.append(window(paint, cx - 6, -100, 12, 22, arch=True))
        out.append(f'<path d="M{cx},-196 L{cx},-212" class="line"/>'
                   f'<path d="M{cx},-212 L{cx + 14},-207 L{cx},-202 Z" fill="{s["accent"]}" class="thin"/>')
    out.append("".join(f'<circle cx="{x}" cy="-5" r="6" fill="{s["accent"]}" class="thin"/>' for x in (-70, -52, 52, 70)))
    return out


def winery_germany(paint, s):
    out = [ground_shadow(200)]
    # Stone ground floor, half-timbered upper floor jutting out, steep roof.
    out.append(rect(-78, -62, 156, 62, paint(s["stone"])))
    out.append(rect(-86, -128, 172, 66, paint(s["wall"])))
    beams = []
    for x in range(-86, 87, 43):
        beams.append(f"M{x},-128 L{x},-62")
    for x in range(-86, 86, 43):
        beams.append(f"M{x},-62 L{x + 43},-128 M{x},-128 L{x + 43},-62")
    beams.append("M-86,-95 L86,-95")
    out.append(f'<path d="{" ".join(beams)}" stroke="{s["trim"]}" stroke-width="5" stroke-linecap="square"/>')
    out.append(rect(-86, -128, 172, 66, "none"))
    out.append(pointed_roof(paint, -86, 86, -128, -228, s["roof"], 12, 6))
    out.append(window(paint, -10, -196, 20, 24, arch=True))
    for x in (-64, -22, 21):
        out.append(rect(x + 6, -90, 16, 18, paint(GLASS, "side"), "thin"))
    out.append(window(paint, 50, -50, 18, 22))
    out.append(window(paint, -64, -50, 18, 22))
    out.append(door(paint, -14, -44, 28, 44, s["door"]))
    out.append(flower_box(-66, -72, 26, "#D9534F") + flower_box(48, -72, 26, "#D9534F"))
    out.append(barrel(paint, -94, 0, 0.9))
    return out


def winery_portugal(paint, s):
    out = [ground_shadow(280)]
    out.append(rect(-130, -84, 230, 84, paint(s["wall"])))
    out.append(gable_roof(paint, -130, 100, -84, -108, s["roof"]))
    # The blue tiles along the foot and round the windows.
    out.append(rect(-130, -22, 230, 22, paint(s["trim"], "side")))
    tiles = " ".join(f"M{x},-22 L{x},0" for x in range(-122, 100, 8))
    out.append(f'<path d="{tiles} M-130,-11 L100,-11" stroke="#FFFFFF" stroke-width="1" opacity="0.55"/>')
    for x in (-112, -70, 26, 66):
        out.append(rect(x - 4, -72, 26, 36, "none", "thin"))
        out.append(f'<rect x="{x - 4}" y="-72" width="26" height="36" fill="none" stroke="{s["trim"]}" '
                   f'stroke-width="3"/>')
        out.append(window(paint, x, -68, 18, 28))
    out.append(door(paint, -26, -56, 34, 56, s["door"]))
    # The little chapel gable with its bell.
    out.append(rect(100, -100, 44, 100, paint(s["wall"], "side")))
    out.append(poly([(96, -100), (122, -134), (148, -100)], paint(s["wall"], "side")))
    out.append(f'<path d="M114,-112 A8,8 0 0 1 130,-112 L130,-100 L114,-100 Z" fill="{shade(s["wall"], 0.5)}" '
               f'class="thin"/><circle cx="122" cy="-106" r="4" fill="{P["gold"]}" class="thin"/>')
    out.append(f'<path d="M122,-134 L122,-146 M117,-141 L127,-141" class="line"/>')
    out.append(rect(100, -22, 44, 22, paint(s["trim"], "side")))
    return out


def winery_south_africa(paint, s):
    out = [ground_shadow(300), ]
    out.append(rect(-140, -70, 280, 70, paint(s["wall"])))
    # Thatched roof, then the curving gable in the middle.
    out.append(poly([(-150, -70), (-118, -130), (118, -130), (150, -70)], paint(s["roof"], "roof")))
    straw = " ".join(f"M{x},-128 L{x * 1.25:.0f},-72" for x in range(-110, 111, 12))
    out.append(f'<path d="{straw}" stroke="{shade(s["roof"], 0.3)}" stroke-width="1.2" opacity="0.6"/>')
    out.append('<path d="M-40,-70 L-40,-120 Q-52,-128 -40,-140 Q-26,-146 -24,-160 Q-12,-176 0,-184 '
               'Q12,-176 24,-160 Q26,-146 40,-140 Q52,-128 40,-120 L40,-70 Z" '
               f'fill="{paint(s["wall"])}" class="outline"/>')
    out.append(window(paint, -9, -150, 18, 22, arch=True))
    out.append(door(paint, -15, -52, 30, 52, s["door"]))
    for x in (-118, -80, 58, 96):
        out.append(window(paint, x + 4, -56, 16, 30, s["shutter"]))
    out.append(rect(-144, -6, 288, 6, tint(s["stone"], 0.3), "thin"))
    return out


WINERIES = {"italy": winery_italy, "france": winery_france, "germany": winery_germany,
            "portugal": winery_portugal, "south_africa": winery_south_africa}


def cellar(paint, s):
    """A vaulted cellar dug into a grassy bank: its stone front, a wide
    arched door of oak and barrels waiting outside."""
    out = [ground_shadow(200)]
    out.append(f'<path d="M-104,0 C-100,-70 -60,-112 0,-114 C60,-112 100,-70 104,0 Z" '
               f'fill="{paint(P["hills"])}" class="outline"/>')
    out.append(f'<path d="M-84,-30 C-70,-80 -30,-98 10,-98" stroke="{P["young_leaf"]}" stroke-width="7" '
               f'fill="none" stroke-linecap="round" opacity="0.55"/>')
    out.append(f'<path d="M-62,0 L-62,-52 Q-62,-86 0,-88 Q62,-86 62,-52 L62,0 Z" fill="{paint(s["stone"])}" '
               f'class="outline"/>')
    stones = []
    for i in range(9):
        a = math.pi * (i / 8)
        stones.append(f"M{-62 * math.cos(a) * 0.98:.1f},{-52 - 34 * math.sin(a):.1f} "
                      f"L{-44 * math.cos(a):.1f},{-50 - 22 * math.sin(a):.1f}")
    out.append(f'<path d="{" ".join(stones)}" stroke="{shade(s["stone"], 0.35)}" stroke-width="1.5"/>')
    out.append(f'<path d="M-42,0 L-42,-46 Q-42,-70 0,-72 Q42,-70 42,-46 L42,0 Z" fill="{paint(P["wood"], "side")}" '
               f'class="outline"/>')
    planks = " ".join(f"M{x},-{64 if abs(x) < 30 else 50} L{x},0" for x in (-28, -14, 0, 14, 28))
    out.append(f'<path d="{planks} M-42,-30 L42,-30" stroke="{shade(P["wood"], 0.5)}" stroke-width="1.6"/>')
    out.append(f'<circle cx="-6" cy="-26" r="2.5" fill="{P["gold"]}" class="thin"/>'
               f'<circle cx="6" cy="-26" r="2.5" fill="{P["gold"]}" class="thin"/>')
    out.append(f'<path d="M0,-88 L0,-100" class="line"/>'
               f'<rect x="-7" y="-112" width="14" height="14" rx="3" fill="{P["white_wine"]}" class="thin"/>')
    out.append(barrel(paint, -80, 0, 1.0) + barrel(paint, 78, 0, 1.0) + barrel(paint, 96, 2, 0.8))
    return out


def guild(paint, s):
    """The wine guild's hall: a portico of columns under a pediment, a
    banner of the country's colour with a golden bunch of grapes, a flag."""
    out = [ground_shadow(230)]
    out.append(rect(-96, -16, 192, 16, paint(s["stone"])))
    out.append(rect(-84, -26, 168, 10, paint(tint(s["stone"], 0.2))))
    out.append(rect(-76, -128, 152, 102, paint(s["wall"])))
    out.append(rect(-86, -142, 172, 14, paint(tint(s["stone"], 0.2))))
    out.append(poly([(-92, -142), (0, -192), (92, -142)], paint(s["roof"], "roof")))
    out.append(poly([(-70, -148), (0, -184), (70, -148)], paint(tint(s["stone"], 0.25))))
    out.append(f'<circle cx="0" cy="-162" r="9" fill="{P["gold"]}" class="thin"/>')
    out.append(door(paint, -16, -70, 32, 44, s["door"]))
    # The banner over the door.
    out.append(f'<path d="M-20,-122 L20,-122 L20,-84 L0,-74 L-20,-84 Z" fill="{paint(s["accent"])}" '
               f'class="outline"/>')
    for gx, gy in ((-7, -112), (7, -112), (0, -112), (-4, -103), (4, -103)):
        out.append(f'<circle cx="{gx}" cy="{gy}" r="4.5" fill="{P["gold"]}" class="thin"/>')
    out.append(f'<circle cx="0" cy="-91" r="4" fill="{P["gold"]}" class="thin"/>')
    for x in (-66, -46, 34, 54):
        out.append(rect(x, -128, 12, 102, paint(tint(s["stone"], 0.35)), "thin"))
        out.append(rect(x - 3, -132, 18, 6, paint(tint(s["stone"], 0.2)), "thin"))
    out.append(f'<path d="M0,-192 L0,-232" class="line"/>'
               f'<path d="M0,-232 Q16,-236 30,-228 Q20,-220 30,-212 Q16,-216 0,-212 Z" fill="{s["accent"]}" '
               f'class="thin"/>')
    return out


def supplier(paint, s):
    """The supplier's shop: a low house with a striped awning of the
    country's colour, its sign of a bottle, crates and sacks at the door."""
    out = [ground_shadow(210)]
    out.append(rect(-80, -96, 160, 96, paint(s["wall"])))
    out.append(gable_roof(paint, -80, 80, -96, -124, s["roof"]))
    out.append(rect(-70, -64, 60, 40, paint(GLASS, "side"), "outline"))
    out.append(door(paint, 14, -62, 30, 62, s["door"], arch=False))
    # Awning: stripes of the accent and cream, scalloped edge.
    stripes = []
    for i in range(8):
        x0 = -84 + i * 21
        colour = s["accent"] if i % 2 == 0 else P["parchment"]
        stripes.append(f'<path d="M{x0 + 4},-86 L{x0 + 25},-86 L{x0 + 21},-62 Q{x0 + 10.5},-54 {x0},-62 Z" '
                       f'fill="{paint(colour)}" class="thin"/>')
    out.append("".join(stripes))
    out.append(f'<path d="M-80,-86 L88,-86" class="line"/>')
    # The hanging sign with a bottle on it.
    out.append(f'<path d="M50,-108 L92,-108 M60,-108 L60,-100 M82,-108 L82,-100" class="line"/>')
    out.append(rect(52, -100, 38, 26, paint(P["parchment"]), "outline", 4))
    out.append(f'<path d="M68,-96 L74,-96 L74,-92 Q78,-90 78,-86 L78,-78 L64,-78 L64,-86 Q64,-90 68,-92 Z" '
               f'fill="{P["claret"]}" class="thin"/>')
    # Crates of bottles and a sack.
    out.append(rect(-100, -22, 30, 22, paint(P["dry_soil"]), "outline", 2))
    out.append(rect(-94, -42, 24, 20, paint(P["dry_soil"]), "outline", 2))
    necks = "".join(f'<rect x="{x}" y="-30" width="4" height="9" fill="{P["leaf"]}" class="thin"/>'
                    for x in (-98, -90, -82, -74))
    out.append(necks)
    out.append(f'<path d="M82,0 C74,-8 76,-28 88,-32 L92,-38 L100,-32 C112,-28 112,-8 104,0 Z" '
               f'fill="{paint(P["parchment_shade"])}" class="outline"/>')
    return out


def boat(paint, s):
    kind, accent = s["boat"], s["accent"]
    out = []
    if kind == "rabelo":
        out.append(f'<path d="M-80,-6 Q-86,-28 -92,-34 L70,-34 Q84,-34 90,-50 Q86,-10 62,0 L-64,0 Z" '
                   f'fill="{paint(P["wood"])}" class="outline"/>')
        out.append(barrel(paint, -40, -32, 0.8) + barrel(paint, -20, -32, 0.8) + barrel(paint, 0, -32, 0.8))
        out.append(f'<path d="M20,-34 L20,-128" class="line"/>')
        out.append(f'<path d="M-6,-120 L46,-120 L50,-52 L-10,-52 Z" fill="{paint(P["parchment"])}" class="outline"/>')
        out.append(f'<path d="M-8,-80 L48,-80" stroke="{accent}" stroke-width="6"/>')
        out.append(f'<path d="M-92,-34 L-110,-62" class="line"/>')
    elif kind == "steamer":
        out.append(f'<path d="M-92,-30 L92,-30 Q84,-4 64,0 L-70,0 Q-88,-6 -92,-30 Z" fill="{paint(P["highlight"])}" '
                   f'class="outline"/>')
        out.append(f'<path d="M-88,-18 L86,-18" stroke="{accent}" stroke-width="5"/>')
        out.append(rect(-60, -58, 110, 28, paint(P["parchment"]), "outline", 3))
        for x in (-50, -30, -10, 10, 30):
            out.append(f'<circle cx="{x + 6}" cy="-44" r="5" fill="{paint(GLASS, "side")}" class="thin"/>')
        out.append(rect(-8, -96, 18, 38, paint(shade(accent, 0.1)), "outline"))
        out.append(rect(-10, -98, 22, 6, paint(P["ink"]), "thin"))
        out.append(f'<circle cx="8" cy="-112" r="9" fill="#FFFFFF" opacity="0.7"/>'
                   f'<circle cx="20" cy="-124" r="7" fill="#FFFFFF" opacity="0.5"/>')
    elif kind == "barge":
        out.append(f'<path d="M-96,-26 L96,-26 Q92,-4 74,0 L-78,0 Q-94,-4 -96,-26 Z" fill="{paint(P["wood"])}" '
                   f'class="outline"/>')
        out.append(rect(-30, -56, 70, 30, paint(P["parchment"]), "outline", 4))
        out.append(gable_roof(paint, -30, 40, -56, -68, accent, 6))
        for x in (-20, 0, 20):
            out.append(rect(x, -48, 12, 12, paint(GLASS, "side"), "thin"))
        out.append(barrel(paint, -64, -26, 0.8) + barrel(paint, 70, -26, 0.8))
        out.append(f'<path d="M-90,-26 L-90,-52" class="line"/><path d="M-90,-52 L-74,-46 L-90,-40 Z" '
                   f'fill="{accent}" class="thin"/>')
    else:
        out.append(f'<path d="M-84,-26 L84,-26 Q76,-2 56,0 L-62,0 Q-80,-6 -84,-26 Z" fill="{paint(P["highlight"])}" '
                   f'class="outline"/>')
        out.append(f'<path d="M-80,-16 L78,-16" stroke="{accent}" stroke-width="5"/>')
        out.append(f'<path d="M0,-26 L0,-150" class="line"/>')
        out.append(f'<path d="M4,-146 Q56,-96 62,-34 L4,-34 Z" fill="{paint(P["parchment"])}" class="outline"/>')
        out.append(f'<path d="M-4,-130 Q-40,-84 -50,-34 L-4,-34 Z" fill="{paint(P["highlight"])}" class="outline"/>')
        out.append(f'<path d="M0,-150 L18,-144 L0,-138 Z" fill="{accent}" class="thin"/>')
    return out


def port(paint, s):
    """The landing stage where journeys begin: a jetty on posts, a boat of
    the country moored beside it, a signpost and a lamp."""
    out = ['<ellipse cx="30" cy="6" rx="150" ry="10" fill="#FFFFFF" opacity="0.25"/>']
    out.append('<g transform="translate(54 4)">' + "".join(boat(paint, s)) + "</g>")
    out.append(rect(-150, -22, 120, 12, paint(P["wood"]), "outline", 2))
    for x in (-146, -110, -74, -40):
        out.append(rect(x, -12, 8, 22, paint(shade(P["wood"], 0.2), "side"), "outline", 2))
    planks = " ".join(f"M{x},-22 L{x},-10" for x in range(-136, -30, 12))
    out.append(f'<path d="{planks}" stroke="{shade(P["wood"], 0.45)}" stroke-width="1.2"/>')
    out.append(f'<path d="M-42,-22 Q-10,-40 10,-28" fill="none" stroke="{P["dry_soil"]}" stroke-width="2.5"/>')
    # Signpost with two arrows to far countries, and a lamp.
    out.append(rect(-126, -92, 6, 70, paint(P["wood"]), "outline", 2))
    out.append(f'<path d="M-138,-88 L-96,-88 L-88,-80 L-96,-72 L-138,-72 Z" fill="{paint(P["parchment"])}" '
               f'class="outline"/>')
    out.append(f'<path d="M-108,-66 L-150,-66 L-158,-58 L-150,-50 L-108,-50 Z" fill="{paint(s["accent"])}" '
               f'class="outline"/>')
    out.append(rect(-62, -80, 5, 58, paint(P["ink"]), "thin"))
    out.append(f'<path d="M-68,-80 L-51,-80 L-54,-96 L-65,-96 Z" fill="{P["white_wine"]}" class="thin"/>'
               f'<path d="M-70,-96 L-49,-96 L-59.5,-104 Z" fill="{P["ink"]}"/>')
    return out


def draw(country, name):
    """The building's drawing on the landscape and the definitions it uses."""
    paint = Paint()
    style = STYLES[country]
    x, y, scale = PLACES[country][name]
    maker = WINERIES[country] if name == "winery" else {"cellar": cellar, "guild": guild, "supplier": supplier,
                                                         "port": port}[name]
    body = "".join(maker(paint, style))
    return (f'<g transform="translate({x} {y}) scale({scale})">{body}</g>', "".join(paint.defs.values()))


def label_icon(name, cx, cy):
    """The small sign of a building on its name label, and its definitions."""
    paint = Paint()
    drawings = {"winery": winery_icon, "cellar": lambda p: barrel(p, 0, 9, 0.75), "guild": guild_icon,
                "supplier": crate_icon, "port": lambda p: anchor_icon()}
    body = drawings[name](paint)
    return f'<defs>{"".join(paint.defs.values())}</defs><g transform="translate({cx} {cy})">{body}</g>'


def winery_icon(paint):
    return (rect(-8, -3, 16, 12, paint(P["parchment_shade"]), "thin")
            + poly([(-11, -2), (0, -11), (11, -2)], paint(P["italy"], "roof"), "thin")
            + rect(-2, 2, 5, 7, P["wood"], "thin"))


def guild_icon(paint):
    return (poly([(-11, -5), (0, -12), (11, -5)], paint(P["gold"]), "thin")
            + "".join(rect(x, -5, 3.5, 12, P["parchment"], "thin") for x in (-9, -3.5, 2, 7))
            + rect(-11, 7, 22, 3, P["parchment_shade"], "thin"))


def crate_icon(paint):
    return (rect(-10, -2, 20, 11, paint(P["dry_soil"]), "thin")
            + f'<path d="M-10,-2 L10,9 M10,-2 L-10,9" stroke="{shade(P["dry_soil"], 0.4)}" stroke-width="1.2"/>'
            + f'<path d="M-3,-13 L3,-13 L3,-9 Q6,-7 6,-4 L6,-2 L-6,-2 L-6,-4 Q-6,-7 -3,-9 Z" fill="{P["claret"]}" '
            f'class="thin"/>')


def anchor_icon():
    return (f'<circle cx="0" cy="-8" r="3" fill="none" stroke="{P["water"]}" stroke-width="2.2"/>'
            f'<path d="M0,-5 L0,10 M-6,-1 L6,-1 M-9,3 Q-8,10 0,10 Q8,10 9,3" fill="none" stroke="{P["water"]}" '
            f'stroke-width="2.6" stroke-linecap="round"/>')

