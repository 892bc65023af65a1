#!/usr/bin/env python3
"""Writes content/textures/haze_fade.png: a white strip whose opacity falls from
full at the bottom to nothing at the top, for the front of the haze layer over
the course, so the haze fades into the sky without an edge. Tinted by the
material colour. Run from the repository root."""
import struct
import zlib

W, H = 4, 64


def png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


rows = []
for y in range(H):
    t = y / (H - 1)  # the first row is the top of the strip
    a = int(255 * (t ** 1.6))
    rows.append([255, 255, 255, a] * W)
png("content/textures/haze_fade.png", W, H, rows)
