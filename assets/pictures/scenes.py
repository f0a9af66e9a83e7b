#!/usr/bin/env python3
"""The country scenes: each country's sky, landscape and five buildings,
and the pieces all scenes share (the frame of the country's name and the
buildings' name labels).

The scene draws every building picture at its origin, so a building's
pictures are as large as the landscape (1024 by 768) and carry the building
where it stands on it; "_hit" is its click mask, white on the building and
black elsewhere. The sky (1024 by 512) repeats across: what leaves one edge
comes back at the other. The landscape is clear where the sky shows through.

    scenes.py sky <country>
    scenes.py bg <country>
    scenes.py building <country> <winery|cellar|guild|supplier|port> <up|over|down|hit>
    scenes.py nameframe
    scenes.py label <building>
"""
import random
import sys

from art import PALETTE as P, mix, svg, tint
import landscapes
import buildings

WIDTH, HEIGHT = 1024, 768
SKY_HEIGHT = 512
BUILDINGS = ("winery", "cellar", "guild", "supplier", "port")

# The sky's colours per country: its top, its haze at the horizon, and the
# clouds' light and shaded tones.
SKIES = {
    "italy": ("#7FBFE6", "#F3E6C8", "#FFFDF6", "#E9D8C4", 7),
    "france": ("#86BEE6", "#E4EDF6", "#FFFFFF", "#D6DDEE", 8),
    "germany": ("#7AAFD8", "#DCE8F0", "#FFFFFF", "#C9D3DE", 11),
    "portugal": ("#6FB6E8", "#EEF2E6", "#FFFFFF", "#DCE3E8", 5),
    "south_africa": ("#5FA6E0", "#E2F1F7", "#FFFFFF", "#D0DDE8", 6),
}


def cloud(x, y, size, light, dark, rng):
    """A soft heap of puffs, flat underneath, lit from the upper left."""
    puffs = []
    count = 4 + int(size / 30)
    for i in range(count):
        t = i / (count - 1) - 0.5
        px = x + t * size * 1.6 + rng.uniform(-6, 6)
        r = size * (0.42 - abs(t) * 0.38) + rng.uniform(0, size * 0.1)
        py = y - r * 0.45 + rng.uniform(-4, 4)
        puffs.append((px, py, r))
    body = "".join(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="{r:.1f}"/>' for px, py, r in puffs)
    base = f'<rect x="{x - size * 0.8:.1f}" y="{y - size * 0.18:.1f}" width="{size * 1.6:.1f}" ' \
           f'height="{size * 0.2:.1f}" rx="{size * 0.1:.1f}"/>'
    return (f'<g fill="url(#cloud)" opacity="0.92">{body}{base}</g>'
            f'<g fill="{light}" opacity="0.6" filter="url(#soft)">'
            + "".join(f'<circle cx="{px - r * 0.2:.1f}" cy="{py - r * 0.25:.1f}" r="{r * 0.6:.1f}"/>'
                      for px, py, r in puffs[:-1]) + "</g>")


def sky(country):
    top, haze, light, dark, count = SKIES[country]
    rng = random.Random("sky-" + country)
    defs = (f'<linearGradient id="air" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="0.62" stop-color="{mix(top, haze, 0.55)}"/><stop offset="1" stop-color="{haze}"/>'
            f'</linearGradient>'
            f'<linearGradient id="cloud" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>'
            '<filter id="soft"><feGaussianBlur stdDeviation="4"/></filter>')
    clouds = []
    for i in range(count):
        x = (i + rng.uniform(0.1, 0.9)) * WIDTH / count
        y = rng.uniform(50, 260) if i % 3 else rng.uniform(40, 140)
        size = rng.uniform(40, 95) * (0.75 + 0.5 * (1 - y / 300))
        # Drawn again a whole width to each side, so the picture repeats
        # across its edges without a seam.
        for shift in (-WIDTH, 0, WIDTH):
            clouds.append(cloud(x + shift, y, size, light, dark, random.Random(f"{country}{i}")))
    return svg(WIDTH, SKY_HEIGHT, f'<rect width="{WIDTH}" height="{SKY_HEIGHT}" fill="url(#air)"/>' + "".join(clouds),
               defs=defs)


def bg(country):
    return landscapes.landscape(country, WIDTH, HEIGHT)


# The hover glow: a warm gold rim around the lit building; pressed: darker
# and one pixel lower; the mask: the building's shape in white on black.
STATE_FILTERS = (
    '<filter id="over" x="-10%" y="-10%" width="120%" height="120%">'
    '<feMorphology in="SourceAlpha" operator="dilate" radius="4" result="wide"/>'
    '<feGaussianBlur in="wide" stdDeviation="3" result="soft"/>'
    f'<feFlood flood-color="{tint(P["gold"], 0.35)}" flood-opacity="1"/>'
    '<feComposite in2="soft" operator="in" result="glow"/>'
    '<feComponentTransfer in="SourceGraphic" result="lit"><feFuncR type="linear" slope="1.12" intercept="0.06"/>'
    '<feFuncG type="linear" slope="1.12" intercept="0.05"/><feFuncB type="linear" slope="1.06" intercept="0.02"/>'
    '</feComponentTransfer>'
    '<feMerge><feMergeNode in="glow"/><feMergeNode in="lit"/></feMerge></filter>'
    '<filter id="down"><feComponentTransfer><feFuncR type="linear" slope="0.82"/>'
    '<feFuncG type="linear" slope="0.82"/><feFuncB type="linear" slope="0.85"/></feComponentTransfer></filter>'
    '<filter id="hit" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
    'values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 6 -2"/></filter>')


def building(country, name, state):
    body, defs = buildings.draw(country, name)
    if state == "up":
        picture = body
    elif state == "over":
        picture = f'<g filter="url(#over)">{body}</g>'
    elif state == "down":
        picture = f'<g filter="url(#down)" transform="translate(0 1)">{body}</g>'
    elif state == "hit":
        picture = f'<rect width="{WIDTH}" height="{HEIGHT}" fill="#000000"/><g filter="url(#hit)">{body}</g>'
    else:
        sys.exit("scenes.py: no building state " + state)
    return svg(WIDTH, HEIGHT, picture, defs=defs + STATE_FILTERS)


def nameframe():
    """A wooden board hanging from the top-left corner with a parchment
    face; the country's name is written in its 190 by 40 box."""
    w, h = 200, 50
    return svg(w, h,
               '<path d="M0,0 L194,0 L194,34 Q194,46 182,46 L0,46 Z" class="shadow" transform="translate(2 2)"/>'
               '<path d="M-4,-4 L192,-4 L192,32 Q192,44 180,44 L-4,44 Z" fill="url(#wood)" class="outline"/>'
               f'<path d="M-4,2 L184,2 L184,30 Q184,37 177,37 L-4,37 Z" fill="url(#parchment)" class="thin"/>'
               f'<path d="M-4,5 L181,5 L181,29 Q181,34 176,34 L-4,34 Z" fill="none" stroke="{P["gold"]}" '
               'stroke-width="1.6"/>'
               f'<circle cx="186" cy="8" r="2.2" fill="{tint(P["gold"], 0.3)}" class="thin"/>'
               f'<circle cx="186" cy="36" r="2.2" fill="{tint(P["gold"], 0.3)}" class="thin"/>')


def label(name):
    """A parchment scroll for a building's name, with the building's sign on
    its left end and a vine leaf on its right; the name is written in the
    middle of the picture's box."""
    w, h = 180, 44
    icon = buildings.label_icon(name, 21, 22)
    return svg(w, h,
               f'<rect x="5" y="6" width="{w - 8}" height="{h - 9}" rx="15" class="shadow"/>'
               f'<rect x="3" y="3" width="{w - 8}" height="{h - 9}" rx="15" fill="url(#wood)" class="outline"/>'
               f'<rect x="10" y="8" width="{w - 22}" height="{h - 19}" rx="10" fill="url(#parchment)" class="thin"/>'
               + icon
               + f'<g transform="translate({w - 24} 22) rotate(20) scale(0.36)">'
               f'<path d="M0,18 C-6,12 -20,16 -22,6 C-30,4 -26,-8 -18,-8 C-22,-18 -10,-24 -4,-16 C-2,-26 10,-26 8,-16 '
               f'C16,-22 26,-14 18,-6 C28,-4 26,10 18,8 C16,16 6,14 0,18 Z" fill="url(#leaf)" class="outline"/></g>')


def main(args):
    if len(args) == 2 and args[0] == "sky":
        sys.stdout.write(sky(args[1]))
    elif len(args) == 2 and args[0] == "bg":
        sys.stdout.write(bg(args[1]))
    elif len(args) == 4 and args[0] == "building" and args[2] in BUILDINGS:
        sys.stdout.write(building(args[1], args[2], args[3]))
    elif len(args) == 1 and args[0] == "nameframe":
        sys.stdout.write(nameframe())
    elif len(args) == 2 and args[0] == "label" and args[1] in BUILDINGS:
        sys.stdout.write(label(args[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
