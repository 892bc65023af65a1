#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.json, the main menu scene.

The menu has many repeated pieces (twenty level buttons twice, twelve skins and
twelve colours in four shops), so it is generated; the output is committed and
read by the game like any other scene. Shop data (which skins cost coins, which
an advertisement, their prices) lives in SKINS below.

    tools/menu_scene/make_main_menu.py        # rewrites the scene next to this repo's content
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assist_panel  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

# Word identifiers used by the labels (row numbers of the word table).
W = dict(ENDLESS=2, BEST=4, PLAY=5, SHOP=6, LEVEL=14, START=19, SELECTED=20, NOTENOUGHMONEY=21,
         WATCHADS=22, NOTHANKS=23, SELECTLEVELS=35, SELECT=42, CUSTOMIZE=44, PLAYER1=46, PLAYER2=47,
         LOCKED=55, PLAY2PLAYER=58, MOREGAMES=59, WATCHAD=80, SETTINGS=86, GRAPHICQUALITY=87, LOW=88, MID=89, HIGH=90,
         LANGUAGES=91, SOUND=92, ASSIST=152, FRAMERATE=172, DISPLAYRATE=173, MUSIC=93, BACK=94, COLOR=95, Test_ID=82,
         LANGNAMES=104, OWNED=174, EQUIPPED=175, STILLNEEDED=176)
# The skins' names, words 139.. of the word table, in skin order.
W.update({f"SKIN_{n.upper()}": 139 + i for i, n in enumerate(
    ["Dart", "Falcon", "Hornet", "Manta", "Biplane", "Rocket", "Saucer", "Glider", "Twinboom", "Arrowhead",
     "Ringwing", "Dragonfly"])})

# (id, name, price, advertisement count or None for a coin skin). Skin 0 is owned from the start.
SKINS = [
    ("dart", "Dart", 0, None), ("falcon", "Falcon", 50, None), ("hornet", "Hornet", 100, None),
    ("manta", "Manta", 150, None), ("biplane", "Biplane", None, 2), ("rocket", "Rocket", 250, None),
    ("saucer", "Saucer", 300, None), ("glider", "Glider", None, 3), ("twinboom", "Twinboom", 400, None),
    ("arrowhead", "Arrowhead", 500, None), ("ringwing", "Ringwing", None, 4), ("dragonfly", "Dragonfly", 750, None),
]
COLORS = [("Red", [1, 0, 0, 1]), ("Blue", [0, 0, 1, 1]), ("Green", [0, 1, 0, 1]),
          ("Yellow", [1, 0.92156863, 0.015686275, 1]), ("Cyan", [0, 1, 1, 1]), ("Magenta", [1, 0, 1, 1]),
          ("White", [1, 1, 1, 1]), ("Black", [0, 0, 0, 1]), ("Grey", [0.5, 0.5, 0.5, 1]),
          ("Orange", [1, 0.5, 0, 1]), ("Purple", [0.5, 0, 1, 1]), ("Spring", [0, 1, 0.5, 1])]
# The flag pictures of the language icon, in its order (game/language/language_flags.cpp draws them).
FLAG_ORDER = ["en", "tr", "ru", "ar", "es", "de", "pt"]
LANGS = [("en", "English"), ("ar", "العربية"), ("de", "Deutsch"), ("es", "Español"), ("por", "Português"),
         ("ru", "Русский"), ("tr", "Türkçe")]

INK = [0.07, 0.1, 0.18, 1]
PANEL = [0.09, 0.13, 0.24, 0.94]
ACCENT = [1.0, 0.72, 0.18, 1]
BLUE = [0.25, 0.55, 0.95, 1]
GREEN = [0.2, 0.72, 0.35, 1]
WHITE = [1, 1, 1, 1]
FOCUS = [0.55, 0.95, 1.0, 1]  # the keyboard focus: a light cyan frame outside the element


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def stretch(inset=0.0):
    return rect((inset, inset), (1 - inset, 1 - inset), size=(0, 0))


def image(color, sprite="builtin/rounded", sliced=True, raycast=False, **extra):
    f = {"sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced and sprite == "builtin/rounded":
        f["type"] = 2
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value="", size=28, word=None, align=4, color=WHITE, bold=True, wrap=False):
    f = {"text": value or "", "fontSize": size, "bold": bold, "alignment": align, "wrap": wrap, "color": color}
    if word is not None:
        f["wordId"] = W[word]
    return {"type": "Text", "fields": f}


def ltr(t):
    """A label that always runs left to right (figures such as "+100")."""
    t["fields"]["direction"] = 1
    return t


def frame(color):
    """A thin outline (the menu's own 6-pixel frame picture): what is equipped or chosen
    wears a yellow one hugging its edge, the keyboard focus a light cyan one further out."""
    return image(color, "menu/frame", True, fillCenter=False, type=2)


def obj(name, comps, children=None, active=True, **kw):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(kw)
    return o


def label(value="", size=28, word=None, color=WHITE, name="Label", inset=6, align=4):
    return obj(name, [rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset)), text(value, size, word, align, color)])


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


BUTTON_TINTS = {"normalColor": [1, 1, 1, 1], "highlightedColor": [1.12, 1.12, 1.12, 1],
                "pressedColor": [0.75, 0.75, 0.75, 1], "disabledColor": [0.55, 0.55, 0.6, 1], "fadeDuration": 0.08}
# A shop tab: the shop turns the open tab's button off, so the open tab wears the
# "disabled" tint, here the bright one; the others stay a dark slate.
TAB_TINTS = {"normalColor": [0.2, 0.24, 0.34, 1], "highlightedColor": [0.28, 0.33, 0.46, 1],
             "pressedColor": [0.16, 0.19, 0.27, 1], "disabledColor": BLUE, "fadeDuration": 0.08}


HOVER = {"type": "hover_controller1", "fields": {"click_clip": "menu_click", "source": {"ref": "UiAudio"},
                                                "hoverscale": 1.0, "hoverscalemax": 1.06}}


def side_colour(color):
    """The side of a raised button: its own colour, darker."""
    return [round(c * 0.5, 3) for c in color[:3]] + [1]


def button(name, r, calls=None, color=BLUE, children=None, active=True, interactable=True, tints=None, depth=6):
    fields = {"onClick": calls or [], "interactable": interactable, "colors": dict(tints or BUTTON_TINTS)}
    # Raised: a side under the face (a Shadow in the darker colour) that sinks while pressed.
    raised = [{"type": "Shadow", "fields": {"effectColor": side_colour(color), "effectDistance": [0, -depth],
                                            "useGraphicAlpha": True}},
              {"type": "ButtonDepth", "fields": {"depth": depth, "pressedDepth": 2}}] if depth else []
    comps = [r, image(color, raycast=True)] + raised + [{"type": "Button", "fields": fields}, copy.deepcopy(HOVER)]
    return obj(name, comps, children, active)


def text_button(name, r, calls, word=None, value="", color=BLUE, size=30, active=True, tints=None):
    return button(name, r, calls, color, [label(value, size, word)], active, tints=tints)


def ad_coins_button(name, r):
    """+100 coins for an advertisement: the advertisement mark, "+100" with the coin,
    and "WATCH AD" under it, so the player knows an advertisement plays."""
    return button(name, r, [call("MenuManager", "ShowAdForCoins")], [0.85, 0.35, 0.6, 1], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(42, 42)), image(WHITE, "menu/ad", False)]),
        # "+100" reads left to right in every language (a number keeps its own direction).
        obj("Label", [rect((0.5, 0.42), (0.5, 1), pivot=(1, 0.5), pos=(52, -2), size=(100, -4)), ltr(text("+100", 26, align=5))]),
        obj("Coin", [rect((0.5, 0.71), pivot=(0, 0.5), pos=(56, -1), size=(22, 22)), image(WHITE, "menu/coin", False)]),
        obj("Caption", [rect((0, 0), (1, 0.42), pos=(24, 3), size=(-70, 0)), text("", 15, "WATCHAD", bold=False)])])


def marker(b):
    """A button that only shows a state (the equipped marker): it takes no click and no focus."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["fields"]["interactable"] = False
            c["fields"]["colors"]["disabledColor"] = [1, 1, 1, 1]
    return b


# ---------------------------------------------------------------- panels

def panel(name, content, active=False, back=None, dim=1.0):
    """A full-screen panel: a dimmed cover that takes the pointer, and a safe area
    (the outer 5 % left free for notches and rounded corners) holding the content."""
    return obj(name, [stretch(), image([0.02, 0.04, 0.1, dim], "builtin/white", False, raycast=True), MIRROR],
               [safe(content)], active)


# Each panel mirrors for right-to-left languages; its content keeps inside the device's safe area.
MIRROR = {"type": "MirrorForRightToLeft"}


def safe(content):
    return obj("Safe", [stretch(0.05), {"type": "SafeAreaFitter", "fields": {"margin": 0.05}}], content)


def header(path, title_word, back_calls, coins_text=None):
    kids = [obj("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(420, 60)), text(size=40, word=title_word)]),
            text_button("Back", rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(150, 60)), back_calls, "BACK",
                        color=[0.35, 0.38, 0.48, 1], size=26)]
    if coins_text is not None:
        kids.append(obj("Coins", [rect((1, 1), pivot=(1, 1), pos=(0, 0), size=(170, 60)), image(INK)],
                        [obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(36, 36)),
                                      image(WHITE, "menu/coin", False)]),
                         obj("Text", [rect((0, 0), (1, 1), pos=(22, 0), size=(-60, 0)), text("0", 28)])]))
    return kids


# A colour per environment, for the level tiles (which level has which environment is
# the level scene's table, read in level_environments below).
THEMES = {"Env_Meadow": [0.24, 0.6, 0.3, 1], "Env_Lakeside": [0.16, 0.5, 0.8, 1], "Env_Canyon": [0.84, 0.45, 0.2, 1],
          "Env_City": [0.45, 0.4, 0.76, 1], "Env_Volcano": [0.8, 0.2, 0.18, 1]}
LOCKED_TILE = [0.13, 0.16, 0.24, 1]


def level_environments():
    scene = json.load(open(os.path.join(CONTENT, "scenes", "_Level_1-10.json")))
    found = {}

    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "SkyboxManager":
                for e in c["fields"]["levelEnvironments"]:
                    found.setdefault(e["levelIndex"], e["environmentSceneName"])
        for ch in o.get("children", []):
            walk(ch)
    for o in scene["objects"]:
        walk(o)
    return found


def level_panel(name, multiplayer):
    buttons = []
    envs = level_environments()
    start_op = "ShowShopPanelForTwoPlayerWithLock" if multiplayer else "ShowShopPanelForSinglePlayerWithLock"
    for i in range(20):
        col, row = i % 5, i // 5
        x = (col - 2) * 124
        y = 150 - row * 124
        theme = THEMES.get(envs.get(i), BLUE)
        buttons.append(button(
            f"Level{i + 1:02d}", rect(pos=(x, y - 30), size=(112, 112)), [call("MenuManager", start_op, i)], theme,
            [obj("Number", [rect((0, 0.45), (1, 1), size=(0, -6)), text(str(i + 1), 40)]),
             obj("Progress", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(88, 12)),
                              image([0, 0, 0, 0.45], raycast=False),
                              {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 0,
                                                            "interactable": False, "colorTransition": False,
                                                            "fillRect": {"ref": f"MenuCanvas/{name}/Safe/Grid/Level{i + 1:02d}/Progress/Fill"}}}],
                 [obj("Fill", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)), image([1, 0.92, 0.016, 1])])]),
             obj("Percent", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 28), size=(0, 24)), text("0%", 18, bold=False)]),
             # A locked level shows only its padlock: the tile is covered, number and bar included.
             obj("Locked", [stretch(), image(LOCKED_TILE, raycast=False)],
                 [obj("Padlock", [rect(pos=(0, 2), size=(50, 50)), image([0.62, 0.67, 0.78, 1], "menu/padlock", False)])],
                 active=False),
             # The level to play next wears a white frame (besides breathing).
             obj("Next", [rect((0, 0), (1, 1), size=(12, 12)), frame(WHITE)], active=False)]))
    title = "PLAY2PLAYER" if multiplayer else "SELECTLEVELS"
    hide = "HideTwoPlayerLevelPanel" if multiplayer else "HideLevelPanel"
    content = header(name, title, [call("MenuManager", hide)]) + [obj("Grid", [rect((0.5, 0.5), size=(640, 520))], buttons)]
    return panel(name, content)


def shop_panel(name, player):
    path = f"MenuCanvas/{name}/Safe"
    skin_buttons, colour_buttons = [], []
    for i, (sid, sname, price, ads) in enumerate(SKINS):
        col, row = i % 6, i // 6
        # A tile: the skin's name, its picture and, at the foot, what it takes or is:
        # the price with the coin, the advertisement mark, "owned" or "equipped".
        # A locked skin's picture is shaded and carries a padlock.
        foot = lambda n, kids: obj(n, [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 3), size=(-6, 22))], kids, active=False)
        price_row = lambda n, icon, value: foot(n, [
            obj("Icon", [rect((0.5, 0.5), pos=(-24, 0), size=(20, 20)), image(WHITE, icon, False)]),
            obj("Value", [rect((0.5, 0.5), pivot=(0, 0.5), pos=(-12, 0), size=(52, 22)), text(value, 16, None, 3)])])
        skin_buttons.append(button(
            f"Skin{i:02d}", rect(pos=((col - 2.5) * 104, 52 - row * 108), size=(96, 100)), [], INK,
            [obj("Name", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -3), size=(-6, 18)),
                          text("", 14, "SKIN_" + sname.upper(), bold=False)]),
             obj("Picture", [rect((0.5, 0.5), pos=(0, 3), size=(60, 54)), image(WHITE, f"skin/{sid}", False, preserveAspect=True)]),
             obj("Locked", [stretch()], [
                 obj("Shade", [rect((0.5, 0.5), pos=(0, 3), size=(88, 56)), image([0.02, 0.03, 0.06, 0.55])]),
                 obj("Padlock", [rect((1, 1), pivot=(1, 1), pos=(-3, -20), size=(24, 24)),
                                 image([0.9, 0.92, 0.96, 1], "menu/padlock", False)])], active=False),
             price_row("Price", "menu/coin", str(price or 0)),
             price_row("AdPrice", "menu/ad", f"0/{ads or 2}"),
             foot("Owned", [label("", 13, "OWNED", color=[0.7, 0.76, 0.86, 1], inset=0)]),
             foot("Equipped", [label("", 13, "EQUIPPED", color=[0.45, 0.9, 0.5, 1], inset=0)]),
             obj("Selected", [rect((0, 0), (1, 1), size=(2, 2)), frame(ACCENT)], active=False)]))
    for i, (cname, value) in enumerate(COLORS):
        col, row = i % 6, i // 6
        colour_buttons.append(button(
            f"Color{i:02d}", rect(pos=((col - 2.5) * 104, 52 - row * 108), size=(92, 92)), [], value,
            [obj("Selected", [rect((0, 0), (1, 1), size=(2, 2)), frame(ACCENT)], active=False)]))
    skin_data = []
    for i, (sid, sname, price, ads) in enumerate(SKINS):
        skin_data.append({"skinName": sname, "skinImage": f"skin/{sid}", "skinIndex": i,
                          "skinPrice": price or 0, "isAdRequired": ads is not None, "adCount": ads or 2,
                          "isCoinPurchase": ads is None, "isDefaultSkin": i == 0})
    colour_data = [{"colorName": n, "colorValue": v, "colorIndex": i, "isDefaultColor": i == 0}
                   for i, (n, v) in enumerate(COLORS)]
    action = lambda n, word, color, value="": text_button(n, rect((1, 1), pivot=(1, 1), pos=(0, -80), size=(250, 70)),
                                                          [], word, value, color, 28, active=False)
    skin_page = obj("SkinPage", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(640, 220)),
                                 {"type": "SkinManager", "fields": {
                                     "skinDataArray": skin_data, "playerID": player,
                                     "selectButton": {"ref": f"{path}/Actions/Select"},
                                     "buyCoinButton": {"ref": f"{path}/Actions/BuyCoin"},
                                     "buyAdButton": {"ref": f"{path}/Actions/BuyAd"},
                                     "selectedButton": {"ref": f"{path}/Actions/Equipped"},
                                     "coinText": {"ref": f"{path}/Coins/Text"},
                                     "skinButtons": [{"ref": f"{path}/SkinPage/Skin{i:02d}"} for i in range(12)]}}],
                    skin_buttons)
    colour_page = obj("ColorPage", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(640, 220)),
                                    {"type": "ColorManager", "fields": {
                                        "colorDataArray": colour_data, "playerID": player,
                                        "colorButtons": [{"ref": f"{path}/ColorPage/Color{i:02d}"} for i in range(12)],
                                        "player1PreviewMaterial": {"ref": "Preview1/Skins"},
                                        "player2PreviewMaterial": {"ref": "Preview2/Skins"}}}],
                      colour_buttons, active=False)
    hide = {"ShopSingle": "HideShopSingle", "ShopP1": "HideShopP1", "ShopP2": "HideShopP2", "ShopEndless": "HideShopEndless"}[name]
    start = "StartEndlessGameFromShop" if name == "ShopEndless" else "StartGameFromShop"
    back = [call("MenuManager", hide)]
    if name in ("ShopP1", "ShopP2"):
        back.append(call("MenuManager", "ShowPlayerSelector"))
    title = {"ShopSingle": "SHOP", "ShopP1": "PLAYER1", "ShopP2": "PLAYER2", "ShopEndless": "ENDLESS"}[name]
    def with_icon(b, icon):
        """Puts an icon at the button's left and moves its label right of it."""
        b["children"].insert(0, obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(40, 40)),
                                             image(WHITE, icon, False)]))
        b["children"][1]["components"][0] = rect((0, 0), (1, 1), pos=(26, 0), size=(-64, -12))
        return b

    actions = obj("Actions", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(640, 250))], [
        obj("Stage", [rect((0, 1), pivot=(0, 1), pos=(0, 0), size=(250, 240)), image([0.14, 0.2, 0.34, 0.9])]),
        action("Select", "SELECT", GREEN),
        with_icon(action("BuyCoin", None, ACCENT, "0"), "menu/coin"),
        with_icon(action("BuyAd", None, [0.85, 0.35, 0.6, 1], "0/2"), "menu/ad"),
        marker(action("Equipped", "SELECTED", [0.35, 0.38, 0.48, 1])),
        text_button("Start", rect((1, 1), pivot=(1, 1), pos=(0, -165), size=(250, 74)), [call("MenuManager", start)],
                    "START", None, GREEN, 32),
        ad_coins_button("FreeCoins", rect((1, 1), pivot=(1, 1), pos=(0, 0), size=(250, 64))),
    ])
    tabs = obj("Tabs", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 226), size=(640, 56))], [
        text_button("SkinTab", rect((0.5, 0.5), pos=(-105, 0), size=(200, 52)), [], "CUSTOMIZE", None, WHITE, 24,
                    tints=TAB_TINTS),
        text_button("ColorTab", rect((0.5, 0.5), pos=(105, 0), size=(200, 52)), [], "COLOR", None, WHITE, 24,
                    tints=TAB_TINTS)])
    content = header(name, title, back, coins_text=True) + [actions, tabs, skin_page, colour_page]
    p = panel(name, content)
    p["components"].append({"type": "ShopPanelManager", "fields": {
        "shopPanel": {"ref": f"MenuCanvas/{name}"}, "skinPanel": {"ref": f"{path}/SkinPage"},
        "colorPanel": {"ref": f"{path}/ColorPage"}, "skinTabButton": {"ref": f"{path}/Tabs/SkinTab"},
        "colorTabButton": {"ref": f"{path}/Tabs/ColorTab"},
        "skinButtons": [{"ref": f"{path}/SkinPage/Skin{i:02d}"} for i in range(12)],
        "startButton": {"ref": f"{path}/Actions/Start"},
        "skinManager": {"ref": f"{path}/SkinPage"}, "colorManager": {"ref": f"{path}/ColorPage"},
        "previewManager": {"ref": "PreviewManager"}, "selectedPlayerID": player}})
    return p


def promo_banner():
    """The cross-promotion banner in the title column's bottom-right corner: a caption, the
    fetched picture (clickable) and the promotion's title. With no server set, or no
    network, it shows the fallback: our own picture and no title."""
    path = "MenuCanvas/TitleView/Safe/PromoBanner"
    fetcher = {"type": "PromoFetcher", "fields": {
        "titleText": {"ref": f"{path}/Title"}, "promoImage": {"ref": f"{path}/Picture"},
        "fallbackTitle": "", "fallbackImageSprite": "ui/house_ad.png", "promoId": 1,
        "gameNameRef": "Hoopwing"}}
    return obj("PromoBanner", [rect((1, 0), pivot=(1, 0), pos=(0, 0), size=(220, 150)),
                               image([0.06, 0.08, 0.16, 0.85]), fetcher], [
        obj("Caption", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(210, 26)), text("", 18, "MOREGAMES")]),
        obj("Picture", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -32), size=(204, 86)),
                        image(WHITE, "ui/house_ad.png", False, raycast=True, preserveAspect=True)]),
        obj("Title", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 4), size=(210, 26)), text("", 16, None, 4, bold=False)]),
    ])


LOGOS = [("Logo_English", "HOOPWING"), ("Logo_Russian", "ХУПВИНГ"), ("Logo_Turkish", "HOOPWING"),
         ("Logo_Arabic", "هوبوينغ")]
# How wide each logo's word is drawn (canvas units at its 84-unit size), for its art.
LOGO_WIDTHS = {"Logo_English": 495, "Logo_Russian": 425, "Logo_Turkish": 495, "Logo_Arabic": 280}


def logo_art(name):
    """The art of one language's logo: the hoop the word flies out of and the trail it
    leaves under itself. Read in the language's direction: for Arabic (whose panel is
    mirrored) the hoop ends up right of the word and the trail's head turns to it."""
    w = LOGO_WIDTHS[name]
    hoop_x = -(w / 2 + 58)
    trail = obj("Trail", [rect(pos=((hoop_x + w / 2) / 2, -48), size=(w / 2 - hoop_x, 34)),
                          image([1, 0.62, 0.12, 0.95], "menu/swoosh", False)])
    if name == "Logo_Arabic":
        trail["scale"] = [-1, 1, 1]
    return [obj("Hoop", [rect(pos=(hoop_x, 2), size=(88, 88)), image([1, 0.78, 0.18, 1], "menu/ring", False),
                         {"type": "Outline", "fields": {"effectColor": [0.1, 0.05, 0.2, 0.9], "effectDistance": [3, -3]}}]),
            trail]


def title_view():
    """The title: the logo of the language in force, the three ways to play, the best
    endless distance, shop and settings, the language in force (its flag and name; it
    opens the settings, where the language is chosen) and the promotion banner. Every
    piece sits in one column that fits the screen, so nothing overlaps on any shape."""
    side = lambda n, pos, calls, word, color, w=300, h=70: text_button(
        n, rect((0.5, 0.5), pos=pos, size=(w, h)), calls, word, None, color, 30)
    # Each word stands right of the middle by half its hoop, so word and hoop are centred together.
    logo = lambda name, value, active: obj(name, [rect((0, 0), (1, 1), pos=(51, 0), size=(-102, 0)),
                                                  text(value, 84, color=[1, 0.85, 0.3, 1]),
                                                  {"type": "Outline", "fields": {"effectColor": [0.1, 0.05, 0.2, 0.9],
                                                                                 "effectDistance": [4, -4]}}],
                                           children=logo_art(name), active=active)
    logos = obj("Logo", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -6), size=(640, 100)),
                         {"type": "LogoSwitchByLanguage", "fields": {
                             "allGameLogos": [{"ref": f"MenuCanvas/TitleView/Safe/Logo/{n}"} for n, _ in LOGOS],
                             "defaultGameLogo": {"ref": "MenuCanvas/TitleView/Safe/Logo/Logo_English"},
                             **{n: {"ref": f"MenuCanvas/TitleView/Safe/Logo/{n}"} for n, _ in LOGOS}}}],
                [logo(n, v, i == 0) for i, (n, v) in enumerate(LOGOS)])
    language = button("Language", rect((0, 0), pivot=(0, 0), pos=(0, 40), size=(250, 64)),
                      [call("SettingsPanel", "Show")], INK, [
        obj("Flag", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(60, 40)), image(WHITE, "flag/en", False)]),
        obj("Name", [rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(38, 0), size=(-92, -8)), text("", 24, "LANGNAMES")])])
    # The language buttons (in the settings) go through this component, which keeps the flag current.
    language["components"].append({"type": "SetLanguage", "fields": {
        "LanguageIcon": {"ref": "MenuCanvas/TitleView/Safe/Language/Flag"},
        "languageSprites": [f"flag/{c}" for c in FLAG_ORDER]}})
    best = obj("BestDistance", [rect((0.5, 0.5), pos=(0, -68), size=(300, 36)), image([0.05, 0.08, 0.16, 0.8])], [
        obj("Caption", [rect((0, 0), (0.55, 1), size=(0, 0)), text("", 22, "BEST", 5, bold=False)]),
        obj("Value", [rect((0.58, 0), (1, 1), size=(0, 0)), text("0 m", 22, None, 3, bold=True)])])
    coins = obj("Coins", [rect((1, 1), pivot=(1, 1), pos=(0, 0), size=(170, 56)), image(INK)], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(36, 36)), image(WHITE, "menu/coin", False)]),
        obj("Text", [rect((0, 0), (1, 1), pos=(22, 0), size=(-60, 0)), text("0", 28), {"type": "CoinBalanceLabel"}])])
    return obj("TitleView", [stretch(), MIRROR], [safe([coins, obj("Column", [rect((0.5, 0.5), size=(640, 640)), {"type": "FitInParent"}], [
        logos,
        side("Play", (0, 158), [call("MenuManager", "ShowLevelPanel")], "PLAY", GREEN),
        side("TwoPlayers", (0, 78), [call("MenuManager", "ShowTwoPlayerLevelPanel")], "PLAY2PLAYER", [0.55, 0.35, 0.85, 1]),
        side("Endless", (0, -2), [call("MenuManager", "StartEndlessGame")], "ENDLESS", [0.9, 0.45, 0.2, 1]),
        best,
        side("Shop", (-160, -130), [call("MenuManager", "ShowShopPanelForNextLevel")], "SHOP", [0.2, 0.5, 0.8, 1]),
        side("Settings", (160, -130), [call("SettingsPanel", "Show")], "SETTINGS", [0.35, 0.38, 0.48, 1]),
        language,
        promo_banner(),
    ])])])


def settings_panel():
    def slider(n, y, word):
        return obj(n, [rect((0.5, 0.5), pos=(0, y), size=(560, 56))], [
            obj("Caption", [rect((0, 0), (0.35, 1), size=(0, 0)), text("", 26, word, 3)]),
            obj("Slider", [rect((0.38, 0.3), (1, 0.7), size=(0, 0)), image([0, 0, 0, 0.5], raycast=True),
                           {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.8,
                                                         "fillRect": {"ref": f"MenuCanvas/SettingsPanel/Safe/{n}/Slider/Fill"},
                                                         "handleRect": {"ref": f"MenuCanvas/SettingsPanel/Safe/{n}/Slider/Handle"}}}],
                [obj("Fill", [rect((0, 0), (0.8, 1), size=(0, 0)), image(ACCENT)]),
                 obj("Handle", [rect((0.8, 0.5), pos=(0, 0), size=(34, 34)), image(WHITE, "builtin/circle", False)])])])

    def choices(name, y, caption, options, calls, visuals):
        """A caption over a row of three buttons, the one in force framed."""
        row = []
        for i, (word, value) in enumerate(options):
            row.append(button(f"{name}{i}", rect((0.5, 0.5), pos=((i - 1) * 180, -22), size=(170, 46)), calls(i),
                              INK, [obj("Active", [rect((0, 0), (1, 1), size=(2, 2)), frame(ACCENT)], active=(i == 0 and name == "Quality")),
                                    label(value, 22, word, color=WHITE, name="Label")]))
        marks = [{"ref": f"MenuCanvas/SettingsPanel/Safe/{name}/{name}{i}/Active"} for i in range(3)]
        return obj(name, [rect((0.5, 0.5), pos=(0, y), size=(600, 90)), visuals(marks)],
                   [obj("Caption", [rect((0.5, 0.5), pos=(0, 24), size=(560, 36)), text("", 24, caption)])] + row)

    quality = choices("Quality", 70, "GRAPHICQUALITY", [("LOW", ""), ("MID", ""), ("HIGH", "")],
                      lambda i: [call("MenuManager", "SetQualityLevel", i),
                                 call("MenuCanvas/SettingsPanel/Safe/Quality", "ShowOption", i)],
                      lambda marks: {"type": "QualityButtonVisuals", "fields": {"currentIndex": 0, "options": [
                          {"activeObj": m} for m in marks]}})
    # The frame rate: 60, 120 or the display's own rate (none framed while each scene keeps its own).
    frame_rate = choices("FrameRate", -24, "FRAMERATE", [(None, "60"), (None, "120"), ("DISPLAYRATE", "")],
                         lambda i: [call("MenuCanvas/SettingsPanel/Safe/FrameRate", "Choose", [60, 120, 0][i])],
                         lambda marks: {"type": "FrameRateChoice", "fields": {"marks": marks}})
    langs = [text_button(f"Lang_{code}", rect((0.5, 0.5), pos=(((i % 4) - 1.5) * 150, -126 - (i // 4) * 50), size=(140, 44)),
                         [call("MenuCanvas/TitleView/Safe/Column/Language", "SetLanguageButton", code)], None, native, INK, 20)
             for i, (code, native) in enumerate(LANGS)]
    content = header("SettingsPanel", "SETTINGS", [call("SettingsPanel", "Hide")]) + [
        slider("Music", 206, "MUSIC"), slider("Effects", 148, "SOUND"), quality, frame_rate,
        obj("LanguagesCaption", [rect((0.5, 0.5), pos=(0, -88), size=(560, 34)), text("", 24, "LANGUAGES")])] + langs + [
        # A line in the language in force, to see the choice at once.
        obj("Sample", [rect((0.5, 0.5), pos=(0, -222), size=(600, 30)), text("", 20, "Test_ID", bold=False),
                       {"type": "inTextTranslationExample", "fields": {"text": {"ref": "MenuCanvas/SettingsPanel/Safe/Sample"}}}]),
        text_button("Assist", rect((0.5, 0.5), pos=(0, -280), size=(360, 56)), [call("AssistSwitch", "Open")], "ASSIST",
                    None, [0.2, 0.55, 0.5, 1], 26)]
    return panel("SettingsPanel", content)


def player_selector():
    cards = []
    for p in (1, 2):
        x = -165 if p == 1 else 165
        cards.append(obj(f"Player{p}", [rect((0.5, 0.5), pos=(x, 20), size=(300, 380)), image(INK)], [
            obj("Name", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(280, 44)), text("", 30, f"PLAYER{p}")]),
            obj("Skin", [rect((0.5, 0.5), pos=(0, 40), size=(190, 190)), image(WHITE, "skin/dart", False, preserveAspect=True)]),
            obj("Swatch", [rect((0.5, 0.5), pos=(0, -86), size=(150, 30)), image(WHITE)]),
            text_button("Customize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(250, 60)),
                        [call("MenuManager", "SelectPlayerForShop", p)], "CUSTOMIZE", None, BLUE, 24)]))
    content = header("PlayerSelector", "PLAY2PLAYER", [call("PlayerSelector", "Hide")], coins_text=True) + cards + [
        text_button("Start", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(300, 74)), [call("MenuManager", "StartGameFromShop")], "START", None, GREEN, 32)]
    return panel("PlayerSelector", content)


def gems_panel():
    """Not enough coins: how many are still missing (with the coin), the offer of
    100 coins for an advertisement, and no thanks. After the advertisement the
    purchase goes through if the coins now cover it, else the figure shows the new shortfall."""
    box = obj("Box", [rect((0.5, 0.5), size=(600, 330)), image(PANEL, raycast=True)], [
        obj("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -18), size=(560, 54)), text("", 34, "NOTENOUGHMONEY")]),
        obj("Shortfall", [rect((0.5, 0.5), pos=(0, 62), size=(440, 44)), image(INK)], [
            obj("Caption", [rect((0, 0), (0.62, 1), size=(-12, 0)), text("", 22, "STILLNEEDED", 5, bold=False)]),
            obj("Icon", [rect((0.62, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(30, 30)), image(WHITE, "menu/coin", False)]),
            obj("Value", [rect((0.62, 0), (1, 1), pos=(40, 0), size=(-40, 0)), text("0", 26, None, 3)])]),
        obj("Body", [rect((0.5, 0.5), pos=(0, -4), size=(540, 64)), text("", 22, "WATCHADS", bold=False, wrap=True)]),
        ad_coins_button("WatchAd", rect((0.5, 0), pivot=(0.5, 0), pos=(-140, 26), size=(250, 70))),
        text_button("NoThanks", rect((0.5, 0), pivot=(0.5, 0), pos=(140, 26), size=(250, 70)), [call("MenuManager", "CloseInsufficientGems")], "NOTHANKS", None, [0.35, 0.38, 0.48, 1], 26)])
    return panel("NotEnoughCoins", [box], dim=0.6)


def preview_images():
    # Both players' previews sit on the stage of whichever shop is open (one at a time).
    imgs = [obj(f"Preview{p}Image", [rect((0.5, 1), pivot=(0.5, 1), pos=(-195, -75), size=(240, 230)),
                                    {"type": "RawImage", "fields": {"color": WHITE, "raycastTarget": False}}], active=False)
            for p in (1, 2)]
    return obj("PreviewImages", [stretch(), MIRROR], [safe([obj("Column", [rect((0.5, 0.5), size=(640, 640)), {"type": "FitInParent"}], imgs)])])


def wrap_centre(panel_obj, width=640, height=640):
    """Puts a panel's safe-area content in a centred column that fits every screen shape."""
    safe = panel_obj["children"][0]
    safe["children"] = [obj("Column", [rect((0.5, 0.5), size=(width, height)), {"type": "FitInParent"}], safe["children"])]
    return panel_obj


def fix_refs(node, old, new):
    if isinstance(node, dict):
        for k, v in node.items():
            if k in ("ref", "target") and isinstance(v, str) and v.startswith(old):
                node[k] = new + v[len(old):]
            else:
                fix_refs(v, old, new)
    elif isinstance(node, list):
        for v in node:
            fix_refs(v, old, new)


def fix_calls(node, old, new):
    """Points bound calls whose target is exactly `old` at `new`."""
    if isinstance(node, dict):
        if node.get("target") == old:
            node["target"] = new
        for v in node.values():
            fix_calls(v, old, new)
    elif isinstance(node, list):
        for v in node:
            fix_calls(v, old, new)


def preview_craft(p):
    models = [obj(f"Skin{i:02d}", [{"type": "MeshRenderer", "fields": {
        "mesh": {"mesh": f"skin/{sid}"},
        "material": {"shader": "Standard", "name": f"Preview{p}", "color": WHITE, "floats": {"_Glossiness": 0.6}}}}],
        layer="Preview", active=(i == 0)) for i, (sid, _, _, _) in enumerate(SKINS)]
    y = -200 - 100 * p
    return [obj(f"Preview{p}", [], [obj("Skins", [], models, layer="Preview")], layer="Preview", position=[0, y, 0],
                rotation=[0, -30, 0]),
            obj(f"Preview{p}Camera", [{"type": "Camera", "fields": {"fieldOfView": 32, "nearClipPlane": 0.3,
                                                                    "farClipPlane": 20, "clearFlags": 1}}],
                position=[0, y + 1.3, -4.6], rotation=[15, 0, 0])]


# ---------------------------------------------------------------- portrait

TALL = (640, 1300)  # a column on a screen held upright: as wide as the landscape one, far taller


def place(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def portrait_places(name):
    """Where the pieces of each screen go when it is held upright: stacked to fill the
    tall column instead of a landscape column shrunk into the middle."""
    P = {"": place(size=TALL)}
    if name == "TitleView":
        P.update({"Logo": place((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(640, 130)),
                  "Play": place(pos=(0, 330), size=(480, 110)), "TwoPlayers": place(pos=(0, 196), size=(480, 110)),
                  "Endless": place(pos=(0, 62), size=(480, 110)), "BestDistance": place(pos=(0, -40), size=(480, 46)),
                  "Shop": place(pos=(-122, -146), size=(236, 100)), "Settings": place(pos=(122, -146), size=(236, 100)),
                  "Language": place((0.5, 0), pivot=(0.5, 0), pos=(0, 210), size=(300, 64)),
                  "PromoBanner": place((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(220, 150))})
    elif name in ("LevelPanel", "TwoPlayerLevelPanel"):
        P["Grid"] = place(pos=(0, -40), size=(640, 960))
        for i in range(20):
            col, row = i % 4, i // 4
            P[f"Grid/Level{i + 1:02d}"] = place(pos=((col - 1.5) * 156, 380 - row * 190), size=(144, 144))
    elif name.startswith("Shop"):
        P.update({"Actions": place((0.5, 1), pivot=(0.5, 1), pos=(0, -72), size=(640, 640)),
                  "Actions/Stage": place((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(460, 380)),
                  "Actions/FreeCoins": place((0, 0), pivot=(0, 0), pos=(0, 100), size=(310, 74)),
                  "Actions/Start": place((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(560, 84)),
                  "Tabs": place((0.5, 0), pivot=(0.5, 0), pos=(0, 396), size=(640, 56)),
                  "Tabs/SkinTab": place(pos=(-160, 0), size=(300, 56)),
                  "Tabs/ColorTab": place(pos=(160, 0), size=(300, 56)),
                  "SkinPage": place((0.5, 0), pivot=(0.5, 0), size=(640, 380)),
                  "ColorPage": place((0.5, 0), pivot=(0.5, 0), size=(640, 380))})
        for a in ("Select", "BuyCoin", "BuyAd", "Equipped"):
            P[f"Actions/{a}"] = place((1, 0), pivot=(1, 0), pos=(0, 100), size=(310, 74))
        for i in range(12):
            col, row = i % 4, i // 4
            at = ((col - 1.5) * 156, 124 - row * 124)
            P[f"SkinPage/Skin{i:02d}"] = place(pos=at, size=(140, 112))
            P[f"ColorPage/Color{i:02d}"] = place(pos=at, size=(104, 104))
    elif name == "SettingsPanel":
        P.update({"Music": place(pos=(0, 480), size=(600, 70)), "Effects": place(pos=(0, 390), size=(600, 70)),
                  "Quality": place(pos=(0, 260), size=(600, 100)), "FrameRate": place(pos=(0, 130), size=(600, 100)),
                  "LanguagesCaption": place(pos=(0, 20), size=(560, 40)),
                  "Sample": place(pos=(0, -380), size=(600, 34)), "Assist": place(pos=(0, -480), size=(440, 80))})
        for i, (code, _) in enumerate(LANGS):
            P[f"Lang_{code}"] = place(pos=(((i % 2) - 0.5) * 300, -50 - (i // 2) * 80), size=(280, 62))
    elif name == "PlayerSelector":
        P.update({"Player1": place(pos=(0, 300), size=(440, 400)), "Player2": place(pos=(0, -150), size=(440, 400)),
                  "Start": place((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(420, 80))})
    elif name == "PreviewImages":
        # The previews stand on the shop's stage, wherever it is.
        for p in (1, 2):
            P[f"Preview{p}Image"] = place((0.5, 1), pivot=(0.5, 1), pos=(0, -77), size=(370, 370))
    else:
        return None
    return P


def add_portrait(panel_obj):
    places = portrait_places(panel_obj["name"])
    if places is None:
        return
    column = next(c for c in panel_obj["children"][0]["children"] if c["name"] == "Column")
    base = f"MenuCanvas/{panel_obj['name']}/Safe/Column"
    column["components"].append({"type": "PortraitLayout", "fields": {"switchAspect": 0.9, "places": [
        dict(target={"ref": base + ("/" + rel if rel else "")}, **v) for rel, v in places.items()]}})


def main():
    flight = json.load(open(os.path.join(CONTENT, "scenes", "FlightTest.json")))
    by_name = {o.get("name"): o for o in flight["objects"]}

    canvas_children = [title_view(), wrap_centre(level_panel("LevelPanel", False)),
                       wrap_centre(level_panel("TwoPlayerLevelPanel", True)), wrap_centre(settings_panel())]
    for i, name in enumerate(["ShopSingle", "ShopP1", "ShopP2", "ShopEndless"]):
        canvas_children.append(wrap_centre(shop_panel(name, 2 if name == "ShopP2" else 1)))
    canvas_children += [wrap_centre(player_selector()), preview_images(), wrap_centre(gems_panel(), 600, 340),
                        obj("FocusFrame", [rect(size=(10, 10)), frame(FOCUS)], active=False)]
    for c in canvas_children:
        fix_refs(c, f"MenuCanvas/{c['name']}/Safe/", f"MenuCanvas/{c['name']}/Safe/Column/")
    for c in canvas_children:
        if c["name"] != "FocusFrame":
            add_portrait(c)
    # The assist settings, opened from the settings panel (its Back returns there).
    assist, assist_switch = assist_panel.build("MenuCanvas", "AssistSwitch", [HOVER], "MenuCanvas/SettingsPanel",
                                               "MenuNavigator", False)
    # Like every panel: inside the safe area, mirrored for right-to-left languages.
    assist["components"].append(MIRROR)
    assist["children"][0]["components"].append({"type": "SafeAreaFitter", "fields": {"margin": 0.05}})
    canvas_children.insert(len(canvas_children) - 1, assist)
    # Panels opened and closed through an always-active switch object each (settings, player selector).
    toggles = [obj(f"{n}Switch", [{"type": "PanelToggle", "fields": {"panel": {"ref": f"MenuCanvas/{n}"}}}])
               for n in ("SettingsPanel", "PlayerSelector")]
    for n in ("SettingsPanel", "PlayerSelector"):
        for c in canvas_children:
            fix_calls(c, n, f"{n}Switch")

    canvas = obj("MenuCanvas", [rect(size=(0, 0)), {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 10}},
                                {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                                                    "matchWidthOrHeight": 0.5}}], canvas_children)

    S = "MenuCanvas/ShopSingle"
    C = lambda panel, rest: f"MenuCanvas/{panel}/Safe/Column/{rest}"
    lp = lambda panel, i, rest="": f"MenuCanvas/{panel}/Safe/Column/Grid/Level{i + 1:02d}{rest}"
    menu_fields = {
        "LevelPanel": {"ref": "MenuCanvas/LevelPanel"}, "twoPlayerLevelPanel": {"ref": "MenuCanvas/TwoPlayerLevelPanel"},
        "mainMenuBg": {"ref": "MenuCanvas/TitleView"},
        "BestScoreText": {"ref": "MenuCanvas/TitleView/Safe/Column/BestDistance/Value"},
        "musicSlider": {"ref": C("SettingsPanel", "Music/Slider")}, "sfxSlider": {"ref": C("SettingsPanel", "Effects/Slider")},
        "shopSingle": {"ref": "MenuCanvas/ShopSingle"}, "shopP1": {"ref": "MenuCanvas/ShopP1"},
        "shopP2": {"ref": "MenuCanvas/ShopP2"}, "shopEndless": {"ref": "MenuCanvas/ShopEndless"},
        "playerSelectorPanel": {"ref": "MenuCanvas/PlayerSelector"},
        "shopSingleManager": {"ref": "MenuCanvas/ShopSingle", "component": "ShopPanelManager"},
        "shopP1Manager": {"ref": "MenuCanvas/ShopP1", "component": "ShopPanelManager"},
        "shopP2Manager": {"ref": "MenuCanvas/ShopP2", "component": "ShopPanelManager"},
        "shopEndlessManager": {"ref": "MenuCanvas/ShopEndless", "component": "ShopPanelManager"},
        "player1SkinImage": {"ref": C("PlayerSelector", "Player1/Skin")},
        "player2SkinImage": {"ref": C("PlayerSelector", "Player2/Skin")},
        "player1ColorImage": {"ref": C("PlayerSelector", "Player1/Swatch")},
        "player2ColorImage": {"ref": C("PlayerSelector", "Player2/Swatch")},
        "playerSelectorCoinsText": {"ref": C("PlayerSelector", "Coins/Text")},
        "skinCatalog": [{"skinName": n, "skinImage": f"skin/{sid}", "skinIndex": i} for i, (sid, n, _, _) in enumerate(SKINS)],
        "previewManager": {"ref": "PreviewManager"},
        "levelButtons_Single": [{"ref": lp("LevelPanel", i)} for i in range(20)],
        "levelButtons_Multiplayer": [{"ref": lp("TwoPlayerLevelPanel", i)} for i in range(20)],
        "levelProgressBars_Single": [{"ref": lp("LevelPanel", i, "/Progress")} for i in range(20)],
        "levelProgressBars_Multiplayer": [{"ref": lp("TwoPlayerLevelPanel", i, "/Progress")} for i in range(20)],
        "levelProgressTexts_Single": [{"ref": lp("LevelPanel", i, "/Percent")} for i in range(20)],
        "levelProgressTexts_Multiplayer": [{"ref": lp("TwoPlayerLevelPanel", i, "/Percent")} for i in range(20)],
        "insufficentGemsPanel": {"ref": "MenuCanvas/NotEnoughCoins"},
        "shortfallText": {"ref": C("NotEnoughCoins", "Box/Shortfall/Value")},
    }
    def layer(panel, back, first):
        return {"root": {"ref": f"MenuCanvas/{panel}"}, "backButton": {"ref": C(panel, back)},
                "firstSelected": {"ref": C(panel, first)}}
    nav_layers = [layer("LevelPanel", "Back", "Grid/Level01"), layer("TwoPlayerLevelPanel", "Back", "Grid/Level01"),
                  layer("SettingsPanel", "Back", "Music/Slider"), layer("AssistPanel", "Back", "Speed100"),
                  layer("PlayerSelector", "Back", "Start")]
    for s in ["ShopSingle", "ShopP1", "ShopP2", "ShopEndless"]:
        nav_layers.append(layer(s, "Back", "Actions/Start"))
    nav_layers.append(layer("NotEnoughCoins", "Box/NoThanks", "Box/WatchAd"))

    objects = [
        obj("Main Camera", [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                                                          "clearFlags": 0, "backgroundColor": [0.55, 0.75, 0.95]}}],
            tag="MainCamera", position=[4, 3, -10]),
        copy.deepcopy(by_name["Directional Light"]),
        obj("AttractCraft", [{"type": "MeshRenderer", "fields": {
            "mesh": {"mesh": "skin/dart"},
            "material": {"shader": "Standard", "name": "AttractCraft", "color": [0.95, 0.45, 0.15], "floats": {"_Glossiness": 0.6}}}}],
            position=[0, 2, 0]),
        copy.deepcopy(by_name["Level"]),
        obj("AttractReplay", [{"type": "AttractReplay", "fields": {"recording": "attract_level1", "craft": {"ref": "AttractCraft"},
                                                                   "follow": {"ref": "Main Camera"}, "cameraOffset": [4, 1, -10]}}]),
        obj("MenuManager", [{"type": "MenuManager", "fields": menu_fields}]),
        obj("PreviewManager", [{"type": "PreviewManager", "fields": {
            "player1PreviewObject": {"ref": "Preview1"}, "player2PreviewObject": {"ref": "Preview2"},
            "player1PreviewCamera": {"ref": "Preview1Camera"}, "player2PreviewCamera": {"ref": "Preview2Camera"},
            "player1PreviewImage": {"ref": "MenuCanvas/PreviewImages/Safe/Column/Preview1Image"},
            "player2PreviewImage": {"ref": "MenuCanvas/PreviewImages/Safe/Column/Preview2Image"},
            "shopSingleManager": {"ref": "MenuCanvas/ShopSingle", "component": "ShopPanelManager"},
            "shopP1Manager": {"ref": "MenuCanvas/ShopP1", "component": "ShopPanelManager"},
            "shopP2Manager": {"ref": "MenuCanvas/ShopP2", "component": "ShopPanelManager"},
            "shopEndlessManager": {"ref": "MenuCanvas/ShopEndless", "component": "ShopPanelManager"},
            "shopSingle": {"ref": "MenuCanvas/ShopSingle"}, "shopP1": {"ref": "MenuCanvas/ShopP1"},
            "shopP2": {"ref": "MenuCanvas/ShopP2"}, "shopEndless": {"ref": "MenuCanvas/ShopEndless"},
            "rotationSpeed": 30, "autoRotate": True}}]),
        obj("MenuNavigator", [{"type": "MenuNavigator", "fields": {"baseRoot": {"ref": "MenuCanvas/TitleView"},
                                                                   "layers": nav_layers,
                                                                   "baseFirstSelected": {"ref": "MenuCanvas/TitleView/Safe/Column/Play"},
                                                                   "focusFrame": {"ref": "MenuCanvas/FocusFrame"}}}]),
        obj("LanguageSettings", [{"type": "LanguageSettings"}]),
        # Portal pages (addresses are settings: none is built in) and the browser check.
        obj("Link", [{"type": "Link"}]),
        obj("PlatformDetector", [{"type": "QV.PlatformDetector"}]),
    ] + toggles + [assist_switch] + [
        obj("UiAudio", [{"type": "AudioSource", "fields": {"playOnAwake": False, "output": "SFX"}}]),
    ]
    objects += preview_craft(1) + preview_craft(2)
    objects += [canvas, copy.deepcopy(by_name["EventSystem"])]
    sound = copy.deepcopy(by_name["SoundManager"])
    for c in sound["components"]:
        if c["type"] == "SoundManager":
            c["fields"]["backgroundMusic"] = "music_menu"
    loading = copy.deepcopy(by_name["LoadingCanvas"])
    # The overlay's title keeps inside a portrait phone's safe area.
    for c in loading["children"][0]["children"]:
        for comp in c["components"]:
            if comp["type"] == "RectTransform" and comp["fields"]["sizeDelta"][0] > 560:
                comp["fields"]["sizeDelta"][0] = 560
    objects += [sound, loading, {"template": "AdsController", "name": "Tamsel_AdmobAds"}]
    doc = {"comment": "Generated by tools/menu_scene/make_main_menu.py; edit the generator, not this file.",
           "objects": objects, "settings": flight.get("settings", {})}
    out = os.path.join(CONTENT, "scenes", "MainMenu.json")
    with open(out, "w") as f:
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
