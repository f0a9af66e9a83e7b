#!/usr/bin/env python3
"""The career HUD's pictures: the wooden status bar across the top with its
menu plaque and round help button, the money tiles and their plaque, the
tab bar at the bottom (the rail behind the tab buttons, the tab buttons in
three states, and each page: a parchment panel in a wooden frame whose own
tab rises at its button's place, with a notch on the right where the money
stands), the goals list's bullet, tick and scroll arrows, the wineries'
supply warnings, the skip-day transition (a vineyard at night, the dial's
plaque, face, quarter and pointer) and the effects' motes.

    hud.py statusbar <width> <height>
    hud.py topbutton <normal|hover|pressed> <width> <height>
    hud.py helpbutton <normal|hover|pressed> <size>
    hud.py digit <width> <height>
    hud.py moneyplaque <width> <height>
    hud.py tabrail <width> <height>
    hud.py tabbutton <goals|blends|inventory|wineries> <normal|hover|pressed> <width> <height>
    hud.py tabpage <goals|blends|inventory|wineries> <width> <height>
    hud.py bullet <size>
    hud.py tick <size>
    hud.py scroll <up|down> <width> <height>
    hud.py supplies <low|none> <size>
    hud.py nightvineyard <width> <height>
    hud.py clockplaque <width> <height>
    hud.py clockface <size>
    hud.py quarter <size>
    hud.py pointer <width> <height>
    hud.py mote <coin|sparkle|star> <size>
"""
import math
import sys

from art import PALETTE as P, grape, linear, radial, shade, svg, tint, vine_leaf
import gui

# The tab bar: its buttons stand in a row at its top, each a tab of this
# width from this left edge, this far apart; the pages' panels begin below.
TABS = ("goals", "blends", "inventory", "wineries")
TAB_LEFT = 20
TAB_STEP = 160
TAB_WIDTH = 150
TAB_ROW = 36
# The money stands at the bar's right end, over the panel's notch.
NOTCH_LEFT = 786
NOTCH_BOTTOM = 74


def plaque_tones(state, colour):
    """Light and dark tone of a plaque and its drop (pressed is 1 px lower)."""
    if state == "hover":
        return tint(colour, 0.6), tint(colour, 0.1), 0
    if state == "pressed":
        return shade(colour, 0.1), shade(colour, 0.35), 1
    if state != "normal":
        sys.exit("hud.py: no state " + state)
    return tint(colour, 0.4), shade(colour, 0.2), 0


def statusbar(width, height):
    """A wooden beam with a gold line along its foot and vine leaves at its
    left end."""
    s = height / 44.0
    leaves = vine_leaf(26 * s, height / 2, 26 * s, -25) + vine_leaf(52 * s, height / 2 + 2 * s, 22 * s, 20)
    grapes = "".join(grape(40 * s + dx * s, height / 2 + (6 + dy) * s, 3.6 * s, "url(#grape_black)")
                     for dx, dy in ((0, 0), (6, 0), (3, 5), (-3, 5), (0, 10)))
    return svg(width, height,
               f'<rect x="0" y="0" width="{width}" height="{height - 4}" fill="url(#wood)"/>'
               f'<path d="M0,{height - 6} L{width},{height - 6}" stroke="{P["gold"]}" stroke-width="2.5"/>'
               f'<path d="M0,{height - 3} L{width},{height - 3}" stroke="{P["ink"]}" stroke-width="2"/>'
               f'<rect x="0" y="{height - 2}" width="{width}" height="2" class="shadow"/>'
               + "".join(f'<path d="M0,{y} Q{width / 3},{y + 2 * s} {width * 2 / 3},{y - s} T{width},{y}" '
                         f'fill="none" stroke="{tint(P["wood"], 0.3)}" stroke-width="1" opacity="0.5"/>'
                         for y, s in ((height * 0.2, 1.5), (height * 0.4, -1), (height * 0.62, 2)))
               + f'<rect x="0" y="0" width="{width}" height="3" fill="{tint(P["wood"], 0.45)}" opacity="0.6"/>'
               + leaves + grapes)


def topbutton(state, width, height):
    """The status bar's menu plaque: the gold plaque of the interface."""
    return gui.button(state, width, height)


def helpbutton(state, size):
    """A round gold coin with a question mark."""
    top, bottom, drop = plaque_tones(state, P["gold"])
    c = size / 2
    r = c - 3
    y = c + drop
    shadow = "" if drop else f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>'
    return svg(size, size,
               shadow + f'<circle cx="{c}" cy="{y}" r="{r}" fill="url(#coin)" class="outline"/>'
               f'<ellipse cx="{c - r * 0.3:.1f}" cy="{y - r * 0.45:.1f}" rx="{r * 0.45:.1f}" ry="{r * 0.22:.1f}" '
               f'class="gloss"/>'
               f'<path d="M{c - r * 0.32:.1f},{y - r * 0.25:.1f} Q{c - r * 0.3:.1f},{y - r * 0.62:.1f} {c:.1f},'
               f'{y - r * 0.62:.1f} Q{c + r * 0.36:.1f},{y - r * 0.62:.1f} {c + r * 0.34:.1f},{y - r * 0.28:.1f} '
               f'Q{c + r * 0.3:.1f},{y - r * 0.02:.1f} {c:.1f},{y + r * 0.12:.1f} L{c:.1f},{y + r * 0.3:.1f}" '
               f'fill="none" stroke="{P["ink"]}" stroke-width="{r * 0.2:.1f}" stroke-linecap="round" '
               f'stroke-linejoin="round"/>'
               f'<circle cx="{c}" cy="{y + r * 0.58:.1f}" r="{r * 0.12:.1f}" fill="{P["ink"]}"/>',
               defs=radial("coin", top, bottom))


def digit(width, height):
    """An ivory tile in a wooden edge hanging by a brass ring: the money's
    digits are printed on its face, from 16 pixels down, centred 25 pixels
    from its left edge. The face fills the tile's right part, under the
    text, and a tile's right edge covers its neighbour's left one."""
    left = 5
    c = (left + width) / 2
    top = 14
    return svg(width, height,
               f'<circle cx="{c}" cy="8" r="5" fill="none" stroke="{P["ink"]}" stroke-width="4"/>'
               f'<circle cx="{c}" cy="8" r="5" fill="none" stroke="url(#gold)" stroke-width="2"/>'
               f'<rect x="{left + 1.5}" y="{top + 3}" width="{width - left - 1.5}" height="{height - top - 5}" rx="6" '
               f'class="shadow"/>'
               f'<rect x="{left + 0.5}" y="{top}" width="{width - left - 1}" height="{height - top - 3}" rx="6" '
               f'fill="url(#wood)" class="outline"/>'
               f'<rect x="{left + 3}" y="{top + 3.5}" width="{width - left - 4}" height="{height - top - 10}" rx="4" '
               f'fill="url(#parchment)" class="thin"/>'
               f'<rect x="{left + 5}" y="{top + 5}" width="{width - left - 8}" height="5" rx="2.5" class="gloss"/>')


def moneyplaque(width, height):
    """The wooden plaque the money's tiles hang on, from a gold rail along
    its top."""
    w, h = width - 4, height - 6
    rail = (f'<path d="M14,13 L{w - 8},13" stroke="{P["ink"]}" stroke-width="4.5" stroke-linecap="round"/>'
            f'<path d="M14,13 L{w - 8},13" stroke="{tint(P["gold"], 0.3)}" stroke-width="2.5" '
            f'stroke-linecap="round"/>')
    return svg(width, height,
               f'<rect x="4" y="5" width="{w}" height="{h}" rx="14" class="shadow"/>'
               f'<rect x="2" y="2" width="{w}" height="{h}" rx="14" fill="url(#wood)" class="outline"/>'
               f'<rect x="8" y="8" width="{w - 12}" height="{h - 12}" rx="10" fill="none" stroke="{P["gold"]}" '
               f'stroke-width="2"/>' + rail)


def tabrail(width, height):
    """The rail the tab buttons stand on, up to the money's notch."""
    y = TAB_ROW - 8
    return svg(width, height,
               f'<rect x="0" y="{y + 2}" width="{NOTCH_LEFT}" height="10" class="shadow"/>'
               f'<rect x="-4" y="{y}" width="{NOTCH_LEFT + 2}" height="10" rx="4" fill="url(#wood)" '
               f'class="outline"/>')


def tab_shape(x, width, top, bottom):
    """A tab with rounded upper corners, open at its foot."""
    r = 10
    return (f"M{x},{bottom} L{x},{top + r} Q{x},{top} {x + r},{top} L{x + width - r},{top} "
            f"Q{x + width},{top} {x + width},{top + r} L{x + width},{bottom}")


def icon(kind, cx, cy):
    """The tab's sign: a ticked scroll, a bottle, a crate, a winery."""
    if kind == "goals":
        return (f'<rect x="{cx - 9}" y="{cy - 10}" width="18" height="20" rx="3" fill="url(#parchment)" '
                f'class="thin"/>'
                f'<path d="M{cx - 5},{cy} L{cx - 1},{cy + 4} L{cx + 6},{cy - 5}" fill="none" stroke="{P["leaf"]}" '
                f'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    if kind == "blends":
        return (f'<path d="M{cx - 3},{cy - 12} L{cx + 3},{cy - 12} L{cx + 3},{cy - 5} Q{cx + 7},{cy - 2} '
                f'{cx + 7},{cy + 3} L{cx + 7},{cy + 11} L{cx - 7},{cy + 11} L{cx - 7},{cy + 3} '
                f'Q{cx - 7},{cy - 2} {cx - 3},{cy - 5} Z" fill="{P["claret"]}" class="thin"/>'
                f'<rect x="{cx - 5}" y="{cy + 1}" width="10" height="6" fill="{P["parchment"]}"/>')
    if kind == "inventory":
        return (f'<rect x="{cx - 10}" y="{cy - 8}" width="20" height="17" fill="url(#wood)" class="thin"/>'
                f'<path d="M{cx - 10},{cy} L{cx + 10},{cy} M{cx - 10},{cy - 8} L{cx + 10},{cy + 9}" '
                f'stroke="{P["ink"]}" stroke-width="1.3"/>')
    if kind == "wineries":
        return (f'<path d="M{cx - 10},{cy + 10} L{cx - 10},{cy - 2} L{cx},{cy - 11} L{cx + 10},{cy - 2} '
                f'L{cx + 10},{cy + 10} Z" fill="{P["parchment_shade"]}" class="thin"/>'
                f'<path d="M{cx - 12},{cy - 1} L{cx},{cy - 12} L{cx + 12},{cy - 1}" fill="none" '
                f'stroke="{P["italy"]}" stroke-width="3.5" stroke-linecap="round"/>'
                f'<rect x="{cx - 3}" y="{cy + 2}" width="6" height="8" fill="{P["wood"]}"/>')
    sys.exit("hud.py: no tab " + kind)


def tabbutton(kind, state, width, height):
    """A wooden tab, lighter under the mouse, darker and lower when pressed;
    its sign at the left, the label's room beside it."""
    top, bottom, drop = plaque_tones(state, P["wood"])
    return svg(width, height,
               f'<path d="{tab_shape(2, width - 4, 2 + drop, height + 2)}" fill="url(#tab)" class="outline"/>'
               f'<path d="M10,{6 + drop} L{width - 10},{6 + drop}" stroke="{tint(P["wood"], 0.5)}" '
               f'stroke-width="2" stroke-linecap="round" opacity="0.6"/>'
               + icon(kind, 22, height / 2 + 2 + drop),
               defs=linear("tab", top, bottom))


def tabpage(kind, width, height):
    """The page of a tab: a parchment panel in its wooden frame below the
    row of buttons, its own tab rising in parchment where its button was,
    and a notch at the right end where the money stands."""
    x = TAB_LEFT + TAB_STEP * TABS.index(kind)
    top, frame, r = TAB_ROW, 12, 16
    outer = (f"M0,{height + 4} L0,{top + r} Q0,{top} {r},{top} L{x},{top} "
             f"L{x},{4 + r} Q{x},4 {x + r},4 L{x + TAB_WIDTH - r},4 Q{x + TAB_WIDTH},4 {x + TAB_WIDTH},{4 + r} "
             f"L{x + TAB_WIDTH},{top} L{NOTCH_LEFT - r},{top} Q{NOTCH_LEFT},{top} {NOTCH_LEFT},{top + r} "
             f"L{NOTCH_LEFT},{NOTCH_BOTTOM - r} Q{NOTCH_LEFT},{NOTCH_BOTTOM} {NOTCH_LEFT + r},{NOTCH_BOTTOM} "
             f"L{width},{NOTCH_BOTTOM} L{width},{height + 4} Z")
    inner_top = top + frame
    inner = (f'<rect x="{frame}" y="{inner_top}" width="{NOTCH_LEFT - 2 * frame}" '
             f'height="{height - inner_top - frame}" rx="10" fill="url(#parchment)" class="thin"/>'
             f'<rect x="{NOTCH_LEFT - frame - 6}" y="{NOTCH_BOTTOM + frame}" '
             f'width="{width - NOTCH_LEFT - 6}" height="{height - NOTCH_BOTTOM - 2 * frame}" rx="10" '
             f'fill="url(#parchment)"/>'
             f'<path d="M{NOTCH_LEFT - frame - 6},{NOTCH_BOTTOM + frame + 10} L{NOTCH_LEFT - frame - 6},'
             f'{height - frame - 10}" stroke="{P["parchment_shade"]}" stroke-width="1"/>')
    gold = (f'<rect x="{frame + 5}" y="{inner_top + 5}" width="{NOTCH_LEFT - 2 * frame - 10}" '
            f'height="{height - inner_top - frame - 10}" rx="7" fill="none" stroke="{P["gold"]}" '
            f'stroke-width="1.6"/>')
    if kind == "inventory":
        # The inventory's row of cells runs under the money: one parchment
        # from the left edge to the right, stepped down below the notch.
        right = width - 24
        bottom = height - frame
        panel = stepped(frame, inner_top, NOTCH_LEFT - frame, NOTCH_BOTTOM + frame, right, bottom, 10)
        line = stepped(frame + 5, inner_top + 5, NOTCH_LEFT - frame - 5, NOTCH_BOTTOM + frame + 5, right - 5,
                       bottom - 5, 7)
        inner = f'<path d="{panel}" fill="url(#page)" class="thin"/>'
        gold = f'<path d="{line}" fill="none" stroke="{P["gold"]}" stroke-width="1.6"/>'
    # The tab's face: parchment, joined to the panel below it.
    face = (f'<path d="{tab_shape(x + 7, TAB_WIDTH - 14, 10, inner_top + 2)}" fill="url(#parchment)" '
            f'stroke="none"/>')
    return svg(width, height,
               f'<path d="{outer}" class="shadow" transform="translate(0 -2)"/>'
               f'<path d="{outer}" fill="url(#wood)" class="outline"/>'
               + inner + face + gold + icon(kind, x + 24, TAB_ROW / 2 + 4),
               defs=(f'<linearGradient id="page" gradientUnits="userSpaceOnUse" x1="0" y1="{inner_top}" x2="0" '
                     f'y2="{height}"><stop offset="0" stop-color="{P["highlight"]}"/>'
                     f'<stop offset="1" stop-color="{P["parchment_shade"]}"/></linearGradient>'))


def stepped(left, top, step_x, step_y, right, bottom, r):
    """A panel whose top steps down at step_x from top to step_y, with
    rounded outer corners."""
    return (f"M{left},{top + r} Q{left},{top} {left + r},{top} L{step_x - r},{top} Q{step_x},{top} {step_x},{top + r} "
            f"L{step_x},{step_y} L{right - r},{step_y} Q{right},{step_y} {right},{step_y + r} "
            f"L{right},{bottom - r} Q{right},{bottom} {right - r},{bottom} L{left + r},{bottom} "
            f"Q{left},{bottom} {left},{bottom - r} Z")


def bullet(size):
    """A small gold ring before each step of a goal."""
    c = size / 2
    return svg(size, size,
               f'<circle cx="{c}" cy="{c}" r="{c - 2.5}" fill="{P["parchment"]}" stroke="{P["gold"]}" '
               f'stroke-width="2.5"/>'
               f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="none" stroke="{P["ink"]}" stroke-width="1"/>')


def tick(size):
    """A green tick with a dark edge, over a step that is done."""
    s = size / 40.0
    shape = "M7,21 L16,31 L34,9"
    return svg(size, size,
               f'<g transform="scale({s:.3f})">'
               f'<path d="{shape}" fill="none" stroke="{P["ink"]}" stroke-width="11" stroke-linecap="round" '
               f'stroke-linejoin="round"/>'
               f'<path d="{shape}" fill="none" stroke="{P["young_leaf"]}" stroke-width="6" stroke-linecap="round" '
               f'stroke-linejoin="round"/></g>')


def scroll(direction, width, height):
    """A small gold plaque with an arrow up or down."""
    if direction not in ("up", "down"):
        sys.exit("hud.py: no scroll direction " + direction)
    cx, cy = width / 2, height / 2
    d = -1 if direction == "up" else 1
    arrow = (f"M{cx - 7},{cy - 3 * d} L{cx},{cy + 4 * d} L{cx + 7},{cy - 3 * d}")
    return svg(width, height,
               f'<rect x="3" y="3" width="{width - 5}" height="{height - 5}" rx="7" class="shadow"/>'
               f'<rect x="1.5" y="1.5" width="{width - 5}" height="{height - 5}" rx="7" fill="url(#gold)" '
               f'class="outline"/>'
               f'<path d="{arrow}" fill="none" stroke="{P["ink"]}" stroke-width="3.5" stroke-linecap="round" '
               f'stroke-linejoin="round"/>')


def supplies(level, size):
    """A crate under a warning sign: amber when supplies run low, claret
    with a cross when a winery has stopped."""
    colour = P["gold"] if level == "low" else P["red_wine"] if level == "none" else None
    if colour is None:
        sys.exit("hud.py: no supplies level " + level)
    c = size / 2
    crate = (f'<rect x="{size * 0.12:.1f}" y="{size * 0.5:.1f}" width="{size * 0.5:.1f}" '
             f'height="{size * 0.4:.1f}" fill="url(#wood)" class="thin"/>'
             f'<path d="M{size * 0.12:.1f},{size * 0.7:.1f} L{size * 0.62:.1f},{size * 0.7:.1f}" '
             f'stroke="{P["ink"]}" stroke-width="1.2"/>')
    sx, sy, sr = size * 0.62, size * 0.42, size * 0.36
    sign = (f'<path d="M{sx},{sy - sr} L{sx + sr},{sy + sr * 0.75} L{sx - sr},{sy + sr * 0.75} Z" '
            f'fill="{colour}" class="outline"/>')
    if level == "low":
        mark = (f'<path d="M{sx},{sy - sr * 0.35} L{sx},{sy + sr * 0.25}" stroke="{P["ink"]}" '
                f'stroke-width="{size * 0.08:.1f}" stroke-linecap="round"/>'
                f'<circle cx="{sx}" cy="{sy + sr * 0.5:.1f}" r="{size * 0.04:.1f}" fill="{P["ink"]}"/>')
    else:
        k = sr * 0.28
        mark = (f'<path d="M{sx - k},{sy - k * 0.6} L{sx + k},{sy + k * 1.4} M{sx + k},{sy - k * 0.6} '
                f'L{sx - k},{sy + k * 1.4}" stroke="{P["highlight"]}" stroke-width="{size * 0.08:.1f}" '
                f'stroke-linecap="round"/>')
    return svg(size, size, crate + sign + mark)


def nightvineyard(width, height):
    """The vineyard of the backdrop by night: a deep blue sky with stars and
    a crescent moon, hills and rows of vines in moonlight."""
    night = shade(P["water"], 0.55)
    sky = linear("night", shade(P["black_grape"], 0.55), night)
    stars = "".join(f'<circle cx="{(i * 137.5) % width:.0f}" cy="{(i * 61.7) % (height * 0.45):.0f}" '
                    f'r="{0.8 + (i % 3) * 0.5:.1f}" fill="{P["highlight"]}" opacity="{0.45 + (i % 4) * 0.15:.2f}"/>'
                    for i in range(1, 90))
    moon_x, moon_y, moon_r = width * 0.78, height * 0.17, height * 0.07
    # The crescent: the lit disc with a second disc cut out of it.
    crescent = (f'<mask id="crescent"><circle cx="{moon_x:.0f}" cy="{moon_y:.0f}" r="{moon_r:.0f}" fill="#FFFFFF"/>'
                f'<circle cx="{moon_x + moon_r * 0.45:.0f}" cy="{moon_y - moon_r * 0.2:.0f}" r="{moon_r:.0f}" '
                f'fill="#000000"/></mask>')
    halo = ('<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{P["haze"]}" stop-opacity="0.25"/>'
            f'<stop offset="1" stop-color="{P["haze"]}" stop-opacity="0"/></radialGradient>')
    moon = (f'<circle cx="{moon_x:.0f}" cy="{moon_y:.0f}" r="{moon_r * 2.6:.0f}" fill="url(#halo)"/>'
            f'<circle cx="{moon_x:.0f}" cy="{moon_y:.0f}" r="{moon_r:.0f}" fill="{P["highlight"]}" '
            f'mask="url(#crescent)"/>')
    return svg(width, height,
               f'<rect width="{width}" height="{height}" fill="url(#night)"/>' + stars + moon
               + gui.hill("far", width, height, height * 0.55, 22, shade(P["hills"], 0.55), 0.4)
               + gui.hill("middle", width, height, height * 0.65, 30, shade(P["hills"], 0.65), 2.1, 4,
                          shade(P["hills"], 0.8))
               + gui.hill("near", width, height, height * 0.8, 26, shade(P["leaf"], 0.7), 4.0, 4,
                          shade(P["leaf"], 0.85)),
               defs=sky + crescent + halo)


def clockplaque(width, height):
    """The wooden plaque behind the dial."""
    return gui.panel(width, height)


# The pie of the dial: its quarters are discs of this radius about the
# centre; the face keeps the ring inside the marks free for them.
PIE_RADIUS = 32


def clockface(size):
    """A parchment face in a gold rim with twelve marks round a paler
    inner disc, where the wine pie fills."""
    c = size / 2
    r = c - 3
    marks = "".join(
        f'<path d="M{c + (r - 5) * math.sin(a):.1f},{c - (r - 5) * math.cos(a):.1f} '
        f'L{c + (r - (12 if i % 3 == 0 else 9)) * math.sin(a):.1f},'
        f'{c - (r - (12 if i % 3 == 0 else 9)) * math.cos(a):.1f}" stroke="{P["ink"]}" '
        f'stroke-width="{3 if i % 3 == 0 else 1.6}" stroke-linecap="round"/>'
        for i, a in ((i, i * math.pi / 6) for i in range(12)))
    inner = radial("inner", P["highlight"], P["parchment"], 0.5, 0.5, 0.5)
    return svg(size, size,
               f'<circle cx="{c + 1}" cy="{c + 2}" r="{r}" class="shadow"/>'
               f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#gold)" class="outline"/>'
               f'<circle cx="{c}" cy="{c}" r="{r - 4}" fill="url(#parchment)" class="thin"/>'
               f'<circle cx="{c}" cy="{c}" r="{PIE_RADIUS + 1}" fill="url(#inner)" '
               f'stroke="{P["parchment_shade"]}" stroke-width="1.5"/>' + marks,
               defs=inner)


def quarter(size):
    """A quarter disc of wine about the top-left corner (the dial's centre),
    filling the square right of and below it: light at the centre, deep at
    the rim, so that four of them, each turned, make one even disc."""
    r = size - 0.5
    wine = (f'<radialGradient id="wine" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="{size}">'
            f'<stop offset="0" stop-color="{tint(P["red_wine"], 0.35)}"/>'
            f'<stop offset="1" stop-color="{P["claret"]}"/></radialGradient>')
    return svg(size, size,
               f'<path d="M0,0 L{r},0 A{r},{r} 0 0 1 0,{r} Z" fill="url(#wine)"/>'
               f'<path d="M{r - 0.75},0 A{r - 0.75},{r - 0.75} 0 0 1 0,{r - 0.75}" fill="none" '
               f'stroke="{shade(P["claret"], 0.3)}" stroke-width="1.5"/>',
               defs=wine)


def pointer(width, height):
    """The hand: its point at the top, its pivot (the hub) 7 px from the
    left and 8 px above the foot, which the dial puts on its centre."""
    c = width / 2
    hub = height - 8
    return svg(width, height,
               f'<path d="M{c},1.5 L{c + 2.5},{hub - 10} L{c + 3},{hub} L{c},{height - 1.5} L{c - 3},{hub} '
               f'L{c - 2.5},{hub - 10} Z" fill="{P["claret"]}" class="thin"/>'
               f'<circle cx="{c}" cy="{hub}" r="4.5" fill="url(#gold)" class="thin"/>')


def mote(kind, size):
    """The effects' particles: a gold coin, a white sparkle, a gold star."""
    c = size / 2
    if kind == "coin":
        return svg(size, size,
                   f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="url(#gold)" class="thin"/>'
                   f'<circle cx="{c}" cy="{c}" r="{c * 0.55:.1f}" fill="none" stroke="{shade(P["gold"], 0.35)}" '
                   f'stroke-width="1.2"/>'
                   f'<ellipse cx="{c * 0.75:.1f}" cy="{c * 0.65:.1f}" rx="{c * 0.35:.1f}" ry="{c * 0.18:.1f}" '
                   f'class="gloss"/>')
    if kind == "sparkle":
        glow = radial("glow", "#FFFFFF", P["white_wine"], 0.5, 0.5, 0.5)
        ray = c * 0.95
        return svg(size, size,
                   f'<circle cx="{c}" cy="{c}" r="{c * 0.45:.1f}" fill="url(#glow)" opacity="0.8"/>'
                   f'<path d="M{c},{c - ray} Q{c + 1.5},{c - 1.5} {c + ray},{c} Q{c + 1.5},{c + 1.5} {c},{c + ray} '
                   f'Q{c - 1.5},{c + 1.5} {c - ray},{c} Q{c - 1.5},{c - 1.5} {c},{c - ray} Z" fill="#FFFFFF"/>',
                   defs=glow)
    if kind == "star":
        points = " ".join(f"{c + (c - 2 if i % 2 == 0 else c * 0.45) * math.sin(i * math.pi / 5):.1f},"
                          f"{c - (c - 2 if i % 2 == 0 else c * 0.45) * math.cos(i * math.pi / 5):.1f}"
                          for i in range(10))
        return svg(size, size, f'<polygon points="{points}" fill="url(#gold)" class="thin"/>')
    sys.exit("hud.py: no mote " + kind)


def main(args):
    pictures = {
        "statusbar": (2, lambda a: statusbar(int(a[0]), int(a[1]))),
        "topbutton": (3, lambda a: topbutton(a[0], int(a[1]), int(a[2]))),
        "helpbutton": (2, lambda a: helpbutton(a[0], int(a[1]))),
        "digit": (2, lambda a: digit(int(a[0]), int(a[1]))),
        "moneyplaque": (2, lambda a: moneyplaque(int(a[0]), int(a[1]))),
        "tabrail": (2, lambda a: tabrail(int(a[0]), int(a[1]))),
        "tabbutton": (4, lambda a: tabbutton(a[0], a[1], int(a[2]), int(a[3]))),
        "tabpage": (3, lambda a: tabpage(a[0], int(a[1]), int(a[2]))),
        "bullet": (1, lambda a: bullet(int(a[0]))),
        "tick": (1, lambda a: tick(int(a[0]))),
        "scroll": (3, lambda a: scroll(a[0], int(a[1]), int(a[2]))),
        "supplies": (2, lambda a: supplies(a[0], int(a[1]))),
        "nightvineyard": (2, lambda a: nightvineyard(int(a[0]), int(a[1]))),
        "clockplaque": (2, lambda a: clockplaque(int(a[0]), int(a[1]))),
        "clockface": (1, lambda a: clockface(int(a[0]))),
        "quarter": (1, lambda a: quarter(int(a[0]))),
        "pointer": (2, lambda a: pointer(int(a[0]), int(a[1]))),
        "mote": (2, lambda a: mote(a[0], int(a[1]))),
    }
    if not args or args[0] not in pictures or len(args) != pictures[args[0]][0] + 1:
        sys.exit(__doc__)
    sys.stdout.write(pictures[args[0]][1](args[1:]))


if __name__ == "__main__":
    main(sys.argv[1:])
