#!/usr/bin/env python3
"""Writes content/textures/soil_strata.png: a tileable grey tile of soil layers
for the terrain's front face, where the ground is cut off below the course.
The layers run along the tile's columns, because a box's front face maps its
height to the texture's horizontal coordinate. Tinted by the material colour.
Deterministic (fixed seed); run from the repository root."""
import math
import random
import struct
import zlib

SIZE = 64
random.seed(31)


def png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# Layer brightness by column (height in the face), wavy along the rows.
layers = [0.78, 0.95, 0.85, 1.0, 0.72, 0.9, 0.82, 0.97]
rows = []
for y in range(SIZE):
    row = []
    wave = 2.0 * math.sin(2 * math.pi * y / SIZE) + 1.0 * math.sin(6 * math.pi * y / SIZE + 1.0)
    for x in range(SIZE):
        band = layers[int(((x + wave) % SIZE) / SIZE * len(layers)) % len(layers)]
        v = band * (0.9 + 0.1 * random.random())
        c = min(255, int(255 * v))
        row += [c, c, c, 255]
    rows.append(row)
png("content/textures/soil_strata.png", SIZE, SIZE, rows)
