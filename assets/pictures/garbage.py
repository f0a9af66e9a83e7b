#!/usr/bin/env python3
"""What the grape-selecting game mixes among the grapes, one 60 by 60
picture per kind ("garbage/<kind>").

    garbage.py <kind>
"""
import sys

from art import PALETTE as P, linear, shade, svg, tint, vine_leaf


# A dry leaf turns gold and orange: it stands apart from the brown twig and
# snail on the sorting table.
AUTUMN = "#D98A2B"


def dry_leaf():
    return (f'<g transform="translate(30,31) rotate(-20)">'
            f'<path d="M0,22 C-10,16 -24,14 -22,0 C-26,-10 -14,-20 -6,-14 C-4,-24 8,-24 8,-14 C16,-20 26,-10 20,0 '
            f'C24,14 10,16 0,22 Z" fill="url(#autumn)" class="outline"/>'
            f'<path d="M0,20 L0,-12 M0,4 L-12,-4 M0,4 L12,-4" fill="none" stroke="{shade(AUTUMN, 0.35)}" '
            f'stroke-width="1.6"/><path d="M0,22 L2,28" class="line"/></g>')


def vine_twig():
    return (f'<path d="M8,46 C20,40 30,34 52,14" fill="none" stroke="{P["ink"]}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M8,46 C20,40 30,34 52,14" fill="none" stroke="{P["wood"]}" stroke-width="5.5" stroke-linecap="round"/>'
            f'<path d="M30,33 C34,40 40,42 46,42" class="line" stroke-width="3"/>'
            f'<path d="M30,33 C34,40 40,42 46,42" fill="none" stroke="{tint(P["wood"], 0.3)}" stroke-width="1.2"/>'
            f'<path d="M20,40 C16,32 18,26 24,22" fill="none" stroke="{P["leaf"]}" stroke-width="2"/>'
            + vine_leaf(44, 24, 22, rotate=35))


def snail():
    return (f'<path d="M8,46 C8,40 14,38 24,38 L48,38 C52,38 54,34 54,30 L56,22 M52,32 L50,22" '
            f'fill="{tint(P["dry_soil"], 0.4)}" class="outline"/>'
            f'<path d="M6,47 L52,47 C56,47 58,42 54,38 L20,40 Z" fill="{tint(P["dry_soil"], 0.4)}" class="outline"/>'
            f'<circle cx="28" cy="28" r="16" fill="{P["wood"]}" class="outline"/>'
            f'<path d="M28,28 m-2,0 a4,4 0 1,1 6,2 a8,8 0 1,1 -14,-4 a12,12 0 1,1 20,6" fill="none" '
            f'stroke="{shade(P["wood"], 0.4)}" stroke-width="2"/>'
            f'<ellipse cx="22" cy="19" rx="5" ry="3" class="gloss"/>'
            f'<circle cx="56" cy="21" r="2" fill="{P["ink"]}"/><circle cx="50" cy="21" r="2" fill="{P["ink"]}"/>')


def pebble():
    return (f'<ellipse cx="31" cy="50" rx="22" ry="4" class="shadow"/>'
            f'<path d="M10,40 C6,26 18,14 32,14 C46,14 56,26 52,38 C50,48 40,50 30,50 C20,50 12,48 10,40 Z" '
            f'fill="{tint(P["germany"], 0.35)}" class="outline"/>'
            f'<path d="M18,26 C22,20 28,18 34,19" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.45" '
            f'stroke-linecap="round"/>'
            f'<circle cx="40" cy="38" r="2" fill="{shade(P["germany"], 0.2)}"/>'
            f'<circle cx="26" cy="42" r="1.5" fill="{shade(P["germany"], 0.2)}"/>')


KINDS = {"dry_leaf": dry_leaf, "vine_twig": vine_twig, "snail": snail, "pebble": pebble}


def main(arguments):
    sys.stdout.write(svg(60, 60, KINDS[arguments[0]](), defs=linear("autumn", tint(AUTUMN, 0.3), shade(AUTUMN, 0.15))))


if __name__ == "__main__":
    main(sys.argv[1:])
