#!/usr/bin/env python3
"""Pictures that the mini-games share: the shade laid over a game when it
ends, the parchment panel of the end's summary and its OK plaque.

    minigames.py shade <width> <height>           the dimmed screen
    minigames.py final_resume <width> <height>    the summary's panel
    minigames.py button_ok <width> <height>       the summary's OK plaque
"""
import sys

from art import PALETTE as P, linear, print_picture, radial, shade, svg, tint
from gui import panel


def shade_screen(width, height):
    """The game dimmed towards its edges, so the summary stands out while
    the table stays faintly seen behind it."""
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#dim)"/>',
               defs=radial("dim", P["ink"], shade(P["ink"], 0.5), cx=0.5, cy=0.5, r=0.75)
               .replace('stop-color="' + P["ink"] + '"', 'stop-color="' + P["ink"] + '" stop-opacity="0.45"')
               .replace('stop-color="' + shade(P["ink"], 0.5) + '"',
                        'stop-color="' + shade(P["ink"], 0.5) + '" stop-opacity="0.72"'))


def final_resume(width, height):
    """The dialog panel with a small bunch of grapes under a vine leaf in
    each lower corner, clear of the middle where the games write."""
    body = panel(width, height)
    body = body[:body.rindex("</svg>")]
    ornament = ""
    for side, cx in ((1, 52), (-1, width - 52)):
        cy = height - 62
        ornament += (f'<g transform="translate({cx:.1f},{cy:.1f}) scale({side},1)">'
                     f'<g transform="rotate(-35)"><ellipse cx="-6" cy="-14" rx="17" ry="9" fill="url(#leaf)" '
                     f'class="thin"/><path d="M-20,-14 L8,-14" stroke="{shade(P["leaf"], 0.35)}" '
                     f'stroke-width="1.3"/></g>')
        for bx, by in ((0, 0), (12, 0), (6, 10), (-6, 10), (18, 10), (0, 20), (12, 20), (6, 30)):
            ornament += f'<circle cx="{bx:.1f}" cy="{by:.1f}" r="6.5" fill="url(#grape_black)" class="thin"/>'
            ornament += f'<circle cx="{bx - 2:.1f}" cy="{by - 2.5:.1f}" r="1.8" class="gloss"/>'
        ornament += "</g>"
    return body + ornament + "</svg>\n"


def button_ok(width, height):
    """A gold plaque that reads OK, with a soft shadow under it."""
    x, y, w, h = 4, 3, width - 10, height - 10
    r = h / 2
    return svg(width, height,
               f'<rect x="{x + 3}" y="{y + 5}" width="{w}" height="{h}" rx="{r}" class="shadow"/>'
               f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#face)" class="outline"/>'
               f'<rect x="{x + 4}" y="{y + 4}" width="{w - 8}" height="{h - 8}" rx="{r - 4}" fill="none" '
               f'stroke="{P["highlight"]}" stroke-width="1.5" opacity="0.7"/>'
               f'<rect x="{x + r}" y="{y + 6}" width="{w - 2 * r}" height="{h / 4:.1f}" rx="{h / 8:.1f}" '
               f'fill="#FFFFFF" opacity="0.3"/>'
               f'<text x="{x + w / 2 + 1:.1f}" y="{y + h * 0.72 + 1:.1f}" text-anchor="middle" '
               f'font-family="DejaVu Sans" font-weight="bold" font-size="{h * 0.55:.1f}" fill="{P["ink"]}" '
               f'opacity="0.35">OK</text>'
               f'<text x="{x + w / 2:.1f}" y="{y + h * 0.72:.1f}" text-anchor="middle" font-family="DejaVu Sans" '
               f'font-weight="bold" font-size="{h * 0.55:.1f}" fill="{P["highlight"]}" stroke="{P["ink"]}" '
               f'stroke-width="1.2">OK</text>',
               defs=linear("face", tint(P["gold"], 0.35), shade(P["gold"], 0.3)))


if __name__ == "__main__":
    print_picture("minigames.py", {"shade": shade_screen, "final_resume": final_resume, "button_ok": button_ok},
                  sys.argv[1:])
