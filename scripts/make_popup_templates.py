#!/usr/bin/env python3
"""Writes the template of every screen under content/popups/ (one per popup type) and the rating popup.

Each template is a full-screen popup root (rectangle, canvas group, animator with the shared show and
hide clips, the screen's GamePopup component) holding a centred panel with a title ribbon and, where
the screen can be closed, a close button. The screens of the level loop fill the panel with their
contents; the others keep the bare frame until their screens are built.

Layouts are in reference pixels of the 1080 x 1920 canvas, y up, relative to the panel's centre.
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "popups"

# Palette (content/sprites/palette.json)
OUTLINE = "#2b1d14"
TEXT_DARK = "#4a2e16"
WHITE = "#ffffff"
GOLD_DARK = "#7a4a22"

# Type name -> (title shown, panel size in reference pixels, has close button)
SCREENS = {
    "PanelCharacterStore": ("Characters", (960, 1640), True),
    "PanelCharacterStoreInfo": ("New Look!", (860, 1200), True),
    "PanelDeco": ("My Room", (960, 1500), True),
    "PanelExitGame": ("Leave?", (820, 700), True),
    "PanelHome": ("Tapwalk", (960, 1400), False),
    "PanelLoading": ("Loading", (1080, 1920), False),
    "PanelLose": ("Oh no!", (880, 1240), False),
    "PanelNotInternet": ("No Connection", (820, 760), True),
    "PanelOutOfLife": ("Out of Lives", (860, 1060), True),
    "PanelQuitGame": ("Quit Level?", (820, 760), True),
    "PanelRate": ("Like Tapwalk?", (880, 840), True),
    "PanelRestartGame": ("Restart?", (820, 760), True),
    "PanelSelectMap": ("Levels", (1000, 1600), True),
    "PanelSettingHome": ("Settings", (860, 1120), True),
    "PanelSettingInGame": ("Paused", (860, 1100), True),
    "PanelStory": ("Once upon a time…", (960, 1440), False),
    "PanelUpdating": ("More Levels Soon", (880, 1040), False),
    "PanelWin": ("Level Clear!", (900, 1300), False),
}


# ---------------------------------------------------------------------------------------------
# Building blocks

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def node(name, components, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite, sliced=False, color=None, raycast=False, preserve=False):
    c = {"type": "Image", "sprite": sprite}
    if sliced:
        c["imageType"] = "Sliced"
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color=WHITE, outline=OUTLINE, width=4, align="MiddleCenter", fit=True, min_size=28):
    c = {"type": "Text", "text": value, "fontSize": size, "bold": True, "alignment": align, "color": color}
    if outline:
        c["outlineColor"] = outline
        c["outlineWidth"] = width
    if fit:
        c["resizeTextForBestFit"] = True
        c["resizeTextMinSize"] = min_size
    return c


def label(name, value, pos, size, font, **kw):
    return node(name, [centred(pos, size), text(value, font, **kw)])


def body(name, value, pos, size, font=50):
    """Dark text straight on the panel."""
    return node(name, [centred(pos, size), text(value, font, color=TEXT_DARK, outline=None, fit=True)])


def icon(name, sprite, pos, size, active=None):
    return node(name, [centred(pos, (size, size)), image(sprite, preserve=True)], active=active)


def click(op, arg=None, target="@"):
    listener = {"target": target, "op": op}
    if arg is not None:
        listener["arg"] = arg
    return listener


def button(name, pos, size, sprite, op, children=(), arg=None, extra=(), anchor=(0.5, 0.5), pivot=(0.5, 0.5),
           target="@"):
    comps = [rect(anchor, anchor, pos, size, pivot), image(sprite, sliced=True, raycast=True),
             {"type": "Button", "onClick": [click(op, arg, target)]}]
    comps.extend(extra)
    return node(name, comps, list(children))


def icon_button(name, pos, side, sprite, glyph, op, glyph_scale=0.62, children=(), anchor=(0.5, 0.5)):
    kids = [icon("Icon", glyph, (0, 4), int(side * glyph_scale))]
    kids.extend(children)
    return button(name, pos, (side, side), sprite, op, kids, anchor=anchor)


def wide_button(name, pos, size, sprite, op, caption, glyph=None, font=68):
    w, h = size
    kids = []
    if glyph:
        g = int(h * 0.62)
        kids.append(icon("Icon", glyph, (-w / 2 + g / 2 + 40, 4), g))
        kids.append(label("Text", caption, (g / 2 + 10, 6), (w - g - 110, h - 40), font))
    else:
        kids.append(label("Text", caption, (0, 6), (w - 80, h - 40), font))
    return button(name, pos, size, sprite, op, kids)


def hero(name, pos, units, animation, loop=True, size=(420, 420), anchor=(0.5, 0.5)):
    """The hero on the canvas, feet at pos; dressed in the worn skin by the screen."""
    return node(name, [rect(anchor, anchor, pos, size),
                       {"type": "SkeletonGraphic", "skeletonDataAsset": "hero", "AnimationName": animation,
                        "loop": loop, "unscaledTime": True, "raycastTarget": False,
                        "canvasUnitsPerUnit": units}])


# ---------------------------------------------------------------------------------------------
# The frame

def frame(type_name, title, size, closable, contents=(), close_op="GamePopup.ButtonClose", fields=None,
          controller="Popup", backdrop=None, overlays=()):
    """overlays: layers over everything on the panel, its close button too (panels within the screen)."""
    w, h = size
    panel_children = [
        node("Title", [rect((0.5, 1), (0.5, 1), (0, -10), (min(w - 80, 760), 190)),
                       image("ui_title", sliced=True)],
             [node("Text", [rect((0, 0), (1, 1), (0, 14), (-60, -40)),
                            text(title, 72, outline=GOLD_DARK, min_size=36)])]),
        node("Content", [rect((0, 0), (1, 1), (0, -60), (-120, -320))]),
    ]
    panel_children.extend(contents)
    if closable:
        panel_children.append(
            node("BtnClose", [rect((1, 1), (1, 1), (-30, -30), (150, 150)),
                              {"type": "Image", "sprite": "ui_close"},
                              {"type": "Button", "onClick": [click(close_op)]}]))
    panel_children.extend(overlays)
    panel = node("Panel", [centred((0, -20), (w, h)), image("ui_panel", sliced=True, raycast=True)],
                 panel_children)
    own = {"type": type_name, "animatorController": "@", "animationShow": "Show", "animationHide": "Hide"}
    own.update(fields or {})
    children = [backdrop] if backdrop else []
    children.append(panel)
    return {
        "name": type_name,
        "components": [rect((0, 0), (1, 1)), {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": controller, "updateMode": "UnscaledTime"}, own],
        "children": children,
    }


def bare(type_name, title, size, closable):
    return frame(type_name, title, size, closable)


def loading(type_name, title, size, closable):
    children = [
        node("Curtain", [rect((0, 0), (1, 1)), {"type": "Image", "sprite": "loading_bg", "imageType": "Simple"}]),
        node("Text", [rect((0.5, 0.2), (0.5, 0.2), (0, 0), (800, 140)),
                      {"type": "Text", "text": "Loading…", "fontSize": 72, "bold": True, "alignment": "MiddleCenter",
                       "color": "#ffffff", "outlineColor": "#2b1d14", "outlineWidth": 4}]),
        node("Hero", [rect((0.5, 0.5), (0.5, 0.5), (0, -122), (400, 400)),
                      {"type": "SkeletonGraphic", "skeletonDataAsset": "hero", "AnimationName": "walk", "loop": True,
                       "unscaledTime": True, "raycastTarget": False, "canvasUnitsPerUnit": 260}]),
    ]
    return {
        "name": type_name,
        "components": [rect((0, 0), (1, 1)), {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Loading", "updateMode": "UnscaledTime"},
                       {"type": type_name, "animatorController": "@", "animationShow": "Show", "animationHide": "Hide",
                        "skeletonAnimation": "@Hero"}],
        "children": children,
    }


def small_row(y, buttons, spacing=230, side=150):
    """A centred row of square icon buttons: (name, sprite, glyph, op)."""
    n = len(buttons)
    out = []
    for i, (name, sprite, glyph, op) in enumerate(buttons):
        x = (i - (n - 1) / 2) * spacing
        out.append(icon_button(name, (x, y), side, sprite, glyph, op))
    return out


# ---------------------------------------------------------------------------------------------
# Screens of the level loop

def win(type_name, title, size, closable):
    p = "PanelWin."
    contents = [
        node("Confetti", [centred((0, 470), (820, 300)), image("ui_screen_confetti", preserve=True)]),
        icon("StarLeft", "ui_star", (-190, 440), 130),
        icon("StarMiddle", "ui_star", (0, 470), 170),
        icon("StarRight", "ui_star", (190, 440), 130),
        node("Rays", [centred((0, 170), (620, 620)), image("ui_screen_rays", preserve=True)]),
        hero("Hero", (0, 30), 290, "happy"),
        node("Reward", [centred((0, -60), (460, 130)), image("ui_frame", sliced=True)], [
            icon("Coin", "ui_coin", (-130, 0), 100),
            label("Plus", "+", (-50, 4), (60, 100), 72, fit=False),
            node("TxtCoin", [centred((90, 4), (200, 110)),
                             text("50", 76, color="#ffc928", outline=OUTLINE, width=5, align="MiddleLeft")]),
        ]),
        button("BtnWatchAds", (0, -225), (660, 170), "ui_button_green", p + "ButtonWatchAds", [
            icon("Video", "ui_screen_icon_video", (-220, 4), 110),
            label("Plus", "+", (-95, 6), (60, 100), 68, fit=False),
            node("TxtCoinX2", [centred((5, 6), (150, 110)), text("50", 72, align="MiddleCenter")]),
            icon("Coin", "ui_coin", (130, 4), 90),
            node("Badge", [centred((290, 70), (120, 120)), image("ui_circle", color="#f25545")], [
                label("Text", "x2", (0, 2), (100, 80), 52, fit=False)]),
        ]),
        wide_button("BtnNextLevel", (0, -405), (660, 170), "ui_button_blue", p + "ButtonNextLevel", "Next Level",
                    "ui_screen_icon_play"),
    ]
    contents += small_row(-555, [("BtnHome", "ui_button_yellow", "ui_screen_icon_map", p + "ButtonHome"),
                                 ("BtnRate", "ui_button_yellow", "ui_star", p + "ButtonRate"),
                                 ("BtnShare", "ui_button_yellow", "ui_screen_icon_share", p + "ButtonShare")],
                          spacing=200, side=130)
    return frame(type_name, title, size, closable, contents,
                 fields={"skeletonAnimation": "@Panel/Hero", "TxtCoin": "@Panel/Reward/TxtCoin",
                         "TxtCoinX2": "@Panel/BtnWatchAds/TxtCoinX2"})


def lose(type_name, title, size, closable):
    p = "PanelLose."
    contents = [
        node("Glow", [centred((0, 250), (520, 520)), image("ui_circle", color="#e8cf9f80")]),
        # the lying pose sits left of the skeleton's origin
        hero("Hero", (70, 130), 300, "die", loop=False),
        body("Message", "So close! Try again?", (0, -10), (700, 80), 54),
        wide_button("BtnRePlay", (0, -170), (660, 170), "ui_button_green", p + "ButtonRePlay", "Replay",
                    "ui_screen_icon_replay"),
        button("BtnNextLevel", (0, -355), (660, 170), "ui_button_blue", p + "ButtonNextLevel", [
            icon("Video", "ui_screen_icon_video", (-220, 4), 110),
            label("Text", "Skip Level", (65, 6), (400, 110), 66),
        ]),
    ]
    contents += small_row(-525, [("BtnHome", "ui_button_yellow", "ui_screen_icon_map", p + "ButtonHome"),
                                 ("BtnRate", "ui_button_yellow", "ui_star", p + "ButtonRate"),
                                 ("BtnShare", "ui_button_yellow", "ui_screen_icon_share", p + "ButtonShare")],
                          spacing=200, side=130)
    return frame(type_name, title, size, closable, contents, fields={"skeletonAnimation": "@Panel/Hero"})


def out_of_life(type_name, title, size, closable):
    p = "PanelOutOfLife."
    hearts = [icon(f"Heart{i}", "ui_screen_heart_on", ((i - 1) * 210, 270), 180) for i in range(3)]
    contents = hearts + [
        # under the countdown group, so it shows only while the stock is full
        body("Full", "Your lives are full. Have fun!", (0, 50), (640, 90), 52),
        node("GroupInfo", [centred((0, 50), (640, 150)), image("ui_frame", sliced=True)], [
            icon("Clock", "ui_screen_icon_clock", (-230, 0), 100),
            node("Caption", [centred((0, 30), (320, 60)), text("Next life in", 40, color=TEXT_DARK, outline=None)]),
            node("Countdown", [centred((0, -28), (320, 80)),
                               text("05:00", 68, color="#e8401c", outline=OUTLINE, width=4, fit=False)]),
        ]),
        wide_button("BtnWatchAds", (0, -160), (620, 160), "ui_button_green", p + "ButtonADSLife", "Free Life",
                    "ui_screen_heart_on", font=64),
        body("Hint", "A life comes back every five minutes.", (0, -320), (660, 70), 40),
    ]
    fields = {"GroupInfo": "@Panel/GroupInfo", "BtnWatchAds": "@Panel/BtnWatchAds",
              "lifeCountdownText": "@Panel/GroupInfo/Countdown",
              "HeatImg": ["@Panel/Heart0", "@Panel/Heart1", "@Panel/Heart2"],
              "HeatOn": "ui_screen_heart_on", "HeatOff": "ui_screen_heart_off"}
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack", fields=fields)


def restart(type_name, title, size, closable):
    p = "PanelRestartGame."
    contents = [
        icon("Icon", "ui_screen_icon_replay", (0, 140), 150),
        body("Message", "Start this level again from the beginning?", (0, -20), (640, 130), 50),
        wide_button("BtnYes", (-170, -200), (300, 150), "ui_button_green", p + "ButtonYes", "Yes", font=64),
        wide_button("BtnNo", (170, -200), (300, 150), "ui_button_red", p + "ButtonNo", "No", font=64),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonNo")


# ---------------------------------------------------------------------------------------------
# The level map: a tall picture of four bands (meadow, forest, desert, volcano) with a path winding
# up through the 100 level buttons, the cones of the map decorations beside it, and the hero. The
# band pictures come from scripts/make_map_bands.py and share this layout's trail and spots.

MAP_LEVELS = 100
MAP_TILE = 1800            # one map tile: one full swing of the path; two tiles per band
MAP_BANDS = ["meadow", "forest", "desert", "volcano"]
MAP_FOOT = 520             # map below the first band, so that level 1 clears the bottom bar
MAP_HEAD = 560             # sky above the volcano, with the treasure at the end of the trail
MAP_STEP = 144             # path length between two levels, upwards
MAP_SWING = 260            # how far the path swings either side of the middle
MAP_HEIGHT = MAP_FOOT + len(MAP_BANDS) * 2 * MAP_TILE + MAP_HEAD

# Piece decorations in building order, with their prices, then the reward decorations. Each stands
# on a bend of the path, on the side the path leaves free: (sprite, tile, side).
MAP_DECO_PIECES = [("map_deco_windmill", 0, "left", 2), ("map_deco_well", 1, "right", 3),
                   ("map_deco_treehouse", 2, "left", 3), ("map_deco_tent", 4, "right", 4),
                   ("map_deco_pyramid", 5, "left", 5), ("map_deco_lighthouse", 7, "left", 6)]
MAP_DECO_ADS = [("map_deco_fountain", 0, "right"), ("map_deco_balloon", 3, "left"),
                ("map_deco_camel", 4, "left"), ("map_deco_dragon", 6, "right")]
MAP_CONTENT = "Panel/Map/Scroll/Content"
MAP_CONES = "Panel/Map/Scroll/Cones"
MAP_STRIP = "Panel/BottomBar/PageStrip/View"
MAP_PAGE_NAMES = ["Sunny Meadow", "Meadow Woods", "Deep Forest", "Dune Desert", "Fire Mountain"]


def map_level_point(n):
    """Where level n's button sits on the map (canvas units from the map's bottom-left)."""
    y = MAP_FOOT + 90 + MAP_STEP * n
    return 540 + MAP_SWING * math.sin(2 * math.pi * (y - MAP_FOOT) / MAP_TILE), y


def map_spot(tile, side):
    """A bend of the path: the path is right at a quarter of a tile and left at three quarters."""
    y = MAP_FOOT + tile * MAP_TILE + (MAP_TILE * 0.25 if side == "left" else MAP_TILE * 0.75)
    return (250 if side == "left" else 830), y - 40


def map_button(n):
    p = "ButtonTestLv."
    x, y = map_level_point(n)
    across = (round(x / 1080, 4), 0)  # the trail stretches with the screen's width
    return node(str(n), [rect(across, across, (0, y), (150, 150)),
                         image("map_level_locked", raycast=True, preserve=True),
                         {"type": "Button", "onClick": [click(p + "ButtonSelectlv", target=f"@{MAP_CONTENT}/{n}")]},
                         {"type": "ButtonTestLv", "TxtLevel": f"@{MAP_CONTENT}/{n}/Text",
                          "IconLock": f"@{MAP_CONTENT}/{n}/Lock", "Level": n}], [
        node("Text", [centred((0, 6), (104, 80)), text(str(n + 1), 58, min_size=36)]),
        icon("Lock", "map_lock", (0, 4), 78),
        icon("Piece", "piece_off", (50, 52), 62, active=False),
    ])


def map_cone(name, pos):
    c = "TrafficCone."
    me = f"@{MAP_CONES}/{name}"
    x, y = pos
    price = [icon("Piece", "piece_active", (-36, 4), 64),
             node("Price", [centred((30, 6), (70, 70)), text("0", 54, fit=False)])]
    kids = [
        node("Icon", [rect((0.5, 0), (0.5, 0), (0, 0), (260, 260), (0.5, 0)), image("map_deco_windmill"),
                      {"type": "Animator", "controller": "MapReveal", "updateMode": "UnscaledTime"}], active=False),
        node("Cone", [rect((0.5, 0), (0.5, 0), (0, 0), (110, 130), (0.5, 0)), image("map_cone", preserve=True)]),
        node("ButtonPieces", [rect((0.5, 0), (0.5, 0), (0, 150), (170, 96), (0.5, 0)),
                              image("ui_button_yellow", sliced=True, raycast=True),
                              {"type": "Button", "onClick": [click(c + "BtnBuyPieces", target=me)]}],
             price, active=False),
        node("ButtonWatchAds", [rect((0.5, 0), (0.5, 0), (0, 150), (150, 96), (0.5, 0)),
                                image("ui_button_green", sliced=True, raycast=True),
                                {"type": "Button", "onClick": [click(c + "BtbWatchAds", target=me)]}],
             [icon("Video", "ui_screen_icon_video", (0, 4), 70)], active=False),
        node("VFXBuild", [rect((0.5, 0), (0.5, 0), (0, 40), (340, 340), (0.5, 0)), {"type": "CanvasGroup"},
                          image("map_build_fx", preserve=True),
                          {"type": "Animator", "controller": "MapBuildFx", "updateMode": "UnscaledTime"}],
             active=False),
    ]
    across = (round(x / 1080, 4), 0)
    return node(name, [rect(across, across, (0, y), (260, 260), (0.5, 0)),
                       {"type": "TrafficCone", "ButtonPieces": me + "/ButtonPieces",
                        "ButtonWatchAds": me + "/ButtonWatchAds", "VFXBuild": me + "/VFXBuild", "Icon": me + "/Icon",
                        "ImgTraffic": me + "/Cone", "TxtSpricePieces": me + "/ButtonPieces/Price"}], kids)


def map_scroll():
    tiles = []
    # the meadow reaches down under the first band and the volcano's sky up over the last
    tiles.append(node("Foot", [rect((0, 0), (1, 0), (0, MAP_FOOT - MAP_TILE), (0, MAP_TILE), (0.5, 0)),
                               image("map_band_meadow", raycast=True)]))
    for b, band in enumerate(MAP_BANDS):
        for t in range(2):
            y = MAP_FOOT + (2 * b + t) * MAP_TILE
            tiles.append(node(f"{band.capitalize()}{t + 1}", [rect((0, 0), (1, 0), (0, y), (0, MAP_TILE), (0.5, 0)),
                                                             image(f"map_band_{band}", raycast=True)]))
    # each band's ground reaches a little over the one below it (80 canvas units, 20 above the seam)
    for b, band in enumerate(MAP_BANDS[1:], start=1):
        y = MAP_FOOT + 2 * b * MAP_TILE + 20
        tiles.append(node(f"Edge{band.capitalize()}", [rect((0, 0), (1, 0), (0, y), (0, 80), (0.5, 1)),
                                                      image(f"map_edge_{band}")]))
    tiles.append(node("Head", [rect((0, 1), (1, 1), (0, 0), (0, MAP_HEAD), (0.5, 1)),
                               image("map_sky", raycast=True)]))
    # the treasure where the trail ends, above the last level
    top = MAP_FOOT + 2 * len(MAP_BANDS) * MAP_TILE
    tiles.append(node("Goal", [rect((0.5, 0), (0.5, 0), (0, top - 20), (300, 240), (0.5, 0)),
                               image("map_goal", preserve=True)]))
    cones = [map_cone(f"Piece{k}", map_spot(tile, side))
             for k, (_, tile, side, _) in enumerate(MAP_DECO_PIECES)]
    cones += [map_cone(f"Reward{k}", map_spot(tile, side)) for k, (_, tile, side) in enumerate(MAP_DECO_ADS)]
    children = [node("Tiles", [rect((0, 0), (1, 1))], tiles),
                node("Cones", [rect((0, 0), (1, 1))], cones),
                node("Content", [rect((0, 0), (1, 1))], [map_button(n) for n in range(MAP_LEVELS)]),
                hero("Player", (540, 0), 150, "idle", size=(220, 220))]
    scroll = node("Scroll", [rect((0, 0), (1, 0), (0, 0), (0, MAP_HEIGHT), (0.5, 0))], children)
    return node("Map", [rect((0, 0), (1, 1)), image("map_sky", raycast=True),
                        {"type": "ScrollRect", "content": "@Panel/Map/Scroll", "horizontal": False, "vertical": True}],
                [scroll])


def map_page_strip():
    s = "ScrollSnapSelectLevel."
    pages = len(MAP_PAGE_NAMES)
    width = 520
    strip = MAP_STRIP.rsplit("/", 1)[0]
    page_nodes = []
    for i, band in enumerate(MAP_PAGE_NAMES):
        first = i * 20 + 1
        page_nodes.append(node(f"Page{i}", [rect((0, 0), (0, 1), (i * width + width / 2, 0), (width, 0))], [
            node("Levels", [centred((0, 16), (width - 40, 76)), text(f"{first} – {first + 19}", 64, fit=False)]),
            node("Band", [centred((0, -40), (width - 40, 50)),
                          text(band, 38, color="#ffe88a", outline=OUTLINE, width=3, fit=False)]),
        ]))
    dots = [node(f"Dot{i}", [centred(((i - (pages - 1) / 2) * 50, 0), (34, 34)), image("map_dot_off")])
            for i in range(pages)]
    content = node("Pages", [rect((0, 0), (0, 1), (0, 0), (pages * width, 0), (0, 0.5))], page_nodes)
    return node("PageStrip", [rect((0.5, 0), (0.5, 0), (0, 300), (820, 190))], [
        node("View", [centred((0, 20), (width, 130)), image("ui_screen_pill", sliced=True, raycast=True),
                      {"type": "ScrollRect", "content": f"@{MAP_STRIP}/Pages", "horizontal": True, "vertical": False},
                      {"type": "ScrollSnapSelectLevel", "Scroll": "@" + MAP_STRIP, "ScrollRectTransform": "@" + MAP_STRIP,
                       "NumOfPage": pages - 1, "ButtonLeft": f"@{strip}/Left", "ButtonRight": f"@{strip}/Right",
                       "GroupIndex": f"@{strip}/Dots", "SpriteOn": "map_dot_on", "SpriteOff": "map_dot_off"}],
             [content]),
        button("Left", (-340, 20), (120, 120), "ui_button_blue", s + "ButtonBackLeft",
               [icon("Icon", "map_arrow_left", (0, 4), 70)], target="@" + MAP_STRIP),
        button("Right", (340, 20), (120, 120), "ui_button_blue", s + "ButtonBackRight",
               [icon("Icon", "map_arrow_right", (0, 4), 70)], target="@" + MAP_STRIP),
        node("Dots", [centred((0, -72), (400, 40))], dots),
    ])


def map_overlay(name, title, contents, close_op):
    """A small panel over the dimmed map."""
    return node(name, [rect((0, 0), (1, 1))], [
        node("Dim", [rect((0, 0), (1, 1)), image("ui_white", color="#00000099", raycast=True)]),
        node("Box", [centred((0, 40), (820, 900)), image("ui_panel", sliced=True, raycast=True)], [
            node("Title", [rect((0.5, 1), (0.5, 1), (0, -10), (700, 180)), image("ui_title", sliced=True)],
                 [node("Text", [rect((0, 0), (1, 1), (0, 14), (-60, -40)),
                                text(title, 66, outline=GOLD_DARK, min_size=36)])]),
            *contents,
            node("BtnClose", [rect((1, 1), (1, 1), (-30, -30), (140, 140)), {"type": "Image", "sprite": "ui_close"},
                              {"type": "Button", "onClick": [click(close_op)]}]),
        ]),
    ], active=False)


def map_panels():
    p = "PanelSelectMap."
    play = map_overlay("PanelPlay", "LEVEL 1", [
        node("Glow", [centred((0, 110), (380, 380)), image("ui_circle", color="#e8cf9f80")]),
        hero("Hero", (0, -10), 260, "happy"),
        body("Message", "Ready to walk?", (0, -130), (640, 80), 54),
        button("BtnPlay", (0, -290), (560, 170), "ui_button_green", p + "ButtonPlay_PanelPlay", [
            icon("Icon", "ui_screen_icon_play", (-160, 6), 110),
            label("Text", "Play", (50, 8), (300, 120), 84)]),
    ], p + "ButtonClose_PanelPlay")
    build = map_overlay("PanelBuild", "Build It!", [
        node("Glow", [centred((0, 120), (420, 420)), image("ui_screen_rays", preserve=True)]),
        node("Deco", [centred((0, 110), (300, 300)), image("map_deco_windmill", preserve=True)]),
        node("Price", [centred((0, -120), (420, 120)), image("ui_frame", sliced=True)], [
            label("Caption", "Costs", (-95, 4), (190, 90), 52, color=TEXT_DARK, outline=None, fit=False),
            icon("Piece", "piece_active", (45, 2), 90),
            node("TxtPieces", [centred((145, 4), (100, 100)), text("0", 70, color="#ffc928", align="MiddleLeft",
                                                                   fit=False)]),
        ]),
        wide_button("BtnBuild", (0, -290), (560, 170), "ui_button_green", p + "ButtonBuild_PanelBuild", "Build",
                    "map_icon_build"),
    ], p + "ButtonClose_PanelBuild")
    short = map_overlay("PanelNotEnoughtBuild", "Need Pieces", [
        icon("Piece", "piece_off", (0, 130), 230),
        body("Message", "Find more puzzle pieces in the levels to build this.", (0, -90), (660, 150), 50),
        wide_button("BtnOk", (0, -290), (440, 160), "ui_button_blue", p + "ButtonClose_PanelNotEnoughPieces", "OK",
                    font=68),
    ], p + "ButtonClose_PanelNotEnoughPieces")
    return [play, build, short]


def select_map(type_name, title, size, closable):
    p = "PanelSelectMap."
    top, bottom = (0, 1), (0.5, 0)
    bar = [
        icon_button("BtnBack", (95, -105), 140, "ui_button_blue", "ui_screen_icon_home", p + "ButtonBack",
                    anchor=top),
        node("CoinBar", [rect(top, top, (190, -50), (290, 110), (0, 1)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (5, 0), (116, 116), (0, 0.5)), image("ui_coin", preserve=True)]),
            node("TxtCoin", [rect((0, 0), (1, 1), (55, 4), (-140, -10)), text("0", 64, align="MiddleCenter")]),
        ]),
        node("PieceBar", [rect(top, top, (500, -50), (230, 110), (0, 1)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0), (116, 116), (0, 0.5)), image("piece_active", preserve=True)]),
            node("TxtPiece", [rect((0, 0), (1, 1), (50, 4), (-130, -10)), text("0", 64, align="MiddleCenter")]),
        ]),
        icon_button("BtnDeco", (-95, -105), 140, "ui_screen_button_purple", "ui_screen_icon_sofa",
                    p + "ButtonPanelDeco", anchor=(1, 1)),
    ]
    bottom_bar = node("BottomBar", [rect((0, 0), (1, 0), (0, 0), (0, 430), (0.5, 0)),
                                    image("map_bottom_bar", sliced=True, raycast=True)], [
        map_page_strip(),
        node("BtnBuild", [rect(bottom, bottom, (-370, 130), (150, 150)),
                          image("ui_button_yellow", sliced=True, raycast=True),
                          {"type": "Button", "onClick": [click(p + "ButtonBuild")]}], [
            icon("Icon", "map_icon_build", (0, 4), 96),
            node("Badge", [centred((56, 56), (64, 64)), image("ui_circle", color="#f25545")],
                 [label("Text", "!", (0, 2), (60, 60), 48, fit=False)], active=False),
        ], active=False),
        node("BtnPlay", [rect(bottom, bottom, (0, 130), (440, 170)), image("ui_button_green", sliced=True, raycast=True),
                         {"type": "Button", "onClick": [click(p + "ButtonPlay")]}], [
            icon("Icon", "ui_screen_icon_play", (-140, 6), 110),
            node("TxtLevel", [centred((50, 8), (280, 120)), text("LV.1", 80, min_size=40)]),
        ]),
        node("BtnCharacter", [rect(bottom, bottom, (370, 130), (150, 150)),
                              image("ui_button_yellow", sliced=True, raycast=True),
                              {"type": "Button", "onClick": [click(p + "ButtonPanelCharacter")]}],
             [icon("Icon", "ui_screen_icon_shirt", (0, 4), 96)]),
    ])
    panel = node("Panel", [rect((0, 0), (1, 1))], [map_scroll(), *bar, bottom_bar, *map_panels()])
    deco_pieces = [sprite for sprite, _, _, _ in MAP_DECO_PIECES]
    own = {"type": type_name, "animatorController": "@", "animationShow": "Show", "animationHide": "Hide",
           "Scroll": "@Panel/Map/Scroll", "Content": "@Panel/Map/Scroll/Content",
           "BgButtonActive": "map_level_passed", "BgButtonNonActive": "map_level_locked",
           "BgButtonSelect": "map_level_current",
           "PanelPlay": "@Panel/PanelPlay", "PanelBuild": "@Panel/PanelBuild",
           "PanelNotEnoughtBuild": "@Panel/PanelNotEnoughtBuild",
           "ButtonBuildSelectMap": "@Panel/BottomBar/BtnBuild",
           "WarningButtonBuildSelectMap": "@Panel/BottomBar/BtnBuild/Badge",
           "TxtPiecesPanelBuild": "@Panel/PanelBuild/Box/Price/TxtPieces",
           "TxtLevelPanelPlay": "@Panel/PanelPlay/Box/Title/Text",
           "TxtLevelButtonPlay": "@Panel/BottomBar/BtnPlay/TxtLevel",
           "TxtCoin": "@Panel/CoinBar/TxtCoin", "TxtPiece": "@Panel/PieceBar/TxtPiece",
           "Player": "@Panel/Map/Scroll/Player",
           "Lst_Spr_Deco_Pieces": deco_pieces,
           "Lst_TrafficCone_Pieces": [f"@Panel/Map/Scroll/Cones/Piece{k}" for k in range(len(MAP_DECO_PIECES))],
           "Lst_TrafficCone_SpricePieces": [price for _, _, _, price in MAP_DECO_PIECES],
           "Lst_Spr_Deco_Ads": [sprite for sprite, _, _ in MAP_DECO_ADS],
           "Lst_TrafficCone_Ads": [f"@Panel/Map/Scroll/Cones/Reward{k}" for k in range(len(MAP_DECO_ADS))],
           "MapScroll": "@Panel/Map", "PageStrip": "@Panel/BottomBar/PageStrip/View",
           "ImgDecoPanelBuild": "@Panel/PanelBuild/Box/Deco"}
    return {
        "name": type_name,
        "components": [rect((0, 0), (1, 1)), {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Popup", "updateMode": "UnscaledTime"}, own],
        "children": [panel],
    }


def sound_button(name, pos, side, op, anchor=(0.5, 0.5)):
    return icon_button(name, pos, side, "ui_button_blue", "ui_screen_icon_sound", op, anchor=anchor,
                       children=[icon("IconSoundOff", "ui_screen_icon_sound_off", (0, 4), int(side * 0.62),
                                      active=False)])


def captioned(b, caption, color=TEXT_DARK, outline=None):
    """A caption under a square button."""
    b["children"].append(node("Caption", [rect((0.5, 0), (0.5, 0), (0, -30), (230, 60)),
                                          text(caption, 40, color=color, outline=outline, width=3)]))
    return b


# ---------------------------------------------------------------------------------------------
# Home, settings and the small popups

def home(type_name, title, size, closable):
    p = "PanelHome."
    top = (0.5, 1)
    panel_children = [
        # balances
        # the top row fits the narrowest phones (about 960 canvas units across)
        node("CoinBar", [rect((0, 1), (0, 1), (30, -50), (310, 110), (0, 1)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (5, 0), (116, 116), (0, 0.5)), image("ui_coin", preserve=True)]),
            node("TxtCoin", [rect((0, 0), (1, 1), (55, 4), (-140, -10)), text("0", 64, align="MiddleCenter")]),
        ]),
        node("PieceBar", [rect((0, 1), (0, 1), (360, -50), (250, 110), (0, 1)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0), (116, 116), (0, 0.5)), image("piece_active", preserve=True)]),
            node("TxtPiece", [rect((0, 0), (1, 1), (50, 4), (-130, -10)), text("0", 64, align="MiddleCenter")]),
        ]),
        sound_button("BtnSound", (-240, -105), 140, p + "ButtonSound", anchor=(1, 1)),
        icon_button("BtnSetting", (-95, -105), 140, "ui_button_blue", "ui_screen_icon_settings",
                    p + "ButtonPanelSettingHome", anchor=(1, 1)),
        # the name of the game on the frame's ribbon
        node("Title", [rect(top, top, (0, -360), (820, 230)), image("ui_title", sliced=True)],
             [node("Text", [rect((0, 0), (1, 1), (0, 16), (-80, -50)),
                            text(title, 120, outline=GOLD_DARK, width=6, min_size=60)])]),
        node("Tagline", [rect(top, top, (0, -520), (900, 70)),
                         text("Tap to walk. Find the treasure!", 44, outline="#1f6fbf", width=3)]),
        # feet on the front mound of the background, which stretches with the screen
        hero("Hero", (0, 0), 340, "idle", size=(480, 480), anchor=(0.5, 0.37)),
        # play and the ways around
        button("BtnPlay", (0, 470), (600, 200), "ui_button_green", p + "ButtonPlay", [
            icon("Icon", "ui_screen_icon_play", (-170, 6), 130),
            label("Text", "PLAY", (50, 8), (340, 140), 110),
        ], anchor=(0.5, 0)),
    ]
    row = [("BtnSelectLevel", "ui_button_blue", "ui_screen_icon_map", p + "ButtonPanelSelectLevel", "Map"),
           ("BtnCharacter", "ui_button_yellow", "ui_screen_icon_shirt", p + "ButtonPanelCharacter", "Heroes"),
           ("BtnDeco", "ui_screen_button_purple", "ui_screen_icon_sofa", p + "ButtonPanelDeco", "Decorate"),
           ("BtnRate", "ui_button_yellow", "ui_star", p + "ButtonRate", "Rate")]
    for i, (name, sprite, glyph, op, cap) in enumerate(row):
        x = (i - 1.5) * 230
        b = icon_button(name, (x, 250), 160, sprite, glyph, op, anchor=(0.5, 0))
        panel_children.append(captioned(b, cap, color=WHITE, outline=OUTLINE))
    panel_children.append(node("BtnPolicy", [rect((0.5, 0), (0.5, 0), (0, 50), (420, 70)),
                                             dict(text("Privacy Policy", 38, color="#e6f4ff", outline=OUTLINE, width=3),
                                                  raycastTarget=True),
                                             {"type": "Button", "onClick": [click(p + "ButtonPolicy")]}]))
    panel = node("Panel", [rect((0, 0), (1, 1))], panel_children)
    own = {"type": type_name, "animatorController": "@", "animationShow": "Show", "animationHide": "Hide",
           "TxtCoin": "@Panel/CoinBar/TxtCoin", "TxtPiece": "@Panel/PieceBar/TxtPiece",
           "IconSoundOff": "@Panel/BtnSound/IconSoundOff", "skeletonAnimation": "@Panel/Hero"}
    return {
        "name": type_name,
        "components": [rect((0, 0), (1, 1)), {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Popup", "updateMode": "UnscaledTime"}, own],
        "children": [node("Background", [rect((0, 0), (1, 1)), image("ui_screen_home_bg", raycast=True)]), panel],
    }


def row_button(name, y, sprite, glyph, caption, op, extra_children=()):
    w, h = 600, 150
    kids = [icon("Icon", glyph, (-w / 2 + 85, 4), 95)]
    kids.extend(extra_children)
    kids.append(label("Text", caption, (50, 6), (420, 100), 62))
    return button(name, (0, y), (w, h), sprite, op, kids)


def setting_home(type_name, title, size, closable):
    p = "PanelSettingHome."
    contents = [
        node("Glow", [centred((0, 290), (340, 340)), image("ui_circle", color="#e8cf9f80")]),
        hero("Hero", (0, 170), 260, "idle"),
        row_button("BtnSound", 10, "ui_button_blue", "ui_screen_icon_sound", "Sound", p + "ButtonSound",
                   [icon("IconSoundOff", "ui_screen_icon_sound_off", (-215, 4), 95, active=False)]),
        row_button("BtnRate", -170, "ui_button_yellow", "ui_star", "Rate Us", p + "ButtonRate"),
        wide_button("BtnBack", (0, -370), (440, 150), "ui_button_green", p + "ButtonBack", "OK", font=68),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack",
                 fields={"IconSoundOff": "@Panel/BtnSound/IconSoundOff", "skeletonAnimation": "@Panel/Hero"})


def setting_in_game(type_name, title, size, closable):
    p = "PanelSettingInGame."
    contents = [
        node("Glow", [centred((0, 170), (300, 300)), image("ui_circle", color="#e8cf9f80")]),
        hero("Hero", (0, 60), 240, "idle"),
        node("LevelBar", [centred((0, 360), (380, 100)), image("ui_screen_pill", sliced=True)], [
            label("Caption", "Level", (-60, 4), (190, 80), 54, fit=False, align="MiddleRight"),
            node("TxtLevel", [centred((130, 4), (150, 80)), text("1", 62, color="#ffc928", align="MiddleLeft")]),
        ]),
        wide_button("BtnResume", (0, -110), (600, 170), "ui_button_green", p + "ButtonBack", "Resume",
                    "ui_screen_icon_play"),
    ]
    contents += [
        captioned(icon_button("BtnRePlay", (-220, -310), 150, "ui_button_blue", "ui_screen_icon_replay",
                              p + "ButtonRePlay"), "Replay"),
        captioned(icon_button("BtnHome", (0, -310), 150, "ui_button_yellow", "ui_screen_icon_home",
                              p + "ButtonHome"), "Home"),
        captioned(sound_button("BtnSound", (220, -310), 150, p + "ButtonSound"), "Sound"),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack",
                 fields={"IconSoundOff": "@Panel/BtnSound/IconSoundOff", "TxtLevel": "@Panel/LevelBar/TxtLevel",
                         "skeletonAnimation": "@Panel/Hero"})


STORY_PAGES = [
    ("ui_screen_story_1", "A little turtle dreamed of treasure."),
    ("ui_screen_story_2", "One morning, an old map came on the wind."),
    ("ui_screen_story_3", "Tap the turtle to walk, swipe to turn. Off we go!"),
]


def story(type_name, title, size, closable):
    p = "PanelStory."
    pages = []
    for i, (sprite, caption) in enumerate(STORY_PAGES):
        pages.append(node(f"Page{i + 1}", [centred((0, 40), (840, 980))], [
            node("Picture", [centred((0, 160), (820, 547)), image(sprite, preserve=True)]),
            body("Caption", caption, (0, -250), (800, 160), 56),
        ], active=(i == 0)))
    dots = [node(f"Dot{i + 1}", [centred(((i - 1) * 60, -470), (34, 34)), image("ui_circle", color="#d9b77a")])
            for i in range(3)]
    dots.append(node("DotOn", [centred((-60, -470), (40, 40)), image("ui_circle", color="#ff8a1e")]))
    contents = pages + dots + [
        button("BtnSkip", (-40, 40), (300, 130), "ui_button_blue", p + "ButtonSkip", [
            label("Text", "Skip", (-30, 6), (160, 90), 58),
            icon("Icon", "ui_screen_icon_skip", (85, 4), 70)], anchor=(1, 0), pivot=(1, 0)),
    ]
    return frame(type_name, title, size, closable, contents, controller="Story")


def updating(type_name, title, size, closable):
    p = "PanelUpdating."
    contents = [
        node("Picture", [centred((0, 170), (640, 480)), image("ui_screen_updating", preserve=True)]),
        body("Message", "You finished every level! New ones are on the way.", (0, -150), (680, 150), 50),
        wide_button("BtnHome", (0, -340), (520, 160), "ui_button_green", p + "ButtonHome", "Home",
                    "ui_screen_icon_home"),
    ]
    return frame(type_name, title, size, closable, contents)


def quit_game(type_name, title, size, closable):
    p = "PanelQuitGame."
    contents = [
        icon("Heart", "ui_screen_heart_off", (0, 140), 150),
        body("Message", "Leaving now costs one life.", (0, -20), (640, 110), 52),
        wide_button("BtnYes", (-170, -200), (300, 150), "ui_button_red", p + "ButtonYes", "Quit", font=60),
        wide_button("BtnNo", (170, -200), (300, 150), "ui_button_green", p + "ButtonNo", "Stay", font=60),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonNo")


def rate(type_name, title, size, closable):
    p = "PanelRate."
    stars = [icon(f"Star{i}", "ui_star", ((i - 2) * 130, 150 + (10 if i == 2 else 0)), 130 if i != 2 else 150)
             for i in range(5)]
    contents = stars + [
        body("Message", "Tell other players how you like it!", (0, -20), (660, 120), 50),
        wide_button("BtnRate", (-170, -210), (300, 150), "ui_button_green", p + "ButtonRate", "Rate", font=62),
        wide_button("BtnBack", (170, -210), (300, 150), "ui_button_blue", p + "ButtonBack", "Later", font=62),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack")


def not_internet(type_name, title, size, closable):
    p = "PanelNotInternet."
    contents = [
        node("Signal", [centred((0, 130), (150, 150)), image("ui_circle", color="#a3a3b5")], [
            label("Text", "!", (0, 4), (120, 120), 100, fit=False)]),
        body("Message", "Check your connection and try again.", (0, -30), (640, 120), 50),
        wide_button("BtnOk", (0, -200), (360, 150), "ui_button_green", p + "ClosePopup", "OK", font=64),
    ]
    return frame(type_name, title, size, closable, contents, close_op=p + "ClosePopup")


def exit_game(type_name, title, size, closable):
    contents = [
        hero("Hero", (0, -20), 240, "idle"),
        body("Message", "See you soon!", (0, -170), (600, 90), 56),
    ]
    return frame(type_name, title, size, closable, contents)


# ---------------------------------------------------------------------------------------------
# Room decoration and the character store

# Offered in this order: (sprite, price in coins). The sprite's name after "deco/" is the title.
DECO_COIN = [("deco/rug", 100), ("deco/plant", 150), ("deco/painting", 250), ("deco/lamp", 350),
             ("deco/sofa", 450), ("deco/bookshelf", 600), ("deco/clock", 750), ("deco/curtains", 900),
             ("deco/table", 1100), ("deco/shelf", 1300)]
DECO_ADS = ["deco/globe", "deco/aquarium", "deco/guitar", "deco/trophy", "deco/rocket"]
# Where each decoration stands in the 880 x 1180 room, back to front: centre and size.
ROOM_PLACES = {
    "curtains": ((0, 300), (400, 380)), "painting": ((-300, 330), (187, 154)), "clock": ((300, 400), (121, 121)),
    "shelf": ((300, 200), (220, 99)), "bookshelf": ((-320, -20), (200, 400)), "lamp": ((250, -90), (120, 300)),
    "guitar": ((380, -140), (96, 240)), "sofa": ((-20, -150), (400, 220)), "rug": ((0, -400), (540, 173)),
    "table": ((10, -360), (224, 126)), "plant": ((-370, -400), (130, 247)), "globe": ((-220, -440), (121, 187)),
    "aquarium": ((300, -440), (238, 210)), "trophy": ((120, -505), (90, 135)), "rocket": ((-100, -500), (81, 153)),
}


def deco_name(sprite):
    return sprite.split("/")[-1].capitalize()


def dim(name, children, active=False):
    """A layer over the whole popup (the panel's ribbon and close button too) that dims and takes taps."""
    return node(name, [centred((0, 0), (2400, 3200)), image("ui_white", color="#00000066", raycast=True)], children,
                active=active)


def notice(name, message, op, caption="OK", active=False):
    """A dimmed notice with one button."""
    return dim(name, [
        node("Frame", [centred((0, 0), (720, 460)), image("ui_panel", sliced=True, raycast=True)], [
            body("Message", message, (0, 80), (600, 180), 54),
            wide_button("BtnOk", (0, -120), (360, 140), "ui_button_green", op, caption, font=60),
        ])], active=active)


def deco_offer(name, y, buy_sprite, glyph, caption, op):
    """A list entry: picture, title, buy button (its label is child 1)."""
    return node(name, [centred((0, y), (740, 250)), image("ui_frame", sliced=True)], [
        node("Picture", [centred((-240, 0), (200, 200)), image("deco/rug", preserve=True)]),
        node("Title", [centred((50, 55), (380, 90)), text("Place the rug", 46, color=TEXT_DARK, outline=None,
                                                         align="MiddleLeft")]),
        button("BtnBuy", (95, -45), (290, 110), buy_sprite, op, [
            icon("Icon", glyph, (-95, 4), 70),
            label("Text", caption, (35, 6), (180, 80), 54)]),
    ])


def deco(type_name, title, size, closable):
    p = "PanelDeco."
    room = [node(name, [centred(pos, dims), image("deco/" + name, preserve=True)], active=False)
            for name, (pos, dims) in ROOM_PLACES.items()]
    contents = [
        node("Room", [centred((0, -20), (880, 1180)), image("ui_room")], room),
        node("CoinBar", [centred((-270, 515), (280, 104)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0), (110, 110), (0, 0.5)), image("ui_coin", preserve=True)]),
            node("TxtPiece", [rect((0, 0), (1, 1), (50, 4), (-130, -10)), text("0", 60)]),
        ]),
        # under the room, so it never hides a decoration
        wide_button("BtnDecoList", (0, -680), (440, 120), "ui_screen_button_purple", p + "ButtonShowPanelDecoList",
                    "Shop", "ui_screen_icon_sofa", font=62),
    ]
    overlays = [
        dim("PanelDecoList", [
            node("Frame", [centred((0, 0), (840, 760)), image("ui_panel", sliced=True, raycast=True)], [
                node("Title", [centred((0, 285), (600, 100)), text("Decorate your room", 62, color=TEXT_DARK,
                                                                   outline=None)]),
                deco_offer("ItemDecoList_Coin", 95, "ui_button_green", "ui_coin", "100", p + "ButtonBuy_Deco_Coin"),
                deco_offer("ItemDecoList_Ads", -185, "ui_button_blue", "ui_screen_icon_video", "Watch",
                           p + "ButtonBuy_Deco_Ads"),
                node("BtnClose", [rect((1, 1), (1, 1), (-30, -30), (130, 130)), {"type": "Image", "sprite": "ui_close"},
                                  {"type": "Button", "onClick": [click(p + "ButtonClosePanelDecoList")]}]),
            ])]),
        notice("PanelNoughEnoughtPieces", "Not enough coins yet. Win levels to earn more!",
               p + "ButtonContinuePanelNotEnoughtPieces", "Continue"),
    ]
    path = "@Panel/Room/"
    fields = {
        "PanelDecoList": "@Panel/PanelDecoList", "PanelNoughEnoughtPieces": "@Panel/PanelNoughEnoughtPieces",
        "LstDeco_RoomCoin": [path + s.split("/")[-1] for s, _ in DECO_COIN],
        "LstIcon_RoomCoin": [s for s, _ in DECO_COIN], "Price_Deco_Coin": [c for _, c in DECO_COIN],
        "LstDeco_RoomAds": [path + s.split("/")[-1] for s in DECO_ADS], "LstIcon_RoomAds": DECO_ADS,
        "ItemDecoList_Coin": "@Panel/PanelDecoList/Frame/ItemDecoList_Coin",
        "ItemDecoList_Ads": "@Panel/PanelDecoList/Frame/ItemDecoList_Ads",
        "BtnDecoList": "@Panel/BtnDecoList", "TxtPiece": "@Panel/CoinBar/TxtPiece",
    }
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack", fields=fields,
                 overlays=overlays)


STORE_PAGES, STORE_COLUMNS, STORE_ROWS = 3, 3, 3
STORE_VIEW = (870, 900)
STORE_SKINS = 26


def store_card(path, n):
    c = "CharaterIDButton."
    place = n % (STORE_COLUMNS * STORE_ROWS)  # on its page
    col, row = place % STORE_COLUMNS, place // STORE_COLUMNS
    w, h = STORE_VIEW
    pos = ((col - 1) * w / STORE_COLUMNS, (1 - row) * h / STORE_ROWS)
    kids = [
        node("Hero", [centred((0, -60), (220, 220)),
                      {"type": "SkeletonGraphic", "skeletonDataAsset": "hero", "AnimationName": "idle", "loop": True,
                       "unscaledTime": True, "raycastTarget": False, "canvasUnitsPerUnit": 150}]),
        node("IconNew", [centred((88, 112), (96, 56)), image("ui_button_red", sliced=True)],
             [label("Text", "NEW", (0, 3), (84, 44), 34, fit=False)], active=False),
        button("ButtonCoin", (0, -100), (220, 76), "ui_button_green", c + "ButtonBuyCharacterId", [
            icon("Icon", "ui_coin", (-72, 2), 58),
            node("TxtCoinPrice", [centred((24, 4), (140, 60)), text("0", 44)])], target="@" + path),
        button("ButtonAds", (0, -100), (220, 76), "ui_button_blue", c + "ButtonBuyCharacterId", [
            icon("Icon", "ui_screen_icon_video", (-72, 2), 58),
            node("TxtAdsCount", [centred((24, 4), (140, 60)), text("0/0", 44)])], target="@" + path),
    ]
    for b in kids[2:]:
        b["active"] = False
    at = "@" + path + "/"
    return node(f"Card{n}", [centred(pos, (260, 280)), image("ui_frame", sliced=True, raycast=True),
                             {"type": "Button", "onClick": [click(c + "ButtonCharacterId", target="@" + path)]},
                             {"type": "CharaterIDButton", "skeletonGraphic": at + "Hero", "ButtonCoin": at + "ButtonCoin",
                              "IconNew": at + "IconNew", "ButtonAds": at + "ButtonAds", "IdSkinCharacter": n,
                              "TxtCoinPrice": at + "ButtonCoin/TxtCoinPrice", "TxtAdsCount": at + "ButtonAds/TxtAdsCount",
                              "store": "@"}], kids)


def character_store(type_name, title, size, closable):
    p = "PanelCharacterStore."
    s = "ScrollSnap."
    strip = "Panel/Strip"
    w, h = STORE_VIEW
    per_page = STORE_COLUMNS * STORE_ROWS
    pages = []
    for page in range(STORE_PAGES):
        path = f"{strip}/Viewport/Content/Page{page}"
        cards = [store_card(f"{path}/Card{n}", n) for n in range(page * per_page, min(STORE_SKINS, (page + 1) * per_page))]
        if page == 0:
            # The selection frame and the worn marker start on the first card; the store moves them.
            cards[0]["children"].insert(0, node("SelectFrame", [centred((0, 25), (252, 250)),
                                                                image("ui_store_select", sliced=True)]))
            cards[0]["children"].append(node("WornMark", [centred((88, 112), (80, 80)),
                                                          image("ui_circle", color="#ffffff")],
                                             [icon("Check", "ui_check", (0, 0), 70)]))
        pages.append(node(f"Page{page}", [rect((0, 0), (0, 1), (page * w + w / 2, 0), (w, 0))], cards))
    # page strip: a clamped, horizontal scroll view whose drags the snapper hears
    wired = {"onBeginDrag": [click(s + "OnBeginDragStrip", target="@" + strip)],
             "onDrag": [click(s + "OnDragStrip", target="@" + strip)],
             "onEndDrag": [click(s + "OnEndDragStrip", target="@" + strip)]}
    dots = [node(f"Dot{i}", [centred(((i - (STORE_PAGES - 1) / 2) * 60, 0), (40, 40)), image("ui_dot_off")])
            for i in range(STORE_PAGES)]
    strip_node = node("Strip", [centred((0, -270), (w, h)),
                                {"type": "ScrollSnap", "Scroll": "@Panel/Strip/Viewport",
                                 "ScrollRectTransform": "@Panel/Strip/Viewport", "NumOfPage": STORE_PAGES - 1,
                                 "LengOfSroll": 1 / (STORE_PAGES - 1), "MoveSpeed": 8, "PercentOfMoveDistance": 0.05,
                                 "ButtonLeft": "@Panel/Strip/ButtonLeft", "ButtonRight": "@Panel/Strip/ButtonRight",
                                 "GroupIndex": "@Panel/Strip/Dots", "SpriteOn": "ui_dot_on", "SpriteOff": "ui_dot_off"}], [
        node("Viewport", [rect((0, 0), (1, 1)), image("ui_white", color="#00000000", raycast=True),
                          dict({"type": "ScrollRect", "content": "@Panel/Strip/Viewport/Content", "horizontal": True,
                                "vertical": False}, **wired)], [
            node("Content", [rect((0, 0), (0, 1), (0, 0), (w * STORE_PAGES, 0), (0, 0.5))], pages)]),
        node("Dots", [centred((0, -h / 2 - 40), (300, 50))], dots),
        button("ButtonLeft", (-w / 2 + 5, 0), (100, 130), "ui_button_yellow", s + "ButtonBackLeft",
               [icon("Icon", "ui_arrow_left", (0, 4), 70)], extra=()),
        button("ButtonRight", (w / 2 - 5, 0), (100, 130), "ui_button_yellow", s + "ButtonBackRight",
               [icon("Icon", "ui_arrow_right", (0, 4), 70)]),
    ])
    for arrow in strip_node["children"][2:]:
        arrow["components"][2]["onClick"][0]["target"] = "@" + strip
    contents = [
        node("CoinBar", [centred((-270, 650), (280, 104)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0), (110, 110), (0, 0.5)), image("ui_coin", preserve=True)]),
            node("TxtCoin", [rect((0, 0), (1, 1), (50, 4), (-130, -10)), text("0", 60)]),
        ]),
        node("CountBar", [centred((270, 650), (280, 104)), image("ui_screen_pill", sliced=True)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (5, 0), (96, 96), (0, 0.5)), image("ui_screen_icon_shirt", preserve=True)]),
            node("TxtCountSinActive", [rect((0, 0), (1, 1), (50, 4), (-130, -10)), text("1/26", 56)]),
        ]),
        node("Glow", [centred((0, 420), (380, 380)), image("ui_circle", color="#e8cf9f80")]),
        hero("Preview", (0, 270), 260, "idle", size=(420, 380)),
        node("ButtonBuy", [centred((0, 290), (10, 10))], [
            button("BuyCoin", (300, 0), (250, 110), "ui_button_green", p + "ButtonBuySkinChar", [
                icon("Icon", "ui_coin", (-80, 4), 72),
                node("TxtCoinPrice", [centred((30, 6), (150, 80)), text("0", 56)])]),
            button("WatchAds", (300, 0), (250, 110), "ui_button_blue", p + "ButtonBuySkinChar", [
                icon("Icon", "ui_screen_icon_video", (-80, 4), 72),
                node("TxtAdsCount", [centred((30, 6), (150, 80)), text("0/0", 56)])]),
        ], active=False),
        strip_node,
    ]
    overlays = [notice("Notification", "Not enough coins yet. Win levels to earn more!", p + "ButtonCloseNotification")]
    fields = {
        "content": "@Panel/Strip/Viewport/Content", "skeletonGraphicSelect": "@Panel/Preview",
        "ButtonBuy": "@Panel/ButtonBuy", "TxtCoinPrice": "@Panel/ButtonBuy/BuyCoin/TxtCoinPrice",
        "BuyCoin": "@Panel/ButtonBuy/BuyCoin", "TxtAdsCount": "@Panel/ButtonBuy/WatchAds/TxtAdsCount",
        "WatchAds": "@Panel/ButtonBuy/WatchAds", "Notification": "@Panel/Notification",
        "Idle": "idle", "Walk": "walk", "Happy": "happy", "skin": "skin",
        "SelectButton": f"@{strip}/Viewport/Content/Page0/Card0/SelectFrame",
        "IconSelectSkin": f"@{strip}/Viewport/Content/Page0/Card0/WornMark",
        "TxtCountSinActive": "@Panel/CountBar/TxtCountSinActive", "TxtCoin": "@Panel/CoinBar/TxtCoin",
    }
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonBack", fields=fields,
                 overlays=overlays)


def character_store_info(type_name, title, size, closable):
    p = "PanelCharacterStoreInfo."
    contents = [
        node("Rays", [centred((0, 240), (560, 560)), image("ui_screen_rays", preserve=True)]),
        hero("Hero", (0, 110), 300, "idle"),
        body("Message", "A new look for you! Watch videos to unlock it.", (0, -10), (700, 110), 48),
        node("Progress", [centred((0, -120), (300, 100)), image("ui_screen_pill", sliced=True)], [
            icon("Icon", "ui_screen_icon_video", (-95, 2), 70),
            node("TxtCountWatchAds", [centred((30, 4), (170, 80)), text("0/0", 58)]),
        ]),
        wide_button("BtnWatch", (0, -270), (600, 160), "ui_button_green", p + "ButtonWatchAds", "Watch",
                    "ui_screen_icon_video"),
        dict(wide_button("BtnSelect", (0, -270), (600, 160), "ui_button_blue", p + "ButtonWatchAds", "Wear it",
                         "ui_screen_icon_shirt"), active=False),
        node("BtnNoThank", [centred((0, -430), (420, 80)),
                            dict(text("No, thanks", 44, color="#7a4a22", outline=None), raycastTarget=True),
                            {"type": "Button", "onClick": [click(p + "ButtonNoThank")]}]),
    ]
    fields = {"TxtCountWatchAds": "@Panel/Progress/TxtCountWatchAds", "skeletonGraphicSelect": "@Panel/Hero",
              "Idle": "idle", "Happy": "happy", "AdsActive": "@Panel/BtnWatch", "BtnSelect": "@Panel/BtnSelect",
              "skin": "skin"}
    return frame(type_name, title, size, closable, contents, close_op=p + "ButtonNoThank", fields=fields)


# ---------------------------------------------------------------------------------------------
# The rating popup (not a GamePopup: it has its own canvas, slides up and leads to the win popup)

def rating_popup():
    r = "RateManager."
    stars = []
    for i in range(5):
        x = (i - 2) * 150
        stars.append(node(f"Star{i}", [centred((x, 0), (140, 140)), image("ui_screen_star_off", raycast=True,
                                                                          preserve=True),
                                       {"type": "Button", "onClick": [click(r + "OnStarClick", i)],
                                        "pressedScale": 1, "transition": "None"},
                                       {"type": "ButtonScale"}],
                          [node("On", [rect((0, 0), (1, 1)), image("ui_star", preserve=True)], active=False)]))
    container = node("Container", [rect((0.5, 0), (0.5, 0), (0, 0), (1000, 852), (0.5, 0)),
                                   image("ui_panel", sliced=True, raycast=True)], [
        node("Title", [centred((0, 300), (820, 120)), text("Do you like Tapwalk?", 66, color=TEXT_DARK, outline=None)]),
        node("Subtitle", [centred((0, 220), (820, 70)),
                          text("Tap a star to rate the game", 44, color="#7a4a22", outline=None)]),
        node("TopPoint", [centred((0, 290), (10, 10))]),
        node("StarRow", [centred((0, 70), (760, 160))], stars),
        node("Feedback", [centred((0, -120), (860, 260)), image("ui_frame", sliced=True)], [
            node("Text", [centred((0, 40), (780, 160)),
                          text("Thank you! Tell us what would make the game better, and we will work on it.",
                               44, color=TEXT_DARK, outline=None)]),
        ]),
        node("Submit", [centred((0, -330), (480, 140))], [
            node("Gray", [rect((0, 0), (1, 1)), image("ui_screen_button_gray", sliced=True, raycast=True)],
                 [label("Text", "Submit", (0, 6), (400, 100), 60)]),
            node("Green", [rect((0, 0), (1, 1)), image("ui_button_green", sliced=True, raycast=True),
                           {"type": "Button", "onClick": [click(r + "ButtonSubmit")], "pressedScale": 1},
                           {"type": "ButtonScale"}],
                 [label("Text", "Submit", (0, 6), (400, 100), 60)], active=False),
        ]),
    ])
    return {
        "name": "RatePopup",
        "components": [rect((0, 0), (1, 1)),
                       {"type": "Canvas", "overrideSorting": True, "sortingOrder": 40},
                       {"type": "CanvasGroup", "alpha": 0},
                       {"type": "RateManager",
                        "starsOn": [f"@Container/StarRow/Star{i}/On" for i in range(5)],
                        "starRow": "@Container/StarRow", "feedbackObj": "@Container/Feedback",
                        "titleObject": "@Container/Title", "container": "@Container",
                        "topPoint": "@Container/TopPoint", "canvas": "@", "canvasGroup": "@",
                        "btnBackdrop": "@Backdrop", "objSubmitGray": "@Container/Submit/Gray",
                        "objSubmitGreen": "@Container/Submit/Green", "effectTime": 0.2, "panelHeight": 852}],
        "children": [
            node("Backdrop", [rect((0, 0), (1, 1)), image("ui_white", color="#00000099", raycast=True),
                              {"type": "Button", "transition": "None", "pressedScale": 1}]),
            container,
        ],
    }


BUILDERS = {
    "PanelDeco": deco,
    "PanelCharacterStore": character_store,
    "PanelCharacterStoreInfo": character_store_info,
    "PanelLoading": loading,
    "PanelWin": win,
    "PanelLose": lose,
    "PanelSelectMap": select_map,
    "PanelOutOfLife": out_of_life,
    "PanelRestartGame": restart,
    "PanelHome": home,
    "PanelSettingHome": setting_home,
    "PanelSettingInGame": setting_in_game,
    "PanelStory": story,
    "PanelUpdating": updating,
    "PanelQuitGame": quit_game,
    "PanelRate": rate,
    "PanelNotInternet": not_internet,
    "PanelExitGame": exit_game,
}


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    for type_name, (title, size, closable) in SCREENS.items():
        build = BUILDERS.get(type_name, bare)
        path = ROOT / f"{type_name}.json"
        path.write_text(json.dumps(build(type_name, title, size, closable), indent=2, ensure_ascii=False) + "\n")
    (ROOT / "RatePopup.json").write_text(json.dumps(rating_popup(), indent=2, ensure_ascii=False) + "\n")
    print(f"wrote {len(SCREENS) + 1} templates to {ROOT}")


if __name__ == "__main__":
    main()
