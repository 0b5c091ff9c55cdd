#!/usr/bin/env python3
"""Writes content/scenes/Main.json: the persistent managers, the interface canvas with the popup
layer, the level background layer and the first-screen picker, with the level tables."""
import json
import pathlib

from make_hero_skeleton import SKINS

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "Main.json"
LEVELS = 100


def coins(level):
    # A gentle rise: 50 coins for the first level, 145 for the last, five more every fifth level.
    return 50 + 5 * (level // 5)


def holds_piece(level):
    # One puzzle piece in every fourth level, starting with level 3, and one in level 1, whose
    # tutorial teaches taking it.
    return level == 1 or level % 4 == 3


# The skin catalogue, by skin number: skin 0 is everyone's from the start; ten are earned with rewarded
# videos (the offer after every fifth level walks these in order) and the rest are bought with coins.
VIDEO_SKINS = {3: 2, 5: 2, 8: 3, 10: 3, 13: 3, 16: 4, 19: 4, 21: 4, 23: 5, 25: 5}  # skin -> videos


def coin_price(k):
    # The k-th coin skin: 150 coins (about three levels' pay) rising by a fifth each time, in fifties,
    # so the last one costs about forty levels' pay.
    return int(round(150 * 1.2 ** k / 50.0)) * 50


def skin_catalogue():
    out, k, last = [], 0, 0
    for i, spec in enumerate(SKINS):
        if i == 0:
            out.append({"name": spec[0], "typeSkin": "Free", "price": 0})
        elif i in VIDEO_SKINS:
            out.append({"name": spec[0], "typeSkin": "Ads", "price": VIDEO_SKINS[i]})
        else:
            last = max(coin_price(k), last + 50)  # never cheaper than the one before
            out.append({"name": spec[0], "typeSkin": "Coin", "price": last})
            k += 1
    return out


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


# ---------------------------------------------------------------------------------------------
# The in-level bars: not popups, they stay on the canvas and slide in at each level start.

TOP = "@UiManager/PanelTop"
BOT = "@UiManager/PanelBot"


def ui_node(name, components, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def ui_image(sprite, sliced=False, color=None, raycast=False, preserve=True):
    c = {"type": "Image", "sprite": sprite}
    if sliced:
        c["imageType"] = "Sliced"
    elif preserve:
        c["preserveAspect"] = True
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def ui_text(value, size, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "bold": True, "alignment": align, "color": "#ffffff",
            "outlineColor": "#2b1d14", "outlineWidth": 4, "resizeTextForBestFit": True, "resizeTextMinSize": 28}


def bar_button(name, anchor, pos, size, sprite, target, op, children):
    return ui_node(name, [rect(anchor, anchor, pos, size), ui_image(sprite, sliced=True, raycast=True),
                          {"type": "Button", "onClick": [{"target": target, "op": op}]}], children)


def glyph(sprite, size, pos=(0, 4), name="Icon"):
    return ui_node(name, [rect((0.5, 0.5), (0.5, 0.5), pos, (size, size)), ui_image(sprite)])


def panel_top():
    left, right = (0, 0.5), (1, 0.5)
    # laid out to fit the narrowest phones (about 960 canvas units across)
    buttons = [("BtnPanelCharacter", -500, "ui_button_yellow", "ui_screen_icon_shirt", "ButtonPanelCharacter"),
               ("BtnPanelDeco", -365, "ui_screen_button_purple", "ui_screen_icon_sofa", "ButtonPanelDeco"),
               ("BtnRePlay", -230, "ui_button_green", "ui_screen_icon_replay", "ButtonRePlay"),
               ("BtnPanelSetting", -95, "ui_button_blue", "ui_screen_icon_settings", "ButtonPanelSetting")]
    bar = [bar_button("BtnHome", left, (90, 0), (120, 120), "ui_button_yellow", TOP, "PanelTop.ButtonHome",
                      [glyph("ui_screen_icon_home", 78)]),
           ui_node("PieceBar", [rect(left, left, (165, 0), (220, 104), (0, 0.5)), ui_image("ui_screen_pill", sliced=True)], [
               ui_node("Icon", [rect(left, left, (-4, 0), (110, 110), (0, 0.5)), ui_image("piece_active")]),
               ui_node("TxtPiece", [rect((0, 0), (1, 1), (46, 4), (-112, -10)), ui_text("0", 60)]),
               # the level still holds a piece: a "+1" badge on the counter's corner
               ui_node("BgPieces", [rect((1, 1), (1, 1), (-6, -4), (76, 76)), ui_image("ui_circle", color="#2b1d14")], [
                   ui_node("Fill", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (66, 66)), ui_image("ui_circle", color="#ff8a1e")]),
                   ui_node("Text", [rect((0, 0), (1, 1), (0, 2), (-8, -14)), ui_text("+1", 40)])], active=False),
           ])]
    bar += [bar_button(name, right, (x, 0), (120, 120), sprite, TOP, "PanelTop." + op, [glyph(icon, 78)])
            for name, x, sprite, icon, op in buttons]
    return ui_node("PanelTop", [rect((0, 1), (1, 1), (0, 0), (0, 220), (0.5, 1)),
                                {"type": "Animator", "controller": "PanelTop", "updateMode": "UnscaledTime"},
                                {"type": "PanelTop", "_animator": TOP, "TopShow": "TopShow",
                                 "TxtPiece": TOP + "/Bar/PieceBar/TxtPiece", "IconPiece": TOP + "/Bar/PieceBar/Icon",
                                 "BgPieces": TOP + "/Bar/PieceBar/BgPieces"}],
                   # pivot on the bar's own edge: the slide-in clip keys its local position from there
                   [ui_node("Bar", [rect((0, 0), (1, 1), pivot=(0.5, 1))], bar)], active=False)


def panel_bot():
    skip = bar_button("BtnNextLevel", (1, 0.5), (-220, 10), (380, 140), "ui_button_green", BOT, "PanelBot.ButtonNextLevel",
                      [glyph("ui_screen_icon_video", 84, (-120, 4)),
                       ui_node("Text", [rect((0.5, 0.5), (0.5, 0.5), (20, 6), (170, 90)), ui_text("Skip", 60)]),
                       glyph("ui_screen_icon_skip", 56, (145, 4), "Skip")])
    dev = bar_button("BtnSelectLv", (0, 0.5), (105, 10), (130, 130), "ui_button_red", BOT, "PanelBot.ButtonSelectLv",
                     [ui_node("Text", [rect((0, 0), (1, 1), (0, 4), (-20, -20)), ui_text("Lv", 56)])])
    dev["active"] = False
    levels = ui_node("ScrollViewTest", [rect((0.5, 0), (0.5, 0), (0, 220), (1000, 1400), (0.5, 0)),
                                        ui_image("ui_panel", sliced=True, raycast=True),
                                        {"type": "ScrollViewTest",
                                         "content": BOT + "/ScrollViewTest/Viewport/Content"}], [
        ui_node("Title", [rect((0.5, 1), (0.5, 1), (0, -80), (700, 100)), ui_text("Test levels", 64)]),
        bar_button("BtnClose", (1, 1), (-80, -80), (110, 110), "ui_button_red", BOT + "/ScrollViewTest",
                   "ScrollViewTest.Hide", [glyph("ui_close", 90)]),
        ui_node("Viewport", [rect((0, 0), (1, 1), (0, -60), (-80, -220)), ui_image("ui_white", color="#00000010", raycast=True),
                             {"type": "ScrollRect", "content": BOT + "/ScrollViewTest/Viewport/Content",
                              "horizontal": False, "vertical": True}], [
            ui_node("Content", [rect((0, 1), (1, 1), (0, 0), (0, 1000), (0.5, 1))])]),
    ], active=False)
    return ui_node("PanelBot", [rect((0, 0), (1, 0), (0, 0), (0, 200), (0.5, 0)),
                                {"type": "Animator", "controller": "PanelBot", "updateMode": "UnscaledTime"},
                                {"type": "PanelBot", "animator": BOT, "BotShow": "BotShow", "DevTools": False,
                                 "BtnSelectLv": BOT + "/Bar/BtnSelectLv", "ScrollViewTest": BOT + "/ScrollViewTest"}],
                   [ui_node("Bar", [rect((0, 0), (1, 1), pivot=(0.5, 0))], [skip, dev]), levels], active=False)


def main():
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.4, "backgroundColor": "#5ec8f8"}]},
        {"name": "GameManager",
         "components": [{
             "type": "GameManager",
             "characterSkinDataStore": {"LstData": skin_catalogue()},
             "Coin_Per_Level": [coins(n) for n in range(LEVELS)],
             "Level_Get_Pieces": [holds_piece(n) for n in range(LEVELS)],
             "FxSmokeLava": "prefabs/FxSmokeLava", "FxSmokeLavaWater": "prefabs/FxSmokeLavaWater",
             "FxBreakBubble": "prefabs/FxBreakBubble", "FxChestBurn": "prefabs/FxChestBurn",
             "Piece_Active": "piece_active", "Piece_Off": "piece_off",
             "BackGround": "@GameManager/BackGround",
             "LstBackGround": ["bg_band0", "bg_band1", "bg_band2", "bg_band3"]}],
         "children": [
             {"name": "BackGround", "position": [0, 0, 10], "layer": "Background",
              "components": [{"type": "SpriteRenderer", "sprite": "bg_band0", "sortingOrder": -1000},
                             {"type": "BackGroundFullScreen"}]}]},
        {"name": "SoundManager", "prefab": "SoundManager"},
        # Here rather than in the loading scene: by now analytics is usable, so a launch from a
        # notification is counted.
        {"name": "NotificationController", "components": [{"type": "NotificationController"}]},
        {"name": "UiManager", "layer": "UI",
         "components": [
             rect((0, 0), (1, 1)),
             {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
              "matchWidthOrHeight": 0.5, "sortingOrder": 10},
             {"type": "CanvasGroup"},
             {"type": "UiManager", "rootCanvas": "@UiManager", "superImage": "@UiManager/Popups/SuperImage",
              "gamePopupParent": "@UiManager/Popups", "PanelTop": "@UiManager/PanelTop",
              "PanelBot": "@UiManager/PanelBot", "NotInternet": "@UiManager/NotInternet",
              "EffectGetPuzzle": "@UiManager/EffectGetPuzzle", "EffectGetPuzzleUi": "@UiManager/EffectGetPuzzleUi",
              "canvasTrans": "@UiManager", "canvasGroup": "@UiManager", "ModeQuayVideo": False,
              "ratingPopupTemplate": "Popups/RatePopup"}],
         "children": [
             panel_top(),
             panel_bot(),
             {"name": "Popups", "components": [rect((0, 0), (1, 1))],
              "children": [
                  {"name": "SuperImage", "active": False,
                   "components": [rect((0, 0), (1, 1)), {"type": "SuperImage", "color": "#000000a0"}]}]},
             {"name": "EffectGetPuzzle", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (160, 160)),
                                                        {"type": "Image", "sprite": "piece_active",
                                                         "raycastTarget": False}]},
             {"name": "EffectGetPuzzleUi", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (160, 160)),
                                                          {"type": "Image", "sprite": "piece_active",
                                                           "raycastTarget": False}]},
             {"name": "NotInternet", "active": False,
              "components": [rect((0, 1), (1, 1), (0, -260), (-200, 110), (0.5, 1)),
                             {"type": "Image", "sprite": "ui_button_red", "imageType": "Sliced"}],
              "children": [{"name": "Text", "components": [
                  rect((0, 0), (1, 1)),
                  {"type": "Text", "text": "No internet connection", "fontSize": 48, "bold": True,
                   "alignment": "MiddleCenter", "color": "#ffffff", "raycastTarget": False}]}]},
         ]},
        {"name": "LoadingController", "components": [{"type": "LoadingController"}]},
    ]}
    OUT.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main()
