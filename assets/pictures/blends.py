#!/usr/bin/env python3
"""The blends book's and the blend chooser's pieces: the card behind a
known blend's button (faint at rest, a lit parchment card under the mouse,
a darker one 1 px lower when pressed), the veil over a blend not yet learnt
(parchment mist with a small padlock), the book's page arrows (a gold
plaque with an arrow; disabled desaturated), the chooser's panel (parchment
in a wooden frame with a soft glow behind the middle bottle and a gold rule
under the title) and its round wooden turning buttons.

    blends.py card <normal|hover|pressed> <width> <height>
    blends.py veil <width> <height>
    blends.py page <left|right> <normal|hover|pressed|disabled> <width> <height>
    blends.py chooser <width> <height>
    blends.py turn <left|right> <normal|hover|pressed> <size>
"""
import sys

from art import PALETTE as P, linear, radial, shade, svg, tint
import gui
from hud import plaque_tones

STATES = ("normal", "hover", "pressed")
# The gold rule under the chooser's title.
RULE = 72


def card(state, width, height):
    """A rounded card; at rest only a faint gold rim shows, so the list
    reads as bottles on the page."""
    if state not in STATES:
        sys.exit("blends.py: no card state " + state)
    drop = 1 if state == "pressed" else 0
    w, h = width - 6, height - 6
    if state == "normal":
        return svg(width, height,
                   f'<rect x="3" y="3" width="{w}" height="{h}" rx="12" fill="{P["highlight"]}" opacity="0.35" '
                   f'stroke="{P["gold"]}" stroke-width="1.2" stroke-opacity="0.5"/>')
    top, bottom = (P["highlight"], P["parchment"]) if state == "hover" else (P["parchment_shade"],
                                                                              shade(P["parchment_shade"], 0.08))
    return svg(width, height,
               ("" if drop else f'<rect x="4" y="5" width="{w}" height="{h}" rx="12" class="shadow"/>') +
               f'<rect x="3" y="{3 + drop}" width="{w}" height="{h}" rx="12" fill="url(#card)" '
               f'stroke="{P["gold"]}" stroke-width="2"/>'
               f'<rect x="7" y="{7 + drop}" width="{w - 8}" height="{h - 8}" rx="9" fill="none" '
               f'stroke="{P["frame"]}" stroke-width="1" opacity="0.35"/>',
               defs=linear("card", top, bottom))


def padlock(cx, cy, size):
    s = size / 20.0
    return (f'<g transform="translate({cx} {cy}) scale({s:.2f})">'
            f'<path d="M-5,-2 L-5,-7 Q-5,-12 0,-12 Q5,-12 5,-7 L5,-2" fill="none" stroke="{P["ink"]}" '
            f'stroke-width="4.5"/>'
            f'<path d="M-5,-2 L-5,-7 Q-5,-12 0,-12 Q5,-12 5,-7 L5,-2" fill="none" stroke="{tint(P["ink"], 0.6)}" '
            f'stroke-width="2"/>'
            f'<rect x="-8" y="-3" width="16" height="13" rx="3" fill="url(#gold)" class="thin"/>'
            f'<circle cx="0" cy="2.5" r="2" fill="{P["ink"]}"/></g>')


def veil(width, height):
    """Mist over the bottle of a blend not yet learnt, with a padlock."""
    return svg(width, height,
               f'<rect x="0" y="0" width="{width}" height="{height}" rx="10" fill="{P["parchment"]}" '
               f'opacity="0.72"/>'
               + padlock(width / 2, height - 20, 22))


def page(direction, state, width, height):
    """A gold plaque with an arrow that turns the book's pages."""
    if direction not in ("left", "right") or state not in STATES + ("disabled",):
        sys.exit(f"blends.py: no page button {direction} {state}")
    top, bottom, drop = plaque_tones("normal" if state == "disabled" else state, P["gold"])
    if state == "disabled":
        top, bottom = gui.desaturated(top), gui.desaturated(bottom)
    w, h = width - 6, height - 7
    cx, cy = width / 2, 3 + drop + h / 2
    d = -1 if direction == "left" else 1
    arrow = (f"M{cx - 5 * d},{cy - 10} L{cx + 6 * d},{cy} L{cx - 5 * d},{cy + 10}")
    return svg(width, height,
               ("" if drop else f'<rect x="4" y="5" width="{w}" height="{h}" rx="9" class="shadow"/>') +
               f'<rect x="3" y="{3 + drop}" width="{w}" height="{h}" rx="9" fill="url(#plaque)" class="outline"/>'
               f'<rect x="7" y="{6 + drop}" width="{w - 8}" height="{h / 3:.1f}" rx="5" fill="#FFFFFF" '
               f'opacity="0.3"/>'
               f'<path d="{arrow}" fill="none" stroke="{P["ink"]}" stroke-width="4.5" stroke-linecap="round" '
               f'stroke-linejoin="round"/>',
               defs=linear("plaque", top, bottom))


def chooser(width, height):
    """The dialog panel with a warm glow where the middle bottle stands and
    a gold ribbon line under the title."""
    body = gui.panel(width, height)
    glow = (f'<ellipse cx="{width / 2}" cy="{height * 0.5}" rx="{width * 0.22}" ry="{height * 0.34}" '
            f'fill="url(#glow)"/>'
            f'<path d="M{width * 0.2},{RULE} L{width * 0.8},{RULE}" stroke="{P["gold"]}" stroke-width="2" '
            f'stroke-linecap="round"/>'
            f'<circle cx="{width * 0.2 - 6}" cy="{RULE}" r="3" fill="{P["gold"]}"/>'
            f'<circle cx="{width * 0.8 + 6}" cy="{RULE}" r="3" fill="{P["gold"]}"/>')
    defs = (f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{P["highlight"]}" stop-opacity="1"/>'
            f'<stop offset="1" stop-color="{P["highlight"]}" stop-opacity="0"/></radialGradient>')
    return body.replace("</svg>", glow + "</svg>").replace(">", f"><defs>{defs}</defs>", 1)


def turn(direction, state, size):
    """A round wooden button with a cream arrow."""
    if direction not in ("left", "right") or state not in STATES:
        sys.exit(f"blends.py: no turn button {direction} {state}")
    top, bottom, drop = plaque_tones(state, P["wood"])
    c, r = size / 2, size / 2 - 4
    cy = c + drop - 1
    d = -1 if direction == "left" else 1
    arrow = f"M{c - 4 * d},{cy - 9} L{c + 6 * d},{cy} L{c - 4 * d},{cy + 9}"
    return svg(size, size,
               ("" if drop else f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>') +
               f'<circle cx="{c}" cy="{cy}" r="{r}" fill="url(#knob)" class="outline"/>'
               f'<circle cx="{c}" cy="{cy}" r="{r - 4}" fill="none" stroke="{P["gold"]}" stroke-width="1.5"/>'
               f'<path d="{arrow}" fill="none" stroke="{P["ink"]}" stroke-width="6" stroke-linecap="round" '
               f'stroke-linejoin="round"/>'
               f'<path d="{arrow}" fill="none" stroke="{P["highlight"]}" stroke-width="3" stroke-linecap="round" '
               f'stroke-linejoin="round"/>',
               defs=radial("knob", top, bottom))


def main(args):
    if len(args) == 4 and args[0] == "card":
        sys.stdout.write(card(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "veil":
        sys.stdout.write(veil(int(args[1]), int(args[2])))
    elif len(args) == 5 and args[0] == "page":
        sys.stdout.write(page(args[1], args[2], int(args[3]), int(args[4])))
    elif len(args) == 3 and args[0] == "chooser":
        sys.stdout.write(chooser(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "turn":
        sys.stdout.write(turn(args[1], args[2], int(args[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
