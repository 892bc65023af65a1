#!/usr/bin/env python3
"""Writes content/textures/soil_strata.png: a tileable grey tile of soil layers
for the terrain's front face, where the ground is cut off below the course.
The layers run along the tile's columns, because a box's front face maps its
height to the texture's horizontal coordinate. Tinted by the material colour.
Deterministic (fixed seed); run from the repository root."""
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import png  # noqa: E402

SIZE = 64
random.seed(31)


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
