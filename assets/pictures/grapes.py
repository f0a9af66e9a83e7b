#!/usr/bin/env python3
"""The grape kinds' pictures: the bunch the supplier shows
("grapes/bunches/<kind>", 128 by 160) and the single piece of the
mini-games' boards ("grapes/<kind>", 60 by 60).

    grapes.py bunch <kind>
    grapes.py piece <kind>
"""
import random
import sys

from art import PALETTE as P, grape, svg, vine_leaf

# The berries' colour of each kind, and its bunch's build: how many rows
# and how loose (a small share of grapes shift), so that kinds look apart.
KINDS = {
    "nebbiolo": ("grape_red", 7, 0.2), "sangiovese": ("grape_black", 7, 0.5), "barbera": ("grape_black", 6, 0.3),
    "trebbiano": ("grape_white", 7, 0.4), "pinot_grigio": ("grape_grey", 6, 0.2),
    "cabernet_sauvignon": ("grape_black", 6, 0.6), "merlot": ("grape_black", 7, 0.3),
    "cabernet_franc": ("grape_red", 6, 0.5), "pinot_noir": ("grape_black", 5, 0.1), "syrah": ("grape_black", 8, 0.4),
    "chardonnay": ("grape_white", 6, 0.3), "sauvignon_blanc": ("grape_green", 6, 0.2),
    "riesling": ("grape_green", 5, 0.2), "silvaner": ("grape_green", 7, 0.5), "muller_thurgau": ("grape_white", 6, 0.6),
    "touriga_nacional": ("grape_black", 6, 0.2), "tinta_roriz": ("grape_red", 7, 0.4),
    "alvarinho": ("grape_green", 5, 0.4), "arinto": ("grape_white", 7, 0.2), "pinotage": ("grape_red", 6, 0.3),
    "chenin_blanc": ("grape_white", 7, 0.5), "cinsault": ("grape_red", 8, 0.3),
}

EXTRA = {
    "grape_grey": ("#C7A3B8", "#7E5A72"),
    "grape_green": ("#D8EC9A", "#7FA33D"),
}


def extra_defs(fill):
    if fill not in EXTRA:
        return ""
    light, dark = EXTRA[fill]
    return (f'<radialGradient id="{fill}" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient>')


def bunch(kind):
    fill, rows, loose = KINDS[kind]
    rng = random.Random(kind)
    parts = [f'<ellipse cx="66" cy="154" rx="40" ry="5" class="shadow"/>',
             f'<path d="M64,30 C62,18 70,10 78,6" class="line" stroke-width="4"/>',
             vine_leaf(40, 30, 48, -25)]
    radius = 10.5
    top = 40
    for row in range(rows):
        count = max(1, round(5 - row * 4.0 / rows))
        y = top + row * radius * 1.55
        for i in range(count):
            x = 64 + (i - (count - 1) / 2) * radius * 1.8
            if rng.random() < loose:
                x += rng.uniform(-3, 3)
                y_shift = rng.uniform(-2, 2)
            else:
                y_shift = 0
            parts.append(grape(x, y + y_shift, radius, f"url(#{fill})"))
    parts.append(vine_leaf(92, 36, 30, 40))
    return svg(128, 160, "".join(parts), extra_defs(fill))


def piece(kind):
    fill = KINDS[kind][0]
    parts = [f'<ellipse cx="31" cy="56" rx="18" ry="3" class="shadow"/>',
             grape(22, 38, 13, f"url(#{fill})"), grape(40, 38, 13, f"url(#{fill})"),
             grape(31, 22, 13, f"url(#{fill})"),
             f'<path d="M31,10 C31,6 34,3 38,3" class="line"/>', vine_leaf(44, 10, 16, 30)]
    return svg(60, 60, "".join(parts), extra_defs(fill))


def main(arguments):
    what, kind = arguments
    sys.stdout.write(bunch(kind) if what == "bunch" else piece(kind))


if __name__ == "__main__":
    main(sys.argv[1:])
