#!/usr/bin/env python3
"""The credits' pictures: an evening over the vineyard with a parchment
scroll unrolled in the middle, on which the credits rise, and the same
picture as a frame laid over the rising text, transparent where the text
shows: the text comes out from under the lower roller and fades away under
the upper one.

    credits.py background <width> <height>
    credits.py frame <width> <height>

The scroll's sheet spans SHEET; the credits' script places its panel inside
it, between the fades of TEXT_TOP and TEXT_BOTTOM.
"""
import random
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
from gui import crest, hill, path_through

SHEET = (222, 46, 802, 722)       # left, top, right, bottom of the parchment
ROLLERS = (44, 724)               # centre lines of the two wooden rollers
TEXT_TOP = (64, 136)              # the text fades out between these heights
TEXT_BOTTOM = (632, 706)          # and fades in between these


def evening(width, height):
    horizon = height * 0.62
    rng = random.Random(11)
    stars = "".join(
        f'<circle cx="{rng.uniform(0, width):.0f}" cy="{rng.uniform(0, horizon * 0.55):.0f}" '
        f'r="{rng.choice((1.0, 1.3, 1.8))}" fill="{P["highlight"]}" opacity="{rng.uniform(0.5, 0.95):.2f}"/>'
        for _ in range(70))
    # A crescent: the moon's disc with a second disc cut out of it.
    moon = (f'<circle cx="118" cy="112" r="44" fill="url(#moonglow)"/>'
            f'<mask id="crescent" maskUnits="userSpaceOnUse" x="80" y="70" width="80" height="80">'
            f'<circle cx="118" cy="112" r="26" fill="#FFFFFF"/><circle cx="130" cy="104" r="23" fill="#000000"/>'
            f'</mask><circle cx="118" cy="112" r="26" fill="{P["highlight"]}" mask="url(#crescent)"/>')
    far = hill("far", width, height, horizon - 24, 16, shade(P["hills"], 0.45), 1.3)
    middle = hill("middle", width, height, horizon + 30, 24, shade(P["hills"], 0.3), 3.1, 4, shade(P["hills"], 0.5))
    near = hill("near", width, height, horizon + 130, 20, shade(P["leaf"], 0.35), 0.6, 3, shade(P["leaf"], 0.55))
    # Lights of a farmhouse on the far hill, left of the scroll.
    house = (f'<g transform="translate(120,{horizon - 30:.0f})">'
             f'<rect x="-26" y="-22" width="52" height="22" fill="{shade(P["parchment_shade"], 0.45)}" class="thin"/>'
             f'<path d="M-31,-22 L0,-38 L31,-22 Z" fill="{shade(P["italy"], 0.35)}" class="thin"/>'
             + "".join(f'<rect x="{x}" y="-15" width="7" height="8" rx="2" fill="{P["white_wine"]}"/>'
                       for x in (-17, -4, 10)) + '</g>')
    return (f'<rect width="{width}" height="{height}" fill="url(#evening)"/>' + stars + moon + far + house
            + middle + near, horizon)


def bottle_and_glasses(x, ground):
    """A bottle of red and two glasses poured for a toast."""
    bottle = (f'<path d="M{x - 16},{ground} L{x - 16},{ground - 70} Q{x - 16},{ground - 92} {x - 6},{ground - 100} '
              f'L{x - 6},{ground - 126} L{x + 6},{ground - 126} L{x + 6},{ground - 100} '
              f'Q{x + 16},{ground - 92} {x + 16},{ground - 70} L{x + 16},{ground} Z" fill="url(#bottleglass)" '
              f'class="outline"/>'
              f'<rect x="{x - 13}" y="{ground - 62}" width="26" height="30" rx="3" fill="url(#parchment)" class="thin"/>'
              f'<path d="M{x - 7},{ground - 47} L{x + 7},{ground - 47}" stroke="{P["claret"]}" stroke-width="3"/>'
              f'<rect x="{x - 7}" y="{ground - 130}" width="14" height="10" rx="2" fill="{P["gold"]}" class="thin"/>'
              f'<path d="M{x - 10},{ground - 88} L{x - 10},{ground - 20}" stroke="#FFFFFF" stroke-width="3" '
              f'opacity="0.25" stroke-linecap="round"/>')

    def glass(gx, tilt):
        bowl = (f'M{gx - 16},{ground - 74} Q{gx - 18},{ground - 40} {gx},{ground - 36} '
                f'Q{gx + 18},{ground - 40} {gx + 16},{ground - 74} Z')
        wine = (f'M{gx - 15},{ground - 58} Q{gx - 14},{ground - 40} {gx},{ground - 38} '
                f'Q{gx + 14},{ground - 40} {gx + 15},{ground - 58} Z')
        return (f'<g transform="rotate({tilt} {gx} {ground})">'
                f'<path d="{bowl}" fill="{tint(P["haze"], 0.3)}" fill-opacity="0.55"/>'
                f'<path d="{wine}" fill="url(#glasswine)"/>'
                f'<path d="{bowl}" fill="none" class="outline"/>'
                f'<path d="M{gx},{ground - 36} L{gx},{ground - 4}" class="line"/>'
                f'<ellipse cx="{gx}" cy="{ground - 3}" rx="12" ry="3" fill="{tint(P["haze"], 0.3)}" class="thin"/>'
                f'<path d="M{gx - 10},{ground - 70} Q{gx - 12},{ground - 54} {gx - 8},{ground - 46}" '
                f'stroke="#FFFFFF" stroke-width="2.5" fill="none" opacity="0.6" stroke-linecap="round"/></g>')
    return bottle + glass(x + 50, 0) + glass(x + 98, 0)


def barrel(cx, cy, w, h):
    """A barrel lying on its side, seen from the front."""
    hoops = "".join(f'<path d="M{cx + dx},{cy - h / 2 + 4} Q{cx + dx * 1.08},{cy} {cx + dx},{cy + h / 2 - 4}" '
                    f'fill="none" stroke="{P["ink"]}" stroke-width="5"/>' for dx in (-w * 0.32, w * 0.32))
    return (f'<ellipse cx="{cx + 3}" cy="{cy + h / 2 + 2}" rx="{w * 0.55}" ry="8" class="shadow"/>'
            f'<rect x="{cx - w / 2}" y="{cy - h / 2}" width="{w}" height="{h}" rx="{h * 0.35}" fill="url(#wood)" '
            f'class="outline"/>'
            + "".join(f'<path d="M{cx - w / 2 + 8},{cy + dy} L{cx + w / 2 - 8},{cy + dy}" '
                      f'stroke="{shade(P["wood"], 0.35)}" stroke-width="1.5"/>' for dy in (-h * 0.22, 0, h * 0.22))
            + hoops)


def corner_vine(width):
    leaves = "".join(vine_leaf(x, y, s, r) for x, y, s, r in
                     ((width - 40, 20, 110, 200), (width - 120, 4, 90, 165), (width - 10, 110, 100, 235),
                      (width - 90, 70, 70, 190)))
    bunch = "".join(grape(width - 74 + (i - (n - 1) / 2) * 15, 120 + row * 13, 9, "url(#grape_black)")
                    for row, n in enumerate((4, 3, 3, 2, 1)) for i in range(n))
    stem = (f'<path d="M{width + 6},36 C{width - 60},30 {width - 110},60 {width - 190},16" class="line" '
            f'stroke-width="4" stroke="{shade(P["wood"], 0.2)}"/>')
    return stem + bunch + leaves


def roller(y, left, right):
    """A wooden rod with gold knobs at both ends."""
    r = 15
    return (f'<rect x="{left}" y="{y - r + 3}" width="{right - left}" height="{2 * r}" rx="{r}" class="shadow"/>'
            f'<rect x="{left}" y="{y - r}" width="{right - left}" height="{2 * r}" rx="{r}" fill="url(#rod)" '
            f'class="outline"/>'
            f'<rect x="{left + 12}" y="{y - r + 5}" width="{right - left - 24}" height="5" rx="2.5" class="gloss"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="{r + 5}" fill="url(#gold)" class="outline"/>'
                      f'<circle cx="{x - 5}" cy="{y - 6}" r="5" class="gloss"/>' for x in (left - 4, right + 4)))


def sheet():
    left, top, right, bottom = SHEET
    return (f'<rect x="{left + 5}" y="{top + 6}" width="{right - left}" height="{bottom - top}" class="shadow"/>'
            f'<rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" fill="url(#sheet)" '
            f'class="thin"/>'
            f'<rect x="{left + 14}" y="{top}" width="{right - left - 28}" height="{bottom - top}" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2" stroke-dasharray="1 0"/>'
            + roller(ROLLERS[0], left - 18, right + 18) + roller(ROLLERS[1], left - 18, right + 18))


def picture(width, height):
    scene, horizon = evening(width, height)
    ground = height - 36
    table = (f'<rect x="-10" y="{ground}" width="{SHEET[0] - 4}" height="60" fill="url(#wood)" class="outline"/>'
             f'<path d="M0,{ground + 12} L{SHEET[0] - 20},{ground + 12}" stroke="{shade(P["wood"], 0.3)}" '
             f'stroke-width="2"/>')
    body = (scene + table + bottle_and_glasses(60, ground) + barrel(912, 600, 150, 92) + corner_vine(width)
            + sheet())
    defs = (linear("evening", shade(P["black_grape"], 0.35), tint(P["gold"], 0.25))
            .replace('<stop offset="1"', f'<stop offset="0.45" stop-color="{shade(P["claret"], 0.05)}"/>'
                     '<stop offset="1"', 1)
            + radial("moonglow", P["highlight"], "#FFF7E0", cx=0.5, cy=0.5, r=0.5)
            .replace('stop-color="#FFF7E0"/>', f'stop-color="{P["highlight"]}" stop-opacity="0"/>')
            + linear("sheet", P["parchment_shade"], P["parchment_shade"], x2=1, y2=0)
            .replace('<stop offset="1"', f'<stop offset="0.08" stop-color="{P["parchment"]}"/>'
                     f'<stop offset="0.92" stop-color="{P["parchment"]}"/><stop offset="1"', 1)
            + linear("rod", tint(P["wood"], 0.3), shade(P["wood"], 0.35))
            + linear("bottleglass", tint(P["claret"], 0.15), shade(P["claret"], 0.45), x2=1, y2=0)
            + linear("glasswine", P["red_wine"], shade(P["claret"], 0.2)))
    return body, defs


def background(width, height):
    body, defs = picture(width, height)
    return svg(width, height, body, defs=defs)


def frame(width, height):
    """The picture once more, with the sheet's text window cut out of it: a
    mask that is opaque everywhere but there, and soft at its upper and
    lower edges."""
    body, defs = picture(width, height)
    left, _, right, _ = SHEET
    (fade_out_top, fade_out_bottom), (fade_in_top, fade_in_bottom) = TEXT_TOP, TEXT_BOTTOM
    span = fade_in_bottom - fade_out_top

    def at(y):
        return (y - fade_out_top) / span

    window = ('<linearGradient id="window" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#FFFFFF"/>'
              f'<stop offset="{at(fade_out_bottom):.4f}" stop-color="#000000"/>'
              f'<stop offset="{at(fade_in_top):.4f}" stop-color="#000000"/>'
              '<stop offset="1" stop-color="#FFFFFF"/></linearGradient>'
              f'<mask id="cut" maskUnits="userSpaceOnUse" x="0" y="0" width="{width}" height="{height}">'
              f'<rect width="{width}" height="{height}" fill="#FFFFFF"/>'
              f'<rect x="{left + 2}" y="{fade_out_top}" width="{right - left - 4}" height="{span}" '
              f'fill="url(#window)"/></mask>')
    return svg(width, height, f'<g mask="url(#cut)">{body}</g>', defs=defs + window)


def main(args):
    kinds = {"background": background, "frame": frame}
    if len(args) == 3 and args[0] in kinds:
        sys.stdout.write(kinds[args[0]](int(args[1]), int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
