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
X0, X1 = -60.0, 516.0  # the longest level is about 390 units, plus its run-out (16 tiles)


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


# The course's floor and ceiling (the levels' bounds): the terrain's surface is
# the floor and the haze layer's underside is the ceiling, so what the craft
# touches is what the player sees. The colliders are the levels' own.
FLOOR_Y, CEILING_Y = 0.0, 9.0
EDGE_Z = -1.0  # the front face of the levels' floor and ceiling blocks


def terrain_materials(e, colours=None):
    """The terrain's materials, named after environment `e`, in `colours`' colours (e's own by default)."""
    c = colours or e
    name = e["name"]
    ground = mat(c["ground"], name + "Ground", 0.05)
    ground["textures"] = {"_MainTex": "textures/ground_stripes.png"}
    ground["textureScales"] = {"_MainTex": [6, round(182 / 6.0, 2)]}
    soil = mat(c["soil"], name + "Soil", 0.05)
    soil["textures"] = {"_MainTex": "textures/soil_strata.png"}
    soil["textureScales"] = {"_MainTex": [7.5, 4]}
    return dict(ground=ground, soil=soil, lip=mat(c["lip"], name + "Lip", 0.1), stone=mat(c["stone"], name + "Stone", 0.2))


TILE = 36.0  # terrain and haze tiles: the stripes (6 units) and soil layers (9) repeat within one


def terrain(e, x0, x1, depth=182.0, seed=None):
    """Ground from the course's front edge to the horizon: a surface mown in
    stripes across the way, a grass lip and a soil face with stones in it, in
    tiles of TILE units (the textures repeat per tile, so tiles meet without seams)."""
    m = terrain_materials(e)
    tiles = []
    rnd = random.Random(e["seed"] * 7 + 1 if seed is None else seed)
    x, t = x0, 0
    while x < x1 - 0.01:
        mid = TILE / 2
        # The lip and the face stand just behind the floor block's front, so the block,
        # drawn in the high-contrast look, covers them where it is solid.
        kids = [placed(e, "Surface", box(TILE, 1, depth), m["ground"], "Surface", [mid, FLOOR_Y - 0.51, EDGE_Z + depth / 2]),
                placed(e, "Lip", box(TILE, 0.3, 0.3), m["lip"], "Lip", [mid, FLOOR_Y - 0.15, EDGE_Z + 0.17]),
                placed(e, "Face", box(TILE, 30, 0.2), m["soil"], "Face", [mid, FLOOR_Y - 15.3, EDGE_Z + 0.12])]
        sx, k = rnd.uniform(0, 3), 0
        while sx < TILE:
            r = rnd.uniform(0.25, 0.6)
            # Set in the face below the floor block (its bottom is one unit down).
            kids.append(placed(e, "Stone", sphere(1), m["stone"], "Stone%02d" % k,
                               [sx, rnd.uniform(FLOOR_Y - 3.2, FLOOR_Y - 1.0 - r * 0.8), EDGE_Z], [r * 1.5, r * 0.8, r * 0.5]))
            sx += rnd.uniform(1.5, 5.0)
            k += 1
        tiles.append({"name": "Tile%02d" % t, "position": [round(x, 2), 0, 0], "children": kids})
        x += TILE
        t += 1
    return {"name": "Terrain", "children": tiles}


def haze_materials(e, colours=None):
    c = colours or e
    name = e["name"]
    hc = c["haze"]
    under = mat(hc[:3] + [0.3], name + "HazeUnder", 0.0, emission=[v * 0.5 for v in e["haze"][:3]])
    under["transparent"] = True
    front = mat(hc[:3] + [0.7], name + "HazeFront", 0.0, emission=[v * 0.5 for v in e["haze"][:3]])
    front["transparent"] = True
    front["textures"] = {"_MainTex": "textures/haze_fade.png"}
    front["textureScales"] = {"_MainTex": [round(TILE / 20.0, 2), 1]}
    puff = mat(c["cloud"], name + "Puff", 0.0, emission=[v * 0.4 for v in e["cloud"]])
    return dict(under=under, front=front, puff=puff)


def haze(e, x0, x1, depth=100.0, seed=None):
    """The ceiling as a cloud bank: a thin veil under it, its front fading upwards
    into the sky, and a row of cloud puffs whose undersides lie on the ceiling; in
    tiles of TILE units."""
    m = haze_materials(e)
    tiles = []
    rnd = random.Random(e["seed"] * 7 + 2 if seed is None else seed)
    x, t = x0, 0
    while x < x1 - 0.01:
        # The veil lies just inside the ceiling block and the front just behind its
        # face, so the block, drawn in the high-contrast look, is not veiled.
        kids = [placed(e, "HazeUnderside", box(TILE, 0.1, depth), m["under"], "Underside",
                       [TILE / 2, CEILING_Y + 0.07, EDGE_Z + depth / 2]),
                placed(e, "HazeFront", {"primitive": "quad", "width": TILE, "depth": 20}, m["front"], "Front",
                       [TILE / 2, CEILING_Y + 10, EDGE_Z + 0.02])]
        px, k = rnd.uniform(0, 1.5), 0
        while px < TILE:
            r = rnd.uniform(0.8, 1.5)
            sy = r * rnd.uniform(0.55, 0.8)
            # Behind the ceiling block's front face: in front of it the puffs would hide its edge.
            kids.append(placed(e, "Puff", sphere(1), m["puff"], "Puff%02d" % k,
                               [px, CEILING_Y + sy, rnd.uniform(EDGE_Z + r * 1.2, EDGE_Z + r * 1.2 + 2.0)],
                               [r * rnd.uniform(1.6, 2.4), sy, r * 1.2]))
            px += rnd.uniform(1.6, 3.2)
            k += 1
        tiles.append({"name": "Tile%02d" % t, "position": [round(x, 2), 0, 0], "children": kids})
        x += TILE
        t += 1
    return {"name": "Haze", "children": tiles}


# Pieces repeated many times are kept as templates (content/templates), so the
# scene files stay small: {template name: template}, filled as scenes are made.
TEMPLATES = {}


def placed(e, kind, prim, mat_, name, pos, scale=None):
    """A copy of the environment's `kind` piece (one mesh), placed and scaled."""
    tname = kind_template(e, kind)
    TEMPLATES[tname] = {"object": {"name": kind, "comment": "Scenery of " + e["name"] + "; nothing collides.",
                                   "components": [{"type": "MeshRenderer", "fields": {
                                       "mesh": prim, "material": mat_, "castShadows": False}}]}}
    o = {"template": tname, "name": name, "position": [round(v, 2) for v in pos]}
    if scale:
        o["scale"] = [round(v, 2) for v in scale]
    return o


def part(name, pos, prim, mat_, scale=None):
    return mesh(name, pos, prim, mat_, scale=scale)


def kinds(e):
    """The props an environment's scenery slots choose from: a list of
    (kind name, [meshes]) with their feet at the slot's origin (ground level)."""
    name = e["name"]
    near = mat(e["near"], name + "Near", 0.1)
    near2 = mat(e["near2"], name + "Near2", 0.1)
    trunk = mat(e["trunk"], name + "Trunk", 0.1)
    stone = mat(e["stone"], name + "Stone", 0.2)
    accent = mat(e["accent"], name + "Accent", 0.2, emission=e.get("accentGlow"))
    post = mat(e["post"], name + "Post", 0.3)
    k = e["scenery"]
    if k == "meadow":
        return [
            ("RoundTree", [part("Trunk", [0, 1.2, 0], cylinder(0.25, 2.4), trunk),
                           part("Crown", [0, 3.1, 0], sphere(1.5), near)]),
            ("TallTree", [part("Trunk", [0, 1.8, 0], cylinder(0.22, 3.6), trunk),
                          part("Crown", [0, 3.8, 0], sphere(1.2), near2),
                          part("Top", [0, 5.0, 0], sphere(0.85), near2)]),
            ("Bush", [part("Left", [-0.5, 0.45, 0], sphere(0.7), near), part("Right", [0.45, 0.35, 0.2], sphere(0.55), near2)]),
            ("Boulder", [part("Rock", [0, 0.3, 0], sphere(0.8), stone, scale=[1.3, 0.7, 1])]),
            ("Fence", [part("PostA", [-1.2, 0.5, 0], cylinder(0.08, 1.0), post), part("PostB", [1.2, 0.5, 0], cylinder(0.08, 1.0), post),
                       part("Rail", [0, 0.75, 0], box(2.6, 0.1, 0.08), post)]),
            ("Flowers", [part("A", [-0.4, 0.15, 0], sphere(0.22), accent), part("B", [0.3, 0.15, 0.3], sphere(0.22), accent),
                         part("C", [0.1, 0.15, -0.4], sphere(0.22), post), part("Leaves", [0, 0.05, 0], sphere(0.6), near, scale=[1.2, 0.2, 1.2])]),
        ]
    if k == "lakeside":
        return [
            ("Pine", [part("Trunk", [0, 0.8, 0], cylinder(0.2, 1.6), trunk), part("Crown", [0, 3.0, 0], cylinder(1.3, 3.6, top=0.02), near)]),
            ("TallPine", [part("Trunk", [0, 1.0, 0], cylinder(0.2, 2.0), trunk), part("Low", [0, 2.8, 0], cylinder(1.2, 2.6, top=0.3), near2),
                          part("High", [0, 4.6, 0], cylinder(0.85, 2.4, top=0.02), near2)]),
            ("Birch", [part("Trunk", [0, 1.5, 0], cylinder(0.15, 3.0), post), part("Crown", [0, 3.4, 0], sphere(1.1), accent, scale=[1, 1.3, 1])]),
            ("Boulder", [part("Rock", [0, 0.35, 0], sphere(0.9), stone, scale=[1.2, 0.7, 1])]),
            ("Reeds", [part("A", [-0.3, 0.6, 0], cylinder(0.05, 1.2), near2), part("B", [0, 0.75, 0.1], cylinder(0.05, 1.5), near2),
                       part("C", [0.3, 0.55, -0.1], cylinder(0.05, 1.1), near2)]),
        ]
    if k == "canyon":
        return [
            ("Cactus", [part("Stem", [0, 1.1, 0], cylinder(0.3, 2.2), near), part("Arm", [0.5, 1.3, 0], cylinder(0.2, 0.9), near)]),
            ("Saguaro", [part("Stem", [0, 1.6, 0], cylinder(0.35, 3.2), near), part("ArmL", [-0.6, 1.9, 0], cylinder(0.2, 1.1), near),
                         part("ArmR", [0.6, 2.3, 0], cylinder(0.2, 1.0), near)]),
            ("Boulder", [part("Rock", [0, 0.4, 0], sphere(1.0), stone, scale=[1.3, 0.75, 1])]),
            ("Spire", [part("Rock", [0, 1.8, 0], cylinder(0.9, 3.6, top=0.35), trunk)]),
            ("DryBush", [part("Bush", [0, 0.35, 0], sphere(0.55), near2, scale=[1.3, 0.8, 1.3])]),
        ]
    if k == "city":
        return [
            ("Lamp", [part("Pole", [0, 2.4, 0], cylinder(0.1, 4.8), trunk),
                      part("Light", [0, 4.9, 0], sphere(0.35), mat(e["post"], name + "Lamp", 0.0, emission=[0.9, 0.75, 0.4]))]),
            ("Hedge", [part("Hedge", [0, 0.5, 0], box(2.6, 1.0, 0.9), near2)]),
            ("Kiosk", [part("Body", [0, 1.1, 0], box(2.0, 2.2, 1.6), near), part("Roof", [0, 2.35, 0], box(2.4, 0.3, 2.0), accent)]),
            ("StreetTree", [part("Planter", [0, 0.3, 0], box(1.0, 0.6, 1.0), stone), part("Trunk", [0, 1.4, 0], cylinder(0.12, 1.8), trunk),
                            part("Crown", [0, 2.7, 0], sphere(0.9), near2)]),
            ("Bollards", [part("A", [-0.8, 0.4, 0], cylinder(0.12, 0.8), post), part("B", [0, 0.4, 0], cylinder(0.12, 0.8), post),
                          part("C", [0.8, 0.4, 0], cylinder(0.12, 0.8), post)]),
        ]
    # volcano
    return [
        ("Boulder", [part("Rock", [0, 0.4, 0], sphere(1.0), near, scale=[1.3, 0.7, 1])]),
        ("Spire", [part("Rock", [0, 2.0, 0], cylinder(0.8, 4.0, top=0.1), stone)]),
        ("Vent", [part("Cone", [0, 0.5, 0], cylinder(1.1, 1.0, top=0.45), near), part("Glow", [0, 1.0, 0], sphere(0.4), accent)]),
        ("DeadTree", [part("Trunk", [0, 1.5, 0], cylinder(0.18, 3.0, top=0.08), trunk),
                      part("Branch", [0.45, 2.2, 0], cylinder(0.07, 1.2), trunk)]),
        ("Crystals", [part("A", [-0.3, 0.5, 0], cylinder(0.25, 1.0, top=0.02), accent),
                      part("B", [0.3, 0.7, 0.1], cylinder(0.3, 1.4, top=0.02), accent)]),
    ]


def kind_template(e, kind):
    """The template a kind of prop is kept in (content/templates), one per environment and kind."""
    return "Scenery" + e["name"][len("Env_"):] + kind


def kind_templates(e):
    """The template files of an environment's props: {template name: template}."""
    return {kind_template(e, kind): {"object": {"name": kind, "comment": "Scenery of " + e["name"] + "; nothing collides.",
                                                "children": parts}}
            for kind, parts in kinds(e)}


def scenery_slots(e, rnd, x0, x1, step=(3.5, 6.5)):
    """Slots along the course, each holding every kind (LevelScenery shows one)."""
    names = [kind for kind, _ in kinds(e)]
    slots = []
    x, k = x0, 0
    while x < x1:
        slots.append({"name": "Slot%02d" % k, "position": [round(x, 2), FLOOR_Y, round(rnd.uniform(9, 30), 2)],
                      "children": [{"template": kind_template(e, n), "name": n} for n in names]})
        x += rnd.uniform(*step)
        k += 1
    return slots


# name, seed, look, colours, backdrop kind, scenery kind
ENVIRONMENTS = [
    dict(name="Env_Meadow", seed=11, backdrop="hills", scenery="meadow",
         look=dict(ambient=[0.52, 0.57, 0.62], fogColor=[0.8, 0.89, 0.98], fogStart=45, fogEnd=175,
                   skyTop=[0.22, 0.48, 0.9], skyHorizon=[0.82, 0.91, 1.0], skyGround=[0.45, 0.6, 0.42], skyExponent=1.3),
         ground=[0.36, 0.62, 0.3], far=[0.3, 0.52, 0.32], near=[0.2, 0.5, 0.22], near2=[0.28, 0.58, 0.2], trunk=[0.45, 0.3, 0.18],
         post=[0.92, 0.9, 0.85], cloud=[1.0, 1.0, 1.0], soil=[0.5, 0.34, 0.2], lip=[0.26, 0.5, 0.2], stone=[0.6, 0.58, 0.55],
         haze=[0.95, 0.97, 1.0], accent=[1.0, 0.85, 0.2]),
    dict(name="Env_Lakeside", seed=23, backdrop="hills", scenery="lakeside",
         look=dict(ambient=[0.48, 0.54, 0.64], fogColor=[0.74, 0.83, 0.93], fogStart=35, fogEnd=160,
                   skyTop=[0.2, 0.38, 0.78], skyHorizon=[0.75, 0.85, 0.96], skyGround=[0.35, 0.48, 0.55], skyExponent=1.1),
         ground=[0.3, 0.5, 0.42], far=[0.36, 0.46, 0.62], near=[0.14, 0.38, 0.28], near2=[0.2, 0.44, 0.3], trunk=[0.38, 0.26, 0.18],
         post=[0.85, 0.88, 0.92], cloud=[0.96, 0.97, 1.0], water=[0.25, 0.45, 0.75], soil=[0.4, 0.33, 0.26],
         lip=[0.22, 0.42, 0.32], stone=[0.55, 0.58, 0.62], haze=[0.88, 0.92, 0.98], accent=[0.55, 0.75, 0.3]),
    dict(name="Env_Canyon", seed=37, backdrop="mesas", scenery="canyon",
         look=dict(ambient=[0.6, 0.52, 0.45], fogColor=[0.95, 0.8, 0.62], fogStart=40, fogEnd=170,
                   skyTop=[0.35, 0.55, 0.85], skyHorizon=[0.98, 0.84, 0.62], skyGround=[0.7, 0.5, 0.32], skyExponent=1.6),
         ground=[0.82, 0.6, 0.38], far=[0.78, 0.45, 0.25], near=[0.3, 0.55, 0.28], near2=[0.55, 0.5, 0.3], trunk=[0.7, 0.42, 0.28],
         post=[0.55, 0.38, 0.25], cloud=[1.0, 0.96, 0.9], soil=[0.72, 0.4, 0.22], lip=[0.86, 0.66, 0.42],
         stone=[0.62, 0.42, 0.3], haze=[1.0, 0.92, 0.8], accent=[0.9, 0.4, 0.3]),
    dict(name="Env_City", seed=41, backdrop="city", scenery="city",
         look=dict(ambient=[0.46, 0.42, 0.52], fogColor=[0.72, 0.6, 0.7], fogStart=40, fogEnd=165,
                   skyTop=[0.18, 0.2, 0.45], skyHorizon=[0.95, 0.6, 0.5], skyGround=[0.3, 0.28, 0.32], skyExponent=1.2),
         ground=[0.32, 0.32, 0.36], far=[0.36, 0.38, 0.5], near=[0.5, 0.52, 0.6], near2=[0.25, 0.42, 0.3], trunk=[0.25, 0.25, 0.3],
         post=[0.95, 0.85, 0.55], cloud=[0.95, 0.8, 0.85], window=[1.0, 0.85, 0.5], soil=[0.42, 0.4, 0.44],
         lip=[0.62, 0.6, 0.62], stone=[0.5, 0.48, 0.5], haze=[0.95, 0.8, 0.85], accent=[0.85, 0.35, 0.3]),
    dict(name="Env_Volcano", seed=53, backdrop="peaks", scenery="volcano",
         look=dict(ambient=[0.5, 0.38, 0.36], fogColor=[0.45, 0.25, 0.22], fogStart=30, fogEnd=150,
                   skyTop=[0.18, 0.08, 0.1], skyHorizon=[0.8, 0.35, 0.2], skyGround=[0.25, 0.15, 0.12], skyExponent=1.0),
         ground=[0.22, 0.17, 0.16], far=[0.3, 0.2, 0.2], near=[0.35, 0.28, 0.26], near2=[0.3, 0.24, 0.22], trunk=[0.3, 0.22, 0.2],
         post=[1.0, 0.45, 0.15], cloud=[0.45, 0.4, 0.42], lava=[1.0, 0.35, 0.05], soil=[0.28, 0.2, 0.18],
         lip=[0.18, 0.14, 0.13], stone=[0.4, 0.32, 0.3], haze=[0.55, 0.42, 0.4], accent=[1.0, 0.4, 0.1], accentGlow=[1.0, 0.35, 0.05]),
]

# The level ranges each environment serves, by level index (0-based).
RANGES = [(0, 3), (4, 8), (9, 13), (14, 18), (19, 19)]


def backdrop_meshes(e, rnd, x0, x1, far):
    name = e["name"]
    backdrop = []
    x = x0
    k = 0
    while x < x1 + 40:
        z = rnd.uniform(95, 135)
        if e["backdrop"] == "hills":
            r = rnd.uniform(14, 26)
            backdrop.append(mesh("Hill%02d" % k, [x, -2, z], sphere(1), far, scale=[r * 1.6, r * rnd.uniform(0.5, 0.8), r]))
            x += rnd.uniform(14, 24)
        elif e["backdrop"] == "mesas":
            w, h = rnd.uniform(12, 26), rnd.uniform(8, 22)
            backdrop.append(mesh("Mesa%02d" % k, [x, h / 2 - 1, z], box(1, 1, 1), far, scale=[w, h, rnd.uniform(10, 18)]))
            x += w + rnd.uniform(2, 14)
        elif e["backdrop"] == "city":
            w, h = rnd.uniform(5, 10), rnd.uniform(12, 45)
            tower = mesh("Tower%02d" % k, [x, h / 2 - 1, z], box(1, 1, 1), far, scale=[w, h, rnd.uniform(5, 10)])
            # Lit windows: a strip up the face of the tower.
            tower["children"] = [mesh("Windows", [0, 0, -0.51], box(0.6, 0.8, 0.01),
                                      mat(e["window"], name + "Window", 0.0, emission=[0.7, 0.55, 0.3]))]
            backdrop.append(tower)
            x += w + rnd.uniform(1, 5)
        else:  # peaks
            h = rnd.uniform(18, 40)
            sx = sz = rnd.uniform(10, 18)
            peak = mesh("Peak%02d" % k, [x, h / 2 - 1, z], cylinder(1, 1, top=0.12), far, scale=[sx, h, sz])
            if rnd.random() < 0.4:
                peak["children"] = [mesh("Glow", [0, 0.5 - 1.2 / h, 0], sphere(1), mat(e["lava"], name + "Lava", 0.0, emission=[1.0, 0.4, 0.1]),
                                         scale=[2.5 / sx, 1.25 / h, 2.5 / sz])]
            backdrop.append(peak)
            x += rnd.uniform(16, 30)
        k += 1
    return backdrop


def cloud_meshes(e, rnd, x0, x1, cloud):
    clouds = []
    x = x0
    k = 0
    while x < x1:
        y, z, r = rnd.uniform(16, 26), rnd.uniform(45, 90), rnd.uniform(3, 6)
        clouds.append(mesh("Cloud%02d" % k, [x, y, z], sphere(1), cloud, scale=[r * 2.2, r * 0.55, r]))
        x += rnd.uniform(14, 26)
        k += 1
    return clouds


def height_poles(e, x0, x1):
    """Poles just behind the course, one every 25 units, banded each 2 units up to the ceiling."""
    name = e["name"]
    trunk = mat(e["trunk"], name + "Trunk", 0.1)
    post = mat(e["post"], name + "Post", 0.3)
    tname = kind_template(e, "HeightPole")
    pole = mesh("HeightPole", [0, 0, 0], cylinder(0.08, 9), trunk)
    del pole["position"]
    pole["children"] = [mesh("Band%d" % b, [0, b + 0.5 - CEILING_Y / 2, 0], cylinder(0.14, 0.3), post) for b in range(0, 10, 2)]
    pole["comment"] = "Scenery of " + name + "; nothing collides."
    TEMPLATES[tname] = {"object": pole}
    poles = []
    k = 0
    x = x0
    while x < x1:
        poles.append({"template": tname, "name": "HeightPole%02d" % k, "position": [round(x + 12.5, 2), CEILING_Y / 2, 3.0]})
        x += 25.0
        k += 1
    return poles


def environment(e):
    rnd = random.Random(e["seed"])
    kids = []
    name = e["name"]
    far = mat(e["far"], name + "Far", 0.05)
    cloud = mat(e["cloud"], name + "Cloud", 0.0, emission=[c * 0.35 for c in e["cloud"]])
    # Ground and haze reach far to the left too: at the start the view widens with distance.
    kids.append(terrain(e, X0 - 4 * TILE, X1))
    kids.append(haze(e, X0 - 4 * TILE, X1))
    if "water" in e:
        kids.append(mesh("Lake", [(X0 + X1) / 2, FLOOR_Y + 0.02, 45], box(X1 - X0, 0.02, 22), mat(e["water"], name + "Water", 0.8)))
    # Each level of the range moves the far and near pieces its own way (LevelScenery).
    kids.append({"name": "Backdrop", "components": [{"type": "LevelScenery", "fields": {"layout": {
        "seed": e["seed"] * 100 + 1, "shiftX": 6, "scaleMin": 0.85, "scaleMax": 1.2, "emptyMax": 0, "turn": False}}}],
        "children": backdrop_meshes(e, rnd, X0, X1, far)})
    kids.append({"name": "Clouds", "components": [{"type": "LevelScenery", "fields": {"layout": {
        "seed": e["seed"] * 100 + 2, "shiftX": 9, "scaleMin": 0.8, "scaleMax": 1.3, "emptyMax": 0.3, "turn": False}}}],
        "children": cloud_meshes(e, rnd, X0, X1, cloud)})
    # Scenery that passes close by, so the speed reads: one kind of prop per slot,
    # chosen, placed and sized per level.
    kids.append({"name": "Scenery", "components": [{"type": "LevelScenery", "fields": {"layout": {
        "seed": e["seed"] * 100 + 3, "shiftX": 2.0, "depthMin": 9, "depthMax": 30, "scaleMin": 0.75, "scaleMax": 1.3,
        "emptyMax": 0.25, "turn": True}}}],
        "children": scenery_slots(e, rnd, X0, X1)})
    kids.append({"name": "HeightPoles", "children": height_poles(e, 0.0, X1)})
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
        TEMPLATES.update(kind_templates(e))
    for name, template in sorted(TEMPLATES.items()):
        dump(os.path.join(ROOT, "content", "templates", name + ".json"), template)
    return 0


if __name__ == "__main__":
    sys.exit(main())
