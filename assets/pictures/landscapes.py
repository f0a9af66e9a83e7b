"""The landscape of each country's scene, 1024 by 768: clear above the
skyline so that the scrolling sky shows through, then far hills, the
country's land with its vines and trees, its water (where the port's boat
lies) and the ground and paths under the buildings of buildings.PLACES.
Backgrounds carry no outline; light comes from the upper left."""
import random
import zlib

from art import PALETTE as P, linear, mix, shade, svg, tint
from buildings import PLACES


class Defs:
    def __init__(self):
        self.items = {}

    def vertical(self, top, bottom):
        ident = f"v{top.lstrip('#')}{bottom.lstrip('#')}"
        self.items.setdefault(ident, linear(ident, top, bottom))
        return f"url(#{ident})"


def smooth(points):
    """A curve through the points (Catmull-Rom turned into cubic Béziers)."""
    d = f"M{points[0][0]:.1f},{points[0][1]:.1f}"
    for i in range(len(points) - 1):
        p0, p1, p2 = points[max(i - 1, 0)], points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}"
    return d


def land(defs, crest, top, bottom, ident=None, rows=0, row_colour=None, row_gap=16, bottom_y=780):
    """A hill whose top edge runs through the crest points, filled to the
    bottom; with rows, lines of vines follow the crest down its face."""
    outline = smooth(crest) + f" L{crest[-1][0]:.1f},{bottom_y} L{crest[0][0]:.1f},{bottom_y} Z"
    out = [f'<path d="{outline}" fill="{defs.vertical(top, bottom)}"/>']
    if rows:
        out.append(f'<clipPath id="{ident}"><path d="{outline}"/></clipPath><g clip-path="url(#{ident})">')
        for r in range(rows):
            near = (r + 1) / rows
            offset = 10 + row_gap * r * (1 + near)
            size = 2.2 + 3.2 * near
            row = smooth([(x, y + offset) for x, y in crest])
            out.append(f'<path d="{row}" fill="none" stroke="{row_colour}" stroke-width="{size:.1f}" '
                       f'stroke-dasharray="{size * 1.2:.1f} {size * 1.6:.1f}" stroke-linecap="round"/>')
        out.append("</g>")
    return "".join(out)


def terraces(defs, crest, top, bottom, ident, count, wall_colour, vine_colour, gap=18):
    """A steep hill cut into terraces: each step a dry-stone wall and a row
    of vines along it."""
    outline = smooth(crest) + f" L{crest[-1][0]:.1f},780 L{crest[0][0]:.1f},780 Z"
    out = [f'<path d="{outline}" fill="{defs.vertical(top, bottom)}"/>',
           f'<clipPath id="{ident}"><path d="{outline}"/></clipPath><g clip-path="url(#{ident})">']
    for r in range(count):
        offset = 14 + gap * r * (1 + r / count * 0.8)
        row = smooth([(x, y + offset) for x, y in crest])
        width = 2 + 2.5 * r / count
        out.append(f'<path d="{row}" fill="none" stroke="{wall_colour}" stroke-width="{width:.1f}"/>')
        vines = smooth([(x, y + offset - width * 1.6) for x, y in crest])
        out.append(f'<path d="{vines}" fill="none" stroke="{vine_colour}" stroke-width="{width * 1.6:.1f}" '
                   f'stroke-dasharray="{width * 1.5:.1f} {width * 1.2:.1f}" stroke-linecap="round"/>')
    out.append("</g>")
    return "".join(out)


def water(defs, outline, colour):
    """Water lit by the sky: lighter far away, with a few glints."""
    rng = random.Random(str(outline))
    glints = []
    xs = [x for x, _ in outline]
    ys = [y for _, y in outline]
    for _ in range(26):
        x = rng.uniform(min(xs), max(xs))
        y = rng.uniform(min(ys) + 10, min(max(ys), 560))
        glints.append(f'<path d="M{x:.0f},{y:.0f} l{rng.uniform(10, 26):.0f},0" stroke="#FFFFFF" stroke-width="2" '
                      f'stroke-linecap="round" opacity="0.45"/>')
    ident = "wclip%08x" % zlib.crc32(str(outline).encode())
    shape = smooth(outline) + " Z"
    return (f'<path d="{shape}" fill="{defs.vertical(tint(colour, 0.45), shade(colour, 0.1))}"/>'
            f'<clipPath id="{ident}"><path d="{shape}"/></clipPath>'
            f'<g clip-path="url(#{ident})">{"".join(glints)}</g>')


def cypress(x, base, h, colour=None):
    colour = colour or shade(P["leaf"], 0.3)
    w = h * 0.19
    return (f'<path d="M{x:.1f},{base - h:.1f} C{x + w:.1f},{base - h * 0.6:.1f} {x + w:.1f},{base - h * 0.15:.1f} '
            f'{x + w * 0.3:.1f},{base:.1f} L{x - w * 0.3:.1f},{base:.1f} C{x - w:.1f},{base - h * 0.15:.1f} '
            f'{x - w:.1f},{base - h * 0.6:.1f} {x:.1f},{base - h:.1f} Z" fill="{colour}"/>'
            f'<path d="M{x - w * 0.3:.1f},{base - h * 0.8:.1f} Q{x - w * 0.75:.1f},{base - h * 0.45:.1f} '
            f'{x - w * 0.4:.1f},{base - h * 0.12:.1f}" stroke="{tint(colour, 0.3)}" stroke-width="{w * 0.3:.1f}" '
            f'fill="none" stroke-linecap="round"/>')


def poplar(x, base, h):
    w = h * 0.14
    return (f'<ellipse cx="{x:.1f}" cy="{base - h * 0.55:.1f}" rx="{w:.1f}" ry="{h * 0.5:.1f}" '
            f'fill="{shade(P["young_leaf"], 0.15)}"/>'
            f'<ellipse cx="{x + w * 0.3:.1f}" cy="{base - h * 0.5:.1f}" rx="{w * 0.6:.1f}" ry="{h * 0.42:.1f}" '
            f'fill="{shade(P["leaf"], 0.15)}"/>'
            f'<path d="M{x:.1f},{base:.1f} L{x:.1f},{base - h * 0.15:.1f}" stroke="{P["wood"]}" stroke-width="2"/>')


def round_tree(x, base, r, colour=None):
    colour = colour or P["leaf"]
    return (f'<path d="M{x:.1f},{base:.1f} L{x:.1f},{base - r:.1f}" stroke="{shade(P["wood"], 0.2)}" '
            f'stroke-width="{r * 0.22:.1f}"/>'
            f'<circle cx="{x:.1f}" cy="{base - r * 1.5:.1f}" r="{r:.1f}" fill="{shade(colour, 0.1)}"/>'
            f'<circle cx="{x - r * 0.55:.1f}" cy="{base - r * 1.35:.1f}" r="{r * 0.7:.1f}" fill="{colour}"/>'
            f'<circle cx="{x + r * 0.5:.1f}" cy="{base - r * 1.3:.1f}" r="{r * 0.65:.1f}" fill="{shade(colour, 0.2)}"/>'
            f'<circle cx="{x - r * 0.3:.1f}" cy="{base - r * 1.85:.1f}" r="{r * 0.45:.1f}" fill="{tint(colour, 0.2)}"/>')


def little_house(x, base, w, wall, roof):
    h = w * 0.7
    return (f'<rect x="{x - w / 2:.1f}" y="{base - h:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{wall}"/>'
            f'<path d="M{x - w / 2 - 2:.1f},{base - h:.1f} L{x:.1f},{base - h - w * 0.35:.1f} '
            f'L{x + w / 2 + 2:.1f},{base - h:.1f} Z" fill="{roof}"/>'
            f'<rect x="{x - w * 0.12:.1f}" y="{base - h * 0.55:.1f}" width="{w * 0.2:.1f}" height="{h * 0.3:.1f}" '
            f'fill="{shade(wall, 0.45)}"/>')


def ground_pads(country, colour):
    """Beaten earth under every building."""
    out = []
    for name, (x, y, s) in PLACES[country].items():
        if name == "port":
            continue
        w = {"winery": 150, "cellar": 110, "guild": 120, "supplier": 110}[name] * s
        out.append(f'<ellipse cx="{x:.0f}" cy="{y + 2:.0f}" rx="{w:.0f}" ry="{w * 0.16:.0f}" fill="{colour}" '
                   f'opacity="0.85"/>')
    return "".join(out)


def path(points, colour, width=14):
    return (f'<path d="{smooth(points)}" fill="none" stroke="{shade(colour, 0.12)}" stroke-width="{width + 3}" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="0.6"/>'
            f'<path d="{smooth(points)}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def far(defs, crest, colour, haze=0.55):
    return land(defs, crest, tint(colour, haze), tint(colour, haze * 0.6))


def span(y_of_x, step=64, x0=-20, x1=1044):
    """Crest points across the picture from a height function."""
    return [(x, y_of_x(x)) for x in range(x0, x1 + 1, step)]


def italy(d):
    p = PLACES["italy"]
    out = [far(d, [(-20, 214), (90, 196), (200, 204), (330, 226), (480, 214), (640, 200), (800, 214), (920, 206),
                   (1044, 216)], P["hills"], 0.55)]
    # The hill town on the far hill.
    town = [(70, 24, "#E9CFA5"), (96, 30, "#F0D9B0"), (124, 26, "#E2C290"), (150, 22, "#EBD3A8"),
            (176, 28, "#E5C99A")]
    for i, (x, w, wall) in enumerate(town):
        out.append(little_house(x, 206 - (i % 2) * 6, w, wall, tint(P["italy"], 0.15)))
    out.append(f'<rect x="133" y="150" width="14" height="46" fill="#E2C290"/><path d="M131,150 L140,138 L149,150 Z" '
               f'fill="{tint(P["italy"], 0.15)}"/><rect x="137" y="158" width="6" height="8" fill="#8A6A48"/>')
    for x in (230, 246, 262, 600, 618, 700):
        out.append(cypress(x, 214 if x < 400 else 206, 34, tint(shade(P["leaf"], 0.3), 0.3)))
    out.append(land(d, [(-20, 262), (120, 246), (260, 258), (380, 300), (520, 274), (700, 242), (830, 250),
                        (940, 236), (1044, 246)], "#B9C46A", "#8FA64A", "itm", 7, shade("#9BAE52", 0.2), 11))
    # The bay at the lower right, where the boat lies.
    out.append(water(d, [(1044, 392), (900, 398), (760, 414), (688, 440), (660, 500), (652, 560), (640, 780),
                         (1044, 780)], P["water"]))
    out.append(land(d, [(-20, 360), (120, 350), (260, 364), (420, 344), (560, 360), (640, 382), (690, 420),
                        (704, 470), (690, 540), (670, 640), (660, 780)], "#9FBE5A", "#6F9A3A", "itn", 6,
                   shade(P["leaf"], 0.25), 16))
    out.append(ground_pads("italy", tint(P["dry_soil"], 0.25)))
    out.append(path([(120, 560), (168, 470), (260, 400), (380, 330)], tint(P["dry_soil"], 0.3)))
    out.append(path([(380, 330), (490, 344), (602, 360), (690, 440)], tint(P["dry_soil"], 0.3), 10))
    for i, x in enumerate((300, 316, 332, 460, 478, 496)):
        out.append(cypress(x, 420 - i * 6 if x < 400 else 380, 64 - (i % 3) * 6))
    out.append(cypress(700, 268, 48) + cypress(716, 270, 40) + cypress(930, 250, 40))
    return out


def france(d):
    out = [far(d, [(-20, 236), (150, 226), (300, 232), (460, 220), (620, 228), (800, 222), (1044, 232)],
               "#7C93A8", 0.55)]
    # A far château on the far hills, and a line of poplars.
    out.append(f'<g fill="{tint("#8C98B0", 0.35)}"><rect x="640" y="196" width="60" height="28"/>'
               '<rect x="632" y="184" width="12" height="40"/><rect x="696" y="184" width="12" height="40"/>'
               '<path d="M630,184 L638,166 L646,184 Z M694,184 L702,166 L710,184 Z M640,196 L670,180 L700,196 Z"/></g>')
    out.append(land(d, [(-20, 270), (140, 262), (300, 280), (460, 270), (640, 262), (820, 274), (1044, 262)],
                    "#A9C46A", "#86A84E", "frm", 6, shade("#95B35A", 0.2), 10))
    for i in range(12):
        out.append(poplar(560 + i * 40, 300 + (i % 2) * 4, 70 + (i % 3) * 8))
    # The river coming from the back and widening toward the port.
    out.append(water(d, [(1044, 300), (940, 310), (860, 330), (760, 380), (700, 430), (670, 520), (660, 780),
                         (1044, 780)], P["water"]))
    out.append(land(d, [(-20, 330), (160, 322), (330, 330), (500, 340), (620, 350), (690, 400), (706, 450),
                        (690, 530), (676, 640), (670, 780)], "#9CBF5C", "#739E3E", "frn", 5, shade(P["leaf"], 0.2),
                   16))
    # The lavender field in front, its rows running toward the viewer.
    lav = P["france"]
    out.append(f'<path d="M-20,420 Q200,400 520,430 L600,780 L-20,780 Z" fill="{shade(P["leaf"], 0.1)}"/>')
    rows = []
    for i in range(16):
        x_far = 20 + i * 32
        x_near = -300 + i * 62
        rows.append(f'<path d="M{x_far},{418 + i * 0.6:.0f} L{x_near},780" stroke="{mix(lav, "#FFFFFF", 0.1)}" '
                    f'stroke-width="22" stroke-linecap="round" stroke-dasharray="12 5"/>')
    out.append(f'<clipPath id="lavclip"><path d="M-20,422 Q200,402 520,432 L600,780 L-20,780 Z"/></clipPath>'
               f'<g clip-path="url(#lavclip)">{"".join(rows)}</g>')
    out.append(ground_pads("france", tint(P["dry_soil"], 0.3)))
    out.append(path([(250, 474), (330, 400), (400, 304)], tint(P["dry_soil"], 0.3)))
    out.append(path([(186, 304), (290, 300), (400, 304), (520, 330), (630, 362), (700, 440)],
                    tint(P["dry_soil"], 0.3), 10))
    for x in (90, 300, 520):
        out.append(round_tree(x, 330 if x != 520 else 344, 18))
    return out


def germany(d):
    slate = P["germany"]
    out = [far(d, [(-20, 180), (120, 150), (260, 176), (420, 214), (560, 226), (700, 206), (860, 150), (1044, 130)],
               "#6F8570", 0.5)]
    # The castle ruin on the right-hand crest.
    out.append(f'<g fill="{tint(slate, 0.3)}"><rect x="880" y="112" width="26" height="44"/>'
               '<rect x="906" y="128" width="44" height="28"/><path d="M880,112 l0,-8 l6,0 l0,6 l7,0 l0,-6 l6,0 '
               'l0,6 l7,0 l0,-6 l0,8 Z"/></g>')
    out.append(terraces(d, [(-20, 214), (100, 196), (240, 222), (380, 262), (500, 282), (620, 278), (760, 236),
                            (900, 196), (1044, 178)], "#8FB259", "#62883A", "det", 13,
                        tint(slate, 0.35), shade(P["leaf"], 0.3), 14))
    # Slate rocks breaking through the slopes.
    for x, y, w in ((60, 260, 40), (820, 262, 36), (930, 300, 50)):
        out.append(f'<path d="M{x},{y} l{w * 0.3:.0f},-{w * 0.5:.0f} l{w * 0.5:.0f},{w * 0.1:.0f} '
                   f'l{w * 0.2:.0f},{w * 0.4:.0f} Z" fill="{slate}" opacity="0.85"/>')
    # The river in the valley, coming round from the back.
    out.append(water(d, [(560, 300), (640, 306), (760, 330), (900, 360), (1044, 372), (1044, 780), (620, 780),
                         (660, 520), (690, 430), (640, 340)], P["water"]))
    out.append(terraces(d, [(-20, 350), (120, 356), (260, 346), (400, 350), (520, 370), (620, 400), (680, 440),
                            (700, 500), (690, 580), (670, 780)], "#9CBF5C", "#6F9A3A", "den", 8, tint(slate, 0.4),
                        shade(P["leaf"], 0.25), 20))
    out.append(ground_pads("germany", tint(P["dry_soil"], 0.25)))
    out.append(path([(330, 560), (330, 480), (240, 430), (148, 424)], tint(slate, 0.55)))
    out.append(path([(330, 480), (470, 420), (560, 304)], tint(slate, 0.55), 10))
    out.append(path([(330, 480), (520, 470), (690, 470)], tint(slate, 0.55), 10))
    for x in (40, 470, 620):
        out.append(round_tree(x, 380 if x == 40 else 330, 16, shade(P["leaf"], 0.1)))
    return out


def portugal(d):
    out = [far(d, [(-20, 206), (130, 186), (280, 210), (440, 196), (600, 176), (760, 196), (900, 184), (1044, 200)],
               "#8C8F6A", 0.5)]
    for x, y in ((210, 214), (520, 196), (860, 196)):
        out.append(little_house(x, y, 20, "#FBF8F0", tint(P["italy"], 0.2)))
    out.append(terraces(d, [(-20, 236), (120, 226), (260, 246), (420, 290), (560, 262), (700, 236), (860, 230),
                            (1044, 240)], "#B8B65E", "#8E9A44", "ptt", 12, tint(P["dry_soil"], 0.2),
                        shade(P["leaf"], 0.2), 15))
    out.append(ground_pads("portugal", tint(P["dry_soil"], 0.3)))
    # The Douro along the foot of the slopes.
    out.append(water(d, [(-20, 470), (200, 462), (420, 468), (640, 478), (860, 470), (1044, 462), (1044, 780),
                         (-20, 780)], P["water"]))
    out.append(f'<path d="{smooth([(-20, 470), (200, 462), (420, 468), (640, 478), (860, 470), (1044, 462)])}" '
               f'fill="none" stroke="{tint(P["dry_soil"], 0.1)}" stroke-width="6"/>')
    out.append(path([(176, 376), (300, 330), (420, 296)], tint(P["dry_soil"], 0.35), 10))
    out.append(path([(420, 296), (520, 360), (560, 424), (480, 458), (330, 470)], tint(P["dry_soil"], 0.35), 10))
    out.append(path([(420, 296), (600, 262), (760, 240)], tint(P["dry_soil"], 0.35), 9))
    for x, y in ((60, 330), (640, 330), (930, 300)):
        out.append(round_tree(x, y, 17, "#6E8C3A"))
    # Orange trees with their fruit by the river.
    for x in (700, 760, 960):
        out.append(round_tree(x, 452, 14, "#5E8C31"))
        out.append(f'<circle cx="{x - 6}" cy="{452 - 22}" r="2.5" fill="#F0A030"/>'
                   f'<circle cx="{x + 5}" cy="{452 - 18}" r="2.5" fill="#F0A030"/>')
    return out


def south_africa(d):
    rock = "#6F7F9A"
    # The flat-topped mountain with its cloth of cloud, and a peak beside it.
    out = [f'<path d="M-20,300 L60,210 L170,150 L230,112 L720,110 L790,150 L860,210 L900,240 L1044,300 Z" '
           f'fill="{d.vertical(tint(rock, 0.35), tint(rock, 0.1))}"/>',
           f'<path d="M230,112 L720,110 L728,124 L238,126 Z" fill="{tint(rock, 0.55)}"/>',
           '<path d="M250,112 Q300,96 360,104 Q420,90 480,102 Q560,92 620,104 Q680,98 712,110 L700,126 '
           'Q650,132 610,124 Q540,134 480,124 Q400,136 340,124 Q290,132 250,122 Z" fill="#FFFFFF" opacity="0.85"/>',
           f'<path d="M820,220 L880,120 L900,112 L930,150 L1044,230 L1044,300 L820,300 Z" '
           f'fill="{d.vertical(tint(rock, 0.25), tint(rock, 0.05))}"/>']
    # Gullies down the cliffs under the flat top, lit on their left.
    rng = random.Random("cliffs")
    gullies = []
    for x in range(250, 720, 34):
        length = rng.uniform(60, 130)
        bend = rng.uniform(-10, 10)
        gullies.append(f'<path d="M{x},{128} q{bend:.0f},{length / 2:.0f} {bend / 2 - 6:.0f},{length:.0f}" '
                       f'stroke="{shade(rock, 0.2)}" stroke-width="4" fill="none" opacity="0.3" '
                       f'stroke-linecap="round"/>'
                       f'<path d="M{x - 5},{130} q{bend:.0f},{length / 2:.0f} {bend / 2 - 6:.0f},{length * 0.8:.0f}" '
                       f'stroke="{tint(rock, 0.5)}" stroke-width="2" fill="none" opacity="0.35" '
                       f'stroke-linecap="round"/>')
    out.append("".join(gullies))
    out.append(land(d, [(-20, 290), (140, 276), (320, 296), (500, 286), (700, 270), (880, 288), (1044, 278)],
                    "#A7C463", "#7FA54A", "zam", 6, shade("#8FB255", 0.25), 10))
    out.append(water(d, [(1044, 400), (940, 404), (820, 420), (730, 450), (700, 510), (690, 780), (1044, 780)],
                     P["water"]))
    out.append(land(d, [(-20, 346), (160, 340), (330, 356), (500, 350), (620, 360), (710, 400), (734, 466),
                        (720, 560), (700, 780)], "#9CBF5C", "#6F9A3A", "zan", 5, shade(P["leaf"], 0.25), 18))
    out.append(ground_pads("south_africa", tint(P["dry_soil"], 0.3)))
    out.append(path([(300, 560), (300, 474), (390, 400), (470, 334)], tint(P["dry_soil"], 0.35)))
    out.append(path([(190, 334), (330, 330), (470, 334), (610, 350), (730, 384), (720, 460)],
                    tint(P["dry_soil"], 0.35), 10))
    for x, y, r in ((80, 300, 20), (620, 300, 22), (930, 300, 18), (380, 350, 16)):
        out.append(round_tree(x, y, r, "#4F7A2E"))
    # Proteas in flower in the front.
    for x, y in ((60, 470), (120, 500), (480, 470), (560, 500), (620, 456)):
        out.append(protea(x, y))
    return out


def protea(x, y, s=1.7):
    """A protea bush in flower: a cup of pink bracts over grey-green leaves."""
    pink = P["south_africa"]
    petals = "".join(f'<path d="M0,0 Q{dx * 0.6:.1f},-14 {dx:.1f},-22 Q{dx * 0.2:.1f},-12 0,0 Z" '
                     f'fill="{tint(pink, 0.25) if abs(dx) < 6 else pink}"/>' for dx in (-12, -7, -2, 2, 7, 12))
    leaves = "".join(f'<ellipse cx="{lx}" cy="{ly}" rx="9" ry="3.5" transform="rotate({r} {lx} {ly})" '
                     f'fill="{mix(P["leaf"], "#8FA3A0", 0.35)}"/>'
                     for lx, ly, r in ((-12, 6, -20), (12, 6, 20), (-6, 10, -40), (6, 10, 40)))
    return (f'<g transform="translate({x} {y}) scale({s})">{leaves}{petals}'
            f'<ellipse cx="0" cy="-8" rx="5" ry="7" fill="{tint(pink, 0.55)}"/></g>')


COUNTRIES = {"italy": italy, "france": france, "germany": germany, "portugal": portugal,
             "south_africa": south_africa}


def landscape(country, width, height):
    d = Defs()
    body = "".join(COUNTRIES[country](d))
    return svg(width, height, body, defs="".join(d.items.values()))
