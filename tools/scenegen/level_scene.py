#!/usr/bin/env python3
"""Writes the level scene content/scenes/_Level_1-10.json. Its twenty levels are
the templates content/templates/Level01..20.json written by tools/levelgen.

The scene is data; this script only saves writing hundreds of rectangle blocks
by hand. Run it from the repository root after changing it:
    python3 tools/scenegen/level_scene.py
Hand edits to the JSON are fine too; rerunning the script overwrites them.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu_scene"))
import assist_panel  # noqa: E402
import environment_scenes  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Word identifiers (row numbers of content/text/words.tsv).
W = dict(LEVELCOMPLETED=8, CONTINUE=9, XAWARD=10, SPACE=11, NEXTLEVEL=12, MAINMENU=13, LEVEL=14,
         RESTART=16, PAUSED=17, REVIVAL=18, GET2X=61, BEST=4, COLLECTEDGEMS=99, FAILED=100,
         WATCHREPLAY=177, OLDREPLAY=180,
         REVIVE=101, CLICKTOSTART=131, TOUCHTOSTART=132, CHECKPOINT=133, XACTIVE=134, PAUSEP=53,
         ATTEMPT=135, NEARMISS=136, HOLDTOCLIMB=137, LETGOTODIVE=138, START=19, ASSIST=152)

# Key codes as the input layer numbers them (engine/input/input.h).
KEY = dict(A=1, D=4, R=18, M=13, N=14, V=22, Return=38, Escape=39, Space=37, JoystickButton3=67)

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.82, 0.2, 1]
CARD = [0.07, 0.11, 0.22, 0.94]
DIM = [0.02, 0.03, 0.08, 0.62]
GREEN_BTN = [0.2, 0.72, 0.38, 1]
BLUE_BTN = [0.22, 0.48, 0.9, 1]
GREY_BTN = [0.32, 0.36, 0.48, 1]
ORANGE_BTN = [0.95, 0.55, 0.15, 1]


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                                                 "anchoredPosition": pos, "sizeDelta": size}}


def full():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def at(ax, ay, pos, size, pivot=None):
    return rect([ax, ay], [ax, ay], pivot or [0.5, 0.5], pos, size)


def image(color, sprite="builtin/rounded", sliced=True, raycast=False):
    f = {"sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        f["type"] = 2
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align=4, word=None, bold=True):
    f = {"text": value, "fontSize": size, "bold": bold, "alignment": align, "wrap": False, "color": color}
    if word is not None:
        f["wordId"] = W[word]
        f["text"] = word
    return {"type": "Text", "fields": f}


def outline(d=2.0, a=0.8):
    return {"type": "Outline", "fields": {"effectColor": [0, 0, 0, a], "effectDistance": [d, -d]}}


def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, r, value, size, color=WHITE, align=4, word=None, shadow=True):
    comps = [r, text(value, size, color, align, word)]
    if shadow:
        comps.append(outline())
    return obj(name, comps)


def raised(color, depth=6):
    """A button standing out of the screen: its side (a Shadow in its own colour, darker)
    under the face, sinking while the button is held (ButtonDepth)."""
    side = [round(c * 0.5, 3) for c in color[:3]] + [1]
    return [{"type": "Shadow", "fields": {"effectColor": side, "effectDistance": [0, -depth], "useGraphicAlpha": True}},
            {"type": "ButtonDepth", "fields": {"depth": depth, "pressedDepth": 2}}]


def button(name, r, word, color, calls, size=40, label_text=None):
    lab = text(label_text or "", size, WHITE, 4, word)
    return obj(name, [r, image(color, raycast=True),
                      {"type": "Button", "fields": {"onClick": calls, "targetGraphic": {"ref": None}}}] + raised(color),
               [obj("Label", [full(), lab, outline(1.5, 0.5)])])


def slider(name, r, fill_color, back_color=(0.0, 0.0, 0.0, 0.45), interactable=False, value=0):
    return obj(name, [r, image(list(back_color)),
                      {"type": "Slider", "fields": {"fillRect": {"ref": None}, "minValue": 0, "maxValue": 100,
                                                    "value": value, "interactable": interactable}}],
               [obj("FillArea", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8])],
                    [obj("Fill", [full(), image(fill_color)])])])


def fix_refs(node, path):
    """Points buttons at their own image and sliders at their fill, by path."""
    p = path + "/" + node["name"] if path else node["name"]
    for c in node.get("components", []):
        if c["type"] == "Button":
            c["fields"]["targetGraphic"] = {"ref": p, "component": "Image"}
        if c["type"] == "Slider":
            c["fields"]["fillRect"] = {"ref": p + "/FillArea/Fill", "component": "RectTransform"}
    for ch in node.get("children", []):
        fix_refs(ch, p)


def call(target, op, arg=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def shortcuts(pairs):
    return {"type": "UIShortcuts", "fields": {"bindings": [
        {"key": KEY[k], "onPressed": calls} for k, calls in pairs]}}


def card(name, title_word, title_color, height, children, extra=None, active=False):
    """A full-screen dimmed panel with a centred card; children are laid on the card."""
    # In a right-to-left language the card's layout is mirrored (captions right, figures left).
    comps = [full(), image(DIM, "builtin/white", sliced=False, raycast=True), {"type": "MirrorForRightToLeft"}] + (extra or [])
    # The card pops in (UIShowAnimator, on real time: panels open with the game frozen).
    body = obj("Card", [at(0.5, 0.5, [0, 0], [620, height]), image(CARD), {"type": "UIShowAnimator", "fields": {}}],
               [label("Title", at(0.5, 1, [0, -58], [600, 80]), "", 56, title_color, word=title_word)] + children)
    return obj(name, comps, [body], active=active)


GM = "GameManager"
LM = "LevelManager"


# The HUD keeps inside the device's safe area (a notch, rounded corners, a home bar).
SAFE_HUD = {"type": "SafeAreaFitter", "fields": {"margin": 0}}


def watch_replay(screen, pos, size):
    """ "Watch replay" on a result card: the button, the line saying a run is from an
    older version (hidden), the component that plays the run, and its keys (V and a
    controller's Y). Returns (children for the card, extra components, shortcut pairs)."""
    card = "Canvas/" + screen + "/Card"
    btn = button("WatchReplayButton", at(0.5, 1, pos, size), "WATCHREPLAY", [0.55, 0.35, 0.85, 1],
                 [call("Canvas/" + screen, "Watch")], size=24)
    btn["children"][0]["components"][1]["fields"]["wrap"] = True
    notice = label("OldReplayText", at(0.5, 0, [0, 52], [580, 30]), "", 22, [1, 0.85, 0.5, 1], word="OLDREPLAY")
    notice["active"] = False
    comp = {"type": "WatchReplayButton", "fields": {"button": {"ref": card + "/WatchReplayButton"},
                                                     "notice": {"ref": card + "/OldReplayText", "component": "Text"}}}
    calls = [call("Canvas/" + screen, "Watch")]
    return [btn, notice], [comp], [("V", calls), ("JoystickButton3", calls)]


def hud():
    kids = [
        # Level number and pause button, top left.
        button("PauseButton", at(0, 1, [24, -24], [76, 76], [0, 1]), None, [0.05, 0.1, 0.2, 0.6],
               [call(GM, "PauseGame")], 44, "II"),
        label("LevelText", at(0, 1, [112, -28], [220, 64], [0, 1]), "LEVEL 1", 36, WHITE, 3),
        label("ScoreText", at(0.5, 1, [0, -14], [220, 96], [0.5, 1]), "0", 76, WHITE),
        obj("CoinPanel", [at(1, 1, [-24, -24], [196, 64], [1, 1]), image([0.05, 0.1, 0.2, 0.55])], [
            obj("CoinIcon", [rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [42, 42]),
                             image(WHITE, "menu/coin", sliced=False)]),
            label("CoinText", rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-76, 0]), "0", 40, [1, 0.86, 0.3, 1], 3),
        ]),
        # Below the row the coin popups use (under the coin panel), so a "+10" never covers the percentage.
        obj("ProgressBarContainer", [at(0.5, 1, [0, -162], [460, 40], [0.5, 1])], [
            slider("ProgressBar", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [-50, 0], [-100, 22]), [0.35, 0.85, 1, 1]),
            label("ProgressText", rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [96, 40]), "0.0%", 28, WHITE, 5),
        ]),
        obj("ComboIndicator", [at(0.5, 1, [0, -214], [300, 54], [0.5, 1]), image([0.85, 0.1, 0.15, 0.85])],
            [label("ComboLabel", full(), "", 32, WHITE, word="XACTIVE", shadow=False)], active=False),
        # The multiplier beside the combo badge, clear of the coin panel on a narrow phone.
        label("ComboText", at(0.5, 1, [160, -211], [140, 60], [0, 1]), "x2", 40, [1, 0.35, 0.3, 1], 3),
        # Low on the screen (where the start hint was), away from the combo badge at the top.
        obj("CheckpointBanner", [at(0.5, 0.3, [0, 0], [500, 84]), image([0.05, 0.1, 0.2, 0.7])],
            [label("CheckpointLabel", full(), "", 44, [0.55, 1, 0.6, 1], word="CHECKPOINT", shadow=False)],
            active=False),
        start_hint(),
        label("PauseKeyHint", at(0, 0, [24, 18], [360, 40], [0, 0]), "", 24, [1, 1, 1, 0.7], 3, word="PAUSEP"),
        obj("ComboFlash", [full(), image([1, 1, 1, 0], "builtin/white", sliced=False)], active=False),
        attempt_label(),
        first_flight_hint(),
        near_miss_popup(),
        combo_glow(),
    ]
    for k in kids:
        if k["name"] == "ComboText":
            k["active"] = False
    # The pause key's hint only where there are keys.
    hud = obj("HUD", [full(), SAFE_HUD], kids)
    hud["components"].append({"type": "MobileExtraUI", "fields": {
        "TouchToControlImage": [],
        "ClickToControlImage": [{"ref": "Canvas/HUD/PauseKeyHint"}]}})
    return hud


def near_miss_popup():
    """CLOSE! under the craft after it passed an obstacle within 0.3 units (NearMissWatcher)."""
    return obj("NearMissPopup", [
        at(0.5, 0.5, [0, 0], [300, 56]), text("", 40, [1, 0.86, 0.3, 1], 4, "NEARMISS"), outline(2.0, 0.85),
        {"type": "PlayerFollowUI", "fields": {"target": {"ref": "Player"}, "worldOffset": [0.4, -1.3, 0],
                                              "keepConstantPixelSize": False}},
    ], active=False)


def combo_glow():
    """A frame of warm light along the screen's edges, flared once when a combo starts."""
    warm, soft = [1, 0.55, 0.12, 0.7], [1, 0.7, 0.3, 0.3]
    strip = lambda n, amin, amax, pivot, size, color: obj(n, [rect(amin, amax, pivot, [0, 0], size),
                                                             image(color, "builtin/white", sliced=False)])
    edges = []
    for depth, color, tag in ((22, warm, ""), (54, soft, "Soft")):
        edges += [strip("Left" + tag, [0, 0], [0, 1], [0, 0.5], [depth, 0], color),
                  strip("Right" + tag, [1, 0], [1, 1], [1, 0.5], [depth, 0], color),
                  strip("Top" + tag, [0, 1], [1, 1], [0.5, 1], [0, depth], color),
                  strip("Bottom" + tag, [0, 0], [1, 0], [0.5, 0], [0, depth], color)]
    return obj("ComboGlow", [full(), {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False,
                                                                       "blocksRaycasts": False}}], edges)


def device_hint(touch, pointer, controller):
    """A DeviceHint over children named in the three lists (by path)."""
    ref = lambda ps: [{"ref": p} for p in ps]
    return {"type": "DeviceHint", "fields": {"touchObjects": ref(touch), "pointerObjects": ref(pointer),
                                             "controllerObjects": ref(controller)}}


def pad_button(name, r, letter="A", color=(0.25, 0.75, 0.35, 1)):
    """A controller's face button: a coloured disc with its letter."""
    return obj(name, [r, image(list(color), "builtin/circle", sliced=False), outline(1.5, 0.6)],
               [obj("Letter", [full(), text(letter, 34, WHITE)])])


def start_hint():
    """The start hint in the words of the device in use (the craft hides it on the start)."""
    P = "Canvas/HUD/StartHint/"
    return obj("StartHint", [at(0.5, 0.3, [0, 0], [680, 90]),
                             device_hint([P + "Touch"], [P + "Click"], [P + "Pad"])], [
        label("Click", full(), "", 50, WHITE, word="CLICKTOSTART"),
        label("Touch", full(), "", 50, WHITE, word="TOUCHTOSTART"),
        obj("Pad", [full()], [
            pad_button("Button", rect([0.5, 0.5], [0.5, 0.5], [1, 0.5], [-14, 0], [64, 64])),
            label("Start", rect([0.5, 0.5], [0.5, 0.5], [0, 0.5], [0, 0], [300, 80]), "", 50, WHITE, 3,
                  word="START"),
        ]),
    ])


def first_flight_hint():
    """Hold to climb, let go to dive: by the craft until the player has done both and
    passed the first ring, while no level has been finished (FirstFlightHint)."""
    P = "Canvas/HUD/FirstFlightHint/"
    hand = obj("Hand", [at(0.5, 0.5, [0, 0], [70, 70])], [
        obj("Finger", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 14], [22, 50]), image(WHITE), outline(1.5, 0.6)]),
        obj("Palm", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -14], [50, 40]), image(WHITE), outline(1.5, 0.6)]),
    ])
    key = obj("Key", [at(0.5, 0.5, [0, 0], [150, 54]), image([0.92, 0.94, 1, 1]), outline(1.5, 0.6)],
              [obj("Label", [full(), text("", 28, [0.1, 0.14, 0.26, 1], 4, "SPACE")])])
    pad = pad_button("Button", at(0.5, 0.5, [0, 0], [62, 62]))
    return obj("FirstFlightHint", [
        at(0.5, 0.5, [0, 0], [520, 150]),
        # Above the craft, or below it while the craft flies so high that the panel
        # would cover the score and the progress bar.
        {"type": "PlayerFollowUI", "fields": {"target": {"ref": "Player"}, "worldOffset": [1.2, 2.1, 0],
                                              "keepConstantPixelSize": False, "topClearance": 205}},
    ], [
        obj("Panel", [full(), image([0.03, 0.06, 0.14, 0.55])]),
        obj("Icons", [at(0.5, 1, [0, -44], [160, 70]), device_hint([P + "Icons/Hand"], [P + "Icons/Key"],
                                                                  [P + "Icons/Button"])],
            [hand, key, pad]),
        label("HoldLabel", at(0.5, 0, [0, 34], [500, 50]), "", 32, WHITE, word="HOLDTOCLIMB"),
        label("ReleaseLabel", at(0.5, 0, [0, 34], [500, 50]), "", 32, GOLD, word="LETGOTODIVE"),
    ], active=False)


def pause_shortcuts(restart):
    """The pause menu's keys: R restarts (the level, or the endless run), M leaves, Return resumes, A (or a
    controller's Y) opens the assist settings."""
    assist = [call("AssistSwitch", "Open")]
    return shortcuts([("R", [restart]), ("M", [call(GM, "MainMenu")]), ("Return", [call(GM, "ResumeGame")]),
                      ("A", assist), ("JoystickButton3", assist)])


def pause_menu():
    return card("PauseMenu", "PAUSED", WHITE, 610, [
        label("LevelText", at(0.5, 1, [0, -122], [560, 50]), "LEVEL 1", 34, GOLD),
        button("ResumeButton", at(0.5, 1, [0, -210], [440, 84]), "CONTINUE", GREEN_BTN, [call(GM, "ResumeGame")]),
        button("RestartButton", at(0.5, 1, [0, -304], [440, 80]), "RESTART", BLUE_BTN, [call(LM, "RestartLevel")]),
        button("AssistButton", at(0.5, 1, [0, -396], [440, 80]), "ASSIST", [0.2, 0.55, 0.5, 1],
               [call("AssistSwitch", "Open")], 36),
        button("MenuButton", at(0.5, 1, [0, -488], [440, 80]), "MAINMENU", GREY_BTN, [call(GM, "MainMenu")]),
        label("KeysHint", at(0.5, 0, [0, 26], [560, 34]), "Esc / P   ·   R   ·   A   ·   M", 24, [1, 1, 1, 0.6]),
    ], extra=[pause_shortcuts(call(LM, "RestartLevel"))])


def assist_parts():
    """The assist settings opened from the pause menu (its Back returns there, the run
    still paused): the panel and the keyboard's focus frame for the canvas, and the
    objects that drive them (the panel's switch, a navigator for keys and controllers
    that works only while the panel is open)."""
    panel, switch = assist_panel.build("Canvas", "AssistSwitch", [], "Canvas/PauseMenu", "MenuNavigator", True)
    focus = obj("FocusFrame", [at(0.5, 0.5, [0, 0], [10, 10]),
                               {"type": "Image", "fields": {"sprite": "menu/frame", "color": [0.55, 0.95, 1.0, 1],
                                                            "raycastTarget": False, "type": 2, "fillCenter": False}}],
                active=False)
    col = "Canvas/AssistPanel/Safe/Column/"
    nav = obj("MenuNavigator", [{"type": "MenuNavigator", "fields": {
        "layers": [{"root": {"ref": "Canvas/AssistPanel"}, "backButton": {"ref": col + "Back"},
                    "firstSelected": {"ref": col + "Speed100"}}],
        "focusFrame": {"ref": "Canvas/FocusFrame"}}}])
    return [panel, focus], [switch, nav]


def revival_panel():
    digits = [obj(n, [full(), text(v, 150, GOLD)] + [outline(3, 0.8)], active=False)
              for n, v in (("Three", "3"), ("Two", "2"), ("One", "1"))]
    return card("RevivalPanel", "REVIVAL", GOLD, 560, [
        obj("Countdown", [at(0.5, 1, [0, -230], [560, 210])], [
            obj("Digits", [at(0.5, 1, [0, -10], [200, 160], [0.5, 1])], digits),
            slider("TimeBar", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 6], [440, 22]), GOLD),
        ], active=False),
        obj("Chances", [at(0.5, 1, [0, -372], [560, 50])], [
            obj("Heart", [rect([0.5, 0.5], [0.5, 0.5], [1, 0.5], [-6, 0], [40, 40]),
                          image([1, 0.35, 0.4, 1], "builtin/circle", sliced=False)]),
            label("ChancesText", rect([0.5, 0.5], [0.5, 0.5], [0, 0.5], [6, 0], [120, 50]), "∞", 40, WHITE, 3),
        ]),
        button("ReviveButton", at(0.5, 1, [0, -462], [460, 92]), "REVIVE", ORANGE_BTN, [], 44),
        label("KeysHint", at(0.5, 0, [0, 18], [560, 32]), "", 24, [1, 1, 1, 0.6], word="SPACE"),
    ], extra=[{"type": "RevivalCountdownUI", "fields": {
        "countdownRoot": {"ref": "Canvas/RevivalPanel/Card/Countdown"},
        "threeImage": {"ref": "Canvas/RevivalPanel/Card/Countdown/Digits/Three"},
        "twoImage": {"ref": "Canvas/RevivalPanel/Card/Countdown/Digits/Two"},
        "oneImage": {"ref": "Canvas/RevivalPanel/Card/Countdown/Digits/One"},
        "countdownSlider": {"ref": "Canvas/RevivalPanel/Card/Countdown/TimeBar", "component": "Slider"},
        "ringSfxController": {"ref": "RingSfx", "component": "RingSfxController"},
        "durationSeconds": 3}}])


def coin_row(name, y, word, text_name):
    return obj(name, [at(0.5, 1, [0, y], [520, 56])], [
        label("Caption", rect([0, 0], [0.62, 1], [0, 0.5], [0, 0], [0, 0]), "", 30, [0.8, 0.86, 1, 1], 3, word=word),
        obj("Icon", [rect([1, 0.5], [1, 0.5], [1, 0.5], [-132, 0], [38, 38]),
                     image(WHITE, "menu/coin", sliced=False)]),
        label(text_name, rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [124, 56]), "0", 40, GOLD, 5),
    ])


def payout(name, y):
    """A coin and "+N" right of a completed-screen button at height y."""
    return obj(name, [at(0.5, 1, [218, y], [136, 60])], [
        obj("Icon", [rect([0, 0.5], [0, 0.5], [0, 0.5], [0, 0], [30, 30]),
                     image(WHITE, "menu/coin", sliced=False)]),
        label("PaysText", rect([0, 0], [1, 1], [0.5, 0.5], [18, 0], [-36, 0]), "+0", 32, GOLD, 3),
    ])


def fail_screen():
    watch = watch_replay("FailScreen", [-112, -516], [216, 84])
    return card("FailScreen", "FAILED", [1, 0.42, 0.4, 1], 640, [
        # The level and the attempt side by side under the title (a long title in German
        # fills the card's top row).
        label("LevelText", at(0.5, 1, [-140, -122], [270, 50]), "LEVEL 1", 34, GOLD),
        fail_attempt_label(),
        coin_row("RunCoins", -184, "COLLECTEDGEMS", "RunCoinsText"),
        obj("Progress", [at(0.5, 1, [0, -252], [520, 44])], [
            slider("ProgressSlider", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [-60, 0], [-120, 24]), [1, 0.45, 0.4, 1]),
            label("PercentText", rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [110, 44]), "%0", 32, WHITE, 5),
        ]),
        obj("Best", [at(0.5, 1, [0, -306], [520, 44])], [
            label("Caption", rect([0, 0.5], [0, 0.5], [0, 0.5], [0, 0], [120, 44]), "", 26, [0.55, 1, 0.6, 1], 3, word="BEST"),
            slider("BestSlider", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [-240, 18]), [0.4, 0.95, 0.5, 1]),
            label("BestText", rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [110, 44]), "%0", 28, [0.55, 1, 0.6, 1], 5),
        ], ),
        button("RestartButton", at(0.5, 1, [0, -414], [440, 88]), "RESTART", GREEN_BTN, [call(LM, "RestartLevel")]),
        button("MenuButton", at(0.5, 1, [112, -516], [216, 84]), "MAINMENU", GREY_BTN, [call(GM, "MainMenu")], size=30),
        label("KeysHint", at(0.5, 0, [0, 22], [560, 32]), "R / Enter   ·   M   ·   V", 24, [1, 1, 1, 0.6]),
    ] + watch[0], extra=[shortcuts([("R", [call(LM, "RestartLevel")]), ("Return", [call(LM, "RestartLevel")]),
                                    ("M", [call(GM, "MainMenu")])] + watch[2])] + watch[1] + [
              {"type": "FailProgressUpdater", "fields": {
                  "progressSlider": {"ref": "Canvas/FailScreen/Card/Best/BestSlider", "component": "Slider"},
                  "percentTextTMP": {"ref": "Canvas/FailScreen/Card/Best/BestText", "component": "Text"}}}])


def completed_screen():
    watch = watch_replay("CompletedScreen", [-171, -584], [206, 76])
    return card("CompletedScreen", "LEVELCOMPLETED", [0.55, 1, 0.6, 1], 680, [
        label("LevelText", at(0.5, 1, [0, -122], [560, 50]), "LEVEL 1", 34, GOLD),
        obj("Progress", [at(0.5, 1, [0, -176], [520, 44])], [
            slider("ProgressSlider", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [-60, 0], [-120, 24]), [0.4, 0.95, 0.5, 1],
                   value=100),
            label("PercentText", rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [110, 44]), "100%", 32, WHITE, 5),
        ]),
        coin_row("RunCoins", -236, "COLLECTEDGEMS", "CollectedText"),
        obj("Balance", [at(0.5, 1, [0, -292], [520, 56])], [
            obj("Icon", [rect([1, 0.5], [1, 0.5], [1, 0.5], [-132, 0], [38, 38]),
                         image(WHITE, "menu/coin", sliced=False)]),
            label("BalanceText", rect([1, 0.5], [1, 0.5], [1, 0.5], [0, 0], [124, 56]), "0", 40, GOLD, 5),
            # A sum line: the balance below the run's coins already holds them.
            obj("SumLine", [rect([0, 1], [1, 1], [0.5, 0.5], [0, 2], [0, 3]), image([1, 1, 1, 0.18], "builtin/white", False)]),
        ]),
        # Each button with what it adds to the balance above, so the player reads the
        # balance the menu will show after that button.
        button("NextLevelButton", at(0.5, 1, [-64, -390], [420, 88]), "NEXTLEVEL", GREEN_BTN, [call(LM, "NextLevel")]),
        payout("NextLevelPays", -390),
        button("DoubleButton", at(0.5, 1, [-64, -488], [420, 84]), "XAWARD", ORANGE_BTN, [call(LM, "NextLevel2X")]),
        payout("DoublePays", -488),
        button("MenuButton", at(0.5, 1, [43, -584], [206, 76]), "MAINMENU", GREY_BTN, [call(GM, "MainMenu")], size=30),
        payout("MenuPays", -584),
        label("KeysHint", at(0.5, 0, [0, 18], [560, 32]), "Enter   ·   D   ·   M   ·   V", 24, [1, 1, 1, 0.6]),
    ] + watch[0], extra=[shortcuts([("Return", [call(LM, "NextLevel")]), ("N", [call(LM, "NextLevel")]),
                                    ("D", [call(LM, "NextLevel2X")]), ("M", [call(GM, "MainMenu")])] + watch[2])]
        + watch[1])


def developer_panel():
    btn = lambda n, y, t, op: button(n, at(1, 0.5, [-16, y], [250, 56], [1, 0.5]), None, [0.45, 0.2, 0.5, 0.9],
                                     [call(GM, op)], 24, t)
    return obj("DeveloperPanel", [at(1, 0.5, [0, 0], [280, 300], [1, 0.5])], [
        btn("UnlockAll", 105, "DEV: unlock all", "UnlockAllLevels"),
        btn("Coins", 35, "DEV: 1000 coins", "AddCoins"),
        btn("LevelJump", -35, "DEV: level jump", "DebugLoadLevel"),
        btn("DeleteKeys", -105, "DEV: delete keys", "ResetAllData"),
    ], active=False)


def canvas():
    c = obj("Canvas", [
        at(0.5, 0.5, [0, 0], [0, 0]),
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}},
    ], [hud(), developer_panel(), pause_menu(), revival_panel(), fail_screen(), completed_screen()] + assist_parts()[0])
    c["components"].append(button_feel())
    fix_refs(c, "")
    return c


def button_feel():
    """Every button press below the canvas is heard and felt (the press sound and a punch)."""
    return {"type": "ButtonFeel", "fields": {"sfx": {"ref": "RingSfx", "component": "RingSfxController"}}}


def game_manager():
    P = "Canvas/"
    ref = lambda p, comp=None: {"ref": P + p, **({"component": comp} if comp else {})}
    return obj("GameManager", [{"type": "GameManager", "fields": {
        "pauseMenu": ref("PauseMenu"),
        "failScreen": ref("FailScreen"),
        "completedScreen": ref("CompletedScreen"),
        "revivalScreen": ref("RevivalPanel"),
        "revivalCountdownUI": ref("RevivalPanel", "RevivalCountdownUI"),
        "revivalChancesText": ref("RevivalPanel/Card/Chances/ChancesText", "Text"),
        "failRunCoinsText": ref("FailScreen/Card/RunCoins/RunCoinsText", "Text"),
        "failProgressSlider": ref("FailScreen/Card/Progress/ProgressSlider", "Slider"),
        "failProgressPercentText": ref("FailScreen/Card/Progress/PercentText", "Text"),
        "singleCompletedRunCoinsText": ref("CompletedScreen/Card/Balance/BalanceText", "Text"),
        "singleCompletedCollectedGemsText": ref("CompletedScreen/Card/RunCoins/CollectedText", "Text"),
        "nextLevelPayoutText": ref("CompletedScreen/Card/NextLevelPays/PaysText", "Text"),
        "doubleRewardPayoutText": ref("CompletedScreen/Card/DoublePays/PaysText", "Text"),
        "mainMenuPayoutText": ref("CompletedScreen/Card/MenuPays/PaysText", "Text"),
        "revivalButton": ref("RevivalPanel/Card/ReviveButton", "Button"),
        "revivalTime": 3,
        "backgrounds": [{"ref": "Backgrounds/Background%d" % i} for i in range(5)],
        "progressBarContainer": ref("HUD/ProgressBarContainer"),
        "progressBar": ref("HUD/ProgressBarContainer/ProgressBar", "Slider"),
        "progressText": ref("HUD/ProgressBarContainer/ProgressText", "Text"),
        "obstacleMaterial": OBSTACLE_MATERIAL,
        "backgroundMaterial": BACKGROUND_MATERIAL,
        "PauseButton": ref("HUD/PauseButton"),
        "developerPanel": ref("DeveloperPanel"),
        "assistPanel": {"ref": "AssistSwitch", "component": "AssistPanel"},
        "levelColorSets": [
            {"setName": "Yeşil Set", "startLevel": 0, "endLevel": 4,
             "obstacleColor": [0.2, 0.7, 0.35, 1], "backgroundColor": [0.42, 0.62, 0.45, 1]},
            {"setName": "Mavi Set", "startLevel": 5, "endLevel": 9,
             "obstacleColor": [0.2, 0.38, 0.9, 1], "backgroundColor": [0.42, 0.5, 0.7, 1]},
            {"setName": "Turuncu Set", "startLevel": 10, "endLevel": 14,
             "obstacleColor": [0.95, 0.5, 0.1, 1], "backgroundColor": [0.72, 0.55, 0.4, 1]},
            {"setName": "Kırmızı Set", "startLevel": 15, "endLevel": 19,
             "obstacleColor": [0.85, 0.15, 0.15, 1], "backgroundColor": [0.65, 0.4, 0.42, 1]},
        ]}}])


def feel():
    """Feedback that is no one component's own: the combo's edge glow."""
    return obj("ComboEdgeGlow", [{"type": "ComboEdgeGlow", "fields": {
        "craft": {"ref": "Player", "component": "PlayerController"},
        "glow": {"ref": "Canvas/HUD/ComboGlow", "component": "CanvasGroup"}}}])


def first_flight():
    P = "Canvas/HUD/FirstFlightHint"
    return obj("FirstFlight", [{"type": "FirstFlightHint", "fields": {
        "craft": {"ref": "Player", "component": "PlayerController"},
        "hintRoot": {"ref": P},
        "holdLabel": {"ref": P + "/HoldLabel"},
        "releaseLabel": {"ref": P + "/ReleaseLabel"},
        "pressIcon": {"ref": P + "/Icons"}}}])


def attempt_label(anchor_y=0.3, y=-66):
    """"ATTEMPT 7" under the start hint (the attempt counter writes it)."""
    return label("AttemptText", at(0.5, anchor_y, [0, y], [500, 56]), "ATTEMPT 1", 34, GOLD)


def fail_attempt_label(y=-126):
    """The attempt on the fail card, beside its level line."""
    return label("AttemptText", at(0.5, 1, [140, y], [270, 40]), "ATTEMPT 1", 24, [1, 1, 1, 0.75])


def attempt_counter(on_fail_screen=True):
    fields = {"runText": {"ref": "Canvas/HUD/AttemptText", "component": "Text"}, "showSeconds": 2}
    if on_fail_screen:
        fields["failText"] = {"ref": "Canvas/FailScreen/Card/AttemptText", "component": "Text"}
    return obj("AttemptCounter", [{"type": "AttemptCounter", "fields": fields}])


def level_manager():
    P = "Canvas/"
    return obj("LevelManager", [{"type": "LevelManager", "fields": {
        "levelsParent": {"ref": "Levels"},
        "levelcount": {"ref": P + "HUD/LevelText", "component": "Text"},
        "levelcountPauseMenu": {"ref": P + "PauseMenu/Card/LevelText", "component": "Text"},
        "levelcountCompletedScreen": {"ref": P + "CompletedScreen/Card/LevelText", "component": "Text"},
        "levelcountFailScreen": {"ref": P + "FailScreen/Card/LevelText", "component": "Text"}}}])


OBSTACLE_MATERIAL = {"shader": "Standard", "name": "Obstacle", "color": [0.75, 0.18, 0.2]}
BACKGROUND_MATERIAL = {"shader": "Standard", "name": "Background", "color": [0.42, 0.62, 0.45]}


def backgrounds():
    """Five distant ridgelines behind the corridor; one is shown per level range."""
    kids = []
    for i in range(5):
        hills = []
        for k in range(14):
            x = -20 + k * 16 + (i * 5) % 11
            h = 8 + ((k * 7 + i * 3) % 5) * 3
            # Rounded hills on the terrain (its surface is at 0), one shared mesh.
            hills.append({"name": "Hill%02d" % k, "position": [x, -1, 45 + (k % 3) * 6],
                          "scale": [7 + (k % 4), round(h * 0.55, 2), 5],
                          "components": [{"type": "MeshRenderer", "fields": {
                              "mesh": {"primitive": "sphere", "radius": 1},
                              "material": BACKGROUND_MATERIAL}}]})
        kids.append({"name": "Background%d" % i, "active": i == 0, "children": hills})
    return {"name": "Backgrounds", "children": kids}


# The shop's skins, in skin order (game/menu/skin_meshes.cpp builds the meshes); the
# customization manager shows the stored one. Skin 0 is the default craft shape.
SKIN_IDS = ["dart", "falcon", "hornet", "manta", "biplane", "rocket", "saucer", "glider", "twinboom",
            "arrowhead", "ringwing", "dragonfly"]
# The shop's colour list, indexed as in the menu.
SKIN_COLORS = [[1, 0, 0], [0, 0, 1], [0, 1, 0], [1, 0.92156863, 0.015686275], [0, 1, 1], [1, 0, 1], [1, 1, 1],
               [0, 0, 0], [0.5, 0.5, 0.5], [1, 0.5, 0], [0.5, 0, 1], [0, 1, 0.5]]


def skin_models():
    models = []
    for i, sid in enumerate(SKIN_IDS):
        mesh = {"primitive": "craft"} if i == 0 else {"mesh": "skin/" + sid}
        models.append({"name": "Body" if i == 0 else "Skin%02d" % i, "active": i == 0, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": {
                "shader": "Standard", "name": "CraftBody", "color": [0.95, 0.45, 0.15], "floats": {"_Glossiness": 0.6}}}}]})
    return models


def customization():
    return {"name": "CustomizationManager", "components": [{"type": "CustomizationManager", "fields": {
        "player1": {"ref": "Player"}, "player1SkinsParent": {"ref": "Player/Skins"},
        "player1AvailableColors": SKIN_COLORS}}]}


def craft():
    # Where the levels start the craft: halfway between their floor (0) and ceiling (9).
    return {"name": "Player", "tag": "Player", "position": [0, 4, 0], "components": [
        {"type": "Rigidbody", "fields": {"interpolation": 1}},
        {"type": "BoxCollider", "fields": {"size": [1.0, 0.4, 0.8]}},
        {"type": "PlayerController", "fields": {
            "moveSpeed": 5,
            "DieParticle": {"ref": "Player/DieParticle"},
            "spawnTweenAnimation": {"ref": "Player/Skins", "component": "TweenAnimation"},
            "objectToDisableOnMove": {"ref": "Canvas/HUD/StartHint"},
            "defaultTrail": {"ref": "Player/DefaultTrail"},
            "comboTrail": {"ref": "Player/ComboTrail"},
            "trail": {"ref": "Player/DefaultTrail"},
            "ComboUIActive": {"ref": "Canvas/HUD/ComboIndicator"},
            "CheckpointUI": {"ref": "Canvas/HUD/CheckpointBanner"},
            "finishPlexus": {"ref": "FinishPlexus"},
            "ringSfx": {"ref": "RingSfx"},
            "scoreText": {"ref": "Canvas/HUD/ScoreText"},
            "comboText": {"ref": "Canvas/HUD/ComboText"},
            "coinText": {"ref": "Canvas/HUD/CoinPanel/CoinText"},
            "comboFlashImage": {"ref": "Canvas/HUD/ComboFlash"},
            "coinPopupPrefab": "CoinPopup",
            "coinPopupParent": {"ref": "Canvas/HUD/CoinPanel"},
            "coinPopupPrefabTransform": [0, -70, 0],
            "coinCollectParticlePrefab": "CoinCollectFx",
            "coinCollect5xParticlePrefab": "CoinCollect5xFx",
            "ringBurstPrefab": "RingBurstFx"}},
        {"type": "NearMissWatcher", "fields": {
            "craft": {"ref": "Player", "component": "PlayerController"},
            "popup": {"ref": "Canvas/HUD/NearMissPopup"}, "distance": 0.3}}],
        "children": [
            # A barrel roll of the skins at set-up (and after a revival), on real time: the
            # game waits at time scale 0 then.
            {"name": "Skins", "components": [{"type": "TweenAnimation", "fields": {
                "animationType": "LocalRotate", "endValue": [360, 0, 0], "rotateBeyond360": True, "duration": 0.9,
                "ease": "OutCubic", "isIndependentUpdate": True, "autoPlay": False, "autoKill": False}}],
             "children": skin_models()},
            trail("DefaultTrail", [1, 1, 1], True),
            trail("ComboTrail", [1, 0, 0], False),
            {"template": "DeathExplosion", "name": "DieParticle"},
        ]}


def combo_scenery():
    pylons = [{"template": "RainbowPylon", "name": "Pylon%02d" % n, "position": [x, -1.5, 14]}
              for n, x in enumerate(range(10, 400, 12))]
    return {"name": "ComboScenery",
            "comment": "Pylons 14 units behind the course, one every 12 units, that light up in rainbow colours, "
                       "scroll their stripes and spin while the craft has a combo (RotateRainbow on each pole "
                       "follows the scene's craft).",
            "children": pylons}


def trail(name, color, active):
    return {"name": name, "position": [-0.6, 0, 0], "active": active, "components": [{"type": "TrailRenderer", "fields": {
        "time": 0.6, "startWidth": 0.3, "endWidth": 0.0, "minVertexDistance": 0.1,
        "colorGradient": {"colorKeys": [{"color": color, "time": 0}, {"color": color, "time": 1}],
                          "alphaKeys": [{"alpha": 0.725, "time": 0}, {"alpha": 0, "time": 1}]},
        "material": {"shader": "Particles/Alpha Blended", "name": "Trail"}}}]}


def audio():
    src = lambda n, loop: {"name": n, "components": [{"type": "AudioSource", "fields": {"loop": loop, "playOnAwake": False}}]}
    return [
        # The mixer is an asset kept for the process (content/audio/mixers/Main.json).
        {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
            "masterMixer": "Main", "musicGroup": "Music", "sfxGroup": "SFX",
            "musicSourceA": {"ref": "SoundManager/MusicA"}, "musicSourceB": {"ref": "SoundManager/MusicB"},
            "sfxSource": {"ref": "SoundManager/Sfx"}, "backgroundMusic": "music_flight", "playOnStart": True}}],
         "children": [src("MusicA", True), src("MusicB", True), src("Sfx", False)]},
        {"name": "RingSfx", "components": [
            {"type": "AudioSource", "fields": {"output": "SFX", "playOnAwake": False, "mixer": "Main"}},
            {"type": "RingSfxController", "fields": {
                "voices": 6, "ringClips": ["ring_step_%d" % i for i in range(1, 6)],
                "coinClip": "coin_1", "coin5xClip": "coin_5", "coin10xClip": "coin_10", "explodeClip": "explosion",
                "RingOutClip": "ring_edge_hit", "RingFallClip": "ring_fall", "ComboSound": "combo_start",
                "ComboSound2": "combo_start_2", "ComboSoundFail": "combo_lost", "CheckpointSound": "checkpoint",
                "ObjectToDisableMove": "start_obstacle_away", "LevelComplete": "level_complete",
                "countdownTick": "countdown_tick", "countdownEnd": "countdown_end", "StartPlayer": "craft_start",
                "impactClip": "impact_low", "buttonClip": "menu_click", "coinMinInterval": 0.05}}]},
    ]


def loading_overlay():
    return {"name": "LoadingCanvas", "components": [
        at(0.5, 0.5, [0, 0], [0, 0]),
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 5000}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "LoadingPanel", "components": [
            full(),
            {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
            image([0.06, 0.09, 0.16, 1], "builtin/white", sliced=False, raycast=True),
            {"type": "LoadingManager", "fields": {
                "overlayCanvasGroup": {"ref": "LoadingCanvas/LoadingPanel"},
                "hintText": {"ref": "LoadingCanvas/LoadingPanel/Hint"},
                "spinner": {"ref": "LoadingCanvas/LoadingPanel/Spinner"},
                "fadeInDuration": 0.25, "fadeOutDuration": 0.25, "spinnerTurnDuration": 1}}],
            "children": [
                {"name": "Title", "components": [at(0.5, 0.5, [0, 90], [700, 90]),
                                                 {"type": "Text", "fields": {"wordId": 103, "text": "LOADING", "fontSize": 60,
                                                                             "bold": True, "alignment": 4, "wrap": False, "color": WHITE}}]},
                {"name": "Spinner", "components": [at(0.5, 0.5, [0, -10], [64, 64]), image([1, 0.8, 0.15, 1])]},
                {"name": "Hint", "components": [at(0.5, 0, [0, 70], [660, 160], [0.5, 0]),
                                                {"type": "Text", "fields": {"text": "", "fontSize": 30, "alignment": 4, "wrap": True,
                                                                            "color": [0.85, 0.9, 1, 1]}}]},
            ]}]}


def scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [4, 3, -10], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300, "clearFlags": 0,
                                          "backgroundColor": [0.55, 0.75, 0.95]}},
            # The levels' floor is at 0 and their ceiling at 9: the camera keeps both in view.
            {"type": "CameraFollow", "fields": {"offset": [4, 1, -10], "smoothTime": 0.1, "minY": 3.5, "maxY": 5.5}},
            # A phone held upright still sees the craft and as much of the way ahead as a 16:9 screen.
            {"type": "AspectFieldOfView", "fields": {"verticalFOV": 60, "minHorizontalFOV": 62, "maxVerticalFOV": 100,
                                                     "referenceAspect": 1.7778}}]},
        {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "fields": {"color": [1, 0.96, 0.88], "intensity": 1.1}}]},
        craft(),
        customization(),
        # The level manager first: its Start switches the stored level on, so the game
        # manager's Start finds that level's finish line (not the first level's).
        level_manager(),
        game_manager(),
        attempt_counter(),
        first_flight(),
        feel(),
        # Loads each level's environment scene on top (tools/scenegen/environment_scenes.py).
        {"name": "Environment", "components": [{"type": "SkyboxManager", "fields": {
            "levelEnvironments": environment_scenes.level_table()}}]},
        canvas(),
    ] + assist_parts()[1] + [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "FinishPlexus", "position": [72, 2, 0], "active": False},
        backgrounds(),
        combo_scenery(),
        {"name": "Levels", "children": [{"template": "Level%02d" % i, "name": "Level%02d" % i, "active": i == 1}
                                        for i in range(1, 21)]},
    ] + audio() + [loading_overlay(), {"template": "AdsController", "name": "Tamsel_AdmobAds"}]
    return {"objects": objects, "settings": {
        "ambient": [0.5, 0.55, 0.65],
        "fog": {"mode": "linear", "color": [0.78, 0.87, 0.97], "start": 25, "end": 110},
        "sky": {"top": [0.25, 0.5, 0.9], "horizon": [0.8, 0.9, 1.0], "ground": [0.45, 0.55, 0.45], "exponent": 1.3}}}


def dump(path, data):
    text = json.dumps(data, ensure_ascii=False, indent=1)
    # Short number lists on one line keep the file readable.
    import re
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    dump(os.path.join(ROOT, "content", "scenes", "_Level_1-10.json"), scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
