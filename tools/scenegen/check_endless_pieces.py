#!/usr/bin/env python3
"""Flies every endless track piece with the craft's flight law at a given speed and
a simple look-ahead pilot (hold while the ring path ahead is above the craft), and
reports the rings it passes and whether it touches a block, the floor or the
ceiling. A piece that this pilot cannot fly cleanly at the top speed is too hard.

    python3 tools/scenegen/check_endless_pieces.py [--speed 5]
"""
import argparse
import glob
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAX_V, ACCEL, TILT, ROT_SPEED, DT = 5.0, 8.0, 45.0, 2.0, 0.02
HALF_W, HALF_H = 0.5, 0.2  # the craft's box


def solids_and_rings(piece):
    solids, rings = [], []

    def walk(node, ox):
        pos = node.get("position", [0, 0, 0])
        if node.get("template") == "Obstacle":
            sx, sy = node.get("scale", [1, 1, 1])[:2]
            solids.append((pos[0] + ox - sx / 2, pos[1] - sy / 2, pos[0] + ox + sx / 2, pos[1] + sy / 2))
        elif node.get("template") == "Ring":
            rings.append((pos[0] + ox, pos[1]))
        for k in node.get("children", []):
            walk(k, ox + pos[0])

    for k in piece["object"].get("children", []):
        walk(k, 0.0)
    return solids, sorted(rings)


def fly(solids, rings, length, speed, y0=4.5):
    """The flight law stepped at the physics step: the law's vertical speed, the body's
    velocity blending towards it and the tilt easing towards +-45 degrees."""
    x, y = 0.0, y0
    law_v, vx, vy, a = 0.0, speed, 0.0, 0.0
    passed, ring_i = 0, 0
    while x < length:
        # The pilot aims at the next ring ahead, leading by its own vertical motion.
        while ring_i < len(rings) and rings[ring_i][0] < x - 0.3:
            ring_i += 1
        target = rings[ring_i][1] if ring_i < len(rings) else y0
        held = y + vy * 0.35 < target
        tv = MAX_V * 0.6 * math.cos(math.radians(a)) if held else -MAX_V * 0.6
        law_v += (tv - law_v) * min(1.0, ACCEL * DT)
        if abs(law_v) < 0.1:
            law_v = 0.1 if held else -0.1
        a += ((TILT if held else -TILT) - a) * min(1.0, ROT_SPEED * (1 - 0.3 * abs(law_v) / MAX_V) * DT)
        vx += (speed - vx) * min(1.0, 4 * DT)
        vy += (law_v - vy) * min(1.0, 4 * DT)
        x += vx * DT
        y += vy * DT
        for (x0, y0_, x1, y1) in solids:
            if x + HALF_W > x0 and x - HALF_W < x1 and y + HALF_H > y0_ and y - HALF_H < y1:
                return passed, "touches the solid at x %.1f (craft at %.1f, %.2f)" % ((x0 + x1) / 2, x, y)
        for rx, ry in rings:
            if abs(x - rx) <= vx * DT / 2 and abs(y - ry) < 0.9:
                passed += 1
    return passed, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--speed", type=float, default=5.0)
    args = ap.parse_args()
    bad = 0
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "templates", "Endless*.json"))):
        with open(path, encoding="utf-8") as f:
            piece = json.load(f)
        solids, rings = solids_and_rings(piece)
        length = 100.0 if "Start" in path else 50.0
        passed, hit = fly(solids, rings, length, args.speed)
        if hit or passed < len(rings):
            bad += 1
        name = os.path.basename(path)[:-5]
        print("%-20s rings %2d/%2d  %s" % (name, passed, len(rings), hit or "ok"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
