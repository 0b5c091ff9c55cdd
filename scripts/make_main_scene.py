#!/usr/bin/env python3
"""Writes content/scenes/Main.json: the persistent managers, the interface canvas with the popup
layer, the level background layer and the first-screen picker, with the level tables."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "Main.json"
LEVELS = 100


def coins(level):
    # A gentle rise: 50 coins for the first level, 145 for the last, five more every fifth level.
    return 50 + 5 * (level // 5)


def holds_piece(level):
    # One puzzle piece in every fourth level, starting with level 3.
    return level % 4 == 3


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def main():
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.4, "backgroundColor": "#5ec8f8"}]},
        {"name": "GameManager",
         "components": [{
             "type": "GameManager",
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
              "canvasTrans": "@UiManager", "canvasGroup": "@UiManager", "ModeQuayVideo": False}],
         "children": [
             {"name": "PanelTop", "active": False,
              "components": [rect((0, 1), (1, 1), (0, 0), (0, 220), (0.5, 1)), {"type": "PanelTop"}]},
             {"name": "PanelBot", "active": False,
              "components": [rect((0, 0), (1, 0), (0, 0), (0, 200), (0.5, 0)), {"type": "PanelBot"}]},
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
