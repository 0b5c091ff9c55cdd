#!/usr/bin/env python3
"""Writes content/scenes/LoadingGame.json: the start-up scene with the services, the loading screen
and the age gate."""
import json
import os

from make_main_scene import rect, ui_node, ui_image, ui_text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CANVAS = "@LoadingCanvas"
GATE = CANVAS + "/PanelChooseYear"


def label(value, size, color="#ffffff", outline="#2b1d14"):
    t = ui_text(value, size)
    t["color"] = color
    t["outlineColor"] = outline
    return t


def button(name, anchor, pos, size, sprite, op, arg=None, children=None, sliced=True):
    listener = {"target": GATE, "op": "ChooseYear." + op}
    if arg is not None:
        listener["arg"] = arg
    return ui_node(name, [rect(anchor, anchor, pos, size), ui_image(sprite, sliced=sliced, raycast=True),
                          {"type": "Button", "onClick": [listener]}], children)


def caption(name, text):
    return ui_node(name, [rect((0.5, 0.1), (0.5, 0.1), (0, 0), (900, 90)), label(text, 46)], active=False)


def loading_screen():
    return [
        ui_node("Logo", [rect((0.5, 0.74), (0.5, 0.74), (0, 0), (820, 240)), ui_image("ui_title", sliced=True)],
                [ui_node("Text", [rect((0, 0), (1, 1), (0, 16), (-60, -60)), label("Tapwalk", 120, "#ffffff", "#7a4a22")])]),
        ui_node("TxtInitData", [rect((0.5, 0.205), (0.5, 0.205), (0, 0), (900, 80)), label("", 44)]),
        ui_node("LoadingBar",
                [rect((0.5, 0.15), (0.5, 0.15), (0, 0), (760, 56)), ui_image("ui_bar_back", sliced=True),
                 {"type": "LoadingBarFill", "Fill": CANVAS + "/LoadingBar/Fill"}],
                [ui_node("Fill", [rect((0, 0), (1, 1), (0, 0), (-16, -16)),
                                  {"type": "Image", "sprite": "ui_bar_fill", "imageType": "Filled",
                                   "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}])]),
        caption("TxtLoading1", "Loading…"),
        caption("TxtLoading2", "Loading, please wait…"),
        caption("TxtLoading3", "Almost there…"),
    ]


def year_label(name, x, size, color):
    return ui_node(name, [rect((0.5, 0.5), (0.5, 0.5), (x, 30), (220, 150)), label("", size, color, "#4a2e16")])


def age_gate():
    panel = ui_node("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (920, 760)), ui_image("ui_panel", sliced=True, raycast=True)], [
        ui_node("TxtHead", [rect((0.5, 1), (0.5, 1), (0, -110), (800, 120)), label("", 56, "#4a2e16", "#ffffff")]),
        ui_node("Frame", [rect((0.5, 0.5), (0.5, 0.5), (0, 30), (340, 170)), ui_image("ui_frame", sliced=True)]),
        year_label("TxtYearLeft", -260, 52, "#9a7a5a"),
        year_label("TxtYearChoose", 0, 84, "#4a2e16"),
        year_label("TxtYearRight", 260, 52, "#9a7a5a"),
        button("BtnLeft", (0.5, 0.5), (-390, 30), (110, 110), "ui_arrow_left", "AddYear", -1, sliced=False),
        button("BtnRight", (0.5, 0.5), (390, 30), (110, 110), "ui_arrow_right", "AddYear", 1, sliced=False),
        button("BtnConfirm", (0.5, 0), (-190, 150), (340, 140), "ui_button_green", "Confirm",
               children=[ui_node("Text", [rect((0, 0), (1, 1), (0, 6), (-30, -30)), label("Confirm", 60)])]),
        button("BtnNoShare", (0.5, 0), (190, 150), (340, 140), "ui_button_blue", "NoShare",
               children=[ui_node("Text", [rect((0, 0), (1, 1), (0, 6), (-30, -30)), label("Not now", 60)])]),
    ])
    return ui_node("PanelChooseYear",
                   [rect((0, 0), (1, 1)),
                    {"type": "ChooseYear", "TxtYearLeft": GATE + "/Panel/TxtYearLeft",
                     "TxtYearChoose": GATE + "/Panel/TxtYearChoose", "TxtYearRight": GATE + "/Panel/TxtYearRight",
                     "TxtHead": GATE + "/Panel/TxtHead", "BtnConfirm": GATE + "/Panel/BtnConfirm",
                     "BtnNoShare": GATE + "/Panel/BtnNoShare", "loading": "@Loading", "imgLogo": CANVAS + "/Logo"}],
                   [ui_node("Dim", [rect((0, 0), (1, 1)), ui_image("ui_white", preserve=False, color="#00000080", raycast=True),
                                    {"type": "ReachUnderBands"}]),
                    panel], active=False)


def main():
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.4, "backgroundColor": "#5ec8f8"}]},
        {"name": "API",
         "components": [{"type": "API", "Max": "@API/MaxManager", "AdmobManager": "@API/AdmobManager",
                         "AppsFlyerManager": "@API/AppsFlyerManager",
                         "FireBaseRemoteConfig": "@API/FireBaseRemoteConfig"}],
         "children": [
             {"name": "MaxManager", "components": [{"type": "MaxManager"}]},
             {"name": "AdmobManager", "components": [{"type": "AdmobManager"}]},
             {"name": "AppsFlyerManager", "components": [{"type": "AppsFlyerManager"}]},
             {"name": "LogEventTolvan", "components": [{"type": "LogEventTolvan"}]},
             {"name": "FireBaseRemoteConfig", "components": [{"type": "FireBaseRemoteConfig"}]}]},
        {"name": "UMPManager", "components": [{"type": "UMPManager", "TestUMP": False, "LoadingScence": "@Loading"}]},
        {"name": "Loading",
         "components": [{"type": "LoadingScence", "ShowPanelYearOld": True, "PanelChooseYear": GATE,
                         "LoadingBar": CANVAS + "/LoadingBar", "TxtInitData": CANVAS + "/TxtInitData",
                         "TxtLoading1": CANVAS + "/TxtLoading1", "TxtLoading2": CANVAS + "/TxtLoading2",
                         "TxtLoading3": CANVAS + "/TxtLoading3",
                         "StringInitData": ["Reading your progress…", "Loading the levels…",
                                            "Waking the little hero…", "Starting the game…"]}]},
        # The picture reaches under an ad at the screen's edge; the controls keep clear of it.
        {"name": "LoadingBackdrop", "layer": "UI",
         "components": [rect((0, 0), (1, 1)),
                        {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                         "matchWidthOrHeight": 0.5, "sortingOrder": 0, "ignoreSafeArea": True}],
         "children": [ui_node("Background", [rect((0, 0), (1, 1)), ui_image("loading_bg", preserve=False)])]},
        {"name": "LoadingCanvas", "layer": "UI",
         "components": [rect((0, 0), (1, 1)),
                        {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                         "matchWidthOrHeight": 0.5, "sortingOrder": 10}],
         "children": loading_screen() + [age_gate()]},
    ]}
    path = os.path.join(ROOT, "content", "scenes", "LoadingGame.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
