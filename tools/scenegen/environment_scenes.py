#!/usr/bin/env python3
"""Writes the five level environment scenes content/scenes/Env_*.json, one per
background range of levels, loaded on top of the level scene by SkyboxManager.

Each holds a ground, a distant backdrop (hills, mesas or a city), clouds, scenery
that passes close by (trees, posts, height poles) so speed and height read, and
its sky and fog (EnvironmentLook). Nothing in them collides. Deterministic: run
    python3 tools/scenegen/environment_scenes.py
from the repository root after changing it.
"""
import json
import os
import random
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
X0, X1 = -60.0, 520.0  # the longest level is about 390 units, plus its run-out


def mat(color, name, gloss=0.15, emission=None):
    m = {"shader": "Standard", "name": name, "color": color, "floats": {"_Glossiness": gloss}}
    if emission:
        m["emission"] = emission
    return m


def mesh(name, pos, prim, mat_, scale=None, rot=None):
    o = {"name": name, "position": [round(v, 2) for v in pos],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": prim, "material": mat_}}]}
    if scale:
        o["scale"] = [round(v, 2) for v in scale]
    if rot:
        o["rotation"] = rot
    return o


def box(sx, sy, sz):
    return {"primitive": "box", "size": [round(sx, 2), round(sy, 2), round(sz, 2)]}


def sphere(r):
    return {"primitive": "sphere", "radius": round(r, 2)}


def cylinder(r, h, top=None):
    c = {"primitive": "cylinder", "radius": round(r, 2), "height": round(h, 2)}
    if top is not None:
        c["topRadius"] = round(top, 2)
    return c


# name, seed, look, ground colour, backdrop kind, scenery kind, colours
ENVIRONMENTS = [
    dict(name="Env_Meadow", seed=11, backdrop="hills", scenery="trees",
         look=dict(ambient=[0.52, 0.57, 0.62], fogColor=[0.8, 0.89, 0.98], fogStart=45, fogEnd=175,
                   skyTop=[0.22, 0.48, 0.9], skyHorizon=[0.82, 0.91, 1.0], skyGround=[0.45, 0.6, 0.42], skyExponent=1.3),
         ground=[0.36, 0.62, 0.3], far=[0.3, 0.52, 0.32], near=[0.2, 0.5, 0.22], trunk=[0.45, 0.3, 0.18],
         post=[0.92, 0.9, 0.85], cloud=[1.0, 1.0, 1.0]),
    dict(name="Env_Lakeside", seed=23, backdrop="hills", scenery="pines",
         look=dict(ambient=[0.48, 0.54, 0.64], fogColor=[0.74, 0.83, 0.93], fogStart=35, fogEnd=160,
                   skyTop=[0.2, 0.38, 0.78], skyHorizon=[0.75, 0.85, 0.96], skyGround=[0.35, 0.48, 0.55], skyExponent=1.1),
         ground=[0.3, 0.5, 0.42], far=[0.36, 0.46, 0.62], near=[0.14, 0.38, 0.28], trunk=[0.38, 0.26, 0.18],
         post=[0.85, 0.88, 0.92], cloud=[0.96, 0.97, 1.0], water=[0.25, 0.45, 0.75]),
    dict(name="Env_Canyon", seed=37, backdrop="mesas", scenery="cacti",
         look=dict(ambient=[0.6, 0.52, 0.45], fogColor=[0.95, 0.8, 0.62], fogStart=40, fogEnd=170,
                   skyTop=[0.35, 0.55, 0.85], skyHorizon=[0.98, 0.84, 0.62], skyGround=[0.7, 0.5, 0.32], skyExponent=1.6),
         ground=[0.82, 0.6, 0.38], far=[0.78, 0.45, 0.25], near=[0.3, 0.55, 0.28], trunk=[0.6, 0.42, 0.3],
         post=[0.55, 0.38, 0.25], cloud=[1.0, 0.96, 0.9]),
    dict(name="Env_City", seed=41, backdrop="city", scenery="lamps",
         look=dict(ambient=[0.46, 0.42, 0.52], fogColor=[0.72, 0.6, 0.7], fogStart=40, fogEnd=165,
                   skyTop=[0.18, 0.2, 0.45], skyHorizon=[0.95, 0.6, 0.5], skyGround=[0.3, 0.28, 0.32], skyExponent=1.2),
         ground=[0.32, 0.32, 0.36], far=[0.36, 0.38, 0.5], near=[0.5, 0.52, 0.6], trunk=[0.25, 0.25, 0.3],
         post=[0.95, 0.85, 0.55], cloud=[0.95, 0.8, 0.85], window=[1.0, 0.85, 0.5]),
    dict(name="Env_Volcano", seed=53, backdrop="peaks", scenery="rocks",
         look=dict(ambient=[0.5, 0.38, 0.36], fogColor=[0.45, 0.25, 0.22], fogStart=30, fogEnd=150,
                   skyTop=[0.18, 0.08, 0.1], skyHorizon=[0.8, 0.35, 0.2], skyGround=[0.25, 0.15, 0.12], skyExponent=1.0),
         ground=[0.22, 0.17, 0.16], far=[0.3, 0.2, 0.2], near=[0.35, 0.28, 0.26], trunk=[0.3, 0.22, 0.2],
         post=[1.0, 0.45, 0.15], cloud=[0.45, 0.4, 0.42], lava=[1.0, 0.35, 0.05]),
]

# The level ranges each environment serves, by level index (0-based).
RANGES = [(0, 3), (4, 8), (9, 13), (14, 18), (19, 19)]


def environment(e):
    rnd = random.Random(e["seed"])
    kids = []
    name = e["name"]
    g = mat(e["ground"], name + "Ground", 0.05)
    far = mat(e["far"], name + "Far", 0.05)
    near = mat(e["near"], name + "Near", 0.1)
    trunk = mat(e["trunk"], name + "Trunk", 0.1)
    post = mat(e["post"], name + "Post", 0.3)
    cloud = mat(e["cloud"], name + "Cloud", 0.0, emission=[c * 0.35 for c in e["cloud"]])
    # Ground under the course, from just in front of the craft to the horizon.
    kids.append(mesh("Ground", [(X0 + X1) / 2, -1.5, 80], box(X1 - X0, 1, 180), g))
    if "water" in e:
        kids.append(mesh("Lake", [(X0 + X1) / 2, -0.95, 45], box(X1 - X0, 0.1, 22), mat(e["water"], name + "Water", 0.8)))
    # Distant backdrop.
    backdrop = []
    x = X0
    k = 0
    while x < X1 + 40:
        z = rnd.uniform(95, 135)
        if e["backdrop"] == "hills":
            r = rnd.uniform(14, 26)
            backdrop.append(mesh("Hill%02d" % k, [x, -2, z], sphere(1), far, scale=[r * 1.6, r * rnd.uniform(0.5, 0.8), r]))
            x += rnd.uniform(14, 24)
        elif e["backdrop"] == "mesas":
            w, h = rnd.uniform(12, 26), rnd.uniform(8, 22)
            backdrop.append(mesh("Mesa%02d" % k, [x, h / 2 - 1, z], box(w, h, rnd.uniform(10, 18)), far))
            x += w + rnd.uniform(2, 14)
        elif e["backdrop"] == "city":
            w, h = rnd.uniform(5, 10), rnd.uniform(12, 45)
            backdrop.append(mesh("Tower%02d" % k, [x, h / 2 - 1, z], box(w, h, rnd.uniform(5, 10)), far))
            # Lit windows: a strip up the face of the tower.
            backdrop.append(mesh("Windows%02d" % k, [x, h / 2 - 1, z - 5.1], box(w * 0.6, h * 0.8, 0.1),
                                 mat(e["window"], name + "Window", 0.0, emission=[0.7, 0.55, 0.3])))
            x += w + rnd.uniform(1, 5)
        else:  # peaks
            h = rnd.uniform(18, 40)
            backdrop.append(mesh("Peak%02d" % k, [x, h / 2 - 1, z], cylinder(rnd.uniform(10, 18), h, top=rnd.uniform(1, 3)), far))
            if rnd.random() < 0.4:
                backdrop.append(mesh("Glow%02d" % k, [x, h - 1.2, z], sphere(2.5),
                                     mat(e["lava"], name + "Lava", 0.0, emission=[1.0, 0.4, 0.1]), scale=[1, 0.5, 1]))
            x += rnd.uniform(16, 30)
        k += 1
    kids.append({"name": "Backdrop", "children": backdrop})
    # Clouds.
    clouds = []
    x = X0
    k = 0
    while x < X1:
        y, z, r = rnd.uniform(14, 24), rnd.uniform(45, 90), rnd.uniform(3, 6)
        clouds.append(mesh("Cloud%02d" % k, [x, y, z], sphere(1), cloud, scale=[r * 2.2, r * 0.55, r]))
        x += rnd.uniform(14, 26)
        k += 1
    kids.append({"name": "Clouds", "children": clouds})
    # Scenery that passes close by, so the speed reads.
    scenery = []
    x = X0
    k = 0
    while x < X1:
        z = rnd.uniform(9, 30)
        kind = e["scenery"]
        if kind in ("trees", "pines"):
            h = rnd.uniform(2.5, 6.5)
            scenery.append(mesh("Trunk%02d" % k, [x, h / 4 - 1, z], cylinder(0.25, h / 2), trunk))
            if kind == "trees":
                scenery.append(mesh("Crown%02d" % k, [x, h / 2 + h * 0.2 - 1, z], sphere(h * 0.3), near))
            else:
                scenery.append(mesh("Crown%02d" % k, [x, h * 0.62 - 1, z], cylinder(h * 0.28, h * 0.75, top=0.02), near))
        elif kind == "cacti":
            h = rnd.uniform(1.5, 4.0)
            scenery.append(mesh("Cactus%02d" % k, [x, h / 2 - 1, z], cylinder(0.3, h), near))
            scenery.append(mesh("Arm%02d" % k, [x + 0.5, h * 0.55 - 1, z], cylinder(0.2, h * 0.4), near))
        elif kind == "lamps":
            h = rnd.uniform(4, 6)
            scenery.append(mesh("Pole%02d" % k, [x, h / 2 - 1, z], cylinder(0.12, h), trunk))
            scenery.append(mesh("Lamp%02d" % k, [x, h - 1, z], sphere(0.35), mat(e["post"], name + "Lamp", 0.0, emission=[0.9, 0.75, 0.4])))
        else:  # rocks
            r = rnd.uniform(0.8, 2.2)
            scenery.append(mesh("Rock%02d" % k, [x, -1 + r * 0.3, z], sphere(r), near, scale=[1.3, 0.7, 1]))
        x += rnd.uniform(5, 9)
        k += 1
    # Height poles just behind the course: one every 25 units, banded each 2 units up to the ceiling.
    k = 0
    x = 0.0
    while x < X1:
        scenery.append(mesh("HeightPole%02d" % k, [x + 12.5, 4.0, 3.0], cylinder(0.08, 10), trunk))
        for b in range(0, 10, 2):
            scenery.append(mesh("Band%02d_%d" % (k, b), [x + 12.5, b + 0.5, 3.0], cylinder(0.14, 0.3), post))
        x += 25.0
        k += 1
    kids.append({"name": "Scenery", "children": scenery})
    root = {"name": name, "components": [{"type": "EnvironmentLook", "fields": e["look"]}], "children": kids}
    return {"objects": [root]}


def dump(path, data):
    text = json.dumps(data, ensure_ascii=False, indent=1)
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def level_table():
    """The SkyboxManager records: every level index to its range's environment."""
    out = []
    for e, (a, b) in zip(ENVIRONMENTS, RANGES):
        for i in range(a, b + 1):
            out.append({"levelIndex": i, "environmentSceneName": e["name"]})
    return out


def main():
    for e in ENVIRONMENTS:
        dump(os.path.join(ROOT, "content", "scenes", e["name"] + ".json"), environment(e))
    return 0


if __name__ == "__main__":
    sys.exit(main())
