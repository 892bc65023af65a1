#!/usr/bin/env python3
"""Writes the two-player scene content/scenes/TwoPlayer.json, the endless scene
content/scenes/Endless.json and the endless track pieces
content/templates/Endless*.json.

Both scenes are built from the level scene's parts (tools/scenegen/level_scene.py):
the same canvas style, craft, audio, loading overlay and advertisement controller.
The two-player scene flies the level templates Level01.. by name, so it follows
whatever levels the level scene holds. Run it from the repository root after
changing it (or after the level scene's script changed):
    python3 tools/scenegen/mode_scenes.py
"""
import copy
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_scene as L  # noqa: E402
import environment_scenes as E  # noqa: E402

ROOT = L.ROOT
# The words these scenes show beside the level scene's (identifiers of game/core/word_ids.h).
L.W.update(YOURSCORE=41, PLAYER1=46, PLAYER2=47, FAIL=15, WSPACE=51, UPARROW=52, WINNER=83)
GM, LM, MC, EM = "GameManager", "LevelManager", "MultiplayerController", "EndlessManager"
P1_COLOR = [0.95, 0.45, 0.15]
P2_COLOR = [0.2, 0.55, 1.0]
P1_UI = [1, 0.62, 0.3, 1]
P2_UI = [0.45, 0.72, 1, 1]


def level_count():
    """How many level templates (Level01, Level02, ...) the content holds."""
    n = 0
    while os.path.exists(os.path.join(ROOT, "content", "templates", "Level%02d.json" % (n + 1))):
        n += 1
    return n


LEVEL_COUNT = level_count()  # the two-player scene holds every level the level scene does
START_Y = 4.5    # between the track's floor (0) and ceiling (9)


def retarget(node, old, new):
    """Replaces the path prefix old/ by new/ in every scene reference under node."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "ref" and isinstance(v, str) and (v == old or v.startswith(old + "/")):
                node[k] = new + v[len(old):]
            else:
                retarget(v, old, new)
    elif isinstance(node, list):
        for v in node:
            retarget(v, old, new)


def recolour_craft(c, colour):
    for ch in c["children"]:
        if ch["name"] == "Skins":
            ch["children"][0]["components"][0]["fields"]["material"]["color"] = colour


def camera(offset, min_y, max_y, start_y, extra=None):
    follow = {"offset": offset, "smoothTime": 0.1, "minY": min_y, "maxY": max_y}
    follow.update(extra or {})
    return {"name": "Main Camera", "tag": "MainCamera", "position": [offset[0], offset[1] + start_y, offset[2]],
            "components": [
                {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                                              "clearFlags": 0, "backgroundColor": [0.55, 0.75, 0.95]}},
                {"type": "CameraFollow", "fields": follow},
                # A phone held upright still sees the craft and as much of the way ahead as a 16:9 screen.
                {"type": "AspectFieldOfView", "fields": {"verticalFOV": 60, "minHorizontalFOV": 62,
                                                         "maxVerticalFOV": 100, "referenceAspect": 1.7778}}]}


def light():
    return {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"color": [1, 0.96, 0.88], "intensity": 1.1}}]}


def settings():
    return {"ambient": [0.5, 0.55, 0.65],
            "fog": {"mode": "linear", "color": [0.78, 0.87, 0.97], "start": 25, "end": 110},
            "sky": {"top": [0.25, 0.5, 0.9], "horizon": [0.8, 0.9, 1.0], "ground": [0.45, 0.55, 0.45],
                    "exponent": 1.3}}


def tail():
    return L.assist_parts()[1] + L.audio() + [L.loading_overlay(), {"template": "AdsController", "name": "Tamsel_AdmobAds"},
                        {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]


def lbl(name, r, value, size, color=L.WHITE, align=4, word=None):
    return L.label(name, r, value, size, color, align, word)


# ---------------------------------------------------------------- two players
def two_player_crafts():
    p1 = L.craft()
    # The craft starts where the level scene starts it: the levels are made for that height.
    p1["position"] = [0, p1["position"][1] + 0.6, -0.45]
    f = p1["components"][2]["fields"]
    f["playerID"] = 1
    f["MobileController"] = {"ref": "Canvas/MobileController"}
    f["objectToDisableOnMove"] = {"ref": "Canvas/HUD/StartHint"}
    f.pop("objectToDisableOnMove2Mobile", None)
    f.pop("CheckpointUI", None)
    f.pop("comboText", None)
    f["scoreText"] = {"ref": "Canvas/HUD/P1Score/Value", "component": "Text"}
    f["coinPopupParent"] = {"ref": "Canvas/HUD/CoinPanel"}
    # Under the progress bars (the top row is full on a narrow phone); player 2's show to the
    # right, so both read at once.
    f["coinPopupPrefabTransform"] = [-60, -200, 0]
    # No near-miss popup on the split screen.
    p1["components"] = [c for c in p1["components"] if c["type"] != "NearMissWatcher"]
    recolour_craft(p1, P1_COLOR)

    p2 = copy.deepcopy(p1)
    p2["name"] = "Player2"
    p2["position"] = [0, p1["position"][1] - 1.2, 0.45]
    retarget(p2, "Player", "Player2")
    f2 = p2["components"][2]["fields"]
    f2["playerID"] = 2
    f2["scoreText"] = {"ref": "Canvas/HUD/P2Score/Value", "component": "Text"}
    f2["coinPopupPrefabTransform"] = [60, -200, 0]
    for k in ("coinText", "comboFlashImage"):
        f2.pop(k, None)
    f2["defaultTrailColor"] = [0.6, 0.85, 1, 1]
    recolour_craft(p2, P2_COLOR)
    return [p1, p2]


def score_box(name, ax, pivot_x, x, word, colour):
    return L.obj(name, [L.at(ax, 1, [x, -24], [230, 92], [pivot_x, 1]), L.image([0.05, 0.1, 0.2, 0.55])], [
        lbl("Title", L.rect([0, 1], [1, 1], [0.5, 1], [0, -4], [0, 34]), "", 26, colour, word=word),
        lbl("Value", L.rect([0, 0], [1, 0], [0.5, 0], [0, 4], [0, 56]), "0", 48, L.WHITE),
    ])


def hold_half(name, amin, amax, title_word, keys_word, colour):
    tint = colour[:3] + [0.07]
    return L.obj(name, [L.rect(amin, amax, [0.5, 0.5], [0, 0], [0, 0]),
                        L.image(tint, "builtin/white", sliced=False, raycast=True)], [
        L.obj("Badge", [L.at(0.5, 0, [0, 24], [300, 86], [0.5, 0]), L.image(colour[:3] + [0.28])], [
            lbl("Title", L.rect([0, 0.5], [1, 1], [0.5, 0.5], [0, -4], [0, 0]), "", 34, L.WHITE, word=title_word),
            lbl("Keys", L.rect([0, 0], [1, 0.5], [0.5, 0.5], [0, 2], [0, 0]), "", 22, [1, 1, 1, 0.85],
                word=keys_word),
        ]),
    ])


def progress_row(name, y, colour):
    """One player's bar with its figure ("PLAYER 1: 12.3%") at its right."""
    return L.obj(name, [L.rect([0, 1], [1, 1], [0.5, 1], [0, y], [0, 30])], [
        L.slider("Bar", L.rect([0, 0.5], [0.56, 0.5], [0, 0.5], [0, 0], [0, 18]), colour),
        lbl("Text", L.rect([0.58, 0.5], [1, 0.5], [0, 0.5], [0, 0], [0, 30]), "", 22, colour, 3),
    ])


def progress_bar_manager():
    P = "Canvas/HUD/ProgressBarContainer/"
    return {"type": "ProgressBarManager", "fields": {
        "player1ProgressBar": {"ref": P + "Player1Row/Bar", "component": "Slider"},
        "player2ProgressBar": {"ref": P + "Player2Row/Bar", "component": "Slider"},
        "player1ProgressText": {"ref": P + "Player1Row/Text", "component": "Text"},
        "player2ProgressText": {"ref": P + "Player2Row/Text", "component": "Text"},
        "bestProgressText": {"ref": P + "BestText", "component": "Text"},
        "player1Color": P1_UI, "player2Color": P2_UI, "bestProgressColor": [0.55, 1, 0.6, 1],
        "player2UI": {"ref": P + "Player2Row"}, "bestProgressUI": {"ref": P + "BestText"}}}


def two_player_hud():
    kids = [
        L.button("PauseButton", L.at(0, 1, [24, -128], [76, 76], [0, 1]), None, [0.05, 0.1, 0.2, 0.6],
                 [L.call(GM, "PauseGame")], 44, "II"),
        score_box("P1Score", 0, 0, 24, "PLAYER1", P1_UI),
        score_box("P2Score", 1, 1, -24, "PLAYER2", P2_UI),
        L.obj("CoinPanel", [L.at(0.5, 1, [0, -24], [196, 64], [0.5, 1]), L.image([0.05, 0.1, 0.2, 0.55])], [
            L.obj("CoinIcon", [L.rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [42, 42]),
                               L.image(L.WHITE, "menu/coin", sliced=False)]),
            lbl("CoinText", L.rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-76, 0]), "0", 40, [1, 0.86, 0.3, 1], 3),
        ]),
        # A bar for each player and the level's best, kept by the ProgressBarManager; below the
        # score boxes, which meet the middle on a narrow phone.
        L.obj("ProgressBarContainer", [L.at(0.5, 1, [0, -128], [560, 96], [0.5, 1]), progress_bar_manager()], [
            progress_row("Player1Row", 0, P1_UI),
            progress_row("Player2Row", -34, P2_UI),
            lbl("BestText", L.rect([0, 1], [1, 1], [0.5, 1], [0, -68], [0, 28]), "", 22, [0.55, 1, 0.6, 1]),
        ]),
        L.obj("ComboIndicator", [L.at(0.5, 1, [0, -292], [300, 54], [0.5, 1]), L.image([0.85, 0.1, 0.15, 0.85])],
              [lbl("ComboLabel", L.full(), "", 32, L.WHITE, word="XACTIVE")], active=False),
        L.obj("StartHint", [L.at(0.5, 0.56, [0, 0], [700, 150]), L.image([0.05, 0.1, 0.2, 0.55])], [
            lbl("Title", L.rect([0, 0.5], [1, 1], [0.5, 0.5], [0, -6], [0, 0]), "", 46, L.WHITE, word="TOUCHTOSTART"),
            # Each player's keys under their own colour, left and right as the halves they hold.
            lbl("Keys1", L.rect([0, 0], [0.5, 0.5], [0.5, 0.5], [0, 6], [0, 0]), "", 24, P1_UI, word="WSPACE"),
            lbl("Keys2", L.rect([0.5, 0], [1, 0.5], [0.5, 0.5], [0, 6], [0, 0]), "", 24, P2_UI, word="UPARROW"),
        ]),
        # The attempt of this level in two-player, just under the start hint.
        L.attempt_label(0.56, -112),
        L.obj("ComboFlash", [L.full(), L.image([1, 1, 1, 0], "builtin/white", sliced=False)], active=False),
    ]
    return L.obj("HUD", [L.full(), L.SAFE_HUD], kids)


def badge_row(name, y, word, colour, prefix, lost=False):
    win = L.obj(prefix + "Win", [L.rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [210, 50]),
                                 L.image([0.2, 0.72, 0.38, 1])],
                [lbl("Label", L.full(), "", 26, L.WHITE, word="WINNER")], active=False)
    lose = L.obj(prefix + "Lose", [L.rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [210, 50]),
                                   L.image([0.75, 0.22, 0.22, 1])],
                 [lbl("Label", L.full(), "", 26, L.WHITE, word="FAIL")], active=lost)
    return L.obj(name, [L.at(0.5, 1, [0, y], [460, 56])], [
        lbl("Name", L.rect([0, 0], [0.52, 1], [0, 0.5], [0, 0], [0, 0]), "", 30, colour, 3, word=word), win, lose])


def two_player_completed():
    watch = L.watch_replay("CompletedScreen", [-112, -544], [216, 68])
    return L.card("CompletedScreen", "LEVELCOMPLETED", [0.55, 1, 0.6, 1], 600, [
        lbl("LevelText", L.at(0.5, 1, [0, -116], [560, 46]), "LEVEL 1", 32, L.GOLD),
        badge_row("P1Row", -170, "PLAYER1", P1_UI, "P1"),
        badge_row("P2Row", -232, "PLAYER2", P2_UI, "P2"),
        L.coin_row("RunCoins", -298, "COLLECTEDGEMS", "CollectedText"),
        L.button("NextLevelButton", L.at(0.5, 1, [0, -380], [440, 76]), "NEXTLEVEL", L.GREEN_BTN,
                 [L.call(LM, "NextLevel")]),
        L.button("RestartButton", L.at(0.5, 1, [0, -464], [440, 72]), "RESTART", L.BLUE_BTN, []),
        L.button("MenuButton", L.at(0.5, 1, [112, -544], [216, 68]), "MAINMENU", L.GREY_BTN, [], size=30),
    ] + watch[0], extra=[L.shortcuts([("Return", [L.call(LM, "NextLevel")]), ("N", [L.call(LM, "NextLevel")]),
                                      ("R", [L.call(MC, "RestartGame")]), ("M", [L.call(MC, "GoToMainMenu")])]
                                     + watch[2])] + watch[1])


def two_player_fail():
    # Both craft crashed: the fail screen's badges always read LOSE.
    watch = L.watch_replay("FailScreen", [-112, -516], [216, 64])
    return L.card("FailScreen", "FAILED", [1, 0.42, 0.4, 1], 560, [
        # The level and the attempt side by side under the title, as in the level scene.
        lbl("LevelText", L.at(0.5, 1, [-140, -116], [270, 46]), "LEVEL 1", 32, L.GOLD),
        L.fail_attempt_label(-116),
        badge_row("P1Row", -170, "PLAYER1", P1_UI, "P1", lost=True),
        badge_row("P2Row", -232, "PLAYER2", P2_UI, "P2", lost=True),
        L.coin_row("RunCoins", -298, "COLLECTEDGEMS", "RunCoinsText"),
        L.obj("Progress", [L.at(0.5, 1, [0, -360], [520, 44])], [
            L.slider("ProgressSlider", L.rect([0, 0.5], [1, 0.5], [0.5, 0.5], [-60, 0], [-120, 24]),
                     [1, 0.45, 0.4, 1]),
            lbl("PercentText", L.rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [110, 44]), "%0", 32, L.WHITE, 5),
        ]),
        L.button("RestartButton", L.at(0.5, 1, [0, -440], [440, 76]), "RESTART", L.GREEN_BTN,
                 [L.call(LM, "RestartLevel")]),
        L.button("MenuButton", L.at(0.5, 1, [112, -516], [216, 64]), "MAINMENU", L.GREY_BTN, [L.call(GM, "MainMenu")],
                 size=30),
    ] + watch[0], extra=[L.shortcuts([("R", [L.call(LM, "RestartLevel")]), ("Return", [L.call(LM, "RestartLevel")]),
                                      ("M", [L.call(GM, "MainMenu")])] + watch[2])] + watch[1])


def winner_banner():
    return L.obj("WinnerBanner", [L.at(0.5, 1, [0, -6], [620, 92], [0.5, 1]), L.image([0.07, 0.11, 0.22, 0.96])],
                 [lbl("WinnerText", L.full(), "", 34, L.GOLD)], active=False)


def below_banner(panel):
    """Moves a result card down, clear of the winner banner at the top."""
    panel["children"][0]["components"][0]["fields"]["anchoredPosition"] = [0, -50]
    return panel


def two_player_canvas():
    mobile = L.obj("MobileController", [L.full(), {"type": "MobileController", "fields": {
        "player1Half": {"ref": "Canvas/MobileController/Player1Half"},
        "player2Half": {"ref": "Canvas/MobileController/Player2Half"}}}], [
        hold_half("Player1Half", [0, 0], [0.5, 1], "PLAYER1", "WSPACE", P1_UI),
        hold_half("Player2Half", [0.5, 0], [1, 1], "PLAYER2", "UPARROW", P2_UI),
    ])
    c = L.obj("Canvas", [
        L.at(0.5, 0.5, [0, 0], [0, 0]),
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}},
    ], [mobile, two_player_hud(), L.developer_panel(), L.pause_menu(), below_banner(two_player_fail()),
        below_banner(two_player_completed()), winner_banner()] + L.assist_parts()[0])
    c["components"].append(L.button_feel())
    L.fix_refs(c, "")
    return c


def two_player_game_manager():
    gm = L.game_manager()
    f = gm["components"][0]["fields"]
    P = "Canvas/"
    ref = lambda p, comp=None: {"ref": P + p, **({"component": comp} if comp else {})}
    for k in ("revivalScreen", "revivalCountdownUI", "revivalChancesText", "revivalButton",
              "singleCompletedRunCoinsText", "singleCompletedCollectedGemsText", "nextLevelPayoutText",
              "doubleRewardPayoutText", "mainMenuPayoutText",
              # each player's bar is the ProgressBarManager's; the game manager only shows their group
              "progressBar", "progressText"):
        f.pop(k, None)
    f.update({
        "failRunCoinsText": ref("FailScreen/Card/RunCoins/RunCoinsText", "Text"),
        "twoPlayerFailRunCoinsText": ref("FailScreen/Card/RunCoins/RunCoinsText", "Text"),
        "twoPlayerCompletedRunCoinsText": ref("CompletedScreen/Card/RunCoins/CollectedText", "Text"),
        "sharedCoinsText": ref("HUD/CoinPanel/CoinText", "Text"),
        "P1Win": ref("CompletedScreen/Card/P1Row/P1Win"), "P1Lose": ref("CompletedScreen/Card/P1Row/P1Lose"),
        "P2Win": ref("CompletedScreen/Card/P2Row/P2Win"), "P2Lose": ref("CompletedScreen/Card/P2Row/P2Lose"),
    })
    return gm


def two_player_multiplayer_controller():
    P = "Canvas/"
    return {"name": "MultiplayerController", "components": [{"type": "MultiplayerController", "fields": {
        "player1ScoreText": {"ref": P + "HUD/P1Score/Value", "component": "Text"},
        "player2ScoreText": {"ref": P + "HUD/P2Score/Value", "component": "Text"},
        "sharedCoinText": {"ref": P + "HUD/CoinPanel/CoinText", "component": "Text"},
        "gameOverPanel": {"ref": P + "WinnerBanner"},
        "winnerText": {"ref": P + "WinnerBanner/WinnerText", "component": "Text"},
        "restartButton": {"ref": P + "CompletedScreen/Card/RestartButton", "component": "Button"},
        "mainMenuButton": {"ref": P + "CompletedScreen/Card/MenuButton", "component": "Button"}}}]}


def two_player_level_manager():
    lm = L.level_manager()
    f = lm["components"][0]["fields"]
    f.pop("levelcountPauseMenu", None)
    f["levelcount"] = {"ref": "Canvas/PauseMenu/Card/LevelText", "component": "Text"}
    return lm


def level_scene_objects():
    """The level scene's objects by name: the two-player scene shares its camera, light,
    environment, scenery and levels."""
    return {o["name"]: o for o in L.scene()["objects"] if "name" in o}


def two_player_customization():
    """Both craft wear the skin and colour their player chose in the shop."""
    c = L.customization()
    f = c["components"][0]["fields"]
    f.update({"player2": {"ref": "Player2"}, "player2SkinsParent": {"ref": "Player2/Skins"},
              "player2AvailableColors": L.SKIN_COLORS})
    return c


def two_player_scene():
    shared = level_scene_objects()
    objects = [shared["Main Camera"], shared["Directional Light"]] + two_player_crafts() + [
        # The level manager first: its Start switches the stored level on, so the game
        # manager's Start finds that level's finish line.
        two_player_level_manager(),
        two_player_game_manager(),
        two_player_multiplayer_controller(),
        # Runs of each level in two-player, counted under TwoPlayerAttempts_N.
        L.attempt_counter(),
        two_player_customization(),
        shared.get("Environment", {"name": "Environment"}),
        two_player_canvas(),
        {"name": "FinishPlexus", "position": [72, 2, 0], "active": False},
        shared["Backgrounds"],
    ] + ([shared["ComboScenery"]] if "ComboScenery" in shared else []) + [
        {"name": "Levels", "children": [{"template": "Level%02d" % i, "name": "Level%02d" % i, "active": i == 1}
                                        for i in range(1, LEVEL_COUNT + 1)]},
    ] + tail()
    return {"objects": objects, "settings": settings()}


# ---------------------------------------------------------------- endless
FLOOR_Y, CEILING_Y = 0.0, 9.0


def bounds(length, back=0.0):
    mid, span = (length - back) / 2, length + back
    return {"name": "Bounds", "children": [
        {"template": "Floor", "name": "Floor", "position": [mid, FLOOR_Y - 0.5, 0], "scale": [span, 1, 1]},
        {"template": "Ceiling", "name": "Ceiling", "position": [mid, CEILING_Y + 0.5, 0], "scale": [span, 1, 1]}]}


# The pools: (path amplitude, path waves per piece, ring spacing, gap kept round the path
# by the blocks, blocks per piece). Harder pools curve more, set rings closer and close
# the blocks in; every path starts and ends at the middle height, so pieces join. The
# steepest path (2.6 high, two waves in 50 units) climbs 0.33 units a unit: at the top
# speed of 5 that is 1.6 units a second, within the craft's climb of about 2.
POOLS = {
    "Tutorial": dict(amp=(0.8, 1.4), waves=(1,), spacing=7.0, gap=2.8, blocks=2),
    "Easy": dict(amp=(1.2, 2.0), waves=(1,), spacing=6.5, gap=2.5, blocks=4),
    "Medium": dict(amp=(1.6, 2.4), waves=(1, 2), spacing=6.0, gap=2.2, blocks=6),
    "Hard": dict(amp=(2.0, 2.6), waves=(2,), spacing=6.0, gap=2.0, blocks=8),
    "Expert": dict(amp=(2.0, 2.6), waves=(2,), spacing=5.5, gap=1.8, blocks=10),
}
PIECES_PER_POOL = 4
PIECE_LENGTH = 50.0
START_LENGTH = 100.0


def path_fn(amp, waves, phase_sign, length):
    return lambda x: START_Y + phase_sign * amp * math.sin(math.pi * waves * x / length)


def coin_kind(i):
    return "Coin10x" if i % 7 == 6 else "Coin5x" if i % 3 == 2 else "Coin"


def track_piece(name, comment, length, path, spacing, gap, blocks, first_x, rnd, extra=None, back=0.0):
    rings, coins, obstacles = [], [], []
    x = first_x
    ring_xs = []
    while x < length - 3:
        ring_xs.append(x)
        x += spacing
    for i, rx in enumerate(ring_xs):
        rings.append({"template": "Ring", "name": "Ring%02d" % (i + 1), "position": [round(rx, 2), round(path(rx), 2), 0]})
    counts = {}
    for i, rx in enumerate(ring_xs):
        cx = rx + spacing * 0.34
        if cx > length - 1:
            break
        kind = coin_kind(i)
        counts[kind] = counts.get(kind, 0) + 1
        coins.append({"template": kind, "name": "%s%02d" % (kind, counts[kind]), "position": [round(cx, 2), round(path(cx), 2), 0]})
    # Blocks stand between rings, from the floor up to below the path or from the
    # ceiling down to above it, leaving `gap` free on the path's side.
    slots = [rx + spacing * 0.68 for rx in ring_xs if rx + spacing * 0.68 < length - 2 and rx + spacing * 0.68 > 8]
    rnd.shuffle(slots)
    for i, bx in enumerate(sorted(slots[:blocks])):
        y = path(bx)
        width = round(rnd.uniform(0.8, 1.6), 2)
        # The path's slope under the block's width narrows the gap: keep it clear at both edges.
        lo = min(path(bx - width / 2), path(bx + width / 2), y)
        hi = max(path(bx - width / 2), path(bx + width / 2), y)
        from_floor = (i + rnd.randint(0, 1)) % 2 == 0
        if from_floor:
            top = lo - gap
            if top - FLOOR_Y < 0.6:
                from_floor = False
        if not from_floor:
            bottom = hi + gap
            if CEILING_Y - bottom < 0.6:
                continue
            h = CEILING_Y - bottom
            obstacles.append({"template": "Obstacle", "name": "Block%02d" % (len(obstacles) + 1),
                              "position": [round(bx, 2), round(bottom + h / 2, 3), 0], "scale": [width, round(h, 3), 1]})
        else:
            h = top - FLOOR_Y
            obstacles.append({"template": "Obstacle", "name": "Block%02d" % (len(obstacles) + 1),
                              "position": [round(bx, 2), round(FLOOR_Y + h / 2, 3), 0], "scale": [width, round(h, 3), 1]})
    kids = [bounds(length, back),
            {"name": "Rings", "children": rings},
            {"name": "Coins", "children": coins},
            {"name": "Obstacles", "children": obstacles}] + (extra or [])
    return {"object": {"name": name, "comment": comment, "children": kids}}


def endless_templates():
    out = {}
    rnd = random.Random(20261224)
    # The start piece: a long gentle wave with nothing in the first stretch, so the
    # first press has time.
    out["EndlessStart"] = track_piece(
        "EndlessStart", "Endless start piece: 100 units, a gentle wave of rings, two low blocks late on.",
        START_LENGTH, path_fn(1.2, 2, 1, START_LENGTH), 8.0, 3.0, 2, 14.0, rnd, back=40.0)
    for pool, p in POOLS.items():
        for k in range(PIECES_PER_POOL):
            amp = rnd.uniform(*p["amp"])
            waves = p["waves"][k % len(p["waves"])]
            sign = 1 if k % 2 == 0 else -1
            name = "Endless%s%d" % (pool, k + 1)
            out[name] = track_piece(
                name, "Endless %s piece %d: rings on a %d-wave path, %d blocks keeping %.1f units clear." %
                (pool.lower(), k + 1, waves, p["blocks"], p["gap"]),
                PIECE_LENGTH, path_fn(amp, waves, sign, PIECE_LENGTH), p["spacing"], p["gap"], p["blocks"],
                4.0, rnd)
    for k in range(2):
        name = "EndlessCheckpoint%d" % (k + 1)
        gate = {"template": "Checkpoint", "name": "Checkpoint", "position": [25, START_Y, 0]}
        out[name] = track_piece(
            name, "Endless checkpoint piece %d: a calm stretch with the checkpoint gate in the middle." % (k + 1),
            PIECE_LENGTH, path_fn(0.8 + 0.4 * k, 1, 1 if k == 0 else -1, PIECE_LENGTH), 7.0, 3.0, 0, 6.0, rnd,
            [gate])
    return out


def pool_names(pool):
    return ["Endless%s%d" % (pool, k + 1) for k in range(PIECES_PER_POOL)]


def endless_hud():
    kids = [
        L.button("PauseButton", L.at(0, 1, [24, -24], [76, 76], [0, 1]), None, [0.05, 0.1, 0.2, 0.6],
                 [L.call(GM, "PauseGame")], 44, "II"),
        L.obj("DistancePanel", [L.at(0.5, 1, [0, -16], [300, 104], [0.5, 1]), L.image([0.05, 0.1, 0.2, 0.5])], [
            lbl("DistanceText", L.rect([0, 0.3], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), "0 m", 60, L.WHITE),
            L.obj("Best", [L.rect([0, 0], [1, 0.34], [0.5, 0.5], [0, 2], [0, 0])], [
                lbl("Caption", L.rect([0, 0], [0.5, 1], [1, 0.5], [-6, 0], [0, 0]), "", 22, [0.55, 1, 0.6, 1], 5,
                    word="BEST"),
                lbl("BestText", L.rect([0.5, 0], [1, 1], [0, 0.5], [6, 0], [0, 0]), "0 m", 22, [0.55, 1, 0.6, 1], 3),
            ]),
        ]),
        # Under the pause button: the distance panel takes the top middle of a narrow phone.
        lbl("ScoreText", L.at(0, 1, [24, -112], [200, 60], [0, 1]), "0", 44, L.WHITE, 3),
        L.obj("CoinPanel", [L.at(1, 1, [-24, -24], [196, 64], [1, 1]), L.image([0.05, 0.1, 0.2, 0.55])], [
            L.obj("CoinIcon", [L.rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [42, 42]),
                               L.image(L.WHITE, "menu/coin", sliced=False)]),
            lbl("CoinText", L.rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-76, 0]), "0", 40, [1, 0.86, 0.3, 1], 3),
        ]),
        # Below the coin popups (which show under the coin panel) and the distance panel.
        lbl("PhaseText", L.at(1, 1, [-24, -150], [300, 40], [1, 1]), "", 26, [1, 1, 1, 0.8], 5),
        L.obj("ComboIndicator", [L.at(0.5, 1, [0, -200], [300, 54], [0.5, 1]), L.image([0.85, 0.1, 0.15, 0.85])],
              [lbl("ComboLabel", L.full(), "", 32, L.WHITE, word="XACTIVE")], active=False),
        lbl("ComboText", L.at(0.5, 1, [160, -197], [140, 60], [0, 1]), "x2", 40, [1, 0.35, 0.3, 1], 3),
        L.obj("CheckpointBanner", [L.at(0.5, 0.3, [0, 0], [500, 84]), L.image([0.05, 0.1, 0.2, 0.7])],
              [lbl("CheckpointLabel", L.full(), "", 44, [0.55, 1, 0.6, 1], word="CHECKPOINT")], active=False),
        # In the words of the device in use, as in the level scene.
        L.start_hint(),
        L.attempt_label(),
        L.near_miss_popup(),
        lbl("PauseKeyHint", L.at(0, 0, [24, 18], [360, 40], [0, 0]), "", 24, [1, 1, 1, 0.7], 3, word="PAUSEP"),
        L.obj("ComboFlash", [L.full(), L.image([1, 1, 1, 0], "builtin/white", sliced=False)], active=False),
    ]
    for k in kids:
        if k["name"] == "ComboText":
            k["active"] = False
    # The pause key's hint only where there are keys, as in the level scene.
    hud = L.obj("HUD", [L.full(), L.SAFE_HUD], kids)
    hud["components"].append({"type": "MobileExtraUI", "fields": {
        "TouchToControlImage": [],
        "ClickToControlImage": [{"ref": "Canvas/HUD/PauseKeyHint"}]}})
    return hud


def endless_pause():
    p = L.pause_menu()
    card = p["children"][0]
    card["children"][1] = lbl("DistanceText", L.at(0.5, 1, [0, -122], [560, 50]), "0 m", 34, L.GOLD)
    for ch in card["children"]:
        if ch["name"] == "RestartButton":
            ch["components"][2]["fields"]["onClick"] = [L.call(GM, "RestartLevel")]
    p["components"][-1] = L.pause_shortcuts(L.call(GM, "RestartLevel"))
    return p


def endless_results():
    """The fail screen of the endless run: distance, best distance and the run's coins."""
    row = lambda name, y, word, caption, text_name, colour: L.obj(name, [L.at(0.5, 1, [0, y], [520, 56])], [
        lbl("Caption", L.rect([0, 0], [0.55, 1], [0, 0.5], [0, 0], [0, 0]), caption, 30, [0.8, 0.86, 1, 1], 3, word=word),
        lbl(text_name, L.rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [240, 56]), "0 m", 40, colour, 5),
    ])
    watch = L.watch_replay("FailScreen", [-112, -510], [216, 72])
    return L.card("FailScreen", "FAILED", [1, 0.42, 0.4, 1], 600, [
        row("Distance", -124, "YOURSCORE", "", "DistanceText", L.WHITE),
        row("BestDistance", -184, "BEST", "", "BestText", [0.55, 1, 0.6, 1]),
        L.coin_row("RunCoins", -244, "COLLECTEDGEMS", "RunCoinsText"),
        L.button("RestartButton", L.at(0.5, 1, [0, -334], [440, 80]), "RESTART", L.GREEN_BTN,
                 [L.call(GM, "RestartLevel")]),
        L.button("DoubleButton", L.at(0.5, 1, [0, -424], [440, 76]), "XAWARD", L.ORANGE_BTN,
                 [L.call(GM, "RestartLevelEndless2X")]),
        L.button("MenuButton", L.at(0.5, 1, [112, -510], [216, 72]), "MAINMENU", L.GREY_BTN, [L.call(GM, "MainMenu")],
                 size=30),
        lbl("KeysHint", L.at(0.5, 0, [0, 18], [560, 32]), "R / Enter   \u00b7   D   \u00b7   M   \u00b7   V", 24,
            [1, 1, 1, 0.6]),
    ] + watch[0], extra=[L.shortcuts([("R", [L.call(GM, "RestartLevel")]), ("Return", [L.call(GM, "RestartLevel")]),
                                      ("D", [L.call(GM, "RestartLevelEndless2X")]), ("M", [L.call(GM, "MainMenu")])]
                                     + watch[2])] + watch[1])


def endless_canvas():
    c = L.obj("Canvas", [
        L.at(0.5, 0.5, [0, 0], [0, 0]),
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}},
    ], [endless_hud(), L.developer_panel(), endless_pause(), L.revival_panel(), endless_results()] + L.assist_parts()[0])
    c["components"].append(L.button_feel())
    L.fix_refs(c, "")
    return c


def endless_craft():
    c = L.craft()
    c["position"] = [0, START_Y, 0]
    f = c["components"][2]["fields"]
    f["moveSpeed"] = 3.8
    return c


def endless_game_manager():
    gm = L.game_manager()
    f = gm["components"][0]["fields"]
    P = "Canvas/"
    ref = lambda p, comp=None: {"ref": P + p, **({"component": comp} if comp else {})}
    for k in ("completedScreen", "singleCompletedRunCoinsText", "singleCompletedCollectedGemsText",
              "nextLevelPayoutText", "doubleRewardPayoutText", "mainMenuPayoutText",
              "failProgressSlider", "failProgressPercentText", "levelColorSets", "backgrounds"):
        f.pop(k, None)
    f.pop("progressBarContainer", None)
    f.pop("progressBar", None)
    f.pop("progressText", None)
    f["failRunCoinsText"] = ref("FailScreen/Card/RunCoins/RunCoinsText", "Text")
    f["endlessObstacleColor"] = [0.25, 0.62, 0.72, 1]
    f["endlessBackgroundColor"] = [0.45, 0.58, 0.7, 1]
    return gm


def endless_objects():
    P = "Canvas/"
    ref = lambda p, comp="Text": {"ref": P + p, "component": comp}
    # Phase names are word identifiers: the phase text shows them in the player's language.
    phases = [("EASY", 0, 3.8), ("NORMAL", 200, 4.0), ("HARD", 300, 4.1), ("EXTREME", 500, 4.3),
              ("INSANE", 1000, 4.8)]
    return [
        {"name": "EndlessManager", "components": [{"type": "EndlessManager", "fields": {
            "playerController": {"ref": "Player", "component": "PlayerController"},
            "distanceText": ref("HUD/DistancePanel/DistanceText"),
            "distanceTextPause": ref("PauseMenu/Card/DistanceText"),
            "ResultsDistanceText": ref("FailScreen/Card/Distance/DistanceText"),
            "ResultsBestDistanceText": ref("FailScreen/Card/BestDistance/BestText"),
            "CollectedCoinsText": ref("FailScreen/Card/RunCoins/RunCoinsText")}}]},
        # Runs of the endless scene, counted under EndlessAttempts (shown at the start).
        L.attempt_counter(on_fail_screen=False),
        {"name": "CheckpointManager", "components": [{"type": "CheckpointManager", "fields": {
            "checkpointTemplates": ["EndlessCheckpoint1", "EndlessCheckpoint2"], "piecesBeforeCheckpoint": 5}}]},
        {"name": "DifficultyManager", "components": [{"type": "DifficultyManager", "fields": {
            "phaseText": ref("HUD/PhaseText"),
            "phases": [{"phaseName": n, "startDistance": d, "playerSpeed": s, "obstacleSpawnRate": 1 + i * 0.25,
                        "coinSpawnRate": 1} for i, (n, d, s) in enumerate(phases)]}}]},
        {"name": "Track", "components": [{"type": "EndlessLevelGenerator", "fields": {
            "startPieceTemplate": "EndlessStart", "startPieceLength": START_LENGTH,
            "tutorialPieces": pool_names("Tutorial"), "easyPieces": pool_names("Easy"),
            "mediumPieces": pool_names("Medium"), "hardPieces": pool_names("Hard"),
            "expertPieces": pool_names("Expert"),
            "checkpointManager": {"ref": "CheckpointManager", "component": "CheckpointManager"},
            "pieceLength": PIECE_LENGTH, "initialPieces": 5, "spawnTriggerDistance": 40}}]},
    ]


# The endless run flies through the five level environments in turn, one per
# difficulty phase (EASY: meadow ... INSANE: volcano): its own ground, haze, far
# hills and props, in tiles and slots that come round again (EndlessScenery).
ENDLESS = dict(E.ENVIRONMENTS[0], name="Env_Endless", seed=61)
ENDLESS_BEHIND, ENDLESS_SPAN = 60.0, 9 * E.TILE  # props keep within [camera - 60, camera + 264)
GROUND_BEHIND, GROUND_SPAN = 4 * E.TILE + 60.0, 14 * E.TILE  # ground and haze tiles: [camera - 204, camera + 300)


def endless_look(env):
    """One look of the endless environment: env's sky, fog and light, and the colours
    the endless ground, haze and poles take in it (same order in every look)."""
    lk = env["look"]
    t, h = E.terrain_materials(ENDLESS), E.haze_materials(ENDLESS)
    tc, hc = E.terrain_materials(ENDLESS, env), E.haze_materials(ENDLESS, env)
    colors = [{"material": t[k], "color": tc[k]["color"]} for k in ("ground", "soil", "lip", "stone")]
    colors += [{"material": h[k], "color": hc[k]["color"]} for k in ("under", "front", "puff")]
    colors += [{"material": E.mat(ENDLESS["cloud"], "Env_EndlessCloud", 0.0, emission=[c * 0.35 for c in ENDLESS["cloud"]]),
                "color": env["cloud"]},
               {"material": E.mat(ENDLESS["trunk"], "Env_EndlessTrunk", 0.1), "color": env["trunk"]},
               {"material": E.mat(ENDLESS["post"], "Env_EndlessPost", 0.3), "color": env["post"]}]
    return {"ambient": lk["ambient"], "fogColor": lk["fogColor"], "fogStart": lk["fogStart"], "fogEnd": lk["fogEnd"],
            "skyTop": lk["skyTop"], "skyHorizon": lk["skyHorizon"], "skyGround": lk["skyGround"], "colors": colors}


def endless_loop(name, children, by_look=False, layout=None, span=ENDLESS_SPAN, behind=ENDLESS_BEHIND):
    f = {"span": span, "behind": behind, "byLook": by_look}
    if layout:
        f["layout"] = layout
    return {"name": name, "components": [{"type": "EndlessScenery", "fields": f}], "children": children}


def endless_environment():
    e = ENDLESS
    x0, x1 = -ENDLESS_BEHIND, ENDLESS_SPAN - ENDLESS_BEHIND
    rnd = random.Random(e["seed"])
    # Ground and haze reach far behind too: the view widens with distance.
    terrain, haze = E.terrain(e, -GROUND_BEHIND, GROUND_SPAN - GROUND_BEHIND), E.haze(e, -GROUND_BEHIND, GROUND_SPAN - GROUND_BEHIND)
    # Far pieces and props: each slot holds a group per look, each group the look's kinds.
    backdrop = []
    x, k = x0, 0
    while x < x1:
        groups = []
        for env in E.ENVIRONMENTS:
            far = E.mat(env["far"], env["name"] + "Far", 0.05)
            piece = E.backdrop_meshes(env, random.Random(env["seed"] + k), 0, 0, far)[0]
            piece["position"] = [0, piece["position"][1], piece["position"][2]]
            groups.append({"name": env["name"][len("Env_"):], "children": [piece]})
        backdrop.append({"name": "Slot%02d" % k, "position": [round(x, 2), 0, 0], "children": groups})
        x += rnd.uniform(18, 26)
        k += 1
    props = []
    x, k = x0, 0
    while x < x1:
        groups = [{"name": env["name"][len("Env_"):],
                   "children": [{"template": E.kind_template(env, kind), "name": kind} for kind, _ in E.kinds(env)]}
                  for env in E.ENVIRONMENTS]
        props.append({"name": "Slot%02d" % k, "position": [round(x, 2), E.FLOOR_Y, 20], "children": groups})
        x += rnd.uniform(4.5, 7.5)
        k += 1
    cloud = E.mat(e["cloud"], "Env_EndlessCloud", 0.0, emission=[c * 0.35 for c in e["cloud"]])
    poles = E.height_poles(e, x0 - 12.5, x0 - 12.5 + 13 * 25)
    return {"name": "Environment", "components": [{"type": "EndlessEnvironment", "fields": {
        "difficulty": {"ref": "DifficultyManager", "component": "DifficultyManager"}, "blendSeconds": 4,
        "looks": [endless_look(env) for env in E.ENVIRONMENTS]}}],
        "children": [
            endless_loop("Terrain", terrain["children"], span=GROUND_SPAN, behind=GROUND_BEHIND),
            endless_loop("Haze", haze["children"], span=GROUND_SPAN, behind=GROUND_BEHIND),
            endless_loop("Backdrop", backdrop, True, {"seed": 6101, "shiftX": 4, "scaleMin": 0.85, "scaleMax": 1.2,
                                                       "emptyMax": 0, "turn": False}),
            endless_loop("Clouds", E.cloud_meshes(e, rnd, x0, x1, cloud)),
            endless_loop("Scenery", props, True, {"seed": 6103, "shiftX": 1.5, "depthMin": 9, "depthMax": 30,
                                                  "scaleMin": 0.75, "scaleMax": 1.3, "emptyMax": 0.25, "turn": True}),
            endless_loop("HeightPoles", poles, span=13 * 25),
        ]}


def endless_scene():
    objects = [
        camera([4, 0, -12], 4.0, 5.0, START_Y),
        light(),
        endless_craft(),
        endless_game_manager(),
        L.customization(),  # the craft wears the skin and colour chosen in the endless shop
    ] + endless_objects() + [
        endless_environment(),
        endless_canvas(),
        {"name": "FinishPlexus", "position": [0, 0, 0], "active": False},
    ] + tail()
    return {"objects": objects, "settings": settings()}


def main():
    L.dump(os.path.join(ROOT, "content", "scenes", "TwoPlayer.json"), two_player_scene())
    L.dump(os.path.join(ROOT, "content", "scenes", "Endless.json"), endless_scene())
    for name, data in endless_templates().items():
        L.dump(os.path.join(ROOT, "content", "templates", name + ".json"), data)
    for name, data in sorted(E.TEMPLATES.items()):  # the endless environment's repeated pieces
        if name.startswith("SceneryEndless"):
            L.dump(os.path.join(ROOT, "content", "templates", name + ".json"), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
