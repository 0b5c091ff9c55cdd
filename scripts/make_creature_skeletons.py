#!/usr/bin/env python3
"""Writes the creatures' skeletons: content/skeletons/creature_bee.json (idle, leave, comeback)
and content/skeletons/creature_monster.json (idle, walk, jump, burn). Positions in world units."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "skeletons"


def flaps(duration, period=0.1, low=-25, high=30):
    """Wing beats over the whole animation."""
    keys, t, up = [], 0.0, True
    while t <= duration + 1e-6:
        keys.append({"time": round(t, 3), "angle": high if up else low})
        t += period / 2
        up = not up
    return keys


def alpha(a):
    return "#ffffff%02x" % round(a * 255)


def bee():
    away = {"x": 2.2, "y": 3.4}
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": 0.45},
        {"name": "wing_back", "parent": "body", "x": 0.04, "y": 0.1},
        {"name": "wing_front", "parent": "body", "x": -0.02, "y": 0.1},
    ]
    slots = [
        {"name": "wing_back", "bone": "wing_back", "attachment": "creatures/bee_wing"},
        {"name": "body", "bone": "body", "attachment": "creatures/bee_body"},
        {"name": "wing_front", "bone": "wing_front", "attachment": "creatures/bee_wing"},
    ]
    all_slots = [s["name"] for s in slots]

    def wings(duration):
        return {"wing_back": {"rotate": flaps(duration, low=-15, high=35)},
                "wing_front": {"rotate": flaps(duration)}}

    def fade(a0, a1, duration):
        return {s: {"color": [{"time": 0, "color": alpha(a0)},
                              {"time": duration, "color": alpha(a1), "ease": "InQuad"}]} for s in all_slots}

    idle = {"duration": 0.8, "bones": {
        "body": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "InOutSine"},
                               {"time": 0.4, "x": 0.03, "y": 0.07, "ease": "InOutSine"},
                               {"time": 0.8, "x": 0, "y": 0}]},
        **wings(0.8)}, "slots": fade(1, 1, 0.8)}
    leave = {"duration": 1.2, "bones": {
        "body": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "InQuad"},
                               {"time": 1.2, **away}],
                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.2, "x": 0.5, "y": 0.5}]},
        **wings(1.2)}, "slots": fade(1, 0, 1.2)}
    comeback = {"duration": 1.2, "bones": {
        "body": {"translate": [{"time": 0, **away, "ease": "OutQuad"},
                               {"time": 1.2, "x": 0, "y": 0}],
                 "scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 1.2, "x": 1, "y": 1}]},
        **wings(1.2)}, "slots": fade(0, 1, 1.2)}
    return {"bones": bones, "slots": slots,
            "animations": {"idle": idle, "leave": leave, "comeback": comeback}}


def monster():
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": 0.1},
        {"name": "foot_back", "parent": "root", "x": 0.14, "y": 0.04},
        {"name": "foot_front", "parent": "root", "x": -0.14, "y": 0.04},
    ]
    slots = [
        {"name": "foot_back", "bone": "foot_back", "attachment": "creatures/monster_foot", "color": "#c6c6c6"},
        {"name": "body", "bone": "body", "attachment": "creatures/monster_body"},
        {"name": "foot_front", "bone": "foot_front", "attachment": "creatures/monster_foot"},
    ]
    idle = {"duration": 1.0, "bones": {
        "body": {"scale": [{"time": 0, "x": 1, "y": 1, "ease": "InOutSine"},
                           {"time": 0.5, "x": 1.05, "y": 0.94, "ease": "InOutSine"},
                           {"time": 1.0, "x": 1, "y": 1}]}}}

    def step(phase):
        return [{"time": 0, "x": 0, "y": 0.0 if phase else 0.06},
                {"time": 0.2, "x": 0, "y": 0.06 if phase else 0.0},
                {"time": 0.4, "x": 0, "y": 0.0 if phase else 0.06}]
    walk = {"duration": 0.4, "bones": {
        "body": {"rotate": [{"time": 0, "angle": -4}, {"time": 0.2, "angle": 4}, {"time": 0.4, "angle": -4}],
                 "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.1, "x": 0, "y": 0.04},
                               {"time": 0.2, "x": 0, "y": 0}, {"time": 0.3, "x": 0, "y": 0.04},
                               {"time": 0.4, "x": 0, "y": 0}]},
        "foot_front": {"translate": step(True)}, "foot_back": {"translate": step(False)}}}
    jump = {"duration": 0.5, "bones": {
        "body": {"scale": [{"time": 0, "x": 1.15, "y": 0.8, "ease": "OutQuad"},
                           {"time": 0.15, "x": 0.85, "y": 1.2, "ease": "InOutSine"},
                           {"time": 0.5, "x": 1, "y": 1}]},
        "foot_front": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.15, "x": -0.04, "y": -0.06},
                                     {"time": 0.5, "x": 0, "y": 0}]},
        "foot_back": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.15, "x": 0.04, "y": -0.06},
                                    {"time": 0.5, "x": 0, "y": 0}]}}}
    # Caught by lava or fire: blackened, shaking, then gone in the smoke.
    shake = [{"time": round(i * 0.1, 1), "x": (-0.03, 0.03)[i % 2] if 0 < i < 5 else 0, "y": 0} for i in range(6)]
    char = [{"time": 0, "color": "#ffffffff"}, {"time": 0.3, "color": "#3a2a22ff"}, {"time": 1.2, "color": "#3a2a2200"}]
    burn = {"duration": 1.2, "bones": {
        "body": {"translate": shake,
                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.05, "y": 0.9, "ease": "InQuad"},
                           {"time": 1.2, "x": 0.6, "y": 0.3}]}},
        "slots": {name: {"color": char} for name in ("foot_back", "body", "foot_front")}}
    return {"bones": bones, "slots": slots,
            "animations": {"idle": idle, "walk": walk, "jump": jump, "burn": burn}}


def main():
    for name, data in (("creature_bee", bee()), ("creature_monster", monster())):
        (ROOT / f"{name}.json").write_text(json.dumps(data, indent=1) + "\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
