#!/usr/bin/env python3
"""Writes the level monsters' skeletons into content/skeletons/:

  monster_ground  the ground monster      idle, idle2, walk, attack, die, burn
  monster_patrol  the patrolling brute    idle, idle2, walk, attack, attack2, roar, die, burn
  monster_spider  the spider             idle, walk, attack, attack2, die
  monster_walker  the spawner's walker   idle, walk, attack, die
  monster_bbq     the grill creature     idle, action

Every creature faces right at scale 1 and stands with its feet at y 0. Positions in world units."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "skeletons"


def keys(kind, *frames):
    """Bone keys: ("rotate", (t, angle), ...) or ("translate"/"scale", (t, x, y), ...)."""
    out = []
    for f in frames:
        t, *v = f
        k = {"time": round(t, 3)}
        if kind == "rotate":
            k["angle"] = v[0]
        else:
            k["x"], k["y"] = v[0], v[1]
        if len(v) > (1 if kind == "rotate" else 2):
            k["ease"] = v[-1]
        out.append(k)
    return out


def color(*frames):
    return [{"time": t, "color": c} for t, c in frames]


def steps(duration, lift):
    """A foot lifting and landing twice a cycle, out of phase with the other."""
    half = duration / 2
    front = keys("translate", (0, 0, 0), (half / 2, 0.02, lift), (half, 0, 0), (duration, 0, 0))
    back = keys("translate", (0, 0, 0), (half, 0, 0), (half * 1.5, 0.02, lift), (duration, 0, 0))
    return front, back


def fade_out(slots, start, end, via=None):
    timeline = [(0, "#ffffffff")]
    if via:
        timeline.append((start, via))
    else:
        timeline.append((start, "#ffffffff"))
    timeline.append((end, (via or "#ffffff")[:7] + "00"))
    return {s: {"color": color(*timeline)} for s in slots}


def footed(body_sprite, foot_sprite, body_y, foot_dx, foot_back_tint, roar=False):
    """A creature on two feet: the ground monster, the brute and the walker."""
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": body_y},
        {"name": "foot_back", "parent": "root", "x": -foot_dx, "y": 0.02},
        {"name": "foot_front", "parent": "root", "x": foot_dx, "y": 0.02},
    ]
    slots = [
        {"name": "foot_back", "bone": "foot_back", "attachment": foot_sprite, "color": foot_back_tint},
        {"name": "body", "bone": "body", "attachment": body_sprite},
        {"name": "foot_front", "bone": "foot_front", "attachment": foot_sprite},
    ]
    names = [s["name"] for s in slots]
    front, back = steps(0.4, 0.07)
    anims = {
        "idle": {"duration": 1.0, "bones": {"body": {"scale": keys(
            "scale", (0, 1, 1, "InOutSine"), (0.5, 1.04, 0.95, "InOutSine"), (1.0, 1, 1))}}},
        # Standing after a bite, or held in a bubble: fidgeting, its eye on the hero.
        "idle2": {"duration": 0.6, "bones": {"body": {
            "scale": keys("scale", (0, 1, 1), (0.15, 1.06, 0.92, "OutQuad"), (0.3, 1, 1.04), (0.6, 1, 1)),
            "rotate": keys("rotate", (0, 0), (0.15, -5), (0.45, 5), (0.6, 0))}}},
        "walk": {"duration": 0.4, "bones": {
            "body": {"rotate": keys("rotate", (0, -4), (0.2, 4), (0.4, -4)),
                     "translate": keys("translate", (0, 0, 0), (0.1, 0, 0.04), (0.2, 0, 0), (0.3, 0, 0.04),
                                       (0.4, 0, 0))},
            "foot_front": {"translate": front}, "foot_back": {"translate": back}}},
        "attack": {"duration": 0.5, "bones": {"body": {
            "translate": keys("translate", (0, 0, 0), (0.12, -0.06, 0, "OutQuad"), (0.25, 0.18, 0.04, "OutBack"),
                              (0.5, 0, 0)),
            "rotate": keys("rotate", (0, 0), (0.12, 8), (0.25, -12), (0.5, 0)),
            "scale": keys("scale", (0, 1, 1), (0.25, 1.15, 1.1), (0.5, 1, 1))}}},
        "die": {"duration": 0.8, "bones": {"body": {
            "scale": keys("scale", (0, 1, 1), (0.2, 1.2, 0.8, "OutQuad"), (0.8, 1.4, 0.2, "InQuad")),
            "rotate": keys("rotate", (0, 0), (0.2, -10), (0.8, 0))}},
            "slots": fade_out(names, 0.4, 0.8)},
        # Caught by fire: blackened, shaking, then gone in the smoke.
        "burn": {"duration": 1.2, "bones": {"body": {
            "translate": keys("translate", (0, 0, 0), (0.1, -0.03, 0), (0.2, 0.03, 0), (0.3, -0.03, 0),
                              (0.4, 0.03, 0), (0.5, 0, 0)),
            "scale": keys("scale", (0, 1, 1), (0.5, 1.05, 0.9), (1.2, 0.6, 0.3, "InQuad"))}},
            "slots": fade_out(names, 0.3, 1.2, via="#3a2a22ff")},
    }
    if roar:
        roar_anim = {"duration": 0.9, "bones": {"body": {
            "scale": keys("scale", (0, 1, 1), (0.15, 0.9, 1.1, "OutQuad"), (0.3, 1.2, 1.25, "OutBack"),
                          (0.7, 1.2, 1.25), (0.9, 1, 1)),
            "rotate": keys("rotate", (0, 0), (0.3, 6), (0.4, 3), (0.5, 6), (0.6, 3), (0.7, 6), (0.9, 0))}}}
        anims["roar"] = roar_anim
        anims["attack2"] = roar_anim
    return {"bones": bones, "slots": slots, "animations": anims}


def spider():
    # name, x on the body, turn in degrees, tint: two far legs (shaded) and two near ones on each
    # side; the left ones are mirrored, so a positive turn lowers their tips too.
    legs = [("leg_b1", -0.12, 30, "#c6c6c6"), ("leg_b2", 0.08, -30, "#c6c6c6"),
            ("leg_f1", -0.04, 5, None), ("leg_f2", 0.02, -5, None)]
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.3}]
    slots = []
    for name, x, rot, tint in legs:
        mirror = name in ("leg_b1", "leg_f1")
        bones.append({"name": name, "parent": "body", "x": x, "y": -0.02, "rotation": rot,
                      "scaleX": -1 if mirror else 1})
    for name, _, _, tint in legs[:2]:
        slots.append({"name": name, "bone": name, "attachment": "monsters/spider_leg", "color": tint})
    slots.append({"name": "body", "bone": "body", "attachment": "monsters/spider_body"})
    for name, _, _, _ in legs[2:]:
        slots.append({"name": name, "bone": name, "attachment": "monsters/spider_leg"})
    names = [s["name"] for s in slots]
    base = {name: rot for name, _, rot, _ in legs}

    def wiggle(duration, amount, phases):
        return {name: {"rotate": keys("rotate", (0, base[name]), (duration / 2, base[name] + amount * p),
                                      (duration, base[name]))} for (name, p) in zip(base, phases)}

    walk = {"duration": 0.36, "bones": {
        "body": {"translate": keys("translate", (0, 0, 0), (0.09, 0, 0.03), (0.18, 0, 0), (0.27, 0, 0.03),
                                   (0.36, 0, 0))},
        **wiggle(0.36, 14, (1, -1, -1, 1))}}
    idle = {"duration": 1.2, "bones": {
        "body": {"translate": keys("translate", (0, 0, 0, "InOutSine"), (0.6, 0, -0.03, "InOutSine"), (1.2, 0, 0))},
        **wiggle(1.2, 5, (1, 1, -1, -1))}}
    attack = {"duration": 0.5, "bones": {
        "body": {"translate": keys("translate", (0, 0, 0), (0.15, -0.05, 0.08, "OutQuad"), (0.3, 0.12, -0.02),
                                   (0.5, 0, 0)),
                 "scale": keys("scale", (0, 1, 1), (0.3, 1.15, 1.1), (0.5, 1, 1))},
        **wiggle(0.5, -30, (0, 0, 1, 1))}}
    # Clutching something it caught: front legs up and together.
    attack2 = {"duration": 0.6, "bones": {
        "body": {"scale": keys("scale", (0, 1, 1), (0.2, 0.9, 1.1), (0.6, 1, 1))},
        "leg_f1": {"rotate": keys("rotate", (0, base["leg_f1"]), (0.2, base["leg_f1"] - 60), (0.6, base["leg_f1"] - 40))},
        "leg_f2": {"rotate": keys("rotate", (0, base["leg_f2"]), (0.2, base["leg_f2"] + 60), (0.6, base["leg_f2"] + 40))}}}
    die = {"duration": 0.9, "bones": {
        "body": {"rotate": keys("rotate", (0, 0), (0.3, 180, "OutQuad"), (0.9, 180)),
                 "translate": keys("translate", (0, 0, 0), (0.3, 0, 0.1), (0.9, 0, -0.1))},
        **{name: {"rotate": keys("rotate", (0, base[name]), (0.3, base[name] - 50), (0.9, base[name] - 70))}
           for name in base}},
        "slots": fade_out(names, 0.45, 0.9)}
    return {"bones": bones, "slots": slots,
            "animations": {"idle": idle, "walk": walk, "attack": attack, "attack2": attack2, "die": die}}


def bbq():
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "lid", "parent": "body", "x": -0.59, "y": 0.8}]
    slots = [{"name": "body", "bone": "body", "attachment": "monsters/bbq_body"},
             {"name": "lid", "bone": "lid", "attachment": "monsters/bbq_lid"}]
    idle = {"duration": 1.4, "bones": {
        "lid": {"rotate": keys("rotate", (0, 0), (0.7, 6, "InOutSine"), (1.4, 0))},
        "body": {"scale": keys("scale", (0, 1, 1, "InOutSine"), (0.7, 1.02, 0.98, "InOutSine"), (1.4, 1, 1))}}}
    # Grilling: the lid flaps open and shut and the kettle shakes.
    action = {"duration": 0.5, "bones": {
        "lid": {"rotate": keys("rotate", (0, 0), (0.15, 35, "OutQuad"), (0.35, 10), (0.5, 0))},
        "body": {"translate": keys("translate", (0, 0, 0), (0.1, -0.03, 0), (0.2, 0.03, 0), (0.3, -0.02, 0),
                                   (0.5, 0, 0))}}}
    return {"bones": bones, "slots": slots, "animations": {"idle": idle, "action": action}}


def walker():
    data = footed("monsters/walker_body", "monsters/walker_foot", 0.04, 0.1, "#c6c6c6")
    del data["animations"]["idle2"], data["animations"]["burn"]
    return data


def main():
    creatures = {
        "monster_ground": footed("monsters/ground_body", "monsters/ground_foot", 0.06, 0.2, "#c6c6c6"),
        "monster_patrol": footed("monsters/patrol_body", "monsters/patrol_foot", 0.07, 0.22, "#c6c6c6", roar=True),
        "monster_spider": spider(),
        "monster_walker": walker(),
        "monster_bbq": bbq(),
    }
    for name, data in creatures.items():
        (ROOT / f"{name}.json").write_text(json.dumps(data, indent=1) + "\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
