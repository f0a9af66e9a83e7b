#!/usr/bin/env python3
"""The interface's shared pieces: the dialog panel (parchment in a wooden
frame with a gold accent line) and the gold button plaque in its four
states (normal, hover lighter, pressed darker and 1 px lower, disabled
desaturated).

    gui.py panel <width> <height>
    gui.py button <normal|hover|pressed|disabled> <width> <height>
"""
import sys

from art import PALETTE as P, linear, mix, shade, svg, tint

FRAME = 14      # the wooden frame's width
RADIUS = 18     # the panel's corner
MARGIN = 4      # room for the outline and the shadow


def panel(width, height):
    w, h = width - 2 * MARGIN, height - 2 * MARGIN
    inner_w, inner_h = w - 2 * FRAME, h - 2 * FRAME
    return svg(width, height,
               f'<rect x="{MARGIN + 2}" y="{MARGIN + 3}" width="{w}" height="{h}" rx="{RADIUS}" class="shadow"/>'
               f'<rect x="{MARGIN}" y="{MARGIN}" width="{w}" height="{h}" rx="{RADIUS}" fill="url(#wood)" '
               f'class="outline"/>'
               # the grain of the frame
               f'<rect x="{MARGIN + 5}" y="{MARGIN + 5}" width="{w - 10}" height="{h - 10}" rx="{RADIUS - 4}" '
               f'fill="none" stroke="{tint(P["wood"], 0.35)}" stroke-width="1.2" opacity="0.6"/>'
               f'<rect x="{MARGIN + FRAME}" y="{MARGIN + FRAME}" width="{inner_w}" height="{inner_h}" '
               f'rx="{RADIUS - FRAME / 2}" fill="url(#parchment)" class="thin"/>'
               # the gold accent line inside the frame
               f'<rect x="{MARGIN + FRAME + 5}" y="{MARGIN + FRAME + 5}" width="{inner_w - 10}" '
               f'height="{inner_h - 10}" rx="{RADIUS - FRAME / 2 - 4}" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="2"/>')


def desaturated(colour, amount=0.75):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    grey = round(0.3 * r + 0.59 * g + 0.11 * b)
    return mix(colour, "#%02X%02X%02X" % (grey, grey, grey), amount)


def button(state, width, height):
    gold = P["gold"]
    top, bottom, gloss, drop = tint(gold, 0.45), shade(gold, 0.2), 0.35, 0
    if state == "hover":
        top, bottom, gloss = tint(gold, 0.65), tint(gold, 0.1), 0.45
    elif state == "pressed":
        top, bottom, gloss, drop = shade(gold, 0.1), shade(gold, 0.35), 0.15, 1
    elif state == "disabled":
        top, bottom, gloss = desaturated(top), desaturated(bottom), 0.2
    elif state != "normal":
        sys.exit("gui.py: no button state " + state)
    w, h = width - 2 * MARGIN, height - 2 * MARGIN - 1
    r = h / 2
    y = MARGIN + drop
    shadow = "" if drop else (f'<rect x="{MARGIN + 1}" y="{MARGIN + 2}" width="{w}" height="{h}" rx="{r}" '
                              f'class="shadow"/>')
    return svg(width, height,
               shadow +
               f'<rect x="{MARGIN}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#plaque)" '
               f'class="outline"/>'
               f'<rect x="{MARGIN + r / 2}" y="{y + 3}" width="{w - r}" height="{h / 3}" rx="{h / 6}" '
               f'fill="#FFFFFF" opacity="{gloss}"/>',
               defs=linear("plaque", top, bottom))


def main(args):
    if len(args) == 3 and args[0] == "panel":
        sys.stdout.write(panel(int(args[1]), int(args[2])))
    elif len(args) == 4 and args[0] == "button":
        sys.stdout.write(button(args[1], int(args[2]), int(args[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
