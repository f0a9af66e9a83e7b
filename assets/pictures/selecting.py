#!/usr/bin/env python3
"""The grape selecting game's pictures: the barn wall behind the sorting
table with the side board of the stars, the table whose corners are cut
like its grid, a cell's highlight, the star slots' frame and their golden
fill, the full star, the swap and remix plaques, the pause plaque and the
cursors (the swap pointer and the tutorial's hand).

    selecting.py <picture> <width> <height>

The table's grid lies at (100, 84) on the screen, 11 columns by 10 rows of
59 px cells; the star slots are centred on (834 + 38 i, 65).
"""
import sys

from art import PALETTE as P, linear, print_picture, radial, shade, svg, tint, vine_leaf

GRID_X, GRID_Y, CELL, ROWS, COLUMNS = 100, 84, 59, 10, 11
SLOT_X, SLOT_Y, SLOT_STEP, SLOT_W, SLOT_H = 834, 65, 38, 34, 46


def masked(row, column):
    if row in (0, ROWS - 1):
        return column <= 1 or column >= COLUMNS - 2
    if row in (1, ROWS - 2):
        return column in (0, COLUMNS - 1)
    return False


def planks(width, height, x0=0):
    """Vertical barn planks with a little grain, lit from the upper left."""
    out = []
    x = x0
    index = 0
    while x < width:
        w = 86 + (index * 37) % 30
        tone = [tint(P["wood"], 0.12), P["wood"], shade(P["wood"], 0.08), tint(P["wood"], 0.05)][index % 4]
        out.append(f'<rect x="{x}" y="0" width="{w}" height="{height}" fill="{tone}"/>')
        for g in range(3):
            gx = x + 14 + g * (w - 28) / 2
            out.append(f'<path d="M{gx:.1f},0 C{gx + 6:.1f},{height * 0.3:.1f} {gx - 6:.1f},{height * 0.6:.1f} '
                       f'{gx + 3:.1f},{height}" fill="none" stroke="{shade(P["wood"], 0.25)}" stroke-width="1.2" '
                       f'opacity="0.35"/>')
        out.append(f'<rect x="{x}" y="0" width="3" height="{height}" fill="{shade(P["wood"], 0.45)}"/>')
        for ny in (40, height - 60):
            out.append(f'<circle cx="{x + w / 2:.1f}" cy="{ny}" r="3" fill="{shade(P["wood"], 0.5)}"/>')
        x += w
        index += 1
    return "".join(out)


def star_path(cx, cy, outer, inner):
    import math
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(points) + " Z"


def grape_cluster(cx, cy, r, fill, rows=(4, 3, 3, 2, 1)):
    out = []
    y = cy
    for count in rows:
        for i in range(count):
            x = cx + (i - (count - 1) / 2) * r * 1.8
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{fill}" class="thin"/>'
                       f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.4:.1f}" r="{r * 0.28:.1f}" class="gloss"/>')
        y += r * 1.55
    return "".join(out)


def background(width, height):
    """The barn wall, the side board with the title's band, the star slots,
    the medallion of the next star's figure and a basket of grapes."""
    board_x, board_w = 776, width - 776 - 8
    slots = "".join(
        f'<rect x="{SLOT_X + SLOT_STEP * i - SLOT_W / 2:.1f}" y="{SLOT_Y - SLOT_H / 2:.1f}" width="{SLOT_W}" '
        f'height="{SLOT_H}" rx="7" fill="{shade(P["frame"], 0.45)}"/>'
        f'<path d="{star_path(SLOT_X + SLOT_STEP * i, SLOT_Y, 13, 5.5)}" fill="none" '
        f'stroke="{tint(P["frame"], 0.25)}" stroke-width="1.5" opacity="0.8"/>' for i in range(5))
    basket_y = 300
    basket = (grape_cluster(850, basket_y - 42, 11, "url(#grape_black)")
              + grape_cluster(930, basket_y - 40, 11, "url(#grape_white)")
              + f'<path d="M815,{basket_y} L985,{basket_y} L965,{basket_y + 95} Q900,{basket_y + 112} '
                f'835,{basket_y + 95} Z" fill="url(#wicker)" class="outline"/>'
              + "".join(f'<path d="M{818 + k * 2},{basket_y + 18 + k * 19} Q900,{basket_y + 30 + k * 19} '
                        f'{982 - k * 2},{basket_y + 18 + k * 19}" fill="none" stroke="{shade(P["dry_soil"], 0.35)}" '
                        f'stroke-width="2"/>' for k in range(4))
              + f'<rect x="808" y="{basket_y - 8}" width="184" height="16" rx="8" fill="url(#wicker)" '
                f'class="outline"/>')
    body = (
        planks(width, height)
        + f'<rect width="{width}" height="{height}" fill="url(#light)"/>'
        # the floor's shadow under the table
        + f'<ellipse cx="430" cy="{height - 28}" rx="380" ry="34" fill="#000" opacity="0.22"/>'
        # the side board
        + f'<rect x="{board_x + 4}" y="10" width="{board_w}" height="{height - 18}" rx="18" class="shadow"/>'
        + f'<rect x="{board_x}" y="6" width="{board_w}" height="{height - 18}" rx="18" fill="url(#framewood)" '
          f'class="outline"/>'
        + f'<rect x="{board_x + 12}" y="18" width="{board_w - 24}" height="{height - 42}" rx="12" '
          f'fill="url(#parchment)" class="thin"/>'
        + f'<rect x="{board_x + 18}" y="24" width="{board_w - 36}" height="{height - 54}" rx="9" fill="none" '
          f'stroke="{P["gold"]}" stroke-width="2"/>'
        + slots
        # the medallion behind the figure of garbage still needed
        + f'<circle cx="895" cy="170" r="44" fill="{tint(P["young_leaf"], 0.55)}" class="outline"/>'
        + f'<circle cx="895" cy="170" r="37" fill="none" stroke="{P["gold"]}" stroke-width="2"/>'
        + basket
        # a vine tendril along the board's top
        + f'<path d="M790,440 C820,420 840,436 870,424 S930,410 990,428" fill="none" stroke="{P["leaf"]}" '
          f'stroke-width="3" stroke-linecap="round"/>'
    )
    defs = (linear("light", "#FFF3D0", "#2A1408", x2=1, y2=1).replace('stop-color="#FFF3D0"',
                                                                     'stop-color="#FFF3D0" stop-opacity="0.18"')
            .replace('stop-color="#2A1408"', 'stop-color="#2A1408" stop-opacity="0.32"')
            + linear("framewood", tint(P["frame"], 0.2), shade(P["frame"], 0.2))
            + linear("wicker", tint(P["dry_soil"], 0.25), shade(P["dry_soil"], 0.2)))
    return svg(width, height, body, defs=defs)


def table(width, height):
    """The sorting table: a wooden board with a rim, its cells of linen in
    the grid's place; the cut corners are wood."""
    left, top = GRID_X - 22, GRID_Y - 22
    right, bottom = GRID_X + COLUMNS * CELL + 22, GRID_Y + ROWS * CELL + 22
    cells = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            if masked(row, column):
                continue
            x, y = GRID_X + column * CELL, GRID_Y + row * CELL
            cells.append(f'<rect x="{x + 1.5}" y="{y + 1.5}" width="{CELL - 3}" height="{CELL - 3}" rx="9" '
                         f'fill="url(#linen)" stroke="{shade(P["parchment_shade"], 0.3)}" stroke-width="1.2"/>'
                         f'<path d="M{x + 4},{y + CELL - 4} L{x + CELL - 4},{y + CELL - 4} L{x + CELL - 4},{y + 4}" '
                         f'fill="none" stroke="#FFFFFF" stroke-width="1.2" opacity="0.35"/>')
    body = (
        f'<rect x="{left + 6}" y="{top + 10}" width="{right - left}" height="{bottom - top}" rx="30" '
        f'class="shadow"/>'
        f'<rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" rx="30" fill="url(#rim)" '
        f'class="outline"/>'
        f'<rect x="{left + 9}" y="{top + 9}" width="{right - left - 18}" height="{bottom - top - 18}" rx="22" '
        f'fill="url(#top)" stroke="{shade(P["wood"], 0.4)}" stroke-width="1.5"/>'
        + "".join(f'<path d="M{left + 20},{y} C{left + 200},{y + 8} {right - 300},{y - 8} {right - 20},{y + 3}" '
                  f'fill="none" stroke="{shade(P["wood"], 0.3)}" stroke-width="1" opacity="0.4"/>'
                  for y in range(top + 40, bottom - 20, 53))
        + "".join(cells)
    )
    defs = (linear("rim", tint(P["frame"], 0.3), shade(P["frame"], 0.25))
            + linear("top", tint(P["wood"], 0.3), shade(P["wood"], 0.05), x2=1, y2=1)
            + radial("linen", P["highlight"], P["parchment_shade"], cx=0.35, cy=0.3, r=0.9))
    return svg(width, height, body, defs=defs)


def highlight(width, height):
    """A cell on the path: a golden glow behind its item."""
    return svg(width, height,
               f'<rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="11" fill="url(#glow)" '
               f'stroke="{P["gold"]}" stroke-width="2.5"/>',
               defs=radial("glow", "#FFF2B0", tint(P["gold"], 0.15), cx=0.5, cy=0.5, r=0.7))


def quality_window(width, height):
    """The wooden frame over the star slots; the slots stay open. Its left
    end hides the golden fill where it waits before the first slot."""
    x0 = 767
    x1 = SLOT_X + SLOT_STEP * 4 + SLOT_W / 2 + 9
    y0, y1 = SLOT_Y - SLOT_H / 2 - 8, SLOT_Y + SLOT_H / 2 + 8
    holes = "".join(
        f' M{SLOT_X + SLOT_STEP * i - SLOT_W / 2:.1f},{SLOT_Y - SLOT_H / 2:.1f} '
        f'l0,{SLOT_H} l{SLOT_W},0 l0,{-SLOT_H} Z' for i in range(5))
    outer = f'M{x0 + 10},{y0} L{x1 - 10},{y0} Q{x1},{y0} {x1},{y0 + 10} L{x1},{y1 - 10} Q{x1},{y1} {x1 - 10},{y1} ' \
            f'L{x0 + 10},{y1} Q{x0},{y1} {x0},{y1 - 10} L{x0},{y0 + 10} Q{x0},{y0} {x0 + 10},{y0} Z'
    return svg(width, height,
               f'<path d="{outer}{holes}" fill="url(#framewood)" fill-rule="evenodd" class="outline"/>'
               f'<path d="M{x0 + 6},{y0 + 4} L{x1 - 6},{y0 + 4}" stroke="{P["gold"]}" stroke-width="1.5"/>',
               defs=linear("framewood", tint(P["frame"], 0.25), shade(P["frame"], 0.2)))


def yellow(width, height):
    """The golden fill that rises in the current star's slot."""
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#fill)"/>'
               f'<rect width="{width}" height="{height * 0.3:.1f}" y="4" fill="#FFFFFF" opacity="0.25"/>',
               defs=linear("fill", tint(P["gold"], 0.5), shade(P["gold"], 0.1)))


def full_star(width, height):
    """An earned star: its slot filled with gold, as the fill leaves it, and
    the star standing on it."""
    cx, cy = width / 2, height / 2
    r = width * 0.5
    return svg(width, height,
               f'<rect width="{width}" height="{height}" rx="6" fill="url(#slot)"/>'
               f'<path d="{star_path(cx, cy + 1, r * 0.95, r * 0.4)}" fill="url(#star)" class="outline"/>'
               f'<path d="{star_path(cx - 1, cy - 1, r * 0.42, r * 0.2)}" fill="#FFFFFF" opacity="0.45"/>',
               defs=radial("star", "#FFF8D8", tint(P["gold"], 0.2))
               + linear("slot", tint(P["gold"], 0.5), shade(P["gold"], 0.1)))


def plaque(width, height, inner=""):
    return (f'<rect x="5" y="7" width="{width - 8}" height="{height - 10}" rx="16" class="shadow"/>'
            f'<rect x="3" y="3" width="{width - 8}" height="{height - 10}" rx="16" fill="url(#plaque)" '
            f'class="outline"/>'
            f'<rect x="8" y="8" width="{width - 18}" height="{height - 20}" rx="12" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="1.8"/>'
            f'<rect x="20" y="11" width="{width - 44}" height="{height * 0.18:.1f}" rx="6" fill="#FFFFFF" '
            f'opacity="0.14"/>' + inner)


def arrows(cx, cy, size, colour):
    """Two arrows trading places."""
    s = size / 40.0
    return (f'<g transform="translate({cx},{cy}) scale({s:.3f})" fill="{colour}" stroke="{P["ink"]}" '
            f'stroke-width="2" stroke-linejoin="round">'
            f'<path d="M-18,-8 L8,-8 L8,-16 L20,-4 L8,8 L8,0 L-18,0 Z"/>'
            f'<path d="M18,6 L-8,6 L-8,-2 L-20,10 L-8,22 L-8,14 L18,14 Z" transform="translate(0,-3)"/></g>')


def swap(width, height):
    tag_x, tag_y = 112, 80
    inner = (arrows(58, 92, 44, tint(P["gold"], 0.3))
             + f'<rect x="{tag_x}" y="{tag_y}" width="84" height="32" rx="8" fill="url(#parchment)" class="thin"/>')
    return svg(width, height, plaque(width, height, inner),
               defs=linear("plaque", tint(P["claret"], 0.15), shade(P["claret"], 0.35)))


def remix(width, height):
    cx, cy, r = 52, 54, 30
    loop = (f'<g fill="none" stroke-linecap="round">'
            f'<path d="M{cx - r},{cy} A{r},{r} 0 0 1 {cx + r * 0.7:.1f},{cy - r * 0.7:.1f}" stroke="{P["ink"]}" '
            f'stroke-width="11"/>'
            f'<path d="M{cx + r},{cy} A{r},{r} 0 0 1 {cx - r * 0.7:.1f},{cy + r * 0.7:.1f}" stroke="{P["ink"]}" '
            f'stroke-width="11"/>'
            f'<path d="M{cx - r},{cy} A{r},{r} 0 0 1 {cx + r * 0.7:.1f},{cy - r * 0.7:.1f}" '
            f'stroke="{tint(P["gold"], 0.3)}" stroke-width="6"/>'
            f'<path d="M{cx + r},{cy} A{r},{r} 0 0 1 {cx - r * 0.7:.1f},{cy + r * 0.7:.1f}" '
            f'stroke="{tint(P["gold"], 0.3)}" stroke-width="6"/></g>'
            f'<path d="M{cx + r * 0.7 + 10:.1f},{cy - r * 0.7 - 6:.1f} l-4,17 l-15,-9 Z" '
            f'fill="{tint(P["gold"], 0.3)}" class="thin"/>'
            f'<path d="M{cx - r * 0.7 - 10:.1f},{cy + r * 0.7 + 6:.1f} l4,-17 l15,9 Z" '
            f'fill="{tint(P["gold"], 0.3)}" class="thin"/>'
            + grape_cluster(cx, cy - 9, 5, "url(#grape_black)", rows=(3, 2, 1)))
    return svg(width, height, plaque(width, height, loop),
               defs=linear("plaque", tint(P["leaf"], 0.05), shade(P["leaf"], 0.4)))


def button_exit(width, height):
    return svg(width, height, plaque(width, height),
               defs=linear("plaque", tint(P["frame"], 0.2), shade(P["frame"], 0.3)))


def swapcursor(width, height):
    """The pointer in swap mode: two arrows on magenta, the cursor's
    transparent colour, with crisp edges."""
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="#FF00FF"/>'
               f'<g shape-rendering="crispEdges">'
               f'<path d="M2,2 L2,14 L6,10 L9,15 L12,13 L9,8 L14,8 Z" fill="{tint(P["gold"], 0.35)}" '
               f'stroke="{P["ink"]}" stroke-width="1.5"/>'
               + arrows(width * 0.62, height * 0.62, width * 0.62, tint(P["claret"], 0.3)).replace(
                   'stroke-linejoin="round"', 'stroke-linejoin="miter"') + '</g>')


def hand(width, height, with_arrows=False):
    """The tutorial's hand: its fingertip on the picture's centre, the hand
    below and to the right of it."""
    cx, cy = width / 2, height / 2
    s = width / 64.0
    palm = (f'<g transform="translate({cx},{cy}) scale({s:.3f})">'
            f'<path d="M0,0 C-3,0 -5,3 -5,6 L-5,22 C-9,19 -14,19 -15,23 C-16,26 -12,29 -9,33 L-2,42 '
            f'C2,47 8,50 16,50 L22,50 C28,50 31,45 31,38 L31,24 C31,20 28,18 25,19 C25,15 21,13 18,15 '
            f'C17,11 13,10 11,13 L11,6 L5,6 L5,3 C5,1 3,0 0,0 Z" fill="#FFF7E0" class="outline"/>'
            f'<path d="M5,6 L5,24 M11,13 L11,26 M18,15 L18,27 M25,19 L25,29" fill="none" '
            f'stroke="{P["ink"]}" stroke-width="1.6" opacity="0.6"/>'
            f'<path d="M-2,4 L-2,16" stroke="#FFFFFF" stroke-width="2" opacity="0.8"/></g>')
    extra = arrows(cx - 14 * s, cy + 22 * s, 22 * s, tint(P["claret"], 0.3)) if with_arrows else ""
    return svg(width, height, palm + extra)


def note(width, height):
    """The tutorial's note on the side board: parchment with a gold line."""
    return svg(width, height,
               f'<rect x="3" y="5" width="{width - 6}" height="{height - 8}" rx="14" class="shadow"/>'
               f'<rect x="2" y="2" width="{width - 6}" height="{height - 8}" rx="14" fill="url(#parchment)" '
               f'class="outline"/>'
               f'<rect x="8" y="8" width="{width - 18}" height="{height - 20}" rx="10" fill="none" '
               f'stroke="{P["gold"]}" stroke-width="1.6"/>')


def flake(width, height):
    """A crumb of dry leaf."""
    return svg(width, height,
               f'<path d="M3,8 L8,2 L14,6 L12,13 L5,14 Z" fill="#D98A2B" stroke="{shade("#D98A2B", 0.4)}" '
               f'stroke-width="1"/>')


def splinter(width, height):
    """A splinter of twig."""
    return svg(width, height,
               f'<path d="M1,{height / 2} L{width * 0.4:.1f},1 L{width - 1},{height / 2 - 1} '
               f'L{width * 0.5:.1f},{height - 1} Z" fill="{tint(P["wood"], 0.2)}" '
               f'stroke="{shade(P["wood"], 0.4)}" stroke-width="1"/>')


def leafbit(width, height):
    """A small vine leaf blown off the table."""
    return svg(width, height, vine_leaf(width / 2, height / 2, width * 0.9, rotate=20))


if __name__ == "__main__":
    print_picture("selecting.py", {
        "background": background, "table": table, "highlight": highlight, "quality_window": quality_window,
        "yellow": yellow, "full_star": full_star, "swap": swap, "remix": remix, "button_exit": button_exit,
        "swapcursor": swapcursor, "spritecursor": hand,
        "spriteswap": lambda w, h: hand(w, h, True), "tutorial_note": note, "flake": flake, "splinter": splinter,
        "leafbit": leafbit,
    }, sys.argv[1:])
