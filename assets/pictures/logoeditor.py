#!/usr/bin/env python3
"""The logo editor's pieces: its panel (parchment in the wooden frame),
the sunken boxes laid over the panel (the name field and the style
chooser's window, drawn on a transparent sheet of the panel's size), the
gold frame of a thumbnail, the plus and minus of the font size, and the
arrows: small gold arrow plaques for the strips and the style chooser
(also the ranking's mode switch).

    logoeditor.py panel <width> <height>
    logoeditor.py boxes <width> <height>
    logoeditor.py frame <width> <height>
    logoeditor.py sign <plus|minus> <size>
    logoeditor.py arrow <left|right|up|down> <width> <height>
    logoeditor.py cancel <width> <height>
"""
import sys

from art import PALETTE as P, linear, shade, svg, tint
import gui

# Where the editor puts its name field and its style window on the panel.
NAME_FIELD = (350, 322, 208, 46)
STYLE_WINDOW = (562, 319, 104, 51)


def panel(width, height):
    return gui.panel(width, height)


def sunken(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{tint(P["parchment"], 0.55)}" '
            f'class="thin"/>'
            f'<path d="M{x + 3},{y + h - 4} L{x + 3},{y + 8} Q{x + 3},{y + 3} {x + 8},{y + 3} L{x + w - 4},{y + 3}" '
            f'fill="none" stroke="{P["parchment_shade"]}" stroke-width="3" stroke-linecap="round"/>')


def boxes(width, height):
    return svg(width, height, sunken(*NAME_FIELD) + sunken(*STYLE_WINDOW))


def frame(width, height):
    """A thumbnail's frame: a gold rim around a parchment window."""
    return svg(width, height,
               f'<rect x="3" y="4" width="{width - 5}" height="{height - 6}" rx="9" class="shadow"/>'
               f'<rect x="2" y="2" width="{width - 5}" height="{height - 5}" rx="9" fill="url(#gold)" class="thin"/>'
               f'<rect x="7" y="7" width="{width - 15}" height="{height - 15}" rx="5" '
               f'fill="{tint(P["parchment"], 0.5)}" class="thin"/>')


def plaque(width, height, body):
    r = min(width, height) / 2 - 2
    return svg(width, height,
               f'<rect x="2" y="3" width="{width - 3}" height="{height - 4}" rx="{r}" class="shadow"/>'
               f'<rect x="1.5" y="1.5" width="{width - 4}" height="{height - 4}" rx="{r}" fill="url(#gold)" '
               f'class="thin"/>'
               f'<ellipse cx="{width / 2 - 1}" cy="{height * 0.3}" rx="{width * 0.3}" ry="{height * 0.12}" '
               f'class="gloss"/>' + body)


def sign(kind, size):
    c = size / 2 - 0.5
    arm = size * 0.26
    bars = f'M{c - arm},{c} L{c + arm},{c}' + (f' M{c},{c - arm} L{c},{c + arm}' if kind == "plus" else "")
    return plaque(size, size,
                  f'<path d="{bars}" stroke="{P["ink"]}" stroke-width="{size * 0.16:.1f}" stroke-linecap="round"/>')


def arrow(direction, width, height):
    """A triangle pointing the way, in claret, on a gold plaque."""
    turn = {"left": 180, "right": 0, "up": 270, "down": 90}[direction]
    s = min(width, height) * 0.3
    cx, cy = width / 2 - 0.5, height / 2 - 0.5
    return plaque(width, height,
                  f'<g transform="translate({cx},{cy}) rotate({turn})">'
                  f'<path d="M{-s * 0.6},{-s} L{s},0 L{-s * 0.6},{s} Z" fill="{P["claret"]}" class="thin"/></g>')


def cancel(width, height):
    """Cancel's face: the wooden plaque of the shadowed buttons, with a gold
    line inside its rim and a claret cross, the size of Done's face, so
    that the two share one shadow."""
    x, y, w, h = 3, 3, width - 6, height - 6
    r = min(h / 2, 12)
    return svg(width, height,
               f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#face)" class="outline"/>'
               f'<rect x="{x + 3.5}" y="{y + 3.5}" width="{w - 7}" height="{h - 7}" rx="{r - 3}" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="1.6"/>'
               f'<rect x="{x + r}" y="{y + 5}" width="{w - 2 * r}" height="{h / 4}" rx="{h / 8}" fill="#FFFFFF" '
               f'opacity="0.18"/>' + gui.mark("cross", width / 2 + 1, height / 2, h * 0.62),
               defs=linear("face", tint(P["wood"], 0.22), shade(P["wood"], 0.28)))


def main(arguments):
    kind = arguments[0]
    if kind == "sign":
        sys.stdout.write(sign(arguments[1], int(arguments[2])))
    elif kind == "arrow":
        sys.stdout.write(arrow(arguments[1], int(arguments[2]), int(arguments[3])))
    elif kind in ("panel", "boxes", "frame", "cancel"):
        sys.stdout.write(globals()[kind](int(arguments[1]), int(arguments[2])))
    else:
        sys.exit("logoeditor.py: no picture " + kind)


if __name__ == "__main__":
    main(sys.argv[1:])
