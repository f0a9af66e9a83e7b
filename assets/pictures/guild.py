#!/usr/bin/env python3
"""The wine makers' guild: its hall (wood panelling, an arched window over
the vineyards, racks of bottles, barrels and the guild's banner), the
parchment box the member's words stand in with its two folder tabs, the
wooden plaques of its buttons with their shadow, and each country's guild
member: a friendly half figure in the country's colours.

    guild.py bg <width> <height>
    guild.py box <width> <height>
    guild.py tab <name|request> <width> <height>
    guild.py plaque <guild|later> <width> <height>
    guild.py shadow <width> <height>
    guild.py closer <up|over|down> <size>
    guild.py member <country> <width> <height>
"""
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
import gui


# The hall ------------------------------------------------------------------

def bottle_rack(x, y, columns, rows, cell):
    """A wooden rack of bottle ends, seen from the front."""
    w, h = columns * cell, rows * cell
    out = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{shade(P["wood"], 0.35)}" class="outline"/>']
    colours = (P["claret"], P["leaf"], P["red_wine"], shade(P["leaf"], 0.3), P["black_grape"])
    for r in range(rows):
        for c in range(columns):
            cx, cy = x + (c + 0.5) * cell, y + (r + 0.5) * cell
            colour = colours[(r * 3 + c * 2) % len(colours)]
            out.append(f'<circle cx="{cx}" cy="{cy}" r="{cell * 0.36:.1f}" fill="{colour}" class="thin"/>'
                       f'<circle cx="{cx}" cy="{cy}" r="{cell * 0.13:.1f}" fill="{P["dry_soil"]}"/>'
                       f'<circle cx="{cx - cell * 0.15:.1f}" cy="{cy - cell * 0.15:.1f}" r="{cell * 0.07:.1f}" '
                       f'class="gloss"/>')
    for c in range(1, columns):
        out.append(f'<path d="M{x + c * cell},{y} L{x + c * cell},{y + h}" stroke="{P["wood"]}" '
                   f'stroke-width="3"/>')
    return "".join(out)


def barrel(cx, bottom, width, height):
    """A barrel lying on its side, its round end to the viewer."""
    r = width / 2
    cy = bottom - height / 2
    return (f'<ellipse cx="{cx + 3}" cy="{bottom + 2}" rx="{r * 1.05:.1f}" ry="8" class="shadow"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r:.1f}" ry="{height / 2:.1f}" fill="url(#wood)" class="outline"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.82:.1f}" ry="{height * 0.41:.1f}" fill="none" '
            f'stroke="{shade(P["wood"], 0.45)}" stroke-width="5"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.6:.1f}" ry="{height * 0.3:.1f}" fill="{tint(P["wood"], 0.15)}" '
            f'class="thin"/>'
            f'<circle cx="{cx}" cy="{cy + height * 0.12:.1f}" r="{width * 0.05:.1f}" fill="{shade(P["wood"], 0.5)}"/>')


def banner(cx, top, width, height):
    """The guild's banner: claret cloth with a gold bunch of grapes."""
    x0, x1 = cx - width / 2, cx + width / 2
    cloth = (f'M{x0},{top} L{x1},{top} L{x1},{top + height} L{cx},{top + height - width * 0.3:.1f} '
             f'L{x0},{top + height} Z')
    bunch = "".join(grape(cx + dx, top + 70 + dy, 9, "url(#gold)")
                    for dx, dy in ((-10, 0), (10, 0), (0, 0), (-15, 16), (15, 16), (-5, 16), (5, 16),
                                   (-10, 32), (10, 32), (0, 32), (-5, 48), (5, 48), (0, 62)))
    return (f'<rect x="{x0 - 12}" y="{top - 10}" width="{width + 24}" height="12" rx="6" fill="url(#gold)" '
            f'class="outline"/>'
            f'<path d="{cloth}" fill="url(#banner)" class="outline"/>'
            f'<path d="M{x0 + 8},{top + 6} L{x0 + 8},{top + height - 14}" stroke="{P["gold"]}" stroke-width="3"/>'
            f'<path d="M{x1 - 8},{top + 6} L{x1 - 8},{top + height - 14}" stroke="{P["gold"]}" stroke-width="3"/>'
            + vine_leaf(cx, top + 44, 40, 0, "url(#gold)") + bunch)


def hanging_lamp(x, top=0, scale=1.0):
    """A gold lamp shade on its cord with the glow of its bulb; the picture
    defines the gradient "glow"."""
    return (f'<g transform="translate({x},{top}) scale({scale})">'
            f'<path d="M0,0 L0,70" stroke="{P["ink"]}" stroke-width="3"/>'
            f'<path d="M-26,96 Q0,58 26,96 Z" fill="url(#gold)" class="outline"/>'
            f'<circle cx="0" cy="102" r="9" fill="{P["highlight"]}"/>'
            f'<circle cx="0" cy="102" r="40" fill="url(#glow)"/></g>')


def hall(width, height):
    """The hall's wall of oak panels under a plaster frieze, the arched
    window on the left, racks and barrels, the banner between them, and a
    floor of terracotta tiles."""
    floor_y = height * 0.74
    panels = []
    for i in range(9):
        x = 16 + i * (width - 32) / 9
        panels.append(f'<rect x="{x + 8:.1f}" y="{height * 0.38:.1f}" width="{(width - 32) / 9 - 16:.1f}" '
                      f'height="{floor_y - height * 0.38 - 26:.1f}" rx="6" fill="url(#panel)" class="thin"/>')
    tiles = []
    for r in range(6):
        y0 = floor_y + r * (height - floor_y) / 6
        tiles.append(f'<path d="M0,{y0:.1f} L{width},{y0:.1f}" stroke="{shade(P["italy"], 0.35)}" '
                     f'stroke-width="2" opacity="0.6"/>')
    for c in range(-12, 13):
        tiles.append(f'<path d="M{width / 2 + c * 30:.1f},{floor_y:.1f} L{width / 2 + c * 110:.1f},{height}" '
                     f'stroke="{shade(P["italy"], 0.35)}" stroke-width="2" opacity="0.6"/>')
    # The arched window, with the hills and a vineyard outside.
    wx, wy, ww, wh = 40, 64, 300, 360
    arch = (f'M{wx},{wy + wh} L{wx},{wy + ww / 2} A{ww / 2},{ww / 2} 0 0 1 {wx + ww},{wy + ww / 2} '
            f'L{wx + ww},{wy + wh} Z')
    outside = gui.backdrop(ww, wh)
    outside = outside[outside.index(">") + 1:outside.rindex("</svg>")]
    window = (f'<clipPath id="pane"><path d="{arch}"/></clipPath>'
              f'<path d="{arch}" fill="{P["sky"]}"/>'
              f'<g clip-path="url(#pane)"><g transform="translate({wx},{wy})">{outside}</g></g>'
              f'<path d="{arch}" fill="url(#light)"/>'
              f'<path d="{arch}" fill="none" stroke="{tint(P["dry_soil"], 0.3)}" stroke-width="22"/>'
              f'<path d="{arch}" fill="none" class="outline"/>'
              f'<path d="M{wx + ww / 2},{wy + 4} L{wx + ww / 2},{wy + wh} M{wx},{wy + wh * 0.55} '
              f'L{wx + ww},{wy + wh * 0.55}" stroke="{P["frame"]}" stroke-width="8"/>'
              f'<rect x="{wx - 18}" y="{wy + wh - 4}" width="{ww + 36}" height="18" rx="4" fill="url(#wood)" '
              f'class="outline"/>')
    sunbeam = (f'<path d="M{wx + 30},{wy + wh} L{wx + ww - 20},{wy + wh} L{wx + ww + 200},{height} '
               f'L{wx + 120},{height} Z" fill="{P["highlight"]}" opacity="0.16"/>')
    lamp = "".join(hanging_lamp(x) for x in (480, 900))
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#plaster)"/>'
               f'<rect y="{height * 0.34:.1f}" width="{width}" height="{floor_y - height * 0.34:.1f}" '
               f'fill="url(#oak)"/>'
               f'<rect y="{height * 0.34 - 10:.1f}" width="{width}" height="16" fill="url(#wood)" class="outline"/>'
               + "".join(panels) +
               f'<rect y="{floor_y:.1f}" width="{width}" height="{height - floor_y:.1f}" fill="url(#tiles)"/>'
               + "".join(tiles) +
               f'<rect y="{floor_y - 14:.1f}" width="{width}" height="16" fill="{shade(P["wood"], 0.3)}" '
               f'class="outline"/>'
               + window + sunbeam
               + bottle_rack(380, 150, 5, 5, 36) + bottle_rack(800, 150, 5, 5, 36)
               + banner(650, 60, 130, 250)
               + barrel(420, floor_y + 70, 150, 140) + barrel(560, floor_y + 70, 150, 140)
               + barrel(490, floor_y - 56, 140, 128)
               + barrel(860, floor_y + 80, 170, 150)
               + lamp,
               defs=linear("plaster", tint(P["parchment"], 0.2), P["parchment_shade"])
               + linear("oak", tint(P["wood"], 0.1), shade(P["wood"], 0.3))
               + linear("panel", shade(P["wood"], 0.05), shade(P["wood"], 0.4), x2=1, y2=1)
               + linear("tiles", tint(P["italy"], 0.15), shade(P["italy"], 0.25))
               + linear("banner", P["red_wine"], shade(P["claret"], 0.2))
               + linear("light", P["highlight"], "#FFFFFF", y1=0, y2=1).replace(
                   'stop-color="#FFFFFF"/>', 'stop-color="#FFFFFF" stop-opacity="0"/>').replace(
                   f'stop-color="{P["highlight"]}"/>', f'stop-color="{P["highlight"]}" stop-opacity="0.35"/>')
               + '<radialGradient id="glow"><stop offset="0" stop-color="#FFF7E0" stop-opacity="0.55"/>'
                 '<stop offset="1" stop-color="#FFF7E0" stop-opacity="0"/></radialGradient>')


# The member's box and its tabs ----------------------------------------------

def box(width, height):
    """The dialogue box: the shared parchment panel in its wooden frame, with
    a small vine leaf and grapes at its foot."""
    panel = gui.panel(width, height)
    ornament = (vine_leaf(width - 40, height - 34, 30, 25)
                + "".join(grape(width - 58 + dx, height - 30 + dy, 5, "url(#grape_black)")
                          for dx, dy in ((0, 0), (-9, 2), (-4, 9), (-13, 10))))
    return panel.replace("</svg>", ornament + "</svg>")


def tab(kind, width, height):
    """A folder tab standing on the box: parchment in a wooden edge, rounded
    at the top, open at the bottom where it joins the box. The request tab
    is a shade greener, the colour of its label."""
    top = P["highlight"] if kind == "name" else tint(P["young_leaf"], 0.75)
    bottom = P["parchment"] if kind == "name" else tint(P["young_leaf"], 0.5)
    r = min(16, height / 2)
    shape = (f'M2,{height + 4} L2,{r + 2} Q2,2 {r + 2},2 L{width - r - 2},2 Q{width - 2},2 {width - 2},{r + 2} '
             f'L{width - 2},{height + 4} Z')
    return svg(width, height,
               f'<path d="{shape}" fill="url(#wood)" class="outline"/>'
               f'<path d="M8,{height + 4} L8,{r + 4} Q8,8 {r + 4},8 L{width - r - 4},8 Q{width - 8},8 {width - 8},'
               f'{r + 4} L{width - 8},{height + 4} Z" fill="url(#face)" class="thin"/>'
               f'<path d="M14,{height - 5} L{width - 14},{height - 5}" stroke="{P["gold"]}" stroke-width="2"/>',
               defs=linear("face", top, bottom))


def plaque(kind, width, height):
    """A button's face: a rounded wooden plaque (claret for "maybe later")
    with a gold line inside and a gloss, for a cream label."""
    base = P["wood"] if kind == "guild" else P["claret"]
    w, h = width - 3, height - 3
    r = h / 2
    return svg(width, height,
               f'<rect x="1.5" y="1.5" width="{w}" height="{h}" rx="{r}" fill="url(#plaque)" class="outline"/>'
               f'<rect x="6" y="6" width="{w - 9}" height="{h - 9}" rx="{r - 4.5}" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="1.6" opacity="0.9"/>'
               f'<rect x="{r}" y="7" width="{w - 2 * r + 3}" height="{h / 4:.1f}" rx="{h / 8:.1f}" '
               f'fill="#FFFFFF" opacity="0.22"/>',
               defs=linear("plaque", tint(base, 0.3), shade(base, 0.3)))


def plaque_shadow(width, height):
    """The plaque's drop shadow: its shape in a soft, dark, see-through tone."""
    w, h = width - 3, height - 3
    return svg(width, height,
               f'<rect x="1.5" y="1.5" width="{w}" height="{h}" rx="{h / 2}" fill="{P["ink"]}" opacity="0.38"/>')


def closer(state, size):
    """The round wooden button that leaves the guild: a cream cross on
    wood, lighter under the pointer, darker and 1 px lower when pressed."""
    light = {"up": 0.25, "over": 0.45, "down": 0.05}.get(state)
    if light is None:
        sys.exit("guild.py: no button state " + state)
    drop = 1 if state == "down" else 0
    c, r = size / 2, size / 2 - 4
    cross = (f'M{c - r * 0.38:.1f},{c - r * 0.38 + drop:.1f} L{c + r * 0.38:.1f},{c + r * 0.38 + drop:.1f} '
             f'M{c + r * 0.38:.1f},{c - r * 0.38 + drop:.1f} L{c - r * 0.38:.1f},{c + r * 0.38 + drop:.1f}')
    return svg(size, size,
               ('' if drop else f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>')
               + f'<circle cx="{c}" cy="{c + drop}" r="{r}" fill="url(#knob)" class="outline"/>'
               f'<circle cx="{c}" cy="{c + drop}" r="{r - 4}" fill="none" stroke="{P["gold"]}" stroke-width="1.6"/>'
               f'<path d="{cross}" stroke="{P["ink"]}" stroke-width="7" stroke-linecap="round"/>'
               f'<path d="{cross}" stroke="{P["highlight"]}" stroke-width="4" stroke-linecap="round"/>',
               defs=radial("knob", tint(P["wood"], light + 0.2), shade(P["wood"], 0.35 - light)))


# The members ------------------------------------------------------------------

SKIN = {"light": "#F2C9A5", "olive": "#D9A878", "tan": "#C98E62", "dark": "#8A5A3C"}

# Each member: skin, hair colour and style, facial hair, hat, clothes, the
# scarf or collar in the country's colour, and what the member holds.
MEMBERS = {
    "italy": dict(skin="olive", hair="#D8D4CC", style="bald", beard="moustache", hat=None,
                  coat=P["italy"], shirt=P["highlight"], neck=P["leaf"], hold="glass", brows="#C9C4BA",
                  glasses=True, female=False, age=True),
    "france": dict(skin="light", hair="#3A2A22", style="bun", beard=None, hat="beret",
                   coat=P["france"], shirt=P["highlight"], neck=P["highlight"], hold="bottle", brows="#3A2A22",
                   glasses=False, female=True, age=False),
    "germany": dict(skin="light", hair="#B5642E", style="short", beard="full", hat="alpine",
                    coat=P["germany"], shirt=P["highlight"], neck=P["leaf"], hold="glass", brows="#8E4A20",
                    glasses=False, female=False, age=False),
    "portugal": dict(skin="tan", hair="#2A1C16", style="curls", beard=None, hat="scarf",
                     coat=P["portugal"], shirt=P["highlight"], neck=P["gold"], hold="grapes", brows="#2A1C16",
                     glasses=False, female=True, age=True),
    "south_africa": dict(skin="dark", hair="#1E1410", style="short", beard="short", hat="brim",
                         coat=P["dry_soil"], shirt=P["south_africa"], neck=P["south_africa"], hold="glass",
                         brows="#1E1410", glasses=False, female=False, age=False),
}


def torso(m, cx, top, width, height):
    """Shoulders and chest: the coat over the shirt, with the scarf or collar."""
    half = width / 2
    coat = (f'M{cx - half},{height} L{cx - half},{top + 120} Q{cx - half + 6},{top + 34} {cx - 60},{top + 4} '
            f'L{cx + 60},{top + 4} Q{cx + half - 6},{top + 34} {cx + half},{top + 120} L{cx + half},{height} Z')
    shirt = f'M{cx - 46},{top - 2} L{cx + 46},{top - 2} L{cx + 22},{height} L{cx - 22},{height} Z'
    out = [f'<path d="{coat}" fill="url(#coat)" class="outline"/>',
           f'<path d="{shirt}" fill="{m["shirt"]}" class="outline"/>']
    # the lapels
    out.append(f'<path d="M{cx - 46},{top - 2} L{cx - 8},{top + 120} L{cx - 58},{top + 70} Z" '
               f'fill="{shade(m["coat"], 0.2)}" class="outline"/>'
               f'<path d="M{cx + 46},{top - 2} L{cx + 8},{top + 120} L{cx + 58},{top + 70} Z" '
               f'fill="{shade(m["coat"], 0.2)}" class="outline"/>')
    if m["female"]:
        # a necklace, or a shawl's knot
        out.append("".join(f'<circle cx="{cx + dx}" cy="{top + 30 + abs(dx) * -0.25 + 8:.1f}" r="4.2" '
                           f'fill="{m["neck"]}" class="thin"/>' for dx in range(-32, 33, 9)))
    else:
        # a knotted neckerchief
        out.append(f'<path d="M{cx - 30},{top - 4} Q{cx},{top + 16} {cx + 30},{top - 4} L{cx + 12},{top + 24} '
                   f'L{cx + 20},{top + 64} L{cx},{top + 40} L{cx - 20},{top + 64} L{cx - 12},{top + 24} Z" '
                   f'fill="{m["neck"]}" class="outline"/>')
    # buttons down the coat's edge
    out.append("".join(f'<circle cx="{cx - 30}" cy="{top + 140 + i * 36}" r="5" fill="url(#gold)" class="thin"/>'
                       for i in range(3)))
    return "".join(out)


def hair_back(m, cx, cy):
    s, colour = m["style"], m["hair"]
    if s == "bun":
        return (f'<circle cx="{cx + 4}" cy="{cy - 92}" r="34" fill="{colour}" class="outline"/>'
                f'<ellipse cx="{cx}" cy="{cy - 10}" rx="84" ry="96" fill="{colour}" class="outline"/>')
    if s == "curls":
        return "".join(f'<circle cx="{cx + dx}" cy="{cy + dy}" r="24" fill="{colour}" class="outline"/>'
                       for dx, dy in ((-78, 10), (78, 10), (-72, 48), (72, 48), (-64, 80), (64, 80),
                                      (-80, -30), (80, -30)))
    return ""


def hair_front(m, cx, cy):
    s, colour = m["style"], m["hair"]
    if s == "bald":
        # a grey fringe round the sides and a shine on the crown
        return (f'<path d="M{cx - 80},{cy + 10} Q{cx - 90},{cy - 40} {cx - 62},{cy - 52} L{cx - 52},{cy - 6} Z" '
                f'fill="{colour}" class="outline"/>'
                f'<path d="M{cx + 80},{cy + 10} Q{cx + 90},{cy - 40} {cx + 62},{cy - 52} L{cx + 52},{cy - 6} Z" '
                f'fill="{colour}" class="outline"/>'
                f'<ellipse cx="{cx - 22}" cy="{cy - 70}" rx="22" ry="10" class="gloss"/>')
    if s == "short":
        return (f'<path d="M{cx - 76},{cy - 10} Q{cx - 84},{cy - 98} {cx},{cy - 100} Q{cx + 84},{cy - 98} '
                f'{cx + 76},{cy - 10} Q{cx + 60},{cy - 62} {cx + 10},{cy - 66} Q{cx - 50},{cy - 66} {cx - 76},'
                f'{cy - 10} Z" fill="{colour}" class="outline"/>')
    if s == "bun":
        return (f'<path d="M{cx - 78},{cy - 4} Q{cx - 80},{cy - 96} {cx},{cy - 98} Q{cx + 80},{cy - 96} {cx + 78},'
                f'{cy - 4} Q{cx + 50},{cy - 70} {cx + 4},{cy - 62} Q{cx - 40},{cy - 74} {cx - 78},{cy - 4} Z" '
                f'fill="{colour}" class="outline"/>')
    if s == "curls":
        return "".join(f'<circle cx="{cx + dx}" cy="{cy + dy}" r="20" fill="{colour}" class="outline"/>'
                       for dx, dy in ((-60, -60), (-30, -76), (0, -82), (30, -76), (60, -60)))
    return ""


def hat(m, cx, cy):
    kind = m["hat"]
    if kind == "beret":
        return (f'<ellipse cx="{cx + 14}" cy="{cy - 86}" rx="82" ry="30" fill="url(#hat)" class="outline"/>'
                f'<path d="M{cx + 10},{cy - 116} L{cx + 14},{cy - 130}" class="line"/>'
                f'<ellipse cx="{cx - 10}" cy="{cy - 96}" rx="34" ry="8" class="gloss"/>')
    if kind == "alpine":
        return (f'<ellipse cx="{cx}" cy="{cy - 76}" rx="104" ry="20" fill="{shade(P["germany"], 0.25)}" '
                f'class="outline"/>'
                f'<path d="M{cx - 66},{cy - 80} Q{cx - 60},{cy - 150} {cx},{cy - 146} Q{cx + 60},{cy - 150} '
                f'{cx + 66},{cy - 80} Z" fill="url(#hat)" class="outline"/>'
                f'<path d="M{cx - 64},{cy - 92} Q{cx},{cy - 84} {cx + 64},{cy - 92} L{cx + 64},{cy - 80} '
                f'Q{cx},{cy - 72} {cx - 64},{cy - 80} Z" fill="{P["leaf"]}" class="thin"/>'
                f'<path d="M{cx + 48},{cy - 94} Q{cx + 96},{cy - 160} {cx + 84},{cy - 186} Q{cx + 70},{cy - 140} '
                f'{cx + 40},{cy - 100} Z" fill="{P["highlight"]}" class="outline"/>'
                f'<path d="M{cx + 46},{cy - 98} Q{cx + 70},{cy - 140} {cx + 82},{cy - 176}" '
                f'stroke="{P["ink"]}" stroke-width="1.5" fill="none"/>')
    if kind == "brim":
        return (f'<ellipse cx="{cx}" cy="{cy - 66}" rx="128" ry="26" fill="url(#hat)" class="outline"/>'
                f'<path d="M{cx - 72},{cy - 72} Q{cx - 70},{cy - 140} {cx},{cy - 140} Q{cx + 70},{cy - 140} '
                f'{cx + 72},{cy - 72} Z" fill="url(#hat)" class="outline"/>'
                f'<path d="M{cx - 70},{cy - 86} Q{cx},{cy - 76} {cx + 70},{cy - 86} L{cx + 71},{cy - 74} '
                f'Q{cx},{cy - 64} {cx - 71},{cy - 74} Z" fill="{shade(P["south_africa"], 0.2)}" class="thin"/>'
                + protea(cx - 48, cy - 86, 16))
    if kind == "scarf":
        tiles = "".join(f'<rect x="{cx - 66 + i * 26}" y="{cy - 96 + (i % 2) * 4}" width="14" height="14" '
                        f'fill="{P["highlight"]}" opacity="0.75" transform="rotate(45 {cx - 59 + i * 26} '
                        f'{cy - 89 + (i % 2) * 4})"/>' for i in range(6))
        return (f'<path d="M{cx - 86},{cy - 14} Q{cx - 94},{cy - 116} {cx},{cy - 118} Q{cx + 94},{cy - 116} '
                f'{cx + 86},{cy - 14} Q{cx + 70},{cy - 70} {cx},{cy - 74} Q{cx - 70},{cy - 70} {cx - 86},{cy - 14} Z" '
                f'fill="url(#hat)" class="outline"/>' + tiles +
                f'<path d="M{cx + 80},{cy - 40} Q{cx + 120},{cy - 20} {cx + 112},{cy + 30} L{cx + 92},{cy + 20} '
                f'Z" fill="url(#hat)" class="outline"/>')
    return ""


def protea(cx, cy, r):
    """A protea flower, South Africa's, tucked in the hat band."""
    petals = "".join(f'<ellipse cx="{cx}" cy="{cy - r * 0.6:.1f}" rx="{r * 0.32:.1f}" ry="{r * 0.7:.1f}" '
                     f'fill="{P["south_africa"]}" class="thin" transform="rotate({a} {cx} {cy})"/>'
                     for a in range(-75, 80, 25))
    return petals + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.42:.1f}" fill="{tint(P["south_africa"], 0.55)}" class="thin"/>'


def face(m, cx, cy):
    skin = SKIN[m["skin"]]
    dark = shade(skin, 0.25)
    eye_y = cy - 6
    out = [f'<ellipse cx="{cx - 78}" cy="{cy + 6}" rx="14" ry="20" fill="{skin}" class="outline"/>',
           f'<ellipse cx="{cx + 78}" cy="{cy + 6}" rx="14" ry="20" fill="{skin}" class="outline"/>',
           f'<ellipse cx="{cx}" cy="{cy}" rx="76" ry="88" fill="url(#skin)" class="outline"/>',
           f'<ellipse cx="{cx - 44}" cy="{cy + 28}" rx="16" ry="10" fill="{P["red_wine"]}" opacity="0.22"/>',
           f'<ellipse cx="{cx + 44}" cy="{cy + 28}" rx="16" ry="10" fill="{P["red_wine"]}" opacity="0.22"/>']
    for side in (-1, 1):
        ex = cx + side * 30
        out.append(f'<ellipse cx="{ex}" cy="{eye_y}" rx="12" ry="14" fill="#FFFFFF" class="thin"/>'
                   f'<circle cx="{ex + 2}" cy="{eye_y + 2}" r="7" fill="{P["ink"]}"/>'
                   f'<circle cx="{ex + 4}" cy="{eye_y - 1}" r="2.5" fill="#FFFFFF"/>'
                   f'<path d="M{ex - 16},{eye_y - 24 + (2 if side < 0 else 0)} Q{ex},{eye_y - 34} {ex + 16},'
                   f'{eye_y - 24 + (0 if side < 0 else 2)}" stroke="{m["brows"]}" stroke-width="6" '
                   f'stroke-linecap="round" fill="none"/>')
        if m["female"]:
            out.append(f'<path d="M{ex - 13},{eye_y - 8} L{ex - 18},{eye_y - 14} M{ex + 13},{eye_y - 8} '
                       f'L{ex + 18},{eye_y - 14}" class="line" stroke-width="2"/>')
        if m["age"]:
            out.append(f'<path d="M{ex + side * 18},{eye_y + 2} l{side * 8},-3 M{ex + side * 18},{eye_y + 8} '
                       f'l{side * 8},2" stroke="{dark}" stroke-width="2" stroke-linecap="round"/>')
    if m["glasses"]:
        out.append(f'<circle cx="{cx - 30}" cy="{eye_y}" r="20" fill="#FFFFFF" fill-opacity="0.15" '
                   f'stroke="{P["gold"]}" stroke-width="3"/>'
                   f'<circle cx="{cx + 30}" cy="{eye_y}" r="20" fill="#FFFFFF" fill-opacity="0.15" '
                   f'stroke="{P["gold"]}" stroke-width="3"/>'
                   f'<path d="M{cx - 10},{eye_y - 2} Q{cx},{eye_y - 8} {cx + 10},{eye_y - 2}" '
                   f'stroke="{P["gold"]}" stroke-width="3" fill="none"/>')
    # the nose and the smile
    out.append(f'<path d="M{cx - 4},{cy + 4} Q{cx + 14},{cy + 26} {cx - 2},{cy + 32}" stroke="{dark}" '
               f'stroke-width="3" fill="none" stroke-linecap="round"/>')
    lips = P["red_wine"] if m["female"] else shade(skin, 0.45)
    out.append(f'<path d="M{cx - 30},{cy + 48} Q{cx},{cy + 76} {cx + 30},{cy + 48} Q{cx},{cy + 60} {cx - 30},'
               f'{cy + 48} Z" fill="{lips}" class="thin"/>'
               f'<path d="M{cx - 22},{cy + 54} Q{cx},{cy + 64} {cx + 22},{cy + 54}" stroke="#FFFFFF" '
               f'stroke-width="4" fill="none" stroke-linecap="round"/>')
    beard = m["beard"]
    if beard == "moustache":
        out.append(f'<path d="M{cx},{cy + 38} Q{cx - 30},{cy + 26} {cx - 54},{cy + 48} Q{cx - 30},{cy + 44} {cx},'
                   f'{cy + 50} Q{cx + 30},{cy + 44} {cx + 54},{cy + 48} Q{cx + 30},{cy + 26} {cx},{cy + 38} Z" '
                   f'fill="{m["hair"]}" class="outline"/>')
    elif beard in ("full", "short"):
        length = 64 if beard == "full" else 30
        out.append(f'<path d="M{cx - 74},{cy + 10} Q{cx - 70},{cy + 88 + length} {cx},{cy + 90 + length} '
                   f'Q{cx + 70},{cy + 88 + length} {cx + 74},{cy + 10} Q{cx + 50},{cy + 76} {cx + 20},{cy + 70} '
                   f'Q{cx},{cy + 66} {cx - 20},{cy + 70} Q{cx - 50},{cy + 76} {cx - 74},{cy + 10} Z" '
                   f'fill="{m["hair"]}" class="outline"/>'
                   f'<path d="M{cx},{cy + 36} Q{cx - 34},{cy + 30} {cx - 46},{cy + 50} Q{cx - 20},{cy + 46} {cx},'
                   f'{cy + 48} Q{cx + 20},{cy + 46} {cx + 46},{cy + 50} Q{cx + 34},{cy + 30} {cx},{cy + 36} Z" '
                   f'fill="{shade(m["hair"], 0.15)}" class="thin"/>')
    if m["female"] and m["hat"] != "scarf":
        out.append(f'<circle cx="{cx - 80}" cy="{cy + 30}" r="6" fill="url(#gold)" class="thin"/>'
                   f'<circle cx="{cx + 80}" cy="{cy + 30}" r="6" fill="url(#gold)" class="thin"/>')
    elif m["hat"] == "scarf":
        out.append(f'<path d="M{cx - 80},{cy + 26} a9,11 0 1 0 0.1,0" fill="none" stroke="{P["gold"]}" '
                   f'stroke-width="3"/>')
    return "".join(out)


def hand(m, x, y):
    skin = SKIN[m["skin"]]
    return (f'<ellipse cx="{x}" cy="{y}" rx="26" ry="22" fill="{skin}" class="outline"/>'
            f'<path d="M{x - 14},{y - 8} L{x + 14},{y - 8} M{x - 14},{y + 2} L{x + 14},{y + 2}" '
            f'stroke="{shade(skin, 0.3)}" stroke-width="2"/>')


def held(m, x, y):
    """What the member raises: a glass of red, a bottle or a bunch of grapes."""
    kind = m["hold"]
    if kind == "glass":
        return (f'<path d="M{x},{y - 6} L{x},{y + 40}" stroke="{P["haze"]}" stroke-width="6"/>'
                f'<path d="M{x},{y - 6} L{x},{y + 40}" class="line" stroke-width="1.5"/>'
                f'<ellipse cx="{x}" cy="{y + 42}" rx="22" ry="6" fill="{P["haze"]}" class="thin"/>'
                f'<path d="M{x - 30},{y - 86} Q{x - 34},{y - 10} {x},{y - 8} Q{x + 34},{y - 10} {x + 30},{y - 86} Z" '
                f'fill="{P["haze"]}" fill-opacity="0.55" class="outline"/>'
                f'<path d="M{x - 31},{y - 50} Q{x - 28},{y - 10} {x},{y - 10} Q{x + 28},{y - 10} {x + 31},{y - 50} Z" '
                f'fill="url(#wine)"/>'
                f'<path d="M{x - 20},{y - 76} Q{x - 24},{y - 44} {x - 14},{y - 28}" stroke="#FFFFFF" '
                f'stroke-width="4" opacity="0.7" fill="none" stroke-linecap="round"/>' + hand(m, x, y + 14))
    if kind == "bottle":
        return (f'<g transform="rotate(-12 {x} {y})">'
                f'<path d="M{x - 26},{y + 60} L{x - 26},{y - 60} Q{x - 26},{y - 90} {x - 10},{y - 100} L{x - 10},'
                f'{y - 150} L{x + 10},{y - 150} L{x + 10},{y - 100} Q{x + 26},{y - 90} {x + 26},{y - 60} '
                f'L{x + 26},{y + 60} Z" fill="url(#glassbottle)" class="outline"/>'
                f'<rect x="{x - 11}" y="{y - 160}" width="22" height="26" rx="3" fill="{P["claret"]}" class="outline"/>'
                f'<rect x="{x - 22}" y="{y - 40}" width="44" height="56" rx="4" fill="{P["parchment"]}" class="thin"/>'
                f'<path d="M{x - 14},{y - 24} L{x + 14},{y - 24} M{x - 10},{y - 12} L{x + 10},{y - 12}" '
                f'stroke="{P["france"]}" stroke-width="3"/>'
                f'<path d="M{x - 16},{y - 80} L{x - 16},{y + 40}" stroke="#FFFFFF" stroke-width="4" opacity="0.35"/>'
                f'</g>' + hand(m, x - 2, y + 26))
    bunch = "".join(grape(x + dx, y - 60 + dy, 12, "url(#grape_white)")
                    for dx, dy in ((-22, 0), (0, 0), (22, 0), (-11, 20), (11, 20), (-22, 20), (22, 20),
                                   (0, 40), (-11, 40), (11, 40), (0, 60)))
    return (f'<path d="M{x},{y - 74} Q{x + 4},{y - 96} {x + 16},{y - 104}" class="line"/>'
            + vine_leaf(x - 20, y - 88, 46, -30) + bunch + hand(m, x, y + 6))


def counter(m, width, top, bottom):
    """The guild's oak desk the member stands behind, a ledger and an inkwell
    on it and a panel in the country's colour on its front, on the floor."""
    front = top + 22
    panels = "".join(f'<rect x="{x}" y="{front + 22}" width="{(width - 60) / 3 - 14:.1f}" '
                     f'height="{bottom - front - 44}" rx="6" fill="url(#desk)" class="thin"/>'
                     for x in (30 + i * (width - 60) / 3 + 7 for i in range(3)))
    return (f'<ellipse cx="{width / 2}" cy="{bottom + 4}" rx="{width * 0.48:.1f}" ry="10" class="shadow"/>'
            f'<rect x="12" y="{front}" width="{width - 24}" height="{bottom - front}" fill="url(#wood)" '
            f'class="outline"/>' + panels +
            f'<rect x="{width / 2 - 40}" y="{front + 34}" width="80" height="{(bottom - front) * 0.45:.1f}" rx="8" '
            f'fill="{m["coat"]}" class="outline"/>'
            f'<circle cx="{width / 2}" cy="{front + 34 + (bottom - front) * 0.22:.1f}" r="14" fill="url(#gold)" '
            f'class="thin"/>'
            f'<rect x="2" y="{top}" width="{width - 4}" height="26" rx="8" fill="url(#wood)" class="outline"/>'
            f'<path d="M8,{top + 6} L{width - 8},{top + 6}" stroke="{tint(P["wood"], 0.45)}" stroke-width="3" '
            f'opacity="0.7"/>'
            # the open ledger and the inkwell with its quill
            f'<path d="M40,{top + 4} L70,{top - 22} L150,{top - 16} L150,{top + 4} Z" fill="{P["highlight"]}" '
            f'class="outline"/>'
            f'<path d="M150,{top + 4} L150,{top - 16} L226,{top - 24} L250,{top + 4} Z" '
            f'fill="{P["parchment"]}" class="outline"/>'
            + "".join(f'<path d="M{70 + i * 3},{top - 14 + i * 5} L{140},{top - 10 + i * 5}" '
                      f'stroke="{P["frame"]}" stroke-width="1.5" opacity="0.6"/>' for i in range(3))
            + f'<ellipse cx="{width - 70}" cy="{top - 8}" rx="16" ry="14" fill="{P["ink"]}" class="outline"/>'
            f'<path d="M{width - 70},{top - 16} Q{width - 56},{top - 60} {width - 40},{top - 82}" '
            f'stroke="{P["highlight"]}" stroke-width="7" fill="none" stroke-linecap="round" class="outline"/>')


def member(country, width, height):
    m = MEMBERS.get(country)
    if m is None:
        sys.exit("guild.py: no guild member for " + country)
    cx, cy = width * 0.46, 190
    skin = SKIN[m["skin"]]
    neck = (f'<path d="M{cx - 30},{cy + 60} L{cx - 32},{cy + 112} L{cx + 32},{cy + 112} L{cx + 30},{cy + 60} Z" '
            f'fill="{shade(skin, 0.12)}" class="outline"/>')
    # The raised forearm: its cuff under the hand in front of the chest.
    arm_x = width * 0.7
    arm = (f'<path d="M{arm_x - 34},{cy + 330} L{arm_x - 26},{cy + 236} Q{arm_x},{cy + 222} {arm_x + 26},{cy + 236} '
           f'L{arm_x + 40},{cy + 330} Z" fill="{shade(m["coat"], 0.12)}" class="outline"/>'
           f'<path d="M{arm_x - 27},{cy + 246} Q{arm_x},{cy + 232} {arm_x + 27},{cy + 246}" '
           f'stroke="{tint(m["coat"], 0.35)}" stroke-width="7" fill="none" stroke-linecap="round"/>')
    counter_top = 440
    body = (hair_back(m, cx, cy) + neck + torso(m, cx, cy + 100, width * 0.8, counter_top + 20) + arm
            + held(m, arm_x, cy + 204) + face(m, cx, cy) + hair_front(m, cx, cy) + hat(m, cx, cy))
    return svg(width, height, body + counter(m, width, counter_top, height - 14),
               defs=linear("coat", tint(m["coat"], 0.25), shade(m["coat"], 0.3))
               + radial("skin", tint(skin, 0.25), shade(skin, 0.08))
               + linear("hat", tint(m["coat"] if m["hat"] != "brim" else P["dry_soil"], 0.2),
                        shade(m["coat"] if m["hat"] != "brim" else P["dry_soil"], 0.3))
               + linear("desk", shade(P["wood"], 0.05), shade(P["wood"], 0.4), x2=1, y2=1)
               + linear("wine", P["red_wine"], shade(P["claret"], 0.2))
               + linear("glassbottle", tint(P["leaf"], 0.1), shade(P["leaf"], 0.45), x2=1, y2=0))


def main(args):
    if len(args) == 3 and args[0] == "bg":
        sys.stdout.write(hall(int(args[1]), int(args[2])))
    elif len(args) == 3 and args[0] == "box":
        sys.stdout.write(box(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "tab":
        sys.stdout.write(tab(args[1], int(args[2]), int(args[3])))
    elif len(args) == 4 and args[0] == "plaque":
        sys.stdout.write(plaque(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "shadow":
        sys.stdout.write(plaque_shadow(int(args[1]), int(args[2])))
    elif len(args) == 3 and args[0] == "closer":
        sys.stdout.write(closer(args[1], int(args[2])))
    elif len(args) == 4 and args[0] == "member":
        sys.stdout.write(member(args[1], int(args[2]), int(args[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
