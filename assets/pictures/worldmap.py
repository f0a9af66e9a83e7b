#!/usr/bin/env python3
"""The world map's pictures: the map itself (sea, lands, the routes between
the places and the inset of southern Africa, in a wooden frame), each
country's picture that lies over its land, each place's stamp with its
click mask, the train and plane tickets, and the frames of the traveller
shown while a journey runs.

Places, their positions and their routes come from data/worldmap.xml, so
that the pictures lie where the map puts them.

    worldmap.py bg <worldmap.xml> <width> <height>
    worldmap.py country <worldmap.xml> <place> <width> <height>
    worldmap.py stamp <place> <size w> <size h> [--out <file.svg>]
    worldmap.py stamp_hit <place> <w> <h>
    worldmap.py ticket <train|plane> <w> <h>
    worldmap.py travel <train|plane> <frame> <w> <h> [--out <file.svg>]
    worldmap.py layout            (each country's box on the map)
"""
import math
import random
import sys
import xml.etree.ElementTree as ElementTree

import geography as geo
from art import PALETTE as P, linear, mix, radial, shade, svg, tint

INK = P["ink"]
SEA_TOP, SEA_BOTTOM = mix(P["sky"], P["water"], 0.35), mix(P["water"], P["portugal"], 0.25)
LAND_LIGHT, LAND_DARK = tint(P["dry_soil"], 0.55), mix(P["dry_soil"], P["hills"], 0.35)
FRAME = 12  # the map's wooden frame


# --- curves -----------------------------------------------------------------

def smooth(points, closed=True):
    """A soft path through the points (Catmull-Rom turned into Béziers)."""
    n = len(points)
    if n < 3:
        return ""
    d = [f"M{points[0][0]:.1f},{points[0][1]:.1f}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}")
    return " ".join(d) + (" Z" if closed else "")


def projected(polygons, project, dx=0.0, dy=0.0):
    return [[(x - dx, y - dy) for x, y in (project(lon, lat) for lon, lat in polygon)] for polygon in polygons]


def shape_path(polygons):
    return " ".join(smooth(polygon) for polygon in polygons)


def inside(point, polygon):
    x, y = point
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


# --- the map's data -----------------------------------------------------------

def read_places(path):
    root = ElementTree.parse(path).getroot()
    places = {}
    for place in root.find("places"):
        def point(name):
            node = place.find(name)
            return (int(node.findtext("x", "0")), int(node.findtext("y", "0"))) if node is not None else (0, 0)
        routes = {}
        for kind in ("distances", "prices", "vehicles"):
            node = place.find(kind)
            for other, value in (node.attrib.items() if node is not None else []):
                routes.setdefault(other, {})[kind] = int(value)
        places[place.tag] = {"stamp": point("stamp"), "country": point("country"), "routes": routes}
    return places


def country_box(country, margin=6):
    polygons = projected(geo.COUNTRIES[country], geo.projection(country))
    xs = [x for polygon in polygons for x, _ in polygon]
    ys = [y for polygon in polygons for _, y in polygon]
    left, top = int(min(xs)) - margin, int(min(ys)) - margin
    return left, top, int(max(xs)) + margin - left + 1, int(max(ys)) + margin - top + 1


# --- small motifs ------------------------------------------------------------

def cypress(x, ground, height, colour=None):
    colour = colour or shade(P["leaf"], 0.35)
    w = height / 5.5
    return (f'<path d="M{x:.1f},{ground - height:.1f} C{x + w:.1f},{ground - height * 0.6:.1f} '
            f'{x + w * 1.1:.1f},{ground - height * 0.15:.1f} {x:.1f},{ground:.1f} '
            f'C{x - w * 1.1:.1f},{ground - height * 0.15:.1f} {x - w:.1f},{ground - height * 0.6:.1f} '
            f'{x:.1f},{ground - height:.1f} Z" fill="{colour}" class="thin"/>')


def poplar(x, ground, height):
    return cypress(x, ground, height, mix(P["leaf"], P["young_leaf"], 0.4))


def house(x, ground, w, h, wall, roof, timbered=False, gable=False, tower=False):
    """A little house standing on (x, ground), its door at the middle."""
    out = [f'<rect x="{x - w / 2:.1f}" y="{ground - h:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{wall}" class="thin"/>']
    if gable:
        # a Cape Dutch gable: a curved front rising over the roof
        gx = w * 0.22
        out.append(f'<path d="M{x - w / 2 - 2:.1f},{ground - h:.1f} L{x + w / 2 + 2:.1f},{ground - h:.1f} '
                   f'L{x + w / 2 - 4:.1f},{ground - h - h * 0.55:.1f} L{x - w / 2 + 4:.1f},{ground - h - h * 0.55:.1f} Z" '
                   f'fill="{roof}" class="thin"/>')
        out.append(f'<path d="M{x - gx:.1f},{ground - h + 1:.1f} C{x - gx:.1f},{ground - h - h * 0.6:.1f} '
                   f'{x - gx * 0.4:.1f},{ground - h - h * 0.5:.1f} {x:.1f},{ground - h - h * 0.85:.1f} '
                   f'C{x + gx * 0.4:.1f},{ground - h - h * 0.5:.1f} {x + gx:.1f},{ground - h - h * 0.6:.1f} '
                   f'{x + gx:.1f},{ground - h + 1:.1f} Z" fill="{wall}" class="thin"/>')
    else:
        out.append(f'<path d="M{x - w / 2 - 3:.1f},{ground - h:.1f} L{x:.1f},{ground - h - h * 0.7:.1f} '
                   f'L{x + w / 2 + 3:.1f},{ground - h:.1f} Z" fill="{roof}" class="thin"/>')
    if timbered:
        t = shade(P["wood"], 0.3)
        out.append(f'<path d="M{x - w / 2:.1f},{ground - h / 2:.1f} H{x + w / 2:.1f} '
                   f'M{x - w / 2:.1f},{ground - h:.1f} L{x - w / 6:.1f},{ground - h / 2:.1f} '
                   f'M{x + w / 2:.1f},{ground - h:.1f} L{x + w / 6:.1f},{ground - h / 2:.1f} '
                   f'M{x:.1f},{ground - h:.1f} V{ground - h / 2:.1f}" stroke="{t}" stroke-width="1.6" fill="none"/>')
    if tower:
        tw = w * 0.32
        out.append(f'<rect x="{x + w / 2 - tw:.1f}" y="{ground - h * 1.7:.1f}" width="{tw:.1f}" height="{h * 1.7:.1f}" '
                   f'fill="{wall}" class="thin"/>'
                   f'<path d="M{x + w / 2 - tw - 2:.1f},{ground - h * 1.7:.1f} L{x + w / 2 - tw / 2:.1f},'
                   f'{ground - h * 2.4:.1f} L{x + w / 2 + 2:.1f},{ground - h * 1.7:.1f} Z" fill="{roof}" class="thin"/>')
    out.append(f'<rect x="{x - w * 0.08:.1f}" y="{ground - h * 0.45:.1f}" width="{w * 0.16:.1f}" '
               f'height="{h * 0.45:.1f}" rx="{w * 0.06:.1f}" fill="{INK}" opacity="0.75"/>')
    return "".join(out)


def boat(x, y, s):
    """A rabelo boat of the Douro with its square sail."""
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})">'
            f'<path d="M-22,0 C-14,8 14,8 24,-4 L14,-2 L-16,-2 Z" fill="{P["wood"]}" class="thin"/>'
            f'<path d="M0,-2 V-30" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M-12,-27 H12 L10,-8 H-10 Z" fill="{P["highlight"]}" class="thin"/>'
            f'<path d="M-9,-20 H9 M-9,-14 H9" stroke="{P["portugal"]}" stroke-width="2.2"/></g>')


def mountain(x, ground, w, h, colour, snow=True, flat=False):
    top = (f'L{x - w * 0.22:.1f},{ground - h:.1f} L{x + w * 0.22:.1f},{ground - h:.1f}' if flat
           else f'L{x:.1f},{ground - h:.1f}')
    out = f'<path d="M{x - w / 2:.1f},{ground:.1f} {top} L{x + w / 2:.1f},{ground:.1f} Z" fill="{colour}" class="thin"/>'
    if snow and not flat:
        out += (f'<path d="M{x - w * 0.13:.1f},{ground - h * 0.74:.1f} L{x:.1f},{ground - h:.1f} '
                f'L{x + w * 0.13:.1f},{ground - h * 0.74:.1f} L{x + w * 0.04:.1f},{ground - h * 0.8:.1f} '
                f'L{x - w * 0.04:.1f},{ground - h * 0.7:.1f} Z" fill="{P["highlight"]}"/>')
    return out


def protea(x, y, r):
    petals = []
    for i in range(9):
        a = math.radians(-90 + (i - 4) * 22)
        px, py = x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55
        petals.append(f'<ellipse cx="{px:.1f}" cy="{py:.1f}" rx="{r * 0.22:.1f}" ry="{r * 0.55:.1f}" '
                      f'transform="rotate({math.degrees(a) + 90:.1f} {px:.1f} {py:.1f})" '
                      f'fill="{P["south_africa"]}" class="thin"/>')
    return ("".join(petals)
            + f'<ellipse cx="{x:.1f}" cy="{y - r * 0.1:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.45:.1f}" '
              f'fill="{tint(P["south_africa"], 0.6)}" class="thin"/>'
            + f'<path d="M{x - r * 0.5:.1f},{y + r * 0.45:.1f} C{x - r * 0.2:.1f},{y + r * 0.75:.1f} '
              f'{x + r * 0.2:.1f},{y + r * 0.75:.1f} {x + r * 0.5:.1f},{y + r * 0.45:.1f}" fill="none" '
              f'stroke="{P["leaf"]}" stroke-width="3"/>')


def vines(x, y, rows, length, colour=None):
    colour = colour or P["leaf"]
    return "".join(f'<path d="M{x:.1f},{y + i * 5:.1f} h{length:.1f}" stroke="{colour}" stroke-width="2.4" '
                   f'stroke-dasharray="3 2" stroke-linecap="round"/>' for i in range(rows))


def hill_town(x, ground, s):
    wall, roof = tint(P["parchment_shade"], 0.3), P["italy"]
    return (f'<g transform="translate({x:.1f},{ground:.1f}) scale({s:.2f})">'
            f'<path d="M-26,0 C-18,-14 18,-14 26,0 Z" fill="{P["hills"]}" class="thin"/>'
            + house(-9, -8, 12, 9, wall, roof) + house(7, -9, 13, 10, wall, roof, tower=True)
            + '</g>')


# --- the motifs each country's picture and stamp carry ------------------------

def motif(country, x, y, s):
    """The country's emblem for its stamp, centred on (x, y) at scale s."""
    p = P
    ground = 22
    if country == "italy":
        body = (f'<path d="M-46,{ground} C-30,-2 -4,-6 12,6 C22,0 38,0 46,{ground} Z" fill="{p["hills"]}" class="thin"/>'
                + house(-4, 4, 16, 11, tint(p["parchment_shade"], 0.3), p["italy"])
                + house(12, 6, 14, 9, tint(p["parchment_shade"], 0.3), p["italy"], tower=True)
                + cypress(-28, ground - 2, 34) + cypress(-20, ground, 26) + cypress(32, ground, 30))
    elif country == "france":
        body = (f'<path d="M-46,{ground} C-20,6 20,6 46,{ground} Z" fill="{p["hills"]}" class="thin"/>'
                + f'<rect x="-46" y="{ground - 6}" width="92" height="6" fill="{tint(p["france"], 0.35)}"/>'
                + house(0, 12, 34, 16, tint(p["parchment_shade"], 0.35), shade(p["france"], 0.35), tower=True)
                + f'<rect x="-24" y="-10" width="9" height="22" fill="{tint(p["parchment_shade"], 0.35)}" class="thin"/>'
                + f'<path d="M-26,-10 L-19.5,-22 L-13,-10 Z" fill="{shade(p["france"], 0.35)}" class="thin"/>'
                + poplar(-36, ground - 4, 34) + poplar(36, ground - 4, 32))
    elif country == "germany":
        body = (f'<path d="M-46,-8 L-6,{ground} L-46,{ground} Z" fill="{p["hills"]}" class="thin"/>'
                + "".join(f'<path d="M{-44 + i * 8},{-4 + i * 6} h10" stroke="{p["leaf"]}" stroke-width="2.5"/>'
                          for i in range(4))
                + f'<path d="M-12,{ground} C0,12 20,14 46,10 L46,{ground} Z" fill="{p["water"]}" class="thin"/>'
                + house(20, 6, 22, 16, p["highlight"], shade(p["germany"], 0.1), timbered=True)
                + house(38, 4, 12, 12, p["highlight"], shade(p["germany"], 0.1), timbered=True))
    elif country == "portugal":
        body = (f'<path d="M-46,{ground} C-30,-8 -10,-8 0,6 L0,{ground} Z" fill="{p["hills"]}" class="thin"/>'
                + vines(-40, 6, 3, 26)
                + house(-14, -2, 16, 10, p["highlight"], p["italy"])
                + f'<path d="M-46,{ground} C-10,8 20,10 46,12 L46,{ground} Z" fill="{p["water"]}" class="thin"/>'
                + boat(18, 14, 0.75))
    else:
        body = (mountain(-14, ground, 70, 30, shade(p["hills"], 0.15), snow=False, flat=True)
                + f'<path d="M-46,{ground} C-20,10 20,10 46,{ground} Z" fill="{p["hills"]}" class="thin"/>'
                + house(-14, ground - 2, 30, 12, p["highlight"], shade(p["hills"], 0.45), gable=True)
                + protea(28, 2, 16))
    return f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.3f})">{body}</g>'


def country_motifs(country, project, dx, dy):
    """Small pictures on the country's land, at places given by longitude and latitude."""
    def at(lon, lat):
        x, y = project(lon, lat)
        return x - dx, y - dy
    out = []
    if country == "italy":
        x, y = at(16.0, 40.55)
        out += [hill_town(x, y, 0.7), cypress(x - 22, y + 4, 20), cypress(x - 16, y + 6, 14), cypress(x + 23, y + 5, 18)]
        x, y = at(16.4, 39.0)
        out += [cypress(x, y, 16), cypress(x + 6, y + 2, 11)]
        x, y = at(16.6, 41.2)
        out += [vines(x - 8, y - 4, 3, 20)]
        x, y = at(14.1, 37.55)
        out += [vines(x - 14, y - 6, 3, 26)]
        x, y = at(9.0, 40.2)
        out += [cypress(x, y, 16), cypress(x + 7, y + 2, 11)]
    elif country == "france":
        x, y = at(0.7, 47.35)
        out += [house(x, y, 28, 13, tint(P["parchment_shade"], 0.35), shade(P["france"], 0.35), tower=True),
                poplar(x - 26, y, 26), poplar(x - 19, y + 2, 20), poplar(x + 28, y, 24)]
        x, y = at(5.0, 44.1)
        out += [f'<path d="M{x - 30:.1f},{y - 4 + i * 6:.1f} h56" stroke="{P["france"]}" stroke-width="3.5" '
                f'stroke-dasharray="4 2.5" stroke-linecap="round"/>' for i in range(3)]
        x, y = at(-0.6, 44.8)
        out += [vines(x - 16, y - 4, 3, 30)]
        x, y = at(4.6, 49.2)
        out += [vines(x - 14, y - 4, 3, 28)]
    elif country == "germany":
        x, y = at(7.6, 50.15)
        out += ["".join(f'<path d="M{x - 22 + i * 6:.1f},{y - 16 + i * 6:.1f} h12" stroke="{P["leaf"]}" '
                        f'stroke-width="2.6" stroke-linecap="round"/>' for i in range(4)),
                f'<path d="M{x - 4:.1f},{y - 22:.1f} C{x + 8:.1f},{y - 6:.1f} {x - 6:.1f},{y + 8:.1f} {x + 6:.1f},{y + 22:.1f}" '
                f'stroke="{P["water"]}" stroke-width="4" fill="none" stroke-linecap="round"/>']
        x, y = at(10.4, 52.2)
        out += [house(x - 10, y, 20, 14, P["highlight"], shade(P["germany"], 0.1), timbered=True),
                house(x + 12, y + 2, 16, 12, P["highlight"], shade(P["germany"], 0.1), timbered=True)]
        x, y = at(11.7, 48.3)
        out += [vines(x - 16, y - 4, 3, 30)]
    elif country == "portugal":
        x, y = at(-7.8, 41.15)
        out += [vines(x - 14, y - 10, 3, 24), boat(x + 4, y + 10, 0.55)]
        x, y = at(-8.0, 38.6)
        out += [house(x, y, 16, 10, P["highlight"], P["italy"])]
    else:
        x, y = at(19.3, -33.9)
        out += [mountain(x, y, 34, 12, shade(P["hills"], 0.15), snow=False, flat=True)]
        x, y = at(24.2, -31.0)
        out += [house(x, y, 24, 10, P["highlight"], shade(P["hills"], 0.45), gable=True), vines(x - 12, y + 4, 2, 24)]
        x, y = at(29.6, -25.2)
        out += [protea(x, y, 10)]
    return "".join(out)


# --- the country pictures -----------------------------------------------------

def country(places, name, width, height):
    left, top = places[name]["country"]
    box = country_box(name)
    if box != (left, top, width, height):
        sys.exit(f"worldmap.py: {name}'s picture is {box[2]} x {box[3]} at ({box[0]}, {box[1]}) on the map; "
                 f"data/worldmap.xml and worldmap.cmake must say so")
    project = geo.projection(name)
    polygons = projected(geo.COUNTRIES[name], project, left, top)
    accent = P[name]
    path = shape_path(polygons)
    defs = (linear("land", tint(accent, 0.55), tint(accent, 0.15), 0, 0, 0.6, 1)
            + f'<clipPath id="inside"><path d="{path}" fill-rule="evenodd"/></clipPath>')
    return svg(width, height,
               f'<path d="{path}" fill="#000" opacity="0.18" fill-rule="evenodd" transform="translate(2,3)"/>'
               f'<path d="{path}" fill="url(#land)" fill-rule="evenodd" class="outline"/>'
               # a soft light along the upper-left shores
               f'<g clip-path="url(#inside)"><path d="{path}" fill="none" stroke="{P["highlight"]}" '
               f'stroke-width="7" opacity="0.35" transform="translate(3,3)"/></g>'
               + country_motifs(name, project, left, top), defs)


# --- the map ------------------------------------------------------------------

def waves(rng, count, area, lands, colour):
    left, top, right, bottom = area
    out = []
    tries = 0
    while len(out) < count and tries < count * 40:
        tries += 1
        x, y = rng.uniform(left, right), rng.uniform(top, bottom)
        if any(inside((x + dx, y + dy), polygon) for polygon in lands for dx in (-14, 14) for dy in (-8, 8)):
            continue
        out.append(f'<path d="M{x - 8:.1f},{y:.1f} q4,-4 8,0 t8,0" fill="none" stroke="{colour}" '
                   f'stroke-width="1.6" stroke-linecap="round" opacity="0.55"/>')
    return "".join(out)


def land_group(polygons, shore=True):
    path = shape_path(polygons)
    out = ""
    if shore:
        out += (f'<path d="{path}" fill="none" stroke="{tint(P["sky"], 0.55)}" stroke-width="12" opacity="0.55"/>'
                f'<path d="{path}" fill="none" stroke="{tint(P["sky"], 0.75)}" stroke-width="5" opacity="0.8"/>')
    out += (f'<path d="{path}" fill="url(#landfill)" stroke="{shade(LAND_DARK, 0.3)}" stroke-width="1.4" '
            f'fill-rule="evenodd"/>')
    return out


def routes(places):
    """Dashed rail lines and dotted flight arcs between the stamps."""
    out = []
    centre = {name: (p["stamp"][0] + 64, p["stamp"][1] + 56) for name, p in places.items()}
    done = set()
    for name, place in places.items():
        for other, route in place["routes"].items():
            if other not in centre or (other, name) in done:
                continue
            done.add((name, other))
            (x1, y1), (x2, y2) = centre[name], centre[other]
            if route.get("vehicles", 0) == 0:
                out.append(f'<path d="M{x1},{y1} L{x2},{y2}" stroke="{shade(P["wood"], 0.2)}" stroke-width="3" '
                           f'stroke-dasharray="9 6" stroke-linecap="round" opacity="0.55"/>')
            else:
                mx, my = (x1 + x2) / 2, (y1 + y2) / 2
                length = math.hypot(x2 - x1, y2 - y1)
                nx, ny = (y1 - y2) / length, (x2 - x1) / length
                bend = length * 0.18
                if ny > 0:
                    nx, ny = -nx, -ny
                out.append(f'<path d="M{x1},{y1} Q{mx + nx * bend:.1f},{my + ny * bend:.1f} {x2},{y2}" fill="none" '
                           f'stroke="{P["claret"]}" stroke-width="2.6" stroke-dasharray="1 7" stroke-linecap="round" '
                           f'opacity="0.6"/>')
    return "".join(out)


def bush(x, y, r):
    """A round tree seen from afar, lit from the upper left."""
    return (f'<circle cx="{x + 1:.1f}" cy="{y + 2:.1f}" r="{r:.1f}" fill="#000" opacity="0.15"/>'
            f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{P["hills"]}"/>'
            f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.45:.1f}" fill="{P["young_leaf"]}" opacity="0.8"/>')


def compass(x, y, r):
    points = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        length = r if i % 2 == 0 else r * 0.55
        points.append((x + math.cos(a) * length, y + math.sin(a) * length))
        b = math.radians(i * 45 - 90 + 22.5)
        points.append((x + math.cos(b) * r * 0.2, y + math.sin(b) * r * 0.2))
    star = "M" + " L".join(f"{px:.1f},{py:.1f}" for px, py in points) + " Z"
    return (f'<circle cx="{x}" cy="{y}" r="{r * 0.78:.1f}" fill="none" stroke="{INK}" stroke-width="1.2" opacity="0.5"/>'
            f'<path d="{star}" fill="{P["parchment"]}" class="thin"/>'
            f'<path d="M{x},{y - r} L{x + r * 0.2:.1f},{y} L{x - r * 0.2:.1f},{y} Z" fill="{P["claret"]}" class="thin"/>'
            f'<circle cx="{x}" cy="{y}" r="3" fill="{P["gold"]}" class="thin"/>')


def wood_frame(width, height):
    w = FRAME
    return (f'<path d="M0,0 H{width} V{height} H0 Z M{w},{w} V{height - w} H{width - w} V{w} Z" '
            f'fill="url(#wood)" fill-rule="evenodd"/>'
            f'<rect x="{w / 2:.1f}" y="{w / 2:.1f}" width="{width - w}" height="{height - w}" fill="none" '
            f'stroke="{tint(P["wood"], 0.35)}" stroke-width="1.2" opacity="0.7"/>'
            f'<rect x="{w}" y="{w}" width="{width - 2 * w}" height="{height - 2 * w}" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2.5"/>'
            f'<rect x="1" y="1" width="{width - 2}" height="{height - 2}" fill="none" stroke="{INK}" stroke-width="2"/>')


def inset(rng):
    left, top, w, h = geo.INSET
    land = projected([geo.SOUTHERN_AFRICA, geo.MADAGASCAR], geo.south)
    clip = f'<clipPath id="insetclip"><rect x="{left}" y="{top}" width="{w}" height="{h}" rx="10"/></clipPath>'
    body = (f'<rect x="{left + 3}" y="{top + 5}" width="{w}" height="{h}" rx="10" fill="#000" opacity="0.22"/>'
            f'<g clip-path="url(#insetclip)">'
            f'<rect x="{left}" y="{top}" width="{w}" height="{h}" fill="url(#sea)"/>'
            + waves(rng, 10, (left + 10, top + 10, left + w - 10, top + h - 10), land, tint(P["sky"], 0.6))
            + land_group(land) + '</g>'
            f'<rect x="{left}" y="{top}" width="{w}" height="{h}" rx="10" fill="none" stroke="url(#wood)" '
            f'stroke-width="9"/>'
            f'<rect x="{left + 5}" y="{top + 5}" width="{w - 10}" height="{h - 10}" rx="7" fill="none" '
            f'stroke="{P["gold"]}" stroke-width="2"/>'
            f'<rect x="{left - 4.5}" y="{top - 4.5}" width="{w + 9}" height="{h + 9}" rx="13" fill="none" '
            f'stroke="{INK}" stroke-width="2"/>')
    return clip, body


def background(places, width, height):
    rng = random.Random(7)
    europe = projected([geo.EUROPE, geo.ANATOLIA, geo.NORTH_AFRICA, geo.GREAT_BRITAIN, geo.IRELAND, geo.SWEDEN,
                        geo.CORSICA, geo.SARDINIA, geo.SICILY] + geo.ISLANDS, geo.europe)
    clip, inset_body = inset(rng)
    defs = (linear("sea", SEA_TOP, SEA_BOTTOM, 0, 0, 0.7, 1)
            + f'<linearGradient id="landfill" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="200" y2="768">'
              f'<stop offset="0" stop-color="{mix(LAND_LIGHT, P["hills"], 0.3)}"/>'
              f'<stop offset="0.55" stop-color="{LAND_LIGHT}"/><stop offset="1" stop-color="{tint(P["dry_soil"], 0.3)}"/>'
              f'</linearGradient>'
            + radial("vignette", "#FFFFFF", "#000000", 0.4, 0.35, 0.85)
            + clip)
    relief = "".join(mountain(*at, w, h, tint(LAND_DARK, 0.15), snow=True)
                     for at, w, h in [(geo.europe(9.0, 46.2), 26, 16), (geo.europe(11.5, 46.6), 30, 18),
                                      (geo.europe(7.7, 46.0), 24, 15), (geo.europe(14.0, 47.2), 26, 14),
                                      (geo.europe(0.5, 42.6), 22, 12), (geo.europe(-4.0, 40.3), 24, 11),
                                      (geo.europe(-3.2, 37.1), 26, 13), (geo.europe(20.0, 42.5), 26, 13),
                                      (geo.europe(24.5, 46.2), 30, 14), (geo.europe(-5.0, 31.5), 34, 14),
                                      (geo.europe(2.0, 35.5), 28, 10)])
    dunes = "".join(f'<path d="M{x - 14:.1f},{y:.1f} q14,-9 28,0" fill="none" stroke="{shade(P["dry_soil"], 0.15)}" '
                    f'stroke-width="2" opacity="0.6"/>'
                    for x, y in [geo.europe(lon, lat) for lon, lat in
                                 [(4.0, 31.0), (8.0, 30.2), (14.0, 29.6), (24.0, 29.3), (28.6, 29.0), (-1.0, 30.0)]])
    trees = "".join(bush(x, y, 6)
                    for x, y in [geo.europe(lon, lat) for lon, lat in
                                 [(18.0, 51.8), (19.2, 51.0), (21.5, 52.8), (16.0, 48.3), (24.5, 50.5), (22.0, 48.6),
                                  (-5.0, 39.0), (-2.0, 41.5), (-1.0, 52.3), (-2.5, 53.8), (17.0, 45.0), (26.0, 54.5),
                                  (15.3, 56.8), (-8.0, 52.6), (28.0, 47.5)]])
    body = (f'<rect width="{width}" height="{height}" fill="url(#sea)"/>'
            + waves(rng, 70, (FRAME + 10, FRAME + 10, width - FRAME - 10, height - FRAME - 10), europe,
                    tint(P["sky"], 0.6))
            + land_group(europe)
            + relief + dunes + trees
            + compass(95, 690, 40)
            + routes(places)
            + inset_body
            + f'<rect width="{width}" height="{height}" fill="url(#vignette)" opacity="0.12" '
              f'style="mix-blend-mode:multiply"/>'
            + wood_frame(width, height))
    return svg(width, height, body, defs)


# --- stamps -------------------------------------------------------------------

STAMP_TILT = {"italy": -4, "france": 3, "germany": -2, "portugal": 4, "south_africa": -3}


def stamp_outline(w, h, r=3.2):
    """A stamp's perforated edge: a rectangle with half-round bites."""
    d = []
    nx, ny = max(2, round(w / (r * 3.2))), max(2, round(h / (r * 3.2)))
    x0, y0 = -w / 2, -h / 2
    d.append(f"M{x0:.1f},{y0:.1f}")
    for side in range(4):
        if side == 0:
            start, step, n, normal = (x0, y0), (w / nx, 0), nx, (0, 1)
        elif side == 1:
            start, step, n, normal = (-x0, y0), (0, h / ny), ny, (-1, 0)
        elif side == 2:
            start, step, n, normal = (-x0, -y0), (-w / nx, 0), nx, (0, -1)
        else:
            start, step, n, normal = (x0, -y0), (0, -h / ny), ny, (1, 0)
        for i in range(n):
            mx = start[0] + step[0] * (i + 0.5)
            my = start[1] + step[1] * (i + 0.5)
            ux, uy = (step[0] / math.hypot(*step), step[1] / math.hypot(*step))
            ax, ay = mx - ux * r, my - uy * r
            bx, by = mx + ux * r, my + uy * r
            ex, ey = start[0] + step[0] * (i + 1), start[1] + step[1] * (i + 1)
            d.append(f"L{ax:.1f},{ay:.1f} A{r},{r} 0 0 0 {bx:.1f},{by:.1f} L{ex:.1f},{ey:.1f}")
    return " ".join(d) + " Z"


STAMP_W, STAMP_H = 104, 88


def stamp_body(name, w, h):
    accent = P[name]
    edge = stamp_outline(STAMP_W, STAMP_H)
    iw, ih = STAMP_W - 18, STAMP_H - 18
    defs = (linear(f"scene_{name}", tint(P["sky"], 0.45), tint(accent, 0.55), 0, 0, 0, 1)
            + f'<clipPath id="window_{name}"><rect x="{-iw / 2}" y="{-ih / 2}" width="{iw}" height="{ih}" rx="3"/>'
              f'</clipPath>')
    postmark = (f'<g opacity="0.55" stroke="{shade(accent, 0.45)}" fill="none" stroke-width="1.6">'
                f'<circle cx="{STAMP_W / 2 - 18}" cy="{-STAMP_H / 2 + 16}" r="15"/>'
                f'<circle cx="{STAMP_W / 2 - 18}" cy="{-STAMP_H / 2 + 16}" r="11"/>'
                + "".join(f'<path d="M{STAMP_W / 2 - 58},{-STAMP_H / 2 + 8 + i * 6} q6,-4 12,0 t12,0 t12,0"/>'
                          for i in range(3))
                + '</g>')
    body = (f'<g transform="translate({w / 2},{h / 2}) rotate({STAMP_TILT[name]})">'
            f'<path d="{edge}" fill="#000" opacity="0.22" transform="translate(2,3)"/>'
            f'<path d="{edge}" fill="{P["highlight"]}" class="outline"/>'
            f'<rect x="{-iw / 2 - 3}" y="{-ih / 2 - 3}" width="{iw + 6}" height="{ih + 6}" rx="4" fill="{accent}"/>'
            f'<g clip-path="url(#window_{name})"><rect x="{-iw / 2}" y="{-ih / 2}" width="{iw}" height="{ih}" '
            f'fill="url(#scene_{name})"/>'
            f'<circle cx="{-iw / 2 + 14}" cy="{-ih / 2 + 13}" r="8" fill="{tint(P["gold"], 0.4)}"/>'
            + motif(name, 0, 6, 0.95) + '</g>'
            f'<rect x="{-iw / 2}" y="{-ih / 2}" width="{iw}" height="{ih}" rx="3" fill="none" class="thin"/>'
            + postmark + '</g>')
    return defs, body


def stamp(name, w, h):
    defs, body = stamp_body(name, w, h)
    return svg(w, h, body, defs)


def stamp_hit(name, w, h):
    """Where the stamp answers the pointer: its paper, a little wider, solid,
    fading over its last pixels so that hovering ends just outside it."""
    edge = stamp_outline(STAMP_W + 4, STAMP_H + 4)
    return svg(w, h, f'<g transform="translate({w / 2},{h / 2}) rotate({STAMP_TILT[name]})">'
                     f'<path d="{edge}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.3"/></g>')


# --- tickets ------------------------------------------------------------------

def train_icon(x, y, s, colour):
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})">'
            f'<path d="M-14,4 V-6 H2 V-12 H8 V-6 H12 Q15,-6 15,-3 V4 Z" fill="{colour}"/>'
            f'<rect x="-12" y="-12" width="10" height="6" fill="{colour}"/>'
            f'<circle cx="-8" cy="7" r="4" fill="{colour}"/><circle cx="4" cy="7" r="4" fill="{colour}"/>'
            f'<circle cx="12" cy="7" r="3" fill="{colour}"/></g>')


def plane_icon(x, y, s, colour):
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})">'
            f'<path d="M-16,0 Q-16,-3 -12,-3 H12 Q17,-3 18,0 Q17,3 12,3 H-12 Q-16,3 -16,0 Z" fill="{colour}"/>'
            f'<path d="M-2,-2 L-8,-14 H-3 L6,-2 Z M-2,2 L-8,14 H-3 L6,2 Z M-13,-2 L-16,-9 H-12 L-9,-2 Z" '
            f'fill="{colour}"/></g>')


def ticket(vehicle, width, height):
    band = P["claret"] if vehicle == "train" else shade(P["portugal"], 0.15)
    stub = 168                       # the perforation between the ticket and its stub
    m = 3
    w, h = width - 2 * m - 2, height - 2 * m - 3
    r = 9
    notch = 7
    body = (f'M{m + r},{m} H{m + stub - notch} A{notch},{notch} 0 0 0 {m + stub + notch},{m} H{m + w - r} '
            f'Q{m + w},{m} {m + w},{m + r} V{m + h - r} Q{m + w},{m + h} {m + w - r},{m + h} '
            f'H{m + stub + notch} A{notch},{notch} 0 0 0 {m + stub - notch},{m + h} H{m + r} '
            f'Q{m},{m + h} {m},{m + h - r} V{m + r} Q{m},{m} {m + r},{m} Z')
    defs = (linear("paper", P["highlight"], P["parchment_shade"], 0, 0, 0.3, 1)
            + f'<clipPath id="ticket"><path d="{body}"/></clipPath>')
    icon = (train_icon if vehicle == "train" else plane_icon)(26, 14, 0.85, tint(P["gold"], 0.3))
    guilloche = "".join(f'<path d="M{m + 4},{m + 34 + i * 7} q10,-5 20,0 t20,0 t20,0 t20,0 t20,0 t20,0 t20,0 t20,0" '
                        f'fill="none" stroke="{tint(band, 0.75)}" stroke-width="1" opacity="0.55"/>' for i in range(5))
    return svg(width, height,
               f'<path d="{body}" fill="#000" opacity="0.22" transform="translate(2,3)"/>'
               f'<path d="{body}" fill="url(#paper)"/>'
               f'<g clip-path="url(#ticket)">'
               + guilloche
               + f'<rect x="0" y="0" width="{m + stub}" height="27" fill="{band}"/>'
               f'<rect x="0" y="27" width="{m + stub}" height="2" fill="{P["gold"]}"/>'
               f'<rect x="0" y="{m + h - 24}" width="{m + stub}" height="24" fill="{band}"/>'
               f'<rect x="0" y="{m + h - 26}" width="{m + stub}" height="2" fill="{P["gold"]}"/>'
               f'<rect x="{m + stub}" y="0" width="{w}" height="12" fill="{tint(band, 0.25)}"/>'
               + '</g>'
               + icon
               + f'<path d="M{m + stub},{m + notch + 2} V{m + h - notch - 2}" stroke="{shade(P["parchment_shade"], 0.35)}" '
               f'stroke-width="1.6" stroke-dasharray="3 3"/>'
               f'<path d="{body}" fill="none" class="outline"/>', defs)


# --- the traveller ------------------------------------------------------------

def travel(vehicle, frame, count, width, height):
    """One frame of the traveller: a round window on the journey, the land
    (or the clouds) passing behind the train (or the plane)."""
    cx, cy, r = width / 2, height / 2, min(width, height) / 2 - 8
    phase = frame / count
    defs = (f'<clipPath id="porthole"><circle cx="{cx}" cy="{cy}" r="{r}"/></clipPath>'
            + linear("sky", tint(P["sky"], 0.25), P["haze"]))
    if vehicle == "train":
        scene = train_scene(cx, cy, r, phase, frame)
    else:
        scene = plane_scene(cx, cy, r, phase, frame)
    ring = (f'<circle cx="{cx + 2}" cy="{cy + 3}" r="{r + 6}" fill="#000" opacity="0.2"/>'
            f'<g clip-path="url(#porthole)">{scene}</g>'
            f'<circle cx="{cx}" cy="{cy}" r="{r + 3}" fill="none" stroke="url(#wood)" stroke-width="8"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - 0.5}" fill="none" stroke="{P["gold"]}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r + 7}" fill="none" class="outline"/>')
    return svg(width, height, ring, defs)


def scrolling(period, phase, make, left, right):
    """Copies of a repeating strip, moved left by the phase of one period."""
    out = []
    x = left - period * phase
    while x < right:
        out.append(make(x))
        x += period
    return "".join(out)


def train_scene(cx, cy, r, phase, frame):
    left, right = cx - r - 80, cx + r + 80
    ground = cy + r * 0.35
    far = scrolling(160, phase, lambda x: f'<path d="M{x:.1f},{ground} C{x + 40:.1f},{ground - 50:.1f} '
                    f'{x + 110:.1f},{ground - 46:.1f} {x + 160:.1f},{ground} Z" fill="{tint(P["hills"], 0.35)}"/>',
                    left, right)
    near = scrolling(100, (phase * 2) % 1, lambda x: cypress(x + 20, ground + 2, 30) + cypress(x + 31, ground + 4, 20)
                     + f'<path d="M{x + 50:.1f},{ground + 4} h34" stroke="{P["leaf"]}" stroke-width="3" '
                       f'stroke-dasharray="4 3"/>', left, right)
    sleepers = scrolling(16, (phase * 4) % 1, lambda x: f'<rect x="{x:.1f}" y="{ground + 16}" width="7" height="4" '
                         f'fill="{shade(P["wood"], 0.2)}"/>', left, right)
    bob = (0, -1, 0, 1)[frame % 4]
    t = f'translate({cx - 4:.1f},{ground + 12 + bob:.1f})'
    wheel_angle = frame * 45
    wheels = "".join(f'<g transform="translate({wx},0) rotate({wheel_angle})"><circle r="{wr}" fill="{INK}"/>'
                     f'<circle r="{wr - 2.5}" fill="{P["gold"]}"/><path d="M0,{-wr + 2.5} V{wr - 2.5} M{-wr + 2.5},0 H{wr - 2.5}" '
                     f'stroke="{INK}" stroke-width="1.5"/></g>' for wx, wr in ((-30, 9), (-8, 9), (20, 6), (34, 6)))
    engine = (f'<g transform="{t}">'
              f'<rect x="-44" y="-40" width="26" height="30" rx="3" fill="{P["claret"]}" class="outline"/>'
              f'<rect x="-40" y="-35" width="15" height="11" rx="2" fill="{P["haze"]}" class="thin"/>'
              f'<path d="M-48,-42 H-14 V-38 H-48 Z" fill="{shade(P["claret"], 0.3)}" class="thin"/>'
              f'<rect x="-18" y="-28" width="58" height="20" rx="9" fill="{P["claret"]}" class="outline"/>'
              f'<rect x="-18" y="-22" width="58" height="3" fill="{P["gold"]}"/>'
              f'<path d="M22,-28 L20,-44 H32 L30,-28 Z" fill="{INK}"/>'
              f'<path d="M40,-12 L50,-2 H34 Z" fill="{shade(P["claret"], 0.2)}" class="thin"/>'
              f'<rect x="-48" y="-10" width="92" height="4" fill="{INK}"/>' + wheels + '</g>')
    puffs = []
    for i in range(4):
        age = (phase * 4 + i) % 4 / 4
        px = cx + 22 - age * 110
        py = ground + 12 + bob - 50 - age * 30
        pr = 6 + age * 10
        puffs.append(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="{pr:.1f}" fill="#FFFFFF" opacity="{0.9 - age * 0.6:.2f}"/>')
    return (f'<rect x="{cx - r}" y="{cy - r}" width="{2 * r}" height="{2 * r}" fill="url(#sky)"/>'
            + far
            + f'<rect x="{cx - r}" y="{ground - 2}" width="{2 * r}" height="{r}" fill="{P["young_leaf"]}"/>'
            + near
            + f'<rect x="{cx - r}" y="{ground + 14}" width="{2 * r}" height="{r}" fill="{P["dry_soil"]}"/>'
            + sleepers
            + f'<rect x="{cx - r}" y="{ground + 15}" width="{2 * r}" height="2.5" fill="{shade(P["germany"], 0.3)}"/>'
            + "".join(puffs) + engine)


def cloud(x, y, s, opacity=1.0):
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})" opacity="{opacity}">'
            f'<path d="M-30,8 C-36,8 -36,-4 -26,-4 C-26,-16 -8,-18 -4,-8 C0,-20 22,-18 20,-4 C32,-6 34,8 26,8 Z" '
            f'fill="#FFFFFF"/></g>')


def plane_scene(cx, cy, r, phase, frame):
    left, right = cx - r - 90, cx + r + 90
    sea_top = cy + r * 0.55
    far = scrolling(120, phase, lambda x: cloud(x + 30, cy - r * 0.45, 0.6, 0.8), left, right)
    near = scrolling(180, (phase * 2) % 1, lambda x: cloud(x + 60, cy + r * 0.3, 1.1), left, right)
    glints = scrolling(40, (phase * 2) % 1, lambda x: f'<path d="M{x:.1f},{sea_top + 10} h10" stroke="{P["haze"]}" '
                       f'stroke-width="2" stroke-linecap="round" opacity="0.8"/>', left, right)
    bob = (0, -1.5, -2, -1.5, 0, 1.5, 2, 1.5)[frame % 8]
    blade = (frame % 2) * 90
    colour, trim = P["highlight"], P["portugal"]
    plane = (f'<g transform="translate({cx:.1f},{cy - 4 + bob:.1f})">'
             f'<path d="M-22,-4 L-40,-24 H-31 L-10,-6 Z" fill="{trim}" class="thin"/>'
             f'<path d="M-50,-4 C-50,-10 -44,-12 -40,-12 L-42,-24 H-34 L-26,-10 H24 C36,-10 42,-4 42,0 '
             f'C42,6 34,8 24,8 H-40 C-46,8 -50,4 -50,-4 Z" fill="{colour}" class="outline"/>'
             f'<path d="M-40,-1 H36" stroke="{trim}" stroke-width="3"/>'
             + "".join(f'<circle cx="{wx}" cy="-4" r="3" fill="{P["sky"]}" class="thin"/>' for wx in (-20, -10, 0, 10))
             + f'<path d="M20,-8 Q30,-8 34,-2 H20 Z" fill="{P["sky"]}" class="thin"/>'
             f'<path d="M-14,2 L6,26 H16 L10,2 Z" fill="{trim}" class="outline"/>'
             f'<ellipse cx="44" cy="0" rx="3" ry="{14 if blade else 5}" fill="{INK}" opacity="{0.45 if blade else 0.85}"/>'
             f'<circle cx="44" cy="0" r="3" fill="{P["gold"]}" class="thin"/></g>')
    trail = "".join(f'<circle cx="{cx - 56 - i * 14 - (phase * 14 % 14):.1f}" cy="{cy - 6 + bob:.1f}" r="{4 - i * 0.7:.1f}" '
                    f'fill="#FFFFFF" opacity="{0.8 - i * 0.15:.2f}"/>' for i in range(5))
    return (f'<rect x="{cx - r}" y="{cy - r}" width="{2 * r}" height="{2 * r}" fill="url(#sky)"/>'
            + far
            + f'<rect x="{cx - r}" y="{sea_top}" width="{2 * r}" height="{r}" fill="{P["water"]}"/>'
            + glints + trail + plane + near)


# --- main ---------------------------------------------------------------------

def write(text, args):
    if "--out" in args:
        with open(args[args.index("--out") + 1], "w", encoding="utf-8") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


def main(args):
    kind = args[0] if args else ""
    if kind == "bg":
        write(background(read_places(args[1]), int(args[2]), int(args[3])), args)
    elif kind == "country":
        write(country(read_places(args[1]), args[2], int(args[3]), int(args[4])), args)
    elif kind == "stamp":
        write(stamp(args[1], int(args[2]), int(args[3])), args)
    elif kind == "stamp_hit":
        write(stamp_hit(args[1], int(args[2]), int(args[3])), args)
    elif kind == "ticket":
        write(ticket(args[1], int(args[2]), int(args[3])), args)
    elif kind == "travel":
        write(travel(args[1], int(args[2]), TRAVEL_FRAMES, int(args[3]), int(args[4])), args)
    elif kind == "layout":
        for name in geo.COUNTRIES:
            print(name, *country_box(name))
    else:
        sys.exit(__doc__)


TRAVEL_FRAMES = 8

if __name__ == "__main__":
    main(sys.argv[1:])
