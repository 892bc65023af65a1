#!/usr/bin/env python3
"""Writes content/textures/haze_fade.png: a white strip whose opacity falls from
full at the bottom to nothing at the top, for the front of the haze layer over
the course, so the haze fades into the sky without an edge. Tinted by the
material colour. Run from the repository root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import png  # noqa: E402

W, H = 4, 64


rows = []
for y in range(H):
    t = y / (H - 1)  # the first row is the top of the strip
    a = int(255 * (t ** 1.6))
    rows.append([255, 255, 255, a] * W)
png("content/textures/haze_fade.png", W, H, rows)
