#!/usr/bin/env python3
"""Writes stand-in scenes "Level 0" ... "Level 99" until the real levels are built.

Each stand-in holds the level camera, the ground across the bottom and a few platforms that
differ from level to level, dressed in the ground art of the level's band. There is no background
object: the persistent main scene shows the band's picture behind every level.

A level file that holds anything else (a real level) is left alone unless --force is given. The
hand-made levels are never written, not even with --force: a level is hand-made once its winning
replay content/replays/levelN_win.json exists; its scene file is edited by hand from then on.
The build list in content/scenes/build.json is rewritten to the start-up scene, the main scene
and the hundred levels, keeping any other settings in that file.

Usage: scripts/make_placeholder_levels.py [--content DIR] [--force]
"""

import argparse
import json
import random
import sys
from pathlib import Path

LEVEL_COUNT = 100
BAND_SIZE = 25  # levels 0-24, 25-49, 50-74, 75-99 share a background

# Ground art per band: the tile along the top, the colour of the earth below it (the tile's own
# body colour, so the seam does not show), the camera's clear colour when no background is drawn,
# and the platform slabs used in that band.
BANDS = [
    {"tile": "ground_grass", "earth": "#b07a45", "clear": "#6ccdf8", "slabs": ["ground_plank", "ground_plank", "ground_stone"]},
    {"tile": "ground_moss", "earth": "#6b4a32", "clear": "#3f8a6c", "slabs": ["ground_plank", "ground_stone"]},
    {"tile": "ground_sand", "earth": "#c8643a", "clear": "#ffa05a", "slabs": ["ground_stone", "ground_stone", "ground_plank"]},
    {"tile": "ground_basalt", "earth": "#3b2630", "clear": "#43222a", "slabs": ["ground_rock"]},
]

SLAB_HEIGHT = {"ground_plank": 0.4, "ground_stone": 0.5, "ground_rock": 0.5}

# World layout, units. The camera shows 7.2 across and 12.8 high around the origin; the ground is
# wider than that so that wider screens see no edge, and deep enough for narrow, tall screens.
HALF_VIEW_WIDTH = 3.6
GROUND_TOP = -5.0
GROUND_WIDTH = 10.8
GROUND_DEPTH = 3.8
TILE_WIDTH = 1.2  # ground_*.svg are 120 units wide
PLATFORM_ROWS = [-3.0, -1.3, 0.4, 2.1]


def hand_made_levels(content):
    """Levels whose scene is made by hand (they have a winning replay); the generator never touches them."""
    return {n for n in range(LEVEL_COUNT) if (content / "replays" / f"level{n}_win.json").exists()}

# Objects a stand-in is made of; a level file with anything else is a real level.
PLACEHOLDER_NAMES = {"Main Camera", "Ground"}


def r2(v):
    return round(v, 2)


def camera(band):
    return {
        "name": "Main Camera",
        "tag": "MainCamera",
        "position": [0, 0, -10],
        "components": [
            {
                "type": "Camera",
                "orthographicSize": 6.4,
                "clearFlags": "SolidColor",
                "backgroundColor": band["clear"],
            }
        ],
    }


def ground(band):
    tiles = []
    count = round(GROUND_WIDTH / TILE_WIDTH)
    for i in range(count):
        x = -GROUND_WIDTH / 2 + TILE_WIDTH * (i + 0.5)
        tiles.append(
            {
                "name": f"Tile {i}",
                "position": [r2(x), 0],
                "components": [{"type": "SpriteRenderer", "sprite": band["tile"], "sortingOrder": -2}],
            }
        )
    # The earth starts a little under the surface so the tiles' grass band covers its top edge.
    earth_top = -0.3
    earth_bottom = -(GROUND_DEPTH + 0.4)
    return {
        "name": "Ground",
        "tag": "Ground",
        "layer": "Ground",
        "position": [0, GROUND_TOP],
        "components": [
            {
                "type": "ShapeRenderer",
                "shape": "Rectangle",
                "offset": [0, r2((earth_top + earth_bottom) / 2)],
                "size": [GROUND_WIDTH, r2(earth_top - earth_bottom)],
                "color": band["earth"],
                "sortingOrder": -3,
            },
            {"type": "BoxCollider2D", "offset": [0, r2(-GROUND_DEPTH / 2)], "size": [GROUND_WIDTH, GROUND_DEPTH]},
        ],
        "children": tiles,
    }


def platforms(level, band):
    rng = random.Random(level * 7919 + 17)
    rows = sorted(rng.sample(PLATFORM_ROWS, 2 + (level % 2)))
    side = rng.choice([-1, 1])
    result = []
    for i, y in enumerate(rows):
        slab = rng.choice(band["slabs"])
        width = r2(rng.uniform(1.6, 3.0))
        height = SLAB_HEIGHT[slab]
        reach = HALF_VIEW_WIDTH - width / 2 - 0.2
        x = side * rng.uniform(0.25, 1.0) * reach
        side = -side  # alternate sides so the platforms climb like stairs
        result.append(
            {
                "name": f"Platform {i + 1}",
                "tag": "Ground",
                "layer": "Ground",
                "position": [r2(x), r2(y + rng.uniform(-0.25, 0.25))],
                "components": [
                    {
                        "type": "SpriteRenderer",
                        "sprite": slab,
                        "drawMode": "Sliced",
                        "size": [width, height],
                        "sortingOrder": -1,
                    },
                    {"type": "BoxCollider2D", "size": [width, height]},
                ],
            }
        )
    return result


def level_scene(level):
    band = BANDS[min(level // BAND_SIZE, len(BANDS) - 1)]
    return {
        "name": f"Level {level}",
        "objects": [camera(band), ground(band)] + platforms(level, band),
    }


def is_placeholder(path):
    try:
        scene = json.loads(path.read_text(encoding="utf-8"))
        names = {o.get("name", "") for o in scene.get("objects", [])}
    except (OSError, ValueError, AttributeError):
        return False
    return all(n in PLACEHOLDER_NAMES or n.startswith("Platform ") for n in names)


def to_json(value, indent=0):
    """Indented JSON with short lists of plain values ([x, y], colour lists) kept on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{pad}{json.dumps(k)}: {to_json(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(pad + to_json(v, indent + 1) for v in value) + "\n" + "  " * indent + "]"
    return json.dumps(value)


def write_json(path, data):
    path.write_text(to_json(data) + "\n", encoding="utf-8")


def main():
    here = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path, default=here / "content", help="content folder")
    parser.add_argument("--force", action="store_true", help="overwrite real levels too")
    args = parser.parse_args()

    scenes = args.content / "scenes"
    if not scenes.is_dir():
        sys.exit(f"error: {scenes} is not a folder")

    hand_made = hand_made_levels(args.content)
    written = kept = 0
    for level in range(LEVEL_COUNT):
        path = scenes / f"Level {level}.json"
        if level in hand_made or (path.exists() and not args.force and not is_placeholder(path)):
            kept += 1
            continue
        write_json(path, level_scene(level))
        written += 1

    build = scenes / "build.json"
    settings = {}
    if build.exists():
        try:
            settings = json.loads(build.read_text(encoding="utf-8"))
        except ValueError as e:
            sys.exit(f"error: {build} is not valid JSON: {e}")
        if not isinstance(settings, dict):
            sys.exit(f"error: {build} must hold an object")
    settings["scenes"] = ["LoadingGame", "Main"] + [f"Level {n}" for n in range(LEVEL_COUNT)]
    write_json(build, settings)
    print(f"wrote {written} placeholder level(s), kept {kept} real level(s), updated {build.name}")


if __name__ == "__main__":
    main()
