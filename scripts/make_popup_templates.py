#!/usr/bin/env python3
"""Writes the frame template of every screen under content/popups/ (one per popup type).

Each template is a full-screen popup root (rectangle, canvas group, animator with the shared show and
hide clips, the screen's GamePopup component) holding a centred panel with a title ribbon and a close
button. Screens that grow their own contents keep this frame and add to it.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "popups"

# Type name → (title shown, panel size in reference pixels, has close button)
SCREENS = {
    "PanelCharacterStore": ("Characters", (960, 1500), True),
    "PanelCharacterStoreInfo": ("New Look!", (860, 1000), True),
    "PanelDeco": ("Decorate", (960, 1500), True),
    "PanelExitGame": ("Leave?", (820, 700), True),
    "PanelHome": ("Tapwalk", (960, 1400), False),
    "PanelLoading": ("Loading", (1080, 1920), False),
    "PanelLose": ("Oh no!", (880, 1100), False),
    "PanelNotInternet": ("No Connection", (820, 700), True),
    "PanelOutOfLife": ("Out of Lives", (860, 1000), True),
    "PanelQuitGame": ("Quit Level?", (820, 760), True),
    "PanelRate": ("Enjoying Tapwalk?", (880, 900), True),
    "PanelRestartGame": ("Restart?", (820, 760), True),
    "PanelSelectMap": ("Levels", (1000, 1600), True),
    "PanelSettingHome": ("Settings", (860, 1100), True),
    "PanelSettingInGame": ("Paused", (860, 1100), True),
    "PanelStory": ("Once upon a time…", (960, 1300), False),
    "PanelUpdating": ("More Levels Soon", (880, 900), True),
    "PanelWin": ("Level Clear!", (880, 1100), False),
}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def screen(type_name, title, size, closable):
    w, h = size
    children = [
        {"name": "Panel", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, -20), (w, h)),
            {"type": "Image", "sprite": "ui_panel", "imageType": "Sliced"}],
         "children": [
            {"name": "Title", "components": [
                rect((0.5, 1), (0.5, 1), (0, -10), (min(w - 80, 760), 190)),
                {"type": "Image", "sprite": "ui_title", "imageType": "Sliced"}],
             "children": [
                {"name": "Text", "components": [
                    rect((0, 0), (1, 1), (0, 14), (-60, -40)),
                    {"type": "Text", "text": title, "fontSize": 72, "bold": True, "alignment": "MiddleCenter",
                     "color": "#ffffff", "outlineColor": "#7a4a22", "outlineWidth": 4,
                     "resizeTextForBestFit": True, "resizeTextMinSize": 36, "raycastTarget": False}]}]},
            {"name": "Content", "components": [rect((0, 0), (1, 1), (0, -60), (-120, -320))]},
         ]},
    ]
    if closable:
        children[0]["children"].append(
            {"name": "BtnClose", "components": [
                rect((1, 1), (1, 1), (-30, -30), (150, 150)),
                {"type": "Image", "sprite": "ui_close"},
                {"type": "Button", "onClick": [{"target": "@", "op": "GamePopup.ButtonClose"}]}]})
    if type_name == "PanelLoading":
        children = [{"name": "Curtain", "components": [
            rect((0, 0), (1, 1)), {"type": "Image", "sprite": "loading_bg", "imageType": "Simple"}]},
            {"name": "Text", "components": [
                rect((0.5, 0.2), (0.5, 0.2), (0, 0), (800, 140)),
                {"type": "Text", "text": "Loading…", "fontSize": 72, "bold": True, "alignment": "MiddleCenter",
                 "color": "#ffffff", "outlineColor": "#2b1d14", "outlineWidth": 4}]},
            {"name": "Hero", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, -122), (400, 400)),
                {"type": "SkeletonGraphic", "skeletonDataAsset": "hero", "AnimationName": "walk", "loop": True,
                 "unscaledTime": True, "raycastTarget": False, "canvasUnitsPerUnit": 260}]}]
    controller = "Loading" if type_name == "PanelLoading" else "Popup"
    own = {"type": type_name, "animatorController": "@", "animationShow": "Show", "animationHide": "Hide"}
    if type_name == "PanelLoading":
        own["skeletonAnimation"] = "@Hero"
    return {
        "name": type_name,
        "components": [
            rect((0, 0), (1, 1)),
            {"type": "CanvasGroup"},
            {"type": "Animator", "controller": controller, "updateMode": "UnscaledTime"},
            own,
        ],
        "children": children,
    }


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    for type_name, (title, size, closable) in SCREENS.items():
        path = ROOT / f"{type_name}.json"
        path.write_text(json.dumps(screen(type_name, title, size, closable), indent=2, ensure_ascii=False) + "\n")
    print(f"wrote {len(SCREENS)} templates to {ROOT}")


if __name__ == "__main__":
    main()
