"""The assist settings panel, one layout for the menu (over the settings panel) and
for the play scenes (over the pause menu): tools/menu_scene/make_main_menu.py and
tools/scenegen/level_scene.py both take it from here.

    panel, switch = assist_panel.build("MenuCanvas", "AssistSwitch", button_extra, return_to, navigator)

`panel` is the panel's object (named AssistPanel, hidden), `switch` the always-active
object that carries the AssistPanel component the buttons call.
"""
import copy

# Word identifiers (rows of content/text/words.tsv).
W = dict(BACK=94, PLAYER1=46, PLAYER2=47, ASSIST=152, GAMESPEED=153, INPUTMODE=154, HOLDMODE=155,
         CLIMBKEY=158, PAUSEKEY=159, DEFAULTKEYS=160, REDUCEMOTION=167, REDUCEFLASHING=168,
         HIGHCONTRAST=169, SOUNDCUES=170, TEXTSIZE=171)

GAME_SPEEDS = [50, 60, 70, 80, 90, 100]
TEXT_SIZES = [100, 125, 150]

WHITE = [1, 1, 1, 1]
INK = [0.07, 0.1, 0.18, 1]
ACCENT = [1.0, 0.72, 0.18, 1]
SLATE = [0.35, 0.38, 0.48, 1]
KEY = [0.16, 0.22, 0.38, 1]
TINTS = {"normalColor": [1, 1, 1, 1], "highlightedColor": [1.12, 1.12, 1.12, 1],
         "pressedColor": [0.75, 0.75, 0.75, 1], "disabledColor": [0.55, 0.55, 0.6, 1], "fadeDuration": 0.08}


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def image(color, sprite="builtin/rounded", raycast=False, **extra):
    f = {"sprite": sprite, "color": color, "raycastTarget": raycast}
    if sprite in ("builtin/rounded", "menu/frame"):
        f["type"] = 2
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(size, word=None, value="", align=4, color=WHITE, bold=True, wrap=False):
    f = {"text": value, "fontSize": size, "bold": bold, "alignment": align, "wrap": wrap, "color": color}
    if word is not None:
        f["wordId"] = W[word]
    return {"type": "Text", "fields": f}


def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def call(target, op, arg=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def build(canvas, switch, button_extra, return_to, navigator, play_scene):
    root = f"{canvas}/AssistPanel"
    col = f"{root}/Safe/Column"

    def button(name, r, calls, color, children):
        comps = [r, image(color, raycast=True),
                 {"type": "Button", "fields": {"onClick": calls, "interactable": True, "colors": dict(TINTS)}}]
        comps += copy.deepcopy(button_extra)
        return obj(name, comps, children)

    def label(size, word=None, value="", name="Label", color=WHITE, inset=6):
        return obj(name, [rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset)), text(size, word, value, 4, color)])

    def mark():
        # The yellow frame of the choice in force, on the button's edge.
        return obj("Active", [rect((0, 0), (1, 1), size=(2, 2)), image(ACCENT, "menu/frame", fillCenter=False)],
                   active=False)

    def caption(name, y, word):
        return obj(name, [rect(pos=(-212, y), size=(208, 44)), text(22, word, align=3)])

    # Columns right of the captions: player 1 and player 2.
    p1x, p2x, colw = 10, 220, 196
    rows = []
    speed = [caption("SpeedCaption", 214, "GAMESPEED")]
    for i, v in enumerate(GAME_SPEEDS):
        speed.append(button(f"Speed{v}", rect(pos=(-59 + 69 * i, 214), size=(62, 46)),
                            [call(switch, "SetGameSpeed", v)], INK, [mark(), label(18, value=f"{v} %", inset=2)]))
    rows += speed
    rows += [obj("Player1Heading", [rect(pos=(p1x, 164), size=(colw, 34)), text(20, "PLAYER1", color=ACCENT)]),
             obj("Player2Heading", [rect(pos=(p2x, 164), size=(colw, 34)), text(20, "PLAYER2", color=ACCENT)])]
    rows.append(caption("InputCaption", 118, "INPUTMODE"))
    for p, x in ((1, p1x), (2, p2x)):
        rows.append(button(f"InputMode{p}", rect(pos=(x, 118), size=(colw, 46)), [call(switch, "CycleInputMode", p)],
                           INK, [label(18, "HOLDMODE")]))
    rows.append(caption("ClimbCaption", 66, "CLIMBKEY"))
    for p, x in ((1, p1x), (2, p2x)):
        rows.append(button(f"ClimbKey{p}", rect(pos=(x, 66), size=(colw, 46)), [call(switch, "CaptureKey", p)],
                           KEY, [label(18, name="Keys")]))
    rows.append(caption("PauseCaption", 14, "PAUSEKEY"))
    rows.append(button("PauseKey", rect(pos=(p1x, 14), size=(colw, 46)), [call(switch, "CaptureKey", 3)], KEY,
                       [label(18, name="Keys")]))
    rows.append(button("DefaultKeys", rect(pos=(p2x, 14), size=(colw, 46)), [call(switch, "DefaultKeys")], SLATE,
                       [label(16, "DEFAULTKEYS")]))
    # What to press now, or why a key was refused.
    rows.append(obj("Message", [rect(pos=(0, -34), size=(620, 40)), text(18, None, "", 4, [1, 0.86, 0.5, 1], bold=False)]))
    switches = [("ReduceMotion", "REDUCEMOTION", "ToggleReduceMotion"),
                ("ReduceFlashing", "REDUCEFLASHING", "ToggleReduceFlashing"),
                ("HighContrast", "HIGHCONTRAST", "ToggleHighContrast"),
                ("SoundCues", "SOUNDCUES", "ToggleSoundCues")]
    for i, (name, word, op) in enumerate(switches):
        x, y = (-158 if i % 2 == 0 else 158), (-90 if i < 2 else -146)
        rows.append(button(name, rect(pos=(x, y), size=(304, 48)), [call(switch, op)], INK, [
            obj("Box", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(30, 30)), image([0.02, 0.03, 0.06, 1])],
                [obj("Tick", [rect((0, 0), (1, 1), size=(-8, -8)), image(ACCENT)], active=False)]),
            obj("Label", [rect((0, 0), (1, 1), pos=(24, 0), size=(-60, -6)), text(18, word)])]))
    rows.append(caption("TextCaption", -210, "TEXTSIZE"))
    for i, v in enumerate(TEXT_SIZES):
        rows.append(button(f"Text{v}", rect(pos=(-22 + 136 * i, -210), size=(124, 50)), [call(switch, "SetTextSize", v)],
                           INK, [mark(), label(18 + 3 * i, value=f"{v} %", inset=2)]))

    header = [obj("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(420, 60)), text(40, "ASSIST")]),
              button("Back", rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(150, 60)), [call(switch, "Close")], SLATE,
                     [label(26, "BACK")])]
    panel = obj("AssistPanel", [rect((0, 0), (1, 1), size=(0, 0)),
                                image([0.02, 0.04, 0.1, 1], "builtin/white", raycast=True)],
                [obj("Safe", [rect((0.05, 0.05), (0.95, 0.95), size=(0, 0))],
                     [obj("Column", [rect(size=(640, 640)), {"type": "FitInParent"}], header + rows)])],
                active=False)
    ref = lambda p: {"ref": f"{col}/{p}"}
    fields = {
        "panel": {"ref": root}, "returnTo": {"ref": return_to}, "playScene": play_scene,
        "gameSpeedMarks": [ref(f"Speed{v}/Active") for v in GAME_SPEEDS],
        "textSizeMarks": [ref(f"Text{v}/Active") for v in TEXT_SIZES],
        "inputModeLabels": [{"ref": f"{col}/InputMode{p}/Label", "component": "Text"} for p in (1, 2)],
        "climbKeyLabels": [{"ref": f"{col}/ClimbKey{p}/Keys", "component": "Text"} for p in (1, 2)],
        "pauseKeyLabel": {"ref": f"{col}/PauseKey/Keys", "component": "Text"},
        "reduceMotionMark": ref("ReduceMotion/Box/Tick"), "reduceFlashingMark": ref("ReduceFlashing/Box/Tick"),
        "highContrastMark": ref("HighContrast/Box/Tick"), "soundCuesMark": ref("SoundCues/Box/Tick"),
        "message": {"ref": f"{col}/Message", "component": "Text"},
    }
    if navigator:
        fields["navigator"] = {"ref": navigator, "component": "MenuNavigator"}
    return panel, obj(switch, [{"type": "AssistPanel", "fields": fields}])

