#!/usr/bin/env python3
"""Writes a random replay: taps, swipes, several fingers at once and pause/resume.

    soak_replay.py SEED FRAMES SCENE OUT.json
Prints the number of events written.
"""
import json
import random
import sys


def main():
    seed, frames, scene, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    rng = random.Random(seed)
    events = []

    def pointer(frame, kind, x, y, finger):
        events.append({"frame": frame, "type": kind, "x": round(x, 1), "y": round(y, 1), "pointer": finger})

    def spot():
        # Mostly where the hero and the level's parts are, sometimes anywhere (bars, edges, off-screen).
        if rng.random() < 0.8:
            return rng.gauss(540, 260), rng.gauss(900, 420)
        return rng.uniform(-50, 1130), rng.uniform(-50, 1970)

    frame = rng.randint(0, 30)
    while frame < frames - 10:
        action = rng.random()
        x, y = spot()
        if action < 0.45:  # tap
            pointer(frame, "down", x, y, 0)
            pointer(frame + rng.randint(1, 8), "up", x, y, 0)
        elif action < 0.75:  # swipe
            dx, dy = rng.uniform(-700, 700), rng.uniform(-700, 700)
            steps = rng.randint(2, 10)
            pointer(frame, "down", x, y, 0)
            for s in range(1, steps + 1):
                pointer(frame + s, "move", x + dx * s / steps, y + dy * s / steps, 0)
            pointer(frame + steps + rng.randint(0, 2), "up", x + dx, y + dy, 0)
        elif action < 0.9:  # several fingers at once, released in any order
            fingers = rng.randint(2, 4)
            spots = [spot() for _ in range(fingers)]
            for f, (fx, fy) in enumerate(spots):
                pointer(frame + f % 2, "down", fx, fy, f)
            for f, (fx, fy) in enumerate(spots):
                pointer(frame + 3, "move", fx + rng.uniform(-80, 80), fy + rng.uniform(-80, 80), f)
            for f in rng.sample(range(fingers), fingers):
                fx, fy = spots[f]
                pointer(frame + 4 + rng.randint(0, 6), "up", fx, fy, f)
        else:  # to the background and back
            events.append({"frame": frame, "type": "pause"})
            events.append({"frame": frame + rng.randint(1, 90), "type": "resume"})
        frame += rng.randint(5, 60)
    events.sort(key=lambda e: e["frame"])  # stable: events of one frame keep their order
    head = {"version": 1, "scene": scene, "frames": frames}
    with open(out, "w") as f:  # one event a line, as recorded replays are written
        f.write(json.dumps(head)[:-1] + ',\n  "events": [\n    ' +
                ",\n    ".join(json.dumps(e) for e in events) + "\n  ]\n}\n")
    print(len(events))


if __name__ == "__main__":
    main()
