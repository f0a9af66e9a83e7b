#!/usr/bin/env python3
"""The pictures that float over the title screen: hot-air balloons in the
game's colours that bob in the evening sky, and a brimstone butterfly and a
bee that flutter over the vines. Each is drawn upright and centred in its
box, with room around it for the outline, since the game turns it about
its centre as it sways.

    floating.py balloon <claret|lavender> <width> <height>
    floating.py butterfly <width> <height>
    floating.py bee <width> <height>
"""
import math
import sys

from art import PALETTE as P, linear, radial, shade, svg, tint

BALLOONS = {
    # stripes, the band round the envelope's waist
    "claret": ((P["claret"], P["gold"]), P["highlight"]),
    "lavender": ((P["france"], P["white_wine"]), P["highlight"]),
}


def half_width(top, r, y):
    """The envelope's half width at height y: a round crown, then a curve
    narrowing to the mouth 96 below the top."""
    if y <= top + r:
        return math.sqrt(max(r * r - (top + r - y) ** 2, 0.0))
    t = (y - top - r) / (96 - r)
    return r + (10 - r) * (3 * t * t - 2 * t * t * t)


def gore(cx, top, r, u0, u1, steps=24):
    """The panel of the envelope between two meridians (-1 left edge, 1 right)."""
    ys = [top + 96 * i / steps for i in range(steps + 1)]
    left = [(cx + u0 * half_width(top, r, y), y) for y in ys]
    right = [(cx + u1 * half_width(top, r, y), y) for y in reversed(ys)]
    return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in left + right) + " Z"


def balloon(colours, width, height):
    """An envelope of gores in two alternating colours, a band round its
    waist, ropes and a wicker basket; lit from the upper left. Drawn in a
    box of 100 x 140 and scaled to the picture's size."""
    (first, second), band = BALLOONS[colours]
    cx, top, r = 50, 6, 40
    # The envelope: a round top narrowing to the mouth above the basket.
    envelope = (f"M{cx - r},{top + r} A{r},{r} 0 0 1 {cx + r},{top + r} "
                f"C{cx + r},{top + r + 26} {cx + 14},{top + 86} {cx + 10},{top + 96} "
                f"L{cx - 10},{top + 96} C{cx - 14},{top + 86} {cx - r},{top + r + 26} {cx - r},{top + r} Z")
    gores = [f'<path d="{gore(cx, top, r, u, u + 1 / 3)}" fill="url(#gore{i % 2})"/>'
             for i, u in enumerate(k / 3 - 1 for k in range(6))]
    ropes = "".join(f'<path d="M{cx + dx},{top + 95} L{cx + dx * 0.8:.1f},{top + 113}" stroke="{P["ink"]}" '
                    f'stroke-width="1.4"/>' for dx in (-9, -3, 3, 9))
    basket = (f'<rect x="{cx - 10}" y="{top + 112}" width="20" height="15" rx="3" fill="url(#wicker)" '
              f'class="thin"/>'
              f'<path d="M{cx - 10},{top + 117} L{cx + 10},{top + 117} M{cx - 10},{top + 122} L{cx + 10},{top + 122}" '
              f'stroke="{shade(P["wood"], 0.35)}" stroke-width="1"/>')
    body = (f'<g transform="scale({width / 100:.4f},{height / 140:.4f})">'
            f'<clipPath id="envelope"><path d="{envelope}"/></clipPath>'
            f'<path d="{envelope}" fill="url(#gore1)"/>'
            f'<g clip-path="url(#envelope)">{"".join(gores)}'
            f'<rect x="0" y="{top + 62}" width="100" height="7" fill="{band}" opacity="0.9"/>'
            f'<ellipse cx="{cx + 18}" cy="{top + 52}" rx="34" ry="52" fill="#000000" opacity="0.12"/>'
            f'<ellipse cx="{cx - 16}" cy="{top + 24}" rx="12" ry="16" class="gloss"/></g>'
            f'<path d="{envelope}" fill="none" class="outline"/>'
            + ropes + basket + '</g>')
    defs = (linear("gore0", tint(first, 0.25), shade(first, 0.15), x2=1, y2=0)
            + linear("gore1", tint(second, 0.3), shade(second, 0.1), x2=1, y2=0)
            + linear("wicker", tint(P["dry_soil"], 0.2), shade(P["wood"], 0.1)))
    return svg(width, height, body, defs=defs)


def butterfly(width, height):
    """A brimstone seen from above, wings open: pale sulphur wings with a
    small orange spot, a dark body and two feelers. Drawn in a box of
    60 x 48."""
    wing = tint(P["white_grape"], 0.35)
    fore = "M30,24 C22,4 6,2 4,12 C2,20 12,26 30,26 Z"
    hind = "M30,26 C18,26 8,32 12,40 C16,46 26,40 30,28 Z"
    wings = "".join(
        f'<g transform="{t}"><path d="{fore}" fill="url(#wing)" class="thin"/>'
        f'<path d="{hind}" fill="url(#wing)" class="thin"/>'
        f'<circle cx="16" cy="15" r="2.2" fill="{P["italy"]}"/><circle cx="19" cy="34" r="1.6" fill="{P["italy"]}"/></g>'
        for t in ("", "translate(60,0) scale(-1,1)"))
    body = (f'<ellipse cx="30" cy="27" rx="2.6" ry="11" fill="{P["ink"]}"/>'
            f'<path d="M29,17 C27,10 24,7 22,6 M31,17 C33,10 36,7 38,6" fill="none" stroke="{P["ink"]}" '
            f'stroke-width="1.2" stroke-linecap="round"/>')
    return svg(width, height,
               f'<g transform="scale({width / 60:.4f},{height / 48:.4f})">{wings}{body}</g>',
               defs=radial("wing", tint(wing, 0.5), shade(P["white_wine"], 0.05), cx=0.6, cy=0.5, r=0.7))


def bee(width, height):
    """A round honey bee in flight: striped gold body, two pale wings. Drawn
    in a box of 48 x 40."""
    stripes = "".join(f'<rect x="{x}" y="14" width="4" height="20" fill="{P["ink"]}"/>' for x in (21, 29))
    body = (f'<ellipse cx="26" cy="24" rx="13" ry="9" fill="url(#beebody)"/>'
            f'<clipPath id="beeclip"><ellipse cx="26" cy="24" rx="13" ry="9"/></clipPath>'
            f'<g clip-path="url(#beeclip)">{stripes}</g>'
            f'<ellipse cx="26" cy="24" rx="13" ry="9" fill="none" class="thin"/>'
            f'<circle cx="12" cy="22" r="6" fill="{P["ink"]}"/>'
            f'<circle cx="10.5" cy="20.5" r="1.6" fill="{P["highlight"]}"/>'
            f'<path d="M39,24 L43,25" stroke="{P["ink"]}" stroke-width="2" stroke-linecap="round"/>')
    wings = (f'<ellipse cx="22" cy="11" rx="7" ry="9" transform="rotate(-25 22 11)" fill="{P["haze"]}" '
             f'opacity="0.85" class="thin"/>'
             f'<ellipse cx="31" cy="10" rx="6" ry="8" transform="rotate(20 31 10)" fill="{P["haze"]}" '
             f'opacity="0.85" class="thin"/>')
    return svg(width, height,
               f'<g transform="scale({width / 48:.4f},{height / 40:.4f})">{body}{wings}</g>',
               defs=radial("beebody", tint(P["gold"], 0.45), shade(P["gold"], 0.1)))


def main(args):
    if len(args) == 4 and args[0] == "balloon" and args[1] in BALLOONS:
        sys.stdout.write(balloon(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "butterfly":
        sys.stdout.write(butterfly(int(args[1]), int(args[2])))
    elif len(args) == 3 and args[0] == "bee":
        sys.stdout.write(bee(int(args[1]), int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
