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


# A board piece must tell its kind at a glance beside the others of a
# recipe: each kind has its own berry colour (light, dark) and its own way
# of sitting (three berries, a diamond of four, five small ones, one big
# berry with a little one, a small bunch, long berries, a column).
PIECES = {
    "sangiovese": ("#A774C0", "#4A1F5E", "tri"), "barbera": ("#7E6AC8", "#261A5A", "diamond"),
    "cabernet_sauvignon": ("#5F5296", "#17103A", "five"), "merlot": ("#B0648C", "#4D1436", "big"),
    "pinot_noir": ("#8E52A6", "#34104A", "bunch"), "syrah": ("#56426F", "#120A22", "long"),
    "touriga_nacional": ("#6A58B0", "#22144E", "column"),
    "nebbiolo": ("#E07C86", "#7A1E2E", "tri"), "cabernet_franc": ("#CF5486", "#6B1438", "five"),
    "tinta_roriz": ("#E8916A", "#8A2E1E", "diamond"), "pinotage": ("#C9404F", "#5E0F1E", "big"),
    "cinsault": ("#F0A6B4", "#A33A55", "bunch"),
    "trebbiano": ("#F4EBA8", "#B5A34A", "tri"), "chardonnay": ("#F8D880", "#C08C2A", "big"),
    "muller_thurgau": ("#EEF1B4", "#A8AE50", "bunch"), "arinto": ("#F5EFCC", "#B8AA6A", "diamond"),
    "chenin_blanc": ("#F4DB9E", "#B08840", "five"),
    "sauvignon_blanc": ("#D8EC9A", "#7FA33D", "tri"), "riesling": ("#C2E684", "#4F8029", "diamond"),
    "silvaner": ("#E4F4B4", "#8DB255", "five"), "alvarinho": ("#B4E0A0", "#3F7E42", "long"),
    "pinot_grigio": ("#C7A3B8", "#7E5A72", "tri"),
}

BERRIES = {
    "tri": [(22, 38, 13), (40, 38, 13), (31, 22, 13)],
    "diamond": [(31, 19, 11), (19, 32, 11), (43, 32, 11), (31, 45, 11)],
    "five": [(20, 24, 9), (31, 22, 9), (42, 24, 9), (25, 38, 9), (37, 38, 9), (31, 51, 8)],
    "big": [(29, 33, 19), (46, 46, 8)],
    "bunch": [(19, 22, 8), (31, 21, 8), (43, 22, 8), (25, 34, 8), (37, 34, 8), (31, 46, 8)],
    "column": [(31, 18, 10), (31, 36, 10), (18, 27, 9), (44, 27, 9), (31, 52, 7)],
}


def piece(kind):
    light, dark, build = PIECES[kind]
    fill = "url(#piece)"
    parts = [f'<ellipse cx="31" cy="57" rx="18" ry="3" class="shadow"/>']
    if build == "long":
        for x, y, a in ((20, 34, -15), (42, 34, 15), (31, 24, 0)):
            parts.append(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="16" fill="{fill}" class="thin" '
                         f'transform="rotate({a} {x} {y})"/>'
                         f'<ellipse cx="{x - 3}" cy="{y - 7}" rx="2.5" ry="4" class="gloss" '
                         f'transform="rotate({a} {x} {y})"/>')
    else:
        for x, y, r in BERRIES[build]:
            parts.append(grape(x, y, r, fill))
    parts += [f'<path d="M31,9 C31,5 34,2 38,2" class="line"/>', vine_leaf(45, 9, 15, 30)]
    defs = (f'<radialGradient id="piece" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient>')
    return svg(60, 60, "".join(parts), defs)


def main(arguments):
    what, kind = arguments
    sys.stdout.write(bunch(kind) if what == "bunch" else piece(kind))


if __name__ == "__main__":
    main(sys.argv[1:])
