#!/usr/bin/env python3
"""Renders one picture of the game to PNG with alpha at an exact pixel size.

The SVG comes from a file written by hand or from a generator script's
output; either way the shared definitions of art.py are put right after its
opening <svg> tag, then rsvg-convert renders it.

    render.py --size W H --out picture.png --svg source.svg
    render.py --size W H --out picture.png --generator script.py [arguments...]

With --cjpeg, the picture is written as JPEG instead (an opaque picture,
such as a sky): rendered to PNG, its pixels read back and handed to cjpeg.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402


def with_shared_defs(text):
    match = re.search(r"<svg\b[^>]*>", text)
    if not match:
        sys.exit("render.py: no <svg> element in the source")
    return text[:match.end()] + art.shared_defs() + text[match.end():]


def source_text(options):
    if options.svg:
        with open(options.svg, encoding="utf-8") as source:
            return source.read()
    result = subprocess.run([sys.executable, options.generator, *options.arguments],
                            check=True, capture_output=True, text=True)
    return result.stdout


def png_pixels(path):
    """The RGB rows of an 8-bit RGB or RGBA PNG as rsvg-convert writes it."""
    with open(path, "rb") as source:
        data = source.read()
    position, idat, width, height, channels = 8, bytearray(), 0, 0, 0
    while position < len(data):
        length = int.from_bytes(data[position:position + 4], "big")
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}.get(body[9], 0)
            if body[8] != 8 or not channels or body[12] != 0:
                sys.exit("render.py: expected an 8-bit RGB or RGBA PNG without interlacing")
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    raw = zlib.decompress(bytes(idat))
    stride, previous, rgb = width * channels, bytearray(width * channels), bytearray()
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = bytearray(row)
        if channels == 4:
            del row[3::4]
        rgb += row
    return width, height, bytes(rgb)


def write_jpeg(png, out, cjpeg):
    width, height, rgb = png_pixels(png)
    with tempfile.NamedTemporaryFile("wb", suffix=".ppm", delete=False) as ppm:
        ppm.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)
    try:
        subprocess.run([cjpeg, "-quality", "90", "-optimize", "-outfile", out, ppm.name], check=True)
    finally:
        os.unlink(ppm.name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", nargs=2, type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--cjpeg")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--svg")
    group.add_argument("--generator")
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    text = with_shared_defs(source_text(options))
    width, height = options.size
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as temp:
        temp.write(text)
    png = options.out + ".png" if options.cjpeg else options.out
    try:
        subprocess.run([options.rsvg, "-w", str(width), "-h", str(height), "-f", "png",
                        "-o", png, temp.name], check=True)
        if options.cjpeg:
            write_jpeg(png, options.out, options.cjpeg)
    finally:
        os.unlink(temp.name)
        if options.cjpeg and os.path.exists(png):
            os.unlink(png)


if __name__ == "__main__":
    main()
