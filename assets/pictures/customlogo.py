#!/usr/bin/env python3
"""The backgrounds and ornaments of the player's winery logo, 264 by 202
pixels each ("gui/customlogo/backgrounds_0N", "gui/customlogo/orna_0N").
The logo draws a background, then an ornament, then the company name in a
240 by 80 box, centred by default, so ornaments keep to the edges. The
ninth of each ("none") is a hand-drawn sign in customlogo/none.svg.

    customlogo.py <name>
"""
import math
import sys

from art import PALETTE as P, grape, linear, shade, svg, tint, vine_leaf

W, H = 264, 202
CX, CY = 132, 101


def ring_dots(r, count, colour, size=2.5):
    return "".join(f'<circle cx="{CX + r * math.cos(2 * math.pi * i / count):.1f}" '
                   f'cy="{CY + r * 0.72 * math.sin(2 * math.pi * i / count):.1f}" r="{size}" fill="{colour}"/>'
                   for i in range(count))


def backgrounds_01():  # parchment cartouche with a gold rim
    return (f'<ellipse cx="{CX}" cy="{CY}" rx="126" ry="94" fill="url(#gold)" class="outline"/>'
            f'<ellipse cx="{CX}" cy="{CY}" rx="114" ry="83" fill="url(#parchment)" class="thin"/>'
            + ring_dots(120, 36, P["highlight"], 1.8))


def backgrounds_02():  # claret shield
    return (f'<path d="M20,14 L244,14 L244,96 C244,150 190,178 132,196 C74,178 20,150 20,96 Z" '
            f'fill="url(#claretfill)" class="outline"/>'
            f'<path d="M32,26 L232,26 L232,96 C232,142 184,166 132,182 C80,166 32,142 32,96 Z" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="3"/>')


def backgrounds_03():  # wooden plaque
    grain = "".join(f'<path d="M18,{y} C80,{y - 6} 180,{y + 6} 246,{y}" fill="none" stroke="{shade(P["wood"], 0.3)}" '
                    f'stroke-width="1.2" opacity="0.6"/>' for y in range(40, 180, 18))
    return (f'<rect x="8" y="20" width="248" height="162" rx="22" fill="url(#wood)" class="outline"/>{grain}'
            f'<rect x="20" y="32" width="224" height="138" rx="14" fill="none" stroke="{P["gold"]}" stroke-width="2.5"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="url(#gold)" class="thin"/>'
                      for x, y in ((26, 38), (238, 38), (26, 164), (238, 164))))


def backgrounds_04():  # green seal
    return (f'<circle cx="{CX}" cy="{CY}" r="98" fill="url(#leaf)" class="outline"/>'
            f'<circle cx="{CX}" cy="{CY}" r="84" fill="none" stroke="{P["highlight"]}" stroke-width="2" '
            f'stroke-dasharray="4 5"/><circle cx="{CX}" cy="{CY}" r="72" fill="{tint(P["leaf"], 0.15)}"/>')


def backgrounds_05():  # gold ribbon banner
    return (f'<path d="M4,70 L40,70 L40,150 L4,150 L20,110 Z" fill="{shade(P["gold"], 0.25)}" class="outline"/>'
            f'<path d="M260,70 L224,70 L224,150 L260,150 L244,110 Z" fill="{shade(P["gold"], 0.25)}" class="outline"/>'
            f'<path d="M24,52 C90,40 174,40 240,52 L240,140 C174,128 90,128 24,140 Z" fill="url(#gold)" class="outline"/>'
            f'<path d="M34,62 C92,52 172,52 230,62" fill="none" stroke="{P["highlight"]}" stroke-width="2" opacity="0.7"/>')


def backgrounds_06():  # lavender lozenge
    return (f'<path d="M{CX},6 L258,{CY} L{CX},196 L6,{CY} Z" fill="url(#lavender)" class="outline"/>'
            f'<path d="M{CX},22 L238,{CY} L{CX},180 L26,{CY} Z" fill="none" stroke="{P["highlight"]}" stroke-width="2"/>')


def backgrounds_07():  # barrel end
    staves = "".join(f'<line x1="{x}" y1="8" x2="{x}" y2="194" stroke="{shade(P["wood"], 0.35)}" stroke-width="1.5"/>'
                     for x in range(58, 210, 24))
    return (f'<clipPath id="barrel"><ellipse cx="{CX}" cy="{CY}" rx="122" ry="94"/></clipPath>'
            f'<ellipse cx="{CX}" cy="{CY}" rx="122" ry="94" fill="url(#wood)"/>'
            f'<g clip-path="url(#barrel)">{staves}</g>'
            f'<ellipse cx="{CX}" cy="{CY}" rx="122" ry="94" fill="none" class="outline"/>'
            f'<ellipse cx="{CX}" cy="{CY}" rx="112" ry="85" fill="none" stroke="{P["ink"]}" stroke-width="5"/>'
            f'<ellipse cx="{CX}" cy="{CY}" rx="112" ry="85" fill="none" stroke="{tint(P["germany"], 0.3)}" '
            f'stroke-width="2.5"/>')


def backgrounds_08():  # a sunny vineyard view in an arched frame
    rows = "".join(f'<path d="M{x},200 L{CX + (x - CX) * 0.15:.0f},118" stroke="{P["leaf"]}" stroke-width="3"/>'
                   for x in range(-60, 330, 36))
    return (f'<clipPath id="arch"><path d="M14,196 L14,80 C14,20 250,20 250,80 L250,196 Z"/></clipPath>'
            f'<g clip-path="url(#arch)"><rect width="{W}" height="{H}" fill="url(#skyfill)"/>'
            f'<circle cx="200" cy="62" r="18" fill="{tint(P["gold"], 0.4)}"/>'
            f'<path d="M0,130 C60,100 120,110 180,96 C220,88 250,100 264,106 L264,202 L0,202 Z" fill="{P["hills"]}"/>'
            f'<path d="M0,150 C80,126 170,130 264,118 L264,202 L0,202 Z" fill="{P["young_leaf"]}"/>{rows}</g>'
            f'<path d="M14,196 L14,80 C14,20 250,20 250,80 L250,196 Z" fill="none" class="outline"/>')


def orna_01():  # grape clusters on both sides
    def cluster(x, flip):
        berries = "".join(grape(x + dx * flip, 96 + dy, 7, "url(#grape_black)")
                          for dx, dy in ((0, 0), (-12, -10), (12, -10), (-6, 12), (6, 12), (0, 24), (-18, -22),
                                         (0, -22), (18, -22)))
        return vine_leaf(x + 6 * flip, 52, 36, -20 * flip) + berries
    return cluster(26, 1) + cluster(238, -1)


def orna_02():  # laurel wreath
    def branch(flip):
        leaves = "".join(
            f'<ellipse cx="{CX + flip * (100 * math.sin(a)):.1f}" cy="{CY + 80 * math.cos(a):.1f}" rx="11" ry="5" '
            f'transform="rotate({flip * (90 - math.degrees(a)) + 30 * flip:.0f} {CX + flip * (100 * math.sin(a)):.1f} '
            f'{CY + 80 * math.cos(a):.1f})" fill="url(#leaf)" class="thin"/>'
            for a in [0.35 + i * 0.24 for i in range(10)])
        return (f'<path d="M{CX},{CY + 86} A100,80 0 0,{1 if flip > 0 else 0} {CX + flip * 96},{CY - 20}" '
                f'fill="none" stroke-linecap="round" stroke="{P["leaf"]}" stroke-width="2.5"/>' + leaves)
    return branch(1) + branch(-1) + f'<circle cx="{CX}" cy="{CY + 86}" r="6" fill="url(#gold)" class="thin"/>'


def orna_03():  # crown above the name
    return (f'<path d="M92,46 L86,12 L110,30 L132,4 L154,30 L178,12 L172,46 Z" fill="url(#gold)" class="outline"/>'
            f'<rect x="90" y="42" width="84" height="10" rx="3" fill="url(#gold)" class="outline"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{P["red_wine"]}" class="thin"/>'
                      for x, y in ((86, 12), (132, 4), (178, 12)))
            + f'<path d="M70,170 C110,186 154,186 194,170" fill="none" stroke-linecap="round" stroke="{P["gold"]}" stroke-width="4"/>')


def orna_04():  # vine scrolls above and below
    def scroll(y, flip):
        return (f'<path d="M24,{y} C70,{y - 26 * flip} 100,{y + 20 * flip} {CX},{y} C164,{y - 20 * flip} '
                f'194,{y + 26 * flip} 240,{y}" fill="none" stroke-linecap="round" stroke="{P["wood"]}" stroke-width="4"/>'
                + vine_leaf(60, y - 10 * flip, 22, -30) + vine_leaf(204, y - 10 * flip, 22, 30)
                + grape(CX, y + 6 * flip, 6, "url(#grape_red)"))
    return scroll(30, 1) + scroll(174, -1)


def orna_05():  # stars above and below
    def star(x, y, r):
        points = " ".join(f"{x + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5):.1f},"
                          f"{y - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5):.1f}" for i in range(10))
        return f'<polygon points="{points}" fill="url(#gold)" class="thin"/>'
    return "".join(star(CX + dx, 30 + abs(dx) * 0.08, 13 - abs(dx) * 0.05) for dx in (-80, -40, 0, 40, 80)) + \
        "".join(star(CX + dx, 176, 8) for dx in (-60, -30, 0, 30, 60))


def orna_06():  # two small bottles at the sides
    def bottle(x):
        return (f'<path d="M{x - 5},40 L{x - 5},70 C{x - 5},80 {x - 16},84 {x - 16},96 L{x - 16},160 '
                f'Q{x - 16},166 {x - 10},166 L{x + 10},166 Q{x + 16},166 {x + 16},160 L{x + 16},96 '
                f'C{x + 16},84 {x + 5},80 {x + 5},70 L{x + 5},40 Z" fill="{P["claret"]}" class="outline"/>'
                f'<rect x="{x - 6}" y="36" width="12" height="18" rx="2" fill="url(#gold)" class="thin"/>'
                f'<rect x="{x - 13}" y="110" width="26" height="30" rx="3" fill="url(#parchment)" class="thin"/>')
    return bottle(26) + bottle(238)


def orna_07():  # sun rays above and a wave below
    rays = "".join(f'<path d="M{CX},70 L{CX + 120 * math.cos(a) - 6 * math.sin(a):.1f},{70 - 70 * math.sin(a):.1f} '
                   f'L{CX + 120 * math.cos(a) + 6 * math.sin(a):.1f},{70 - 70 * math.sin(a) + 8:.1f} Z" '
                   f'fill="{tint(P["gold"], 0.3)}" opacity="0.8"/>' for a in [0.35 + i * 0.305 for i in range(9)])
    return (rays + f'<path d="M8,178 C40,164 70,192 102,178 C134,164 164,192 196,178 C220,168 244,182 256,178" '
            f'fill="none" stroke-linecap="round" stroke="{P["water"]}" stroke-width="5"/>')


def orna_08():  # gold corner flourishes
    def corner(x, y, sx, sy):
        return (f'<g transform="translate({x},{y}) scale({sx},{sy})">'
                f'<path d="M4,40 C4,14 14,4 40,4 M14,46 C14,24 24,14 46,14" fill="none" stroke-linecap="round" stroke="{P["gold"]}" '
                f'stroke-width="4"/><circle cx="40" cy="4" r="4" fill="url(#gold)"/>'
                f'<circle cx="4" cy="40" r="4" fill="url(#gold)"/></g>')
    return corner(6, 6, 1, 1) + corner(258, 6, -1, 1) + corner(6, 196, 1, -1) + corner(258, 196, -1, -1)


def own_defs():
    return (linear("claretfill", tint(P["claret"], 0.25), shade(P["claret"], 0.2))
            + linear("lavender", tint(P["france"], 0.35), shade(P["france"], 0.15))
            + linear("skyfill", P["sky"], P["haze"]))


def main(arguments):
    picture = globals()[arguments[0]]
    sys.stdout.write(svg(W, H, picture(), own_defs()))


if __name__ == "__main__":
    main(sys.argv[1:])
