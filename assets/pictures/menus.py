#!/usr/bin/env python3
"""The players' and the options screens, and the plaques of the shadowed
buttons that they (and later screens) press.

A shadowed button draws its face over a shadow of the same shape: the face
is a wooden (or claret) plaque with a gold rim, on which the button's label
is written in white; the shadow is the plaque's silhouette, dark and soft.
"buttons/stdok", "buttons/delete" and "buttons/stddone" share one size and
"buttons/stddone_shadow"; "buttons/change_blend" has its own shadow.

    menus.py plaque <wood|claret> <width> <height> [tick]
    menus.py plaque_shadow <width> <height>
    menus.py players <width> <height>     the players' screen
    menus.py options <width> <height>     the options screen
    menus.py rail <width> <height>        a volume bar's groove
    menus.py knob <width> <height>        a volume bar's knob
"""
import sys

from art import PALETTE as P, linear, shade, svg, tint
from gui import mark, panel

SHADOW = 6      # the shadow lies this far right and down of the face at rest


def plaque_shape(width, height):
    """The plaque's rectangle inside the picture: round ends, room for the
    outline."""
    w, h = width - 2 * 3, height - 2 * 3
    return 3, 3, w, h, min(h / 2, 12)


def plaque(kind, width, height, sign=None):
    colour = {"wood": P["wood"], "claret": P["claret"]}.get(kind)
    if colour is None:
        sys.exit("menus.py: no plaque " + kind)
    x, y, w, h, r = plaque_shape(width, height)
    return svg(width, height,
               f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#face)" class="outline"/>'
               f'<rect x="{x + 3.5}" y="{y + 3.5}" width="{w - 7}" height="{h - 7}" rx="{r - 3}" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="1.6"/>'
               f'<rect x="{x + r}" y="{y + 5}" width="{w - 2 * r}" height="{h / 4}" rx="{h / 8}" fill="#FFFFFF" '
               f'opacity="0.18"/>'
               + (mark("check", width / 2 + 1, height / 2, h * 0.62) if sign == "tick" else ""),
               defs=linear("face", tint(colour, 0.22), shade(colour, 0.28)))


def plaque_shadow(width, height):
    x, y, w, h, r = plaque_shape(width, height)
    return svg(width, height,
               f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{P["ink"]}" opacity="0.38"/>')


def players(width, height):
    """The panel, a sunken well for the list at its left and a gold line
    between the list and the chosen player's page."""
    body = panel(width, height)
    well = (f'<rect x="27" y="66" width="183" height="196" rx="8" fill="{P["parchment_shade"]}" opacity="0.7" '
            f'class="thin"/>'
            f'<path d="M30,259 L30,73 Q30,69 34,69 L207,69" fill="none" stroke="{shade(P["parchment_shade"], 0.2)}" '
            f'stroke-width="2.5"/>')
    divider = (f'<path d="M219,40 L219,{height - 40}" stroke="{P["gold"]}" stroke-width="2"/>'
               f'<path d="M221,40 L221,{height - 40}" stroke="{P["highlight"]}" stroke-width="1" opacity="0.8"/>')
    return body.replace("</svg>", well + divider + "</svg>")


def groove(x, y, width, height):
    """The groove a volume knob slides in: dark wood, louder to the right
    (a wedge of gold that widens)."""
    r = height / 2
    return (f'<g transform="translate({x},{y})">'
            f'<rect x="1" y="{r - 5}" width="{width - 2}" height="10" rx="5" fill="url(#groove)" class="thin"/>'
            f'<path d="M8,{r + 1} L{width - 8},{r - 3} L{width - 8},{r + 3} Z" fill="{P["gold"]}" opacity="0.8"/>'
            '</g>')


GROOVE = linear("groove", shade(P["wood"], 0.45), P["wood"])


def rail(width, height):
    """The rail's own picture: the window measures its range with it; the
    panel shows the grooves."""
    return svg(width, height, groove(0, 0, width, height), defs=GROOVE)


def knob(width, height):
    """An upright gold slide with grip lines."""
    grips = "".join(f'<path d="M{width / 2 - 5},{y} L{width / 2 + 5},{y}" stroke="{shade(P["gold"], 0.45)}" '
                    f'stroke-width="1.6" stroke-linecap="round"/>' for y in (height / 2 - 4, height / 2, height / 2 + 4))
    return svg(width, height,
               f'<rect x="3" y="3" width="{width - 5}" height="{height - 5}" rx="5" class="shadow"/>'
               f'<rect x="2" y="2" width="{width - 5}" height="{height - 5}" rx="5" fill="url(#gold)" class="outline"/>'
               + grips)


def options(width, height):
    """The panel with a sunken box for the full-screen tick."""
    body = panel(width, height)
    box = (f'<rect x="{BOX[0] + 1}" y="{BOX[1] + 1}" width="{BOX[2] - 2}" height="{BOX[2] - 2}" rx="5" '
           f'fill="{tint(P["parchment"], 0.5)}" class="thin"/>'
           f'<path d="M{BOX[0] + 4},{BOX[1] + BOX[2] - 4} L{BOX[0] + 4},{BOX[1] + 6} Q{BOX[0] + 4},{BOX[1] + 4} '
           f'{BOX[0] + 6},{BOX[1] + 4} L{BOX[0] + BOX[2] - 4},{BOX[1] + 4}" fill="none" '
           f'stroke="{P["parchment_shade"]}" stroke-width="2.5" stroke-linecap="round"/>')
    grooves = "".join(groove(x, y, RAIL[0], RAIL[1]) for x, y in RAILS)
    return body.replace("</svg>", f"<defs>{GROOVE}</defs>" + grooves + box + "</svg>")


# Where the options window puts its check box (x, y, size), which the tick
# ("gui/customoptions/check") fills, and the corners of its volume rails,
# of the rail picture's size.
BOX = (240, 247, 40)
RAILS = ((83, 132), (83, 211))
RAIL = (260, 24)


def main(args):
    if len(args) in (4, 5) and args[0] == "plaque":
        out = plaque(args[1], int(args[2]), int(args[3]), args[4] if len(args) == 5 else None)
    elif len(args) == 3 and args[0] == "plaque_shadow":
        out = plaque_shadow(int(args[1]), int(args[2]))
    elif len(args) == 3 and args[0] in ("players", "options", "rail", "knob"):
        out = {"players": players, "options": options, "rail": rail, "knob": knob}[args[0]](int(args[1]), int(args[2]))
    else:
        sys.exit(__doc__)
    sys.stdout.write(out)


if __name__ == "__main__":
    main(sys.argv[1:])
