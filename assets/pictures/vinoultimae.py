#!/usr/bin/env python3
"""The legendary wine, the Vino Ultimae: a tall bottle of dark glass with a
parchment label, a gold collar, a gold capsule, a claret wax seal and a gold
ribbon, cut into fifteen pieces that the player collects. Each piece is an
animation whose frames are the piece alone in its box: the first at rest,
the others lit by a golden glow and a shine that runs across it as it
appears. A frame's box lies where the piece lies in the bottle's box, which
its description's registration point says (see "layout").

    vinoultimae.py frame <piece 1..15> <frame 0..5> --out <file.svg>
    vinoultimae.py layout          (prints "piece layer x y width height")
    vinoultimae.py description <piece> --out <file.xml>
    vinoultimae.py outline <width> <height>
    vinoultimae.py icon <up|over|down> <width> <height>

The bottle's box is WIDTH by HEIGHT; the window that shows the pieces
places their boxes by the registration points, so it must be that size.
"""
import sys

from art import PALETTE as P, linear, shade, svg, tint

WIDTH, HEIGHT = 220, 480
MARGIN = 10     # room round a piece for its glow
GLOWS = 5       # frames after the resting one

CX = WIDTH / 2
NECK, BODY = 17, 84          # half widths
NECK_TOP, SHOULDER, BODY_TOP, BOTTOM = 40, 150, 232, 466

SILHOUETTE = (f'M{CX - NECK},{NECK_TOP} L{CX - NECK},{SHOULDER} '
              f'C{CX - NECK},{SHOULDER + 40} {CX - BODY},{SHOULDER + 30} {CX - BODY},{BODY_TOP} '
              f'L{CX - BODY},{BOTTOM - 16} Q{CX - BODY},{BOTTOM} {CX - BODY + 16},{BOTTOM} '
              f'L{CX + BODY - 16},{BOTTOM} Q{CX + BODY},{BOTTOM} {CX + BODY},{BOTTOM - 16} '
              f'L{CX + BODY},{BODY_TOP} C{CX + BODY},{SHOULDER + 30} {CX + NECK},{SHOULDER + 40} '
              f'{CX + NECK},{SHOULDER} L{CX + NECK},{NECK_TOP} Z')

# The cracks of the glass: the seam down the middle and the rows across,
# each a zigzag so that neighbouring pieces fit like broken glass.
SEAM = {130: CX + 4, 190: CX - 6, 262: CX + 8, 336: CX - 5, 404: CX + 6, 480: CX - 2}
ROWS = {190: (182, 196), 262: (254, 270), 336: (344, 330), 404: (398, 412)}


def row_line(y, left=-20, right=WIDTH + 20):
    a, b = ROWS[y]
    return [(left, a), (CX - 40, b), (SEAM[y], y), (CX + 40, a), (right, b)]


def glass_piece(top, bottom, side):
    """The glass between two rows of cracks on one side of the seam."""
    upper = row_line(top) if top in ROWS else [(-20, top), (WIDTH + 20, top)]
    lower = row_line(bottom) if bottom in ROWS else [(-20, bottom), (WIDTH + 20, bottom)]
    seam_top, seam_bottom = SEAM.get(top, CX), SEAM.get(bottom, CX)
    if side < 0:
        points = [p for p in upper if p[0] <= seam_top] + [(seam_top, top if top not in ROWS else upper[2][1])]
        points += [(seam_bottom, lower[2][1] if bottom in ROWS else bottom)]
        points += [p for p in reversed(lower) if p[0] < seam_bottom]
    else:
        points = [(seam_top, upper[2][1] if top in ROWS else top)] + [p for p in upper if p[0] > seam_top]
        points += [p for p in reversed(lower) if p[0] > seam_bottom]
        points += [(seam_bottom, lower[2][1] if bottom in ROWS else bottom)]
    return points


def polygon(points):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points) + " Z"


def rect_points(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


LABEL = (CX - 66, 280, CX + 66, 398)

# piece: (layer, the region it covers as a polygon, what it draws). The
# order is the order the player finds them: the glass from the foot up,
# then the label, the collar, the seal, the ribbon and the capsule last.
PIECES = [
    (0, glass_piece(404, 480, -1), "glass"),
    (0, glass_piece(404, 480, 1), "glass"),
    (0, glass_piece(336, 404, -1), "glass"),
    (0, glass_piece(336, 404, 1), "glass"),
    (0, glass_piece(262, 336, -1), "glass"),
    (0, glass_piece(262, 336, 1), "glass"),
    (0, glass_piece(190, 262, -1), "glass"),
    (0, glass_piece(190, 262, 1), "glass"),
    (0, [(-20, 30), (WIDTH + 20, 30)] + list(reversed(row_line(190))), "glass"),
    (1, [(LABEL[0], LABEL[1]), (CX + 2, LABEL[1]), (CX - 8, 318), (CX + 6, 352), (CX - 4, LABEL[3]),
         (LABEL[0], LABEL[3])], "label"),
    (1, [(CX + 2, LABEL[1]), (LABEL[2], LABEL[1]), (LABEL[2], LABEL[3]), (CX - 4, LABEL[3]), (CX + 6, 352),
         (CX - 8, 318)], "label"),
    (1, rect_points(CX - NECK - 4, 110, CX + NECK + 4, 142), "collar"),
    (2, rect_points(CX + 22, 362, CX + 82, 422), "seal"),
    (2, rect_points(CX - 60, 134, CX + 50, 250), "ribbon"),
    (2, rect_points(CX - NECK - 4, 14, CX + NECK + 4, 78), "capsule"),
]


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    # The glass is cut by the silhouette, so its box is at most the bottle's.
    x0, y0 = max(min(xs), CX - BODY - 2), max(min(ys), 12)
    x1, y1 = min(max(xs), CX + BODY + 2), min(max(ys), BOTTOM + 2)
    return int(x0) - MARGIN, int(y0) - MARGIN, int(x1 + 0.999) + MARGIN, int(y1 + 0.999) + MARGIN


def glass():
    shine = (f'<path d="M{CX - BODY + 16},{BODY_TOP + 10} L{CX - BODY + 16},{BOTTOM - 24}" stroke="#FFFFFF" '
             f'stroke-width="10" opacity="0.22" stroke-linecap="round"/>'
             f'<path d="M{CX - NECK + 6},{NECK_TOP + 10} L{CX - NECK + 6},{SHOULDER}" stroke="#FFFFFF" '
             f'stroke-width="5" opacity="0.25" stroke-linecap="round"/>'
             f'<path d="M{CX + BODY - 14},{BODY_TOP + 20} L{CX + BODY - 14},{BODY_TOP + 80}" stroke="#FFFFFF" '
             f'stroke-width="4" opacity="0.18" stroke-linecap="round"/>')
    return f'<path d="{SILHOUETTE}" fill="url(#bottle)" class="outline"/>' + shine


def label():
    x0, y0, x1, y1 = LABEL
    return (f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="8" fill="url(#parchment)" '
            f'class="outline"/>'
            f'<rect x="{x0 + 6}" y="{y0 + 6}" width="{x1 - x0 - 12}" height="{y1 - y0 - 12}" rx="5" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2"/>'
            f'<text x="{CX}" y="{y0 + 40}" text-anchor="middle" font-family="Lobster Two, Lobster, serif" font-style="italic" font-weight="bold" font-size="24" '
            f'fill="{P["claret"]}">Vino</text>'
            f'<text x="{CX}" y="{y0 + 70}" text-anchor="middle" font-family="Lobster Two, Lobster, serif" font-style="italic" font-weight="bold" font-size="26" '
            f'fill="{P["claret"]}">Ultimae</text>'
            f'<path d="M{x0 + 22},{y0 + 84} L{x1 - 22},{y0 + 84}" stroke="{P["gold"]}" stroke-width="2"/>'
            + "".join(f'<path d="M{CX + dx},{y0 + 96} l4,8 l-4,8 l-4,-8 Z" fill="{P["gold"]}"/>'
                      for dx in (-24, 0, 24)))


def collar():
    return (f'<rect x="{CX - NECK - 2}" y="114" width="{2 * NECK + 4}" height="24" rx="4" fill="url(#gold)" '
            f'class="outline"/>'
            f'<path d="M{CX - NECK + 2},126 L{CX + NECK - 2},126" stroke="{P["claret"]}" stroke-width="4"/>')


def capsule():
    return (f'<path d="M{CX - NECK - 2},{NECK_TOP + 34} L{CX - NECK},{22} Q{CX},{14} {CX + NECK},{22} '
            f'L{CX + NECK + 2},{NECK_TOP + 34} Z" fill="url(#gold)" class="outline"/>'
            f'<path d="M{CX - NECK},{NECK_TOP + 22} L{CX + NECK},{NECK_TOP + 22}" stroke="{shade(P["gold"], 0.35)}" '
            f'stroke-width="2"/>'
            f'<path d="M{CX - 8},{26} L{CX - 8},{NECK_TOP + 16}" stroke="#FFFFFF" stroke-width="4" opacity="0.4"/>')


def seal():
    cx, cy, r = CX + 52, 392, 24
    edge = " ".join(f"{cx + (r + (2 if i % 2 else 0)) * c:.1f},{cy + (r + (2 if i % 2 else 0)) * s:.1f}"
                    for i, (c, s) in enumerate(_circle(20)))
    return (f'<polygon points="{edge}" fill="url(#wax)" class="outline"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.66:.1f}" fill="none" stroke="{shade(P["claret"], 0.35)}" '
            f'stroke-width="2"/>'
            f'<text x="{cx}" y="{cy + 7}" text-anchor="middle" font-family="Lobster Two, Lobster, serif" font-style="italic" font-weight="bold" font-size="20" '
            f'fill="{tint(P["claret"], 0.5)}">VU</text>')


def _circle(n):
    import math
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]


def ribbon():
    """A gold ribbon tied round the neck, its two tails down the shoulder."""
    knot_y = 152
    return (f'<path d="M{CX - 2},{knot_y} Q{CX - 30},{knot_y + 40} {CX - 48},{knot_y + 88} L{CX - 34},'
            f'{knot_y + 82} L{CX - 28},{knot_y + 96} Q{CX - 16},{knot_y + 44} {CX + 2},{knot_y + 6} Z" '
            f'fill="url(#gold)" class="outline"/>'
            f'<path d="M{CX + 2},{knot_y} Q{CX + 10},{knot_y + 30} {CX + 18},{knot_y + 70} L{CX + 8},{knot_y + 64} '
            f'L{CX},{knot_y + 76} Q{CX - 2},{knot_y + 36} {CX - 4},{knot_y + 6} Z" fill="url(#gold)" class="outline"/>'
            f'<path d="M{CX - NECK - 2},{knot_y - 6} Q{CX},{knot_y + 4} {CX + NECK + 2},{knot_y - 6} L{CX + NECK + 2},'
            f'{knot_y + 2} Q{CX},{knot_y + 12} {CX - NECK - 2},{knot_y + 2} Z" fill="url(#gold)" class="outline"/>'
            f'<ellipse cx="{CX - 24}" cy="{knot_y - 8}" rx="22" ry="11" fill="url(#gold)" class="outline" '
            f'transform="rotate(-20 {CX - 24} {knot_y - 8})"/>'
            f'<ellipse cx="{CX + 24}" cy="{knot_y - 8}" rx="22" ry="11" fill="url(#gold)" class="outline" '
            f'transform="rotate(20 {CX + 24} {knot_y - 8})"/>'
            f'<circle cx="{CX}" cy="{knot_y - 4}" r="8" fill="url(#gold)" class="outline"/>')


DRAW = {"glass": glass, "label": label, "collar": collar, "capsule": capsule, "seal": seal, "ribbon": ribbon}


def defs():
    return (linear("bottle", tint(P["black_grape"], 0.15), shade(P["claret"], 0.55), x2=1, y2=0)
            + linear("wax", P["red_wine"], shade(P["claret"], 0.3))
            + '<filter id="blur" x="-50%" y="-50%" width="200%" height="200%">'
              '<feGaussianBlur stdDeviation="4"/></filter>'
            + '<linearGradient id="shine" x1="0" y1="0" x2="1" y2="0">'
              '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0"/>'
              '<stop offset="0.5" stop-color="#FFF7E0" stop-opacity="0.85"/>'
              '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')


def frame(index, number):
    """Piece index (1..15) in its box; frame 0 at rest, 1..GLOWS lit."""
    layer, points, kind = PIECES[index - 1]
    x0, y0, x1, y1 = bounds(points)
    region = polygon(points)
    # Glass is cut from the bottle by its crack lines; the other pieces are
    # whole shapes, kept inside their own boxes.
    clip = (f'<clipPath id="piece"><path d="{region}"/></clipPath>')
    if kind == "glass":
        clip = (f'<clipPath id="bottleclip"><path d="{SILHOUETTE}"/></clipPath>'
                f'<clipPath id="piece"><path d="{region}" clip-path="url(#bottleclip)"/></clipPath>')
    art = DRAW[kind]()
    shape = f'<g clip-path="url(#piece)">{art}</g>'
    if kind == "glass":
        # the faint cracks that show where the pieces meet
        shape += (f'<g clip-path="url(#bottleclip)"><path d="{region}" fill="none" stroke="{P["grape_bloom"]}" '
                  f'stroke-width="1.2" opacity="0.55"/></g>')
    body = shape
    if number > 0:
        # Glow swells to the third frame and fades; the shine crosses once.
        strength = [0, 0.55, 0.9, 1.0, 0.75, 0.4][number]
        glow = (f'<g filter="url(#blur)" opacity="{strength:.2f}"><g clip-path="url(#piece)">'
                f'<path d="{region}" fill="{P["gold"]}" stroke="{tint(P["gold"], 0.4)}" stroke-width="10"/>'
                f'</g></g>')
        along = (number - 1) / (GLOWS - 1)
        band_x = x0 - 60 + along * (x1 - x0 + 60)
        band = (f'<g clip-path="url(#piece)"><rect x="{band_x:.1f}" y="{y0}" width="60" height="{y1 - y0}" '
                f'fill="url(#shine)" transform="skewX(-20)" transform-origin="{band_x + 30:.1f} {(y0 + y1) / 2:.1f}"/>'
                f'</g>')
        body = glow + shape + band
    return svg(x1 - x0, y1 - y0, f'<g transform="translate({-x0},{-y0})">{body}</g>', defs=clip + defs())


def description(index):
    layer, points, kind = PIECES[index - 1]
    x0, y0, _, _ = bounds(points)
    frames = "".join(f'  <frame image="f{n}"/>\n' for n in range(GLOWS + 1))
    return (f'<!-- Piece {index} of the legendary bottle ({kind}), layer {layer}: its box lies at ({x0}, {y0}) '
            f'of the bottle\'s box, so the registration point is the opposite. -->\n'
            f'<animation name="vino_piece_{index}" regx="{-x0}" regy="{-y0}">\n{frames}'
            f'  <script file="piece.lua"/>\n</animation>\n')


def outline(width, height):
    """The missing bottle behind the pieces: its shape, faint and dashed."""
    sx, sy = width / WIDTH, height / HEIGHT
    return svg(width, height,
               f'<g transform="scale({sx:.3f} {sy:.3f})">'
               f'<path d="{SILHOUETTE}" fill="{P["parchment_shade"]}" opacity="0.55"/>'
               f'<path d="{SILHOUETTE}" fill="none" stroke="{shade(P["parchment_shade"], 0.35)}" stroke-width="3" '
               f'stroke-dasharray="10 8" stroke-linecap="round"/></g>')


def icon(state, width, height):
    """The whole bottle in small, the goals page's button that shows the
    pieces: a golden glow behind it under the pointer, pressed 1 px lower
    and a shade darker."""
    if state not in ("up", "over", "down"):
        sys.exit("vinoultimae.py: no button state " + state)
    scale = min((width - 8) / WIDTH, (height - 6) / HEIGHT)
    dx, dy = (width - WIDTH * scale) / 2, (height - HEIGHT * scale) / 2 + (1 if state == "down" else 0)
    bottle = glass() + ribbon() + label() + collar() + capsule() + seal()
    glow = (f'<ellipse cx="{width / 2}" cy="{height / 2}" rx="{width / 2 - 2}" ry="{height / 2 - 2}" '
            f'fill="url(#halo)"/>' if state == "over" else "")
    dark = (f'<path d="{SILHOUETTE}" fill="#000000" opacity="0.18"/>' if state == "down" else "")
    halo = ('<radialGradient id="halo"><stop offset="0.3" stop-color="#FFF7E0" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{P["gold"]}" stop-opacity="0"/></radialGradient>')
    return svg(width, height, glow + f'<g transform="translate({dx:.1f},{dy:.1f}) scale({scale:.4f})">'
               + bottle + dark + '</g>', defs=defs() + halo)


def write(text, out):
    with open(out, "w", encoding="utf-8") as target:
        target.write(text)


def main(args):
    out = None
    if "--out" in args:
        at = args.index("--out")
        out = args[at + 1]
        args = args[:at] + args[at + 2:]
    if len(args) == 3 and args[0] == "frame" and out:
        write(frame(int(args[1]), int(args[2])), out)
    elif len(args) == 2 and args[0] == "description" and out:
        write(description(int(args[1])), out)
    elif args == ["layout"]:
        for i, (layer, points, _) in enumerate(PIECES, 1):
            x0, y0, x1, y1 = bounds(points)
            print(i, layer, x0, y0, x1 - x0, y1 - y0)
    elif len(args) == 4 and args[0] == "icon":
        sys.stdout.write(icon(args[1], int(args[2]), int(args[3])))
    elif len(args) == 3 and args[0] == "outline":
        sys.stdout.write(outline(int(args[1]), int(args[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
