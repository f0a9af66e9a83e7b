#!/usr/bin/env python3
"""Renders one picture of the game to PNG with alpha at an exact pixel size.

The SVG comes from a file written by hand or from a generator script's
output; either way the shared definitions of art.py are put right after its
opening <svg> tag, then rsvg-convert renders it.

    render.py --size W H --out picture.png --svg source.svg
    render.py --size W H --out picture.png --generator script.py [arguments...]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", nargs=2, type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--svg")
    group.add_argument("--generator")
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    text = with_shared_defs(source_text(options))
    width, height = options.size
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as temp:
        temp.write(text)
    try:
        subprocess.run([options.rsvg, "-w", str(width), "-h", str(height), "-f", "png",
                        "-o", options.out, temp.name], check=True)
    finally:
        os.unlink(temp.name)


if __name__ == "__main__":
    main()
