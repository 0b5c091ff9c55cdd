#!/usr/bin/env python3
"""Writes the skeletons of the level creatures: content/skeletons/creature_dragon.json (idle,
attack), creature_dragon_head.json (idle, attack), creature_snail.json (idle, on, off, move),
creature_fish.json (bite), creature_squirrel.json (idle, run, nibble) and creature_woodpecker.json
(idle, fly). Positions in world units; the art faces left unless said otherwise."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "skeletons"


def keys(kind, period, values, ease="InOutSine"):
    """Evenly spaced keys of one bone property over one period, back to the first value."""
    values = list(values) + [values[0]]
    step = period / (len(values) - 1)
    out = []
    for i, v in enumerate(values):
        k = {"time": round(i * step, 3)}
        if kind == "rotate":
            k["angle"] = v
        else:
            k["x"], k["y"] = v
        if i < len(values) - 1:
            k["ease"] = ease
        out.append(k)
    return out


def visible(on):
    return [{"time": 0, "value": on}]


def smoke_puff(period):
    """The sleeping dragon's tell: a puff rising from the nostrils and fading."""
    return {"visible": visible(True),
            "color": [{"time": 0, "color": "#ffffffff"}, {"time": period, "color": "#ffffff00", "ease": "InQuad"}]}


def jaw_and_head(head_bone, jaw_bone, breath):
    """Breathing: the head rears and thrusts, the jaw gapes; the jet flickers in front of it."""
    return {
        head_bone: {"rotate": keys("rotate", breath, [0, -6, 4, -6])},
        jaw_bone: {"rotate": keys("rotate", breath, [0, 24, 30, 24])},
    }


def dragon():
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": 0.04},
        {"name": "wing", "parent": "body", "x": 0.2, "y": 0.6},
        {"name": "head", "parent": "body", "x": -0.55, "y": 0.5},
        {"name": "jaw", "parent": "head", "x": -0.05, "y": -0.08},
        {"name": "smoke", "parent": "head", "x": -0.7, "y": 0.2},
    ]
    slots = [
        {"name": "wing", "bone": "wing", "attachment": "creatures/dragon_wing"},
        {"name": "body", "bone": "body", "attachment": "creatures/dragon_body"},
        {"name": "jaw", "bone": "jaw", "attachment": "creatures/dragon_jaw"},
        {"name": "head", "bone": "head", "attachment": "creatures/dragon_head"},
        {"name": "smoke", "bone": "smoke", "attachment": "creatures/dragon_smoke"},
    ]
    idle = {"duration": 1.6, "bones": {
        "body": {"scale": [{"time": 0, "x": 1, "y": 1, "ease": "InOutSine"},
                           {"time": 0.8, "x": 1.03, "y": 0.97, "ease": "InOutSine"},
                           {"time": 1.6, "x": 1, "y": 1}]},
        "head": {"rotate": keys("rotate", 1.6, [0, 4])},
        "wing": {"rotate": keys("rotate", 1.6, [0, 10])},
        "smoke": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.6, "x": -0.05, "y": 0.3}],
                  "scale": [{"time": 0, "x": 0.6, "y": 0.6}, {"time": 1.6, "x": 1.3, "y": 1.3}]}},
        "slots": {"smoke": smoke_puff(1.6)}}
    attack = {"duration": 0.6, "bones": {
        **jaw_and_head("head", "jaw", 0.6),
        "wing": {"rotate": keys("rotate", 0.6, [0, 25])},
        "body": {"translate": keys("translate", 0.6, [(0, 0), (-0.04, 0)])}},
        "slots": {"smoke": {"visible": visible(False)}}}
    return {"bones": bones, "slots": slots, "animations": {"idle": idle, "attack": attack}}


def dragon_head():
    bones = [
        {"name": "root"},
        {"name": "head", "parent": "root"},
        {"name": "jaw", "parent": "head", "x": -0.05, "y": -0.08},
        {"name": "smoke", "parent": "head", "x": -0.7, "y": 0.2},
    ]
    slots = [
        {"name": "jaw", "bone": "jaw", "attachment": "creatures/dragon_jaw"},
        {"name": "head", "bone": "head", "attachment": "creatures/dragon_head"},
        {"name": "smoke", "bone": "smoke", "attachment": "creatures/dragon_smoke"},
    ]
    idle = {"duration": 2.0, "bones": {
        "head": {"rotate": keys("rotate", 2.0, [0, 3]), "translate": keys("translate", 2.0, [(0, 0), (0, 0.04)])},
        "jaw": {"rotate": keys("rotate", 2.0, [0, 6])},
        "smoke": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2.0, "x": -0.05, "y": 0.3}],
                  "scale": [{"time": 0, "x": 0.6, "y": 0.6}, {"time": 2.0, "x": 1.3, "y": 1.3}]}},
        "slots": {"smoke": smoke_puff(2.0)}}
    attack = {"duration": 0.5, "bones": jaw_and_head("head", "jaw", 0.5), "slots": {"smoke": {"visible": visible(False)}}}
    return {"bones": bones, "slots": slots, "animations": {"idle": idle, "attack": attack}}


def snail():
    """Faces right. In the shell only the shell shows; out of it the body slides out below."""
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root"},
        {"name": "shell", "parent": "root", "x": -0.08, "y": 0.04},
    ]
    slots = [
        {"name": "body", "bone": "body", "attachment": "creatures/snail_body"},
        {"name": "shell", "bone": "shell", "attachment": "creatures/snail_shell"},
    ]
    tucked = {"x": 0.0, "y": 0.0}
    idle = {"duration": 1.0, "bones": {"body": {"scale": [{"time": 0, "x": 0.3, "y": 0.5}]},
                                       "shell": {"rotate": keys("rotate", 1.0, [0, 2])}}}
    on = {"duration": 0.5, "bones": {
        "body": {"scale": [{"time": 0, "x": 0.3, "y": 0.5, "ease": "OutBack"}, {"time": 0.5, "x": 1, "y": 1}],
                 "translate": [{"time": 0, **tucked}, {"time": 0.5, "x": 0, "y": 0}]},
        "shell": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "OutQuad"}, {"time": 0.5, "x": 0, "y": 0.08}]}}}
    off = {"duration": 0.4, "bones": {
        "body": {"scale": [{"time": 0, "x": 1, "y": 1, "ease": "InQuad"}, {"time": 0.4, "x": 0.3, "y": 0.5}]},
        "shell": {"translate": [{"time": 0, "x": 0, "y": 0.08, "ease": "InQuad"}, {"time": 0.4, "x": 0, "y": 0}]}}}
    move = {"duration": 0.8, "bones": {
        "body": {"scale": keys("scale", 0.8, [(1, 1), (1.08, 0.95)])},
        "shell": {"translate": keys("translate", 0.8, [(0, 0.08), (0.03, 0.1)]),
                  "rotate": keys("rotate", 0.8, [0, -3])}}}
    return {"bones": bones, "slots": slots,
            "animations": {"idle": idle, "on": on, "off": off, "move": move}}


def fish():
    """A leap out of the water and back down, the mouth open at the top."""
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": -0.6}]
    slots = [{"name": "body", "bone": "body", "attachment": "creatures/fish_body"}]
    bite = {"duration": 1.0, "bones": {"body": {
        "translate": [{"time": 0, "x": 0, "y": 0, "ease": "OutQuad"}, {"time": 0.3, "x": 0, "y": 1.1, "ease": "InOutSine"},
                      {"time": 0.55, "x": 0, "y": 1.0, "ease": "InQuad"}, {"time": 1.0, "x": 0, "y": 0}],
        "scale": [{"time": 0, "x": 0.9, "y": 1.1}, {"time": 0.3, "x": 1.05, "y": 1.0}, {"time": 1.0, "x": 1, "y": 1}]}}}
    return {"bones": bones, "slots": slots, "animations": {"bite": bite}}


def squirrel():
    """Faces right: a hop-hop run with the tail streaming, and a nibble sitting up."""
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "tail", "parent": "body", "x": -0.12, "y": 0.08}]
    slots = [{"name": "tail", "bone": "tail", "attachment": "creatures/squirrel_tail"},
             {"name": "body", "bone": "body", "attachment": "creatures/squirrel_body"}]
    idle = {"duration": 1.2, "bones": {"tail": {"rotate": keys("rotate", 1.2, [0, 8])},
                                       "body": {"scale": keys("scale", 1.2, [(1, 1), (1.02, 0.98)])}}}
    run = {"duration": 0.3, "bones": {
        "body": {"translate": keys("translate", 0.3, [(0, 0), (0, 0.12)], ease="OutQuad"),
                 "rotate": keys("rotate", 0.3, [-8, 4])},
        "tail": {"rotate": keys("rotate", 0.3, [-30, -18])}}}
    nibble = {"duration": 0.4, "bones": {"body": {"rotate": keys("rotate", 0.4, [0, 6])},
                                         "tail": {"rotate": keys("rotate", 0.4, [0, 12])}}}
    return {"bones": bones, "slots": slots, "animations": {"idle": idle, "run": run, "nibble": nibble}}


def woodpecker():
    """Faces right: pecking at the bark, and a flapping flight."""
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "wing", "parent": "body", "x": 0.06, "y": 0.4}]
    slots = [{"name": "body", "bone": "body", "attachment": "creatures/woodpecker_body"},
             {"name": "wing", "bone": "wing", "attachment": "creatures/woodpecker_wing"}]
    idle = {"duration": 0.5, "bones": {"body": {"rotate": [
        {"time": 0, "angle": 0}, {"time": 0.08, "angle": -14, "ease": "OutQuad"}, {"time": 0.16, "angle": 0},
        {"time": 0.24, "angle": -14, "ease": "OutQuad"}, {"time": 0.32, "angle": 0}, {"time": 0.5, "angle": 0}]}}}
    fly = {"duration": 0.2, "bones": {"wing": {"rotate": keys("rotate", 0.2, [-30, 40], ease="Linear")},
                                      "body": {"translate": keys("translate", 0.2, [(0, 0.1), (0, 0.16)])}}}
    return {"bones": bones, "slots": slots, "animations": {"idle": idle, "fly": fly}}


def main():
    for name, data in (("creature_dragon", dragon()), ("creature_dragon_head", dragon_head()),
                       ("creature_snail", snail()), ("creature_fish", fish()),
                       ("creature_squirrel", squirrel()), ("creature_woodpecker", woodpecker())):
        (ROOT / f"{name}.json").write_text(json.dumps(data, indent=1) + "\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
