#!/usr/bin/env python3
"""Writes the level map's four band tiles, content/sprites/map_band_<band>.svg.

Each tile is one full swing of the trail, 540 x 900 SVG units drawn at 1080 x 1800 canvas units (two
tiles make one band of 25 levels). The trail's shape and the two decoration spots of a tile must
match the map's layout in scripts/make_popup_templates.py (MAP_TILE, MAP_SWING, map_spot): the trail
is in the middle at the tile's edges, right at a quarter of its height and left at three quarters.
Scenery is scattered with a fixed seed, away from the trail and the spots, so the files repeat.
"""
import math
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "sprites"
W, H = 540, 900
OL = "#2b1d14"

def path_d():
    """The trail, past both edges, so that the ends of the stroke meet the next tile."""
    pts = []
    for i in range(-6, 97):
        yv = i * 10
        x = 270 + 130 * math.sin(2 * math.pi * yv / 900)
        pts.append((x, H - yv))
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f}" + "".join(f" L{x:.1f} {y:.1f}" for x, y in pts[1:])
    return d

def path_x(yv):
    return 270 + 130 * math.sin(2 * math.pi * yv / 900)

CONES = [(125, 225), (415, 675)]  # svg x, yv of the two decoration spots

def free(x, yv, r):
    if abs(x - path_x(yv)) < 45 + r: return False
    for cx, cy in CONES:
        if math.hypot(x - cx, yv - cy) < 95 + r: return False
    return 10 + r < x < W - 10 - r or x < 0 or x > W

def scatter(rng, n, r, fn):
    out = []
    tries = 0
    while len(out) < n and tries < 4000:
        tries += 1
        x = rng.uniform(-10, W + 10); yv = rng.uniform(16 + r / 2, H - 24 - 2.6 * r)
        if not free(x, yv, r) and not (x < 20 or x > W - 20): continue
        if abs(x - path_x(yv)) < 45 + r: continue
        if any(math.hypot(x - cx, yv - cy) < 95 + r for cx, cy in CONES): continue
        if any(math.hypot(x - a, yv - b) < r + rb + 4 for a, b, rb in out): continue
        out.append((x, yv, r))
    return "\n".join(fn(x, H - yv, rng) for x, yv, _ in sorted(out, key=lambda p: -p[1]))

def trail(color, edge, dash):
    d = path_d()
    return (f'<path d="{d}" fill="none" stroke="{OL}" stroke-opacity="0.35" stroke-width="50" stroke-linecap="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="44" stroke-linecap="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{color}" stroke-width="34" stroke-linecap="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{dash}" stroke-width="6" stroke-linecap="round" stroke-dasharray="3 20"/>')

def svg(name, comment, body):
    (OUT / f"{name}.svg").write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" preserveAspectRatio="none">\n  <!-- {comment} -->\n{body}\n</svg>\n')

# ---------------------------------------------------------------------------------------------
# Pieces of scenery, each standing on its point (x, y)
def tree(x, y, rng):
    s = rng.uniform(0.8, 1.15)
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s:.2f})" stroke="{OL}" stroke-width="3" stroke-linejoin="round">'
            f'<ellipse cx="0" cy="4" rx="26" ry="8" fill="#000000" fill-opacity="0.18" stroke="none"/>'
            f'<rect x="-6" y="-22" width="12" height="26" fill="#7a4a22"/>'
            f'<circle cx="0" cy="-42" r="28" fill="#46b04a"/>'
            f'<circle cx="-9" cy="-52" r="9" fill="#8ee04e" fill-opacity="0.6" stroke="none"/></g>')

def pine(x, y, rng):
    s = rng.uniform(0.85, 1.25)
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s:.2f})" stroke="{OL}" stroke-width="3" stroke-linejoin="round">'
            f'<ellipse cx="0" cy="4" rx="24" ry="7" fill="#000000" fill-opacity="0.2" stroke="none"/>'
            f'<rect x="-5" y="-14" width="10" height="18" fill="#7a4a22"/>'
            f'<path d="M0 -86 L26 -40 L14 -40 L32 -12 L-32 -12 L-14 -40 L-26 -40 Z" fill="#2f7a2a"/>'
            f'<path d="M-4 -74 L-14 -46" stroke="#8ee04e" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"/></g>')

def flower(x, y, rng):
    c = rng.choice(["#ff4d6d", "#ffe88a", "#ffffff", "#b45cff"])
    return (f'<g transform="translate({x:.1f} {y:.1f})" stroke="{OL}" stroke-width="1.5">'
            f'<circle cx="-5" cy="0" r="5" fill="{c}"/><circle cx="5" cy="0" r="5" fill="{c}"/>'
            f'<circle cx="0" cy="-5" r="5" fill="{c}"/><circle cx="0" cy="5" r="5" fill="{c}"/>'
            f'<circle cx="0" cy="0" r="3.5" fill="#ffc928"/></g>')

def tuft(x, y, rng, col="#3a8f22"):
    return (f'<path d="M{x-10:.1f} {y:.1f} Q{x-6:.1f} {y-14:.1f} {x-2:.1f} {y:.1f} Q{x+2:.1f} {y-18:.1f} {x+5:.1f} {y:.1f} '
            f'Q{x+9:.1f} {y-12:.1f} {x+12:.1f} {y:.1f} Z" fill="{col}"/>')

def mushroom(x, y, rng):
    return (f'<g transform="translate({x:.1f} {y:.1f})" stroke="{OL}" stroke-width="2.5" stroke-linejoin="round">'
            f'<rect x="-5" y="-14" width="10" height="14" rx="3" fill="#fff4dc"/>'
            f'<path d="M-18 -12 Q0 -38 18 -12 Z" fill="#f25545"/>'
            f'<circle cx="-6" cy="-20" r="3" fill="#ffffff" stroke="none"/><circle cx="6" cy="-17" r="2.5" fill="#ffffff" stroke="none"/></g>')

def cactus(x, y, rng):
    s = rng.uniform(0.8, 1.2)
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s:.2f})" stroke="{OL}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">'
            f'<ellipse cx="0" cy="3" rx="22" ry="6" fill="#000000" fill-opacity="0.16" stroke="none"/>'
            f'<path d="M-8 0 L-8 -62 Q0 -72 8 -62 L8 0 Z" fill="#5cc236"/>'
            f'<path d="M-8 -30 L-20 -30 Q-26 -30 -26 -38 L-26 -48" fill="none" stroke="{OL}" stroke-width="13"/>'
            f'<path d="M-8 -30 L-20 -30 Q-26 -30 -26 -38 L-26 -48" fill="none" stroke="#5cc236" stroke-width="8"/>'
            f'<path d="M8 -40 L18 -40 Q24 -40 24 -48 L24 -56" fill="none" stroke="{OL}" stroke-width="13"/>'
            f'<path d="M8 -40 L18 -40 Q24 -40 24 -48 L24 -56" fill="none" stroke="#5cc236" stroke-width="8"/>'
            f'<path d="M-3 -58 L-3 -8" stroke="#8ee04e" stroke-width="3" stroke-opacity="0.7"/></g>')

def rock(x, y, rng, fill="#a3a3b5", hi="#dde3ea"):
    s = rng.uniform(0.7, 1.3)
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s:.2f})" stroke="{OL}" stroke-width="3" stroke-linejoin="round">'
            f'<path d="M-24 0 L-18 -18 L-4 -26 L14 -22 L24 -6 L22 0 Z" fill="{fill}"/>'
            f'<path d="M-14 -16 L-4 -22" stroke="{hi}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.7"/></g>')

def dune(x, y, rng):
    return (f'<path d="M{x-70:.1f} {y:.1f} Q{x:.1f} {y-40:.1f} {x+70:.1f} {y:.1f} Z" fill="#e8b860" stroke="#c98a0b" '
            f'stroke-width="2" stroke-opacity="0.5"/>')

def lava_crack(x, y, rng):
    return (f'<path d="M{x-30:.1f} {y:.1f} L{x-10:.1f} {y-8:.1f} L{x+4:.1f} {y+4:.1f} L{x+28:.1f} {y-6:.1f}" fill="none" '
            f'stroke="#ff8a1e" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{x-30:.1f} {y:.1f} L{x-10:.1f} {y-8:.1f} L{x+4:.1f} {y+4:.1f} L{x+28:.1f} {y-6:.1f}" fill="none" '
            f'stroke="#ffd23f" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')

def ember_rock(x, y, rng):
    return rock(x, y, rng, fill="#4a3a40", hi="#9e1f10")

def dead_tree(x, y, rng):
    return (f'<g transform="translate({x:.1f} {y:.1f})" stroke="{OL}" stroke-width="3" stroke-linecap="round" fill="none">'
            f'<path d="M0 0 L0 -50 M0 -30 L-16 -46 M0 -40 L14 -58" stroke="#2b1d14" stroke-width="9"/>'
            f'<path d="M0 0 L0 -50 M0 -30 L-16 -46 M0 -40 L14 -58" stroke="#5a3418" stroke-width="5"/></g>')

def band(name, comment, bg_top, bg_bottom, patches, trail_cols, items, seed):
    rng = random.Random(seed)
    body = [f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="{H}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{bg_top}"/><stop offset="0.5" stop-color="{bg_bottom}"/>'
            f'<stop offset="1" stop-color="{bg_top}"/></linearGradient></defs>',
            f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#g)"/>']
    for i in range(patches[1]):
        x = rng.uniform(0, W); y = rng.uniform(40, H - 40)
        body.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(40, 90):.1f}" ry="{rng.uniform(18, 34):.1f}" '
                    f'fill="{patches[0]}" fill-opacity="0.35"/>')
    # clearings under the two decoration spots
    for cx, cyv in CONES:
        body.append(f'<ellipse cx="{cx}" cy="{H - cyv + 20}" rx="92" ry="40" fill="{trail_cols[2]}" fill-opacity="0.5"/>')
    body.append(trail(*trail_cols[:2], trail_cols[3]))
    for fn, n, r in items:
        body.append(scatter(rng, n, r, fn))
    svg(name, comment, "\n".join(body))

band("map_band_meadow", "Level map, meadow: one swing of the trail between grass, trees and flowers; tiles upwards.",
     "#7fd447", "#5cc236", ("#8ee04e", 14), ("#e0aa6e", "#b07a45", "#8ee04e", "#ffe3b5"),
     [(tree, 7, 30), (flower, 22, 7), (lambda x, y, r: tuft(x, y, r), 26, 8)], 3)
band("map_band_forest", "Level map, forest: the trail under tall pines and red mushrooms; tiles upwards.",
     "#3f9a3c", "#2f7a2a", ("#46b04a", 12), ("#c9925a", "#7d5230", "#5cc236", "#ffe3b5"),
     [(pine, 12, 30), (mushroom, 10, 12), (lambda x, y, r: tuft(x, y, r, "#1f5a1c"), 18, 8)], 5)
band("map_band_desert", "Level map, desert: a stone track over dunes, cacti and rocks; tiles upwards.",
     "#f7dc94", "#eec36a", ("#fff0c0", 10), ("#d9b77a", "#a37a3f", "#fff0c0", "#fff4dc"),
     [(dune, 6, 60), (cactus, 9, 24), (rock, 8, 18)], 7)
band("map_band_volcano", "Level map, volcano: a basalt road between glowing cracks and charred trees; tiles upwards.",
     "#5a3c38", "#3f2a2a", ("#9e1f10", 10), ("#8a7a80", "#3f3340", "#9e1f10", "#ffd23f"),
     [(lava_crack, 12, 30), (ember_rock, 9, 18), (dead_tree, 6, 18)], 9)


# ---------------------------------------------------------------------------------------------
# Where one band meets the next: the upper band's ground reaches down over the lower one in a
# ragged edge, leaving the trail (in the middle at a tile's edge) uncovered.

EDGE_H = 40  # SVG units; the edge's top is 10 units above the boundary


def edge(name, comment, fill, rim, seed):
    rng = random.Random(seed)
    pts = []
    x = 0.0
    while x <= W:
        pts.append((x, 10 + rng.uniform(14, 26)))
        x += rng.uniform(14, 22)
    pts.append((W, 10 + rng.uniform(14, 26)))
    gap = (230, 310)  # the trail passes here
    left = [p for p in pts if p[0] < gap[0]] + [(gap[0], 10)]
    right = [(gap[1], 10)] + [p for p in pts if p[0] > gap[1]]
    def shape(points, x0, x1):
        d = f"M{x0} 0 " + " ".join(f"L{px:.1f} {py:.1f}" for px, py in points) + f" L{x1} 0 Z"
        return (f'<path d="{d}" fill="{fill}"/>\n'
                f'<path d="M{points[0][0]:.1f} {points[0][1]:.1f} '
                + " ".join(f"L{px:.1f} {py:.1f}" for px, py in points[1:])
                + f'" fill="none" stroke="{rim}" stroke-width="3" stroke-linejoin="round" stroke-opacity="0.6"/>')
    body = shape(left, 0, gap[0]) + "\n" + shape(right, gap[1], W)
    (OUT / f"{name}.svg").write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {EDGE_H}" preserveAspectRatio="none">\n'
        f'  <!-- {comment} -->\n{body}\n</svg>\n')


edge("map_edge_forest", "Level map: the forest floor's edge over the meadow.", "#3f9a3c", "#1f5a1c", 11)
edge("map_edge_desert", "Level map: the sand's edge over the forest.", "#f7dc94", "#c98a0b", 13)
edge("map_edge_volcano", "Level map: the basalt's edge over the desert.", "#5a3c38", "#2b1d14", 17)
