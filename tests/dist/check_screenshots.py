#!/usr/bin/env python3
"""Checks the screenshots the metainfo names: check_screenshots.py METAINFO PICTURES_DIR

The web site carries the pictures of PICTURES_DIR under their own names: each <image> must name one
of them and give its width and height in pixels, which software centres lay their pages out by.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path
from urllib.parse import urlparse


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", header[16:24])


def main():
    metainfo, pictures = sys.argv[1], Path(sys.argv[2])
    failures = []
    images = ElementTree.parse(metainfo).getroot().findall("screenshots/screenshot/image")
    if not images:
        failures.append(f"{metainfo}: no screenshot")
    for image in images:
        picture = pictures / Path(urlparse(image.text.strip()).path).name
        try:
            width, height = png_size(picture)
        except (OSError, ValueError) as error:
            failures.append(f"{image.text.strip()}: {picture}: {error}")
            continue
        stated = (image.get("width"), image.get("height"))
        if stated != (str(width), str(height)):
            failures.append(f"{picture.name}: the metainfo says {stated[0]}x{stated[1]}, the picture is {width}x{height}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
