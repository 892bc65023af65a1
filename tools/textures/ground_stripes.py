#!/usr/bin/env python3
"""Writes content/textures/ground_stripes.png: a tileable grass tile with two
mown stripes across it and a fine speckle, so the ground shows speed and depth.
Deterministic (fixed seed); run from the repository root."""
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import png  # noqa: E402

SIZE = 64
random.seed(20)


# A soft value noise on a 8x8 lattice that wraps, for large blotches.
lattice = [[random.random() for _ in range(8)] for _ in range(8)]


def blotch(x, y):
    fx, fy = x / SIZE * 8, y / SIZE * 8
    ix, iy = int(fx), int(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a = lattice[iy % 8][ix % 8]
    b = lattice[iy % 8][(ix + 1) % 8]
    c = lattice[(iy + 1) % 8][ix % 8]
    d = lattice[(iy + 1) % 8][(ix + 1) % 8]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


rows = []
for y in range(SIZE):
    row = []
    for x in range(SIZE):
        stripe = 1.0 if x < SIZE // 2 else 0.9
        # Soften the stripe edges over two texels so they do not shimmer.
        edge = min(abs(x - SIZE // 2), x, SIZE - x)
        if edge < 2:
            stripe = 0.95
        v = stripe * (0.92 + 0.08 * blotch(x, y)) * (0.96 + 0.04 * random.random())
        row += [min(255, int(255 * v)), min(255, int(255 * v)), min(255, int(255 * v)), 255]
    rows.append(row)
png("content/textures/ground_stripes.png", SIZE, SIZE, rows)
