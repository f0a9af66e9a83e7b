#!/usr/bin/env python3
"""The player chooser's pieces: the plaque of one player, a radio button in
four states (up, chosen, under the mouse, chosen under the mouse), and the
name band of the title screen's logo plaque, which opens the chooser, in
its three states (as the plaque draws it, under the mouse, pressed).

    chooser.py choice <up|chosen|hover|chosenhover> <width> <height>
    chooser.py band <normal|hover|pressed> <width> <height>
"""
import sys

from art import PALETTE as P, grape, linear, shade, svg, tint

M = 3  # room for the outline and the shadow


def choice(state, width, height):
    """A parchment plaque with a round seal at its left. A chosen plaque is
    gold and its seal holds a grape; under the mouse a plaque is lighter."""
    chosen = state.startswith("chosen")
    hover = state.endswith("hover")
    if state not in ("up", "chosen", "hover", "chosenhover"):
        sys.exit("chooser.py: no choice state " + state)
    if chosen:
        top, bottom = tint(P["gold"], 0.55 if hover else 0.4), shade(P["gold"], 0.05 if hover else 0.15)
    else:
        top, bottom = (P["highlight"], tint(P["parchment_shade"], 0.35)) if hover else \
            (tint(P["parchment"], 0.3), P["parchment_shade"])
    w, h = width - 2 * M, height - 2 * M - 1
    r = h / 2
    cx, cy, seal = M + r, M + h / 2, h * 0.32
    mark = grape(cx, cy, seal * 0.62, "url(#grape_red)") if chosen else ""
    edge = P["gold"] if hover else shade(P["parchment_shade"], 0.2)
    return svg(width, height,
               f'<rect x="{M + 1}" y="{M + 2}" width="{w}" height="{h}" rx="{r}" class="shadow"/>'
               f'<rect x="{M}" y="{M}" width="{w}" height="{h}" rx="{r}" fill="url(#choice)" class="outline"/>'
               f'<rect x="{M + 4}" y="{M + 4}" width="{w - 8}" height="{h - 8}" rx="{r - 4}" fill="none" '
               f'stroke="{edge}" stroke-width="1.5"/>'
               f'<circle cx="{cx}" cy="{cy}" r="{seal}" fill="{tint(P["parchment"], 0.5)}" class="thin"/>'
               f'<circle cx="{cx}" cy="{cy}" r="{seal - 3}" fill="none" stroke="{P["parchment_shade"]}" '
               f'stroke-width="1.5"/>' + mark,
               defs=linear("choice", top, bottom))


def band(state, width, height):
    """The band under the logo, as the logo plaque draws it at (18, 142),
    200 x 38, in the middle of a box that also holds the player's name
    (the plaque puts the box at (16, 136)); under the mouse it glows,
    pressed it darkens."""
    fill, stroke, glow = shade(P["wood"], 0.35), P["gold"], ""
    x, y, w, h = 2, (height - 38) / 2, width - 4, 38
    if state == "hover":
        fill, stroke = shade(P["wood"], 0.2), tint(P["gold"], 0.35)
        glow = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="none" '
                f'stroke="{P["highlight"]}" stroke-width="5" opacity="0.35"/>')
    elif state == "pressed":
        fill, stroke = shade(P["wood"], 0.5), shade(P["gold"], 0.15)
    elif state != "normal":
        sys.exit("chooser.py: no band state " + state)
    return svg(width, height,
               glow + f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="{fill}" '
               f'stroke="{stroke}" stroke-width="{2.5 if state == "hover" else 1.5}"/>')


def main(args):
    if len(args) == 4 and args[0] == "choice":
        sys.stdout.write(choice(args[1], int(args[2]), int(args[3])))
    elif len(args) == 4 and args[0] == "band":
        sys.stdout.write(band(args[1], int(args[2]), int(args[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
