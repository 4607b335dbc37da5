#!/usr/bin/env python3
"""Draws the desktop icon from the game's own art: the diamond cell, twice its size, on a bed
of earth cells, with rounded corners. Writes rombix3-64.png and rombix3-128.png beside this file.
Run by hand when the art changes: python3 dist/icons/make_icon.py"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")
CELL = 23
SIZE = 64
CORNER = 10


def read_palette():
    palette = {}
    for line in open(os.path.join(DATA, "palette.txt")):
        fields = line.split("#")[0].split()
        if len(fields) == 4:
            index, r, g, b = (int(f) for f in fields)
            palette[index] = tuple((v << 2) | (v >> 4) for v in (r, g, b))
    return palette


def read_frames():
    colours, frames, current = {}, {}, None
    for line in open(os.path.join(DATA, "sprites.txt")):
        line = line.rstrip("\n")
        if line.startswith("colour "):
            colours[line[7]] = int(line[9:])
        elif line.startswith("frame "):
            current = line.split()[2]
            frames[current] = []
        elif current and len(line) == CELL and len(frames[current]) < CELL:
            frames[current].append(line)
    return colours, frames


def draw():
    palette = read_palette()
    colours, frames = read_frames()
    earth, diamond = frames["earth"], frames["diamond"]
    offset = (SIZE - 2 * CELL) // 2
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            character = earth[(y + 5) % CELL][(x + 5) % CELL]
            dx, dy = (x - offset) // 2, (y - offset) // 2
            if 0 <= dx < CELL and 0 <= dy < CELL and diamond[dy][dx] != ".":
                character = diamond[dy][dx]
            r, g, b = palette[colours[character]]
            row.append((r, g, b, 255 if inside(x, y) else 0))
        pixels.append(row)
    return pixels


def inside(x, y):
    """Inside the square with rounded corners."""
    cx = min(max(x + 0.5, CORNER), SIZE - CORNER)
    cy = min(max(y + 0.5, CORNER), SIZE - CORNER)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= CORNER**2


def write_png(path, pixels, scale):
    rows = b""
    for row in pixels:
        line = b"".join(bytes(p) * scale for p in row)
        rows += (b"\0" + line) * scale
    size = len(pixels[0]) * scale

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    icon = draw()
    write_png(os.path.join(HERE, "rombix3-64.png"), icon, 1)
    write_png(os.path.join(HERE, "rombix3-128.png"), icon, 2)
