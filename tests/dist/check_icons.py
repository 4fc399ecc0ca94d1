#!/usr/bin/env python3
"""Checks the icons drawn at build time: check_icons.py HICOLOR_DIR NAME SIZE...

Each <size>x<size>/apps/<NAME>.png must be a square RGBA image of that size showing the padlock:
clear corners and an opaque blue body below the stars.
"""
import struct
import sys
import zlib
from pathlib import Path


def read_rgba(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"not 8-bit RGBA without interlacing: depth {depth}, colour type {colour}")
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, up_left = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append(line)
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * 4:x * 4 + 4])


def main():
    folder, name, sizes = Path(sys.argv[1]), sys.argv[2], [int(size) for size in sys.argv[3:]]
    failures = []
    for size in sizes:
        path = folder / f"{size}x{size}" / "apps" / f"{name}.png"
        try:
            width, height, pixel = read_rgba(path)
        except (OSError, ValueError) as error:
            failures.append(f"{path}: {error}")
            continue
        if (width, height) != (size, size):
            failures.append(f"{path}: {width}x{height} pixels, expected {size}x{size}")
            continue
        corners = [pixel(0, 0), pixel(size - 1, 0), pixel(0, size - 1), pixel(size - 1, size - 1)]
        if any(alpha != 0 for *_, alpha in corners):
            failures.append(f"{path}: the corners are not transparent: {corners}")
        red, green, blue, alpha = pixel(size // 2, size * 55 // 64)
        if alpha != 255 or not blue > red + 40:
            failures.append(f"{path}: the padlock's body is not opaque blue: {(red, green, blue, alpha)}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
