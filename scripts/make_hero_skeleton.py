#!/usr/bin/env python3
"""Writes the hero: its part sprites content/sprites/hero_*.svg and its skeleton
content/skeletons/hero.json (bones, slots, 26 skins and the mummy, the state animations).

The hero is a small upright turtle facing right: stubby legs and arms, a round torso with a belly
plate, a shell on its back and a big-eyed head. Parts that skins recolour are drawn in light greys
and tinted by the skin; eyes, mouths, hats and effects carry their own colours.
Run it again after changing anything here; both outputs are committed."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SPRITES = ROOT / "content" / "sprites"
SKELETONS = ROOT / "content" / "skeletons"

OUTLINE = "#2b1d14"
LINE = 'stroke="%s" stroke-width="2.2" stroke-linejoin="round" stroke-linecap="round"' % OUTLINE
THIN = 'stroke="%s" stroke-width="1.4" stroke-linejoin="round" stroke-linecap="round"' % OUTLINE
FILL = "#f5f5f5"   # tinted parts: light grey takes the skin colour
SHADE = "#c9c9c9"
DEEP = "#a8a8a8"
GLOSS = 'fill="#ffffff" fill-opacity="0.65"'


def svg(w, h, pivot, body, note):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" data-pivot="%g %g">\n'
            '  <!-- %s -->\n%s</svg>\n') % (w, h, pivot[0], pivot[1], note, body)


def star(cx, cy, r, inner=0.45, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append("%.2f %.2f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


# ---------------------------------------------------------------------------------------------
# Sprites

def leg(wrapped=False):
    wrap = ""
    if wrapped:
        wrap = ('  <path d="M3 5 L13 8 M3 10 L13 12 M3 14 L13 16" fill="none" stroke="%s" stroke-width="1.2"/>\n'
                % DEEP)
    return svg(18, 24, (8, 3), (
        '  <rect x="3" y="1" width="10" height="16" rx="4.5" fill="%s" %s/>\n'
        '  <rect x="3" y="1" width="4" height="15" rx="2" fill="%s"/>\n'
        '  <path d="M2 16 C2 13 5 13 9 13 C14 13 16.5 15 16.5 18.5 C16.5 21.5 14 22.5 9 22.5 C4 22.5 2 21 2 16 Z" '
        'fill="%s" %s/>\n'
        '%s'
        '  <ellipse cx="11" cy="16.5" rx="3.5" ry="1.6" %s/>\n'
        '  <path d="M11 22.4 L11 20.4 M14 21.8 L14 19.9" fill="none" %s/>\n') % (
            FILL, LINE, SHADE, FILL, LINE, wrap, GLOSS, THIN), "a leg with its foot, toes forward")


def arm(wrapped=False):
    wrap = ""
    if wrapped:
        wrap = ('  <path d="M3 5 L10 7 M3 9 L10 11 M3 13 L10 15" fill="none" stroke="%s" stroke-width="1.2"/>\n'
                % DEEP)
    return svg(14, 22, (7, 3), (
        '  <rect x="2.5" y="1" width="9" height="15" rx="4.5" fill="%s" %s/>\n'
        '  <rect x="2.5" y="2" width="3" height="12" rx="1.5" fill="%s"/>\n'
        '%s'
        '  <circle cx="7" cy="16.5" r="4.8" fill="%s" %s/>\n'
        '  <ellipse cx="5.5" cy="5" rx="1.6" ry="3" %s/>\n') % (FILL, LINE, SHADE, wrap, FILL, LINE, GLOSS),
        "an arm from the shoulder, a round hand at its end")


def body(wrapped=False):
    plates = ('  <path d="M9 15 C15 13 23 13 29 15 M7 23 C14 21 24 21 31 23 M8 31 C15 29 23 29 30 31" '
              'fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>\n') % DEEP
    if wrapped:
        plates = ('  <path d="M3 12 L35 18 M3 20 L35 26 M4 28 L34 33 M6 35 L32 38" fill="none" stroke="%s" '
                  'stroke-width="1.6"/>\n  <path d="M3 16 L30 10" fill="none" stroke="%s" stroke-width="1.2"/>\n'
                  ) % (DEEP, DEEP)
    return svg(38, 42, (19, 40), (
        '  <ellipse cx="19" cy="21" rx="17" ry="19.5" fill="%s" %s/>\n'
        '  <path d="M4 27 C6 36 12 40 19 40 C26 40 32 36 34 27 C28 32 10 32 4 27 Z" fill="%s"/>\n'
        '%s'
        '  <ellipse cx="12" cy="11" rx="5" ry="3.5" %s/>\n'
        '  <ellipse cx="19" cy="21" rx="17" ry="19.5" fill="none" %s/>\n') % (
            FILL, LINE, SHADE, plates, GLOSS, LINE), "the torso with its belly plate; pivot at the hips")


SHELL_OUTER = "M26 2 C12 2 2 11 2 22 C2 33 12 42 26 42 C29 42 31 40 31 37 L31 7 C31 4 29 2 26 2 Z"


def shell(pattern):
    deco = ""
    if pattern == "hex":
        deco = ('  <path d="M12 14 L19 10 L25 14 L25 22 L19 26 L12 22 Z M19 26 L19 33 M12 22 L6 25 M12 14 L7 11 '
                'M25 22 L29 24 M25 14 L29 12 M19 10 L19 4 M12 30 L19 33 L25 30" fill="none" stroke="%s" '
                'stroke-width="1.8" stroke-linejoin="round"/>\n') % DEEP
    elif pattern == "spots":
        deco = ''.join('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>\n' % (x, y, r, DEEP)
                       for x, y, r in [(17, 12, 3.2), (10, 22, 2.6), (20, 24, 3.6), (13, 33, 2.4), (24, 34, 2.2),
                                       (25, 10, 1.8)])
    elif pattern == "stripes":
        deco = ('  <path d="M10 6 C6 16 6 28 10 38 M18 3 C14 15 14 29 18 41 M25 2 C22 15 22 29 25 42" '
                'fill="none" stroke="%s" stroke-width="3.2" stroke-linecap="round"/>\n') % DEEP
    elif pattern == "stars":
        deco = ''.join('  <path d="%s" fill="%s"/>\n' % (star(x, y, r), DEEP)
                       for x, y, r in [(16, 13, 4.5), (11, 27, 3.5), (22, 30, 4), (24, 17, 2.5)])
    elif pattern == "bands":
        deco = ('  <path d="M3 17 L31 17 L31 22 L2.5 22 Z M5 30 L31 30 L31 34 L7 34 Z" fill="%s"/>\n') % DEEP
    elif pattern == "mummy":
        deco = ('  <path d="M4 14 L31 9 M2.5 21 L31 16 M3 28 L31 24 M6 35 L31 31 M10 6 L31 40" fill="none" '
                'stroke="%s" stroke-width="1.8"/>\n  <path d="M20 3 L31 13" fill="none" stroke="%s" '
                'stroke-width="1.2"/>\n') % (DEEP, SHADE)
    return svg(34, 44, (20, 22), (
        '  <path d="%s" fill="%s" %s/>\n'
        '  <path d="M2.5 25 C4 35 13 41.5 26 41.5 L31 41 L31 33 C24 37 10 36 2.5 25 Z" fill="%s"/>\n'
        '%s'
        '  <path d="M27 4 L27 40" fill="none" stroke="%s" stroke-width="2"/>\n'
        '  <ellipse cx="13" cy="10" rx="6" ry="3.5" %s/>\n'
        '  <path d="%s" fill="none" %s/>\n') % (SHELL_OUTER, FILL, LINE, SHADE, deco, DEEP, GLOSS, SHELL_OUTER,
                                                LINE), "the shell on the back, %s pattern" % pattern)


HEAD_OUTER = ("M4 28 L4 20 C3 9 10 2 20 2 C29 2 34 8 34 15 C34 22 29 25 22 25 L14 25 L14 28 Z")


def head(wrapped=False):
    extra = ('  <circle cx="31" cy="13" r="0.9" fill="%s"/>\n') % OUTLINE
    if wrapped:
        extra = ('  <path d="M4 10 L33 13 M3.5 18 L20 16 M6 6 L30 5 M5 23 L34 19" fill="none" stroke="%s" '
                 'stroke-width="1.6"/>\n') % DEEP
    return svg(36, 30, (8, 28), (
        '  <path d="%s" fill="%s" %s/>\n'
        '  <path d="M5 20 C9 24 16 25 22 25 L14 25 L14 28 L4 28 Z" fill="%s"/>\n'
        '%s'
        '  <ellipse cx="14" cy="7" rx="6" ry="3" %s/>\n'
        '  <path d="%s" fill="none" %s/>\n') % (HEAD_OUTER, FILL, LINE, SHADE, extra, GLOSS, HEAD_OUTER, LINE),
        "the head on its neck; pivot where the neck meets the body")


def eyes(kind):
    if kind == "open" or kind == "glow":
        white = "#ffffff" if kind == "open" else "#fff3a0"
        pupil = OUTLINE if kind == "open" else "#ff8a1e"
        body = ''
        for cx, cy, r in [(6, 7, 4.6), (15, 6.5, 5.4)]:
            body += '  <ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>\n' % (cx, cy, r * 0.85, r, white,
                                                                                    THIN)
            body += '  <circle cx="%g" cy="%g" r="%g" fill="%s"/>\n' % (cx + r * 0.3, cy + 0.4, r * 0.5, pupil)
            body += '  <circle cx="%g" cy="%g" r="%g" fill="#ffffff"/>\n' % (cx + r * 0.45, cy - r * 0.25, r * 0.2)
        return svg(22, 14, (11, 7), body, "both eyes, looking ahead")
    if kind == "blink":
        body = ('  <path d="M2.5 7.5 C4 9 7.5 9 9 7.5 M10.5 7.5 C12.5 9.5 17.5 9.5 19.5 7.5" fill="none" '
                'stroke="%s" stroke-width="1.8" stroke-linecap="round"/>\n') % OUTLINE
        return svg(22, 14, (11, 7), body, "eyes shut for a blink")
    if kind == "happy":
        body = ('  <path d="M2.5 8.5 C4 5 7.5 5 9 8.5 M10.5 8.5 C12.5 4 17.5 4 19.5 8.5" fill="none" '
                'stroke="%s" stroke-width="2" stroke-linecap="round"/>\n') % OUTLINE
        return svg(22, 14, (11, 7), body, "eyes squeezed shut with joy")
    if kind == "dead":
        body = ('  <path d="M3 4 L9 10 M9 4 L3 10 M12 3 L19 10 M19 3 L12 10" fill="none" stroke="%s" '
                'stroke-width="2.2" stroke-linecap="round"/>\n') % OUTLINE
        return svg(22, 14, (11, 7), body, "crossed-out eyes")
    if kind == "dizzy":
        body = ''
        for cx, cy, r in [(6, 7, 4.2), (15, 6.5, 5)]:
            body += '  <circle cx="%g" cy="%g" r="%g" fill="#ffffff" %s/>\n' % (cx, cy, r, THIN)
            body += ('  <path d="M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g" fill="none" stroke="%s" '
                     'stroke-width="1.3" stroke-linecap="round"/>\n') % (
                cx, cy, cx + r * 0.5, cy - r * 0.1, cx + r * 0.4, cy + r * 0.6, cx - r * 0.1, cy + r * 0.55,
                cx - r * 0.8, cy + r * 0.4, cx - r * 0.6, cy - r * 0.7, cx + r * 0.2, cy - r * 0.7, OUTLINE)
        return svg(22, 14, (11, 7), body, "spinning eyes of a stunned hero")
    raise ValueError(kind)


def mouth(kind):
    if kind == "smile":
        body = ('  <path d="M2 3 C4 7 9 7 11 3" fill="none" stroke="%s" stroke-width="1.8" '
                'stroke-linecap="round"/>\n') % OUTLINE
        return svg(13, 9, (6.5, 4.5), body, "a small smile")
    if kind == "open":
        body = ('  <path d="M1.5 2 C1.5 9 11.5 9 11.5 2 Z" fill="#8a2b1c" %s/>\n'
                '  <path d="M4 6.2 C5.5 4.8 7.5 4.8 9 6.2 C7.8 7.3 5.2 7.3 4 6.2 Z" fill="#ff6f7d"/>\n') % THIN
        return svg(13, 9, (6.5, 4.5), body, "a wide open laughing mouth")
    if kind == "o":
        body = ('  <ellipse cx="6.5" cy="4.5" rx="2.6" ry="3.2" fill="#8a2b1c" %s/>\n') % THIN
        return svg(13, 9, (6.5, 4.5), body, "a round mouth of shock")
    raise ValueError(kind)


def tail():
    return svg(16, 12, (14, 6), (
        '  <path d="M15 2 C10 2 4 4 1.5 6.5 C4 8.5 10 10 15 10 Z" fill="%s" %s/>\n'
        '  <path d="M15 7 C11 8 6 7.8 3 7" fill="none" stroke="%s" stroke-width="1.4"/>\n') % (FILL, LINE, SHADE),
        "a little pointed tail")


def stars():
    body = ''.join('  <path d="%s" fill="#ffd23f" %s/>\n' % (star(x, y, r), THIN)
                   for x, y, r in [(7, 9, 5.5), (20, 6, 5), (33, 9, 5.5)])
    body += '  <path d="M4 13 C14 17 28 17 37 13" fill="none" stroke="#ffffff" stroke-width="1.2" ' \
            'stroke-dasharray="2 2" stroke-opacity="0.8"/>\n'
    return svg(40, 18, (20, 10), body, "stars circling a stunned head")


def flame():
    return svg(28, 36, (14, 34), (
        '  <path d="M14 34 C5 34 1 27 3 20 C4.5 15 8 13 8 8 C12 11 12 14 12 16 C13 11 16 6 15 1 C22 6 26 13 26 21 '
        'C26 29 21 34 14 34 Z" fill="#ff8a1e" %s/>\n'
        '  <path d="M14 33 C9 33 7 29 8 25 C9 22 11 21 11 18 C14 20 15 23 15 24 C16 21 18 19 18 16 C21 20 21 24 '
        '21 27 C21 31 18 33 14 33 Z" fill="#ffd23f"/>\n'
        '  <path d="M14 32 C12 32 11 30 12 28 C13 27 14 26 14 25 C16 27 16.5 29 16 30 C15.6 31.4 15 32 14 32 Z" '
        'fill="#ffffff" fill-opacity="0.8"/>\n') % LINE, "a flame licking up from a burning hero")


def smoke():
    puffs = [(9, 17, 7), (19, 13, 8.5), (26, 19, 5.5), (14, 8, 5.5)]
    body = ''.join('  <circle cx="%g" cy="%g" r="%g" fill="#5e5a5a" fill-opacity="0.85" %s/>\n' % (x, y, r, THIN)
                   for x, y, r in puffs)
    body += ''.join('  <circle cx="%g" cy="%g" r="%g" fill="#8f8a8a" fill-opacity="0.9"/>\n' % (x - r * 0.25,
                                                                                               y - r * 0.25, r * 0.5)
                    for x, y, r in puffs)
    return svg(34, 26, (17, 20), body, "a puff of dark smoke")


def bolt():
    return svg(20, 38, (9, 36), (
        '  <path d="M12 1 L3 20 L9 20 L6 36 L17 14 L11 14 L15 1 Z" fill="#ffd23f" %s/>\n'
        '  <path d="M12 3 L6 17 L9 17" fill="none" stroke="#ffffff" stroke-width="1.4" '
        'stroke-linecap="round"/>\n') % LINE, "a lightning bolt striking down")


def hat(kind):
    # Hats sit on the top of the head; their pivot is the middle of the brim.
    if kind == "cap":
        return svg(30, 16, (14, 14), (
            '  <path d="M4 14 C4 6 9 2 15 2 C21 2 25 6 25 14 Z" fill="%s" %s/>\n'
            '  <path d="M20 13 L29 13.5 C29 15 27 15.5 24 15.5 L19 15 Z" fill="%s" %s/>\n'
            '  <circle cx="15" cy="2.5" r="1.6" fill="%s" %s/>\n'
            '  <ellipse cx="10" cy="6" rx="3" ry="1.8" %s/>\n') % (FILL, LINE, SHADE, LINE, SHADE, THIN, GLOSS),
            "a cap with its peak forward (takes the skin's colour)")
    if kind == "crown":
        return svg(26, 18, (13, 16), (
            '  <path d="M3 16 L2 5 L8 10 L13 2 L18 10 L24 5 L23 16 Z" fill="#ffc928" %s/>\n'
            '  <path d="M3 13 L23 13" fill="none" stroke="#c98a0b" stroke-width="1.6"/>\n'
            '  <circle cx="13" cy="10.5" r="2" fill="#b45cff" %s/>\n'
            '  <path d="M6 7.5 L7 11" fill="none" stroke="#ffe88a" stroke-width="1.5" stroke-linecap="round"/>\n')
            % (LINE, THIN), "a golden crown with a gem")
    if kind == "bow":
        return svg(24, 14, (12, 12), (
            '  <path d="M12 7 C8 1 2 1 2 7 C2 13 8 13 12 7 C16 1 22 1 22 7 C22 13 16 13 12 7 Z" fill="%s" %s/>\n'
            '  <circle cx="12" cy="7" r="2.6" fill="%s" %s/>\n'
            '  <ellipse cx="6" cy="5" rx="2" ry="1.2" %s/>\n') % (FILL, LINE, SHADE, THIN, GLOSS),
            "a ribbon bow (takes the skin's colour)")
    if kind == "helmet":
        return svg(30, 18, (15, 16), (
            '  <path d="M3 16 C3 7 8 2 15 2 C22 2 27 7 27 16 Z" fill="#9aa6b2" %s/>\n'
            '  <path d="M15 2 L15 16" fill="none" stroke="#5e6a76" stroke-width="2"/>\n'
            '  <path d="M2 16 L28 16" fill="none" %s/>\n'
            '  <ellipse cx="9" cy="7" rx="3" ry="2" fill="#dde3ea" fill-opacity="0.9"/>\n'
            '  <path d="M15 2 C17 -1 21 -1 22 1" fill="none" stroke="#e8401c" stroke-width="2.5" '
            'stroke-linecap="round"/>\n') % (LINE, LINE), "a knight's round helmet with a red plume")
    if kind == "party":
        return svg(20, 24, (10, 22), (
            '  <path d="M3 22 L10 2 L17 22 Z" fill="%s" %s/>\n'
            '  <path d="M6 14 L14 16 M4.5 19 L15.5 21 M8 8 L12 10" fill="none" stroke="%s" stroke-width="2"/>\n'
            '  <circle cx="10" cy="2.5" r="2.5" fill="#ffffff" %s/>\n') % (FILL, LINE, SHADE, THIN),
            "a striped party hat (takes the skin's colour)")
    if kind == "tophat":
        return svg(26, 24, (13, 22), (
            '  <rect x="7" y="2" width="12" height="17" rx="1.5" fill="#3a3340" %s/>\n'
            '  <rect x="7" y="14" width="12" height="3.5" fill="#e8401c"/>\n'
            '  <path d="M2 21 C2 19 6 19 13 19 C20 19 24 19 24 21 C24 22.5 20 22.5 13 22.5 C6 22.5 2 22.5 2 21 Z" '
            'fill="#3a3340" %s/>\n'
            '  <path d="M9.5 4.5 L9.5 12" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="1.6" '
            'stroke-linecap="round"/>\n') % (LINE, LINE), "a tall top hat with a red band")
    if kind == "headband":
        return svg(34, 12, (16, 8), (
            '  <path d="M3 4 C10 2 22 2 29 4 L29 9 C22 7 10 7 3 9 Z" fill="%s" %s/>\n'
            '  <path d="M4 6 C0 8 -1 11 1 12 M4 6 C1 4 0 2 2 1" fill="none" stroke="%s" stroke-width="2.5" '
            'stroke-linecap="round"/>\n'
            '  <circle cx="22" cy="5.5" r="1.8" fill="#ffffff" %s/>\n') % (FILL, LINE, SHADE, THIN),
            "a headband with its knot behind (takes the skin's colour)")
    if kind == "pirate":
        return svg(32, 18, (16, 16), (
            '  <path d="M2 15 C6 9 9 3 16 3 C23 3 26 9 30 15 C24 13 8 13 2 15 Z" fill="#3a3340" %s/>\n'
            '  <path d="M13 7.5 L19 7.5 M14 10.5 L18 6.5 M14 6.5 L18 10.5" fill="none" stroke="#ffffff" '
            'stroke-width="1.4" stroke-linecap="round"/>\n'
            '  <path d="M4 14.5 C10 12.5 22 12.5 28 14.5" fill="none" stroke="#ffc928" stroke-width="1.6"/>\n')
            % LINE, "a pirate's hat with its skull and bones")
    if kind == "flower":
        petals = ''.join('  <circle cx="%.2f" cy="%.2f" r="4" fill="#ff8fb1" %s/>\n' % (
            11 + 5 * math.cos(math.radians(a)), 9 + 5 * math.sin(math.radians(a)), THIN)
            for a in range(0, 360, 72))
        return svg(22, 20, (9, 18), petals + (
            '  <circle cx="11" cy="9" r="3.5" fill="#ffd23f" %s/>\n'
            '  <path d="M9 18 C9 15 10 14 11 13" fill="none" stroke="#3a8f22" stroke-width="2" '
            'stroke-linecap="round"/>\n') % THIN, "a pink flower worn on the head")
    if kind == "glasses":
        return svg(26, 10, (13, 5), (
            '  <path d="M2 3 L24 3" fill="none" %s/>\n'
            '  <path d="M4 3 L12 3 L11 8 C10 9.5 6 9.5 5 8 Z M14 3 L23 3 L22 8 C21 9.5 16 9.5 15 8 Z" '
            'fill="#1f1f2a" %s/>\n'
            '  <path d="M6 4.5 L8 4.5 M16 4.5 L18 4.5" fill="none" stroke="#ffffff" stroke-width="1.2" '
            'stroke-linecap="round"/>\n') % (LINE, THIN), "dark sunglasses")
    raise ValueError(kind)


def write_sprites():
    files = {
        "hero_leg": leg(), "hero_leg_mummy": leg(True),
        "hero_arm": arm(), "hero_arm_mummy": arm(True),
        "hero_body": body(), "hero_body_mummy": body(True),
        "hero_head": head(), "hero_head_mummy": head(True),
        "hero_tail": tail(),
        "hero_eyes": eyes("open"), "hero_eyes_glow": eyes("glow"), "hero_eyes_blink": eyes("blink"),
        "hero_eyes_happy": eyes("happy"), "hero_eyes_dead": eyes("dead"), "hero_eyes_dizzy": eyes("dizzy"),
        "hero_mouth_smile": mouth("smile"), "hero_mouth_open": mouth("open"), "hero_mouth_o": mouth("o"),
        "hero_stars": stars(), "hero_flame": flame(), "hero_smoke": smoke(), "hero_bolt": bolt(),
    }
    for p in ["plain", "hex", "spots", "stripes", "stars", "bands", "mummy"]:
        files["hero_shell_" + p] = shell(p)
    for h in ["cap", "crown", "bow", "helmet", "party", "tophat", "headband", "pirate", "flower", "glasses"]:
        files["hero_hat_" + h] = hat(h)
    for name, text in files.items():
        (SPRITES / (name + ".svg")).write_text(text)
    return set(files)


# ---------------------------------------------------------------------------------------------
# Skeleton

BACK_SHADE = 0.78  # the far arm and leg are drawn darker, also while a death recolours them


def shaded(color, slot):
    if slot not in ("arm_back", "leg_back"):
        return color
    rgb = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % int(c * BACK_SHADE) for c in rgb) + color[7:]



BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 0.2},
    {"name": "leg_back", "parent": "hip", "x": -0.07, "y": 0.02},
    {"name": "leg_front", "parent": "hip", "x": 0.07, "y": 0.02},
    {"name": "tail", "parent": "hip", "x": -0.25, "y": 0.03},
    {"name": "body", "parent": "hip", "y": -0.02},
    {"name": "shell", "parent": "body", "x": -0.13, "y": 0.21},
    {"name": "arm_back", "parent": "body", "x": -0.03, "y": 0.3},
    {"name": "arm_front", "parent": "body", "x": 0.1, "y": 0.28},
    {"name": "head", "parent": "body", "x": 0.08, "y": 0.35},
    {"name": "hat", "parent": "head", "x": 0.13, "y": 0.255},
    {"name": "fx_head", "parent": "head", "x": 0.12, "y": 0.3},
    {"name": "fx_body", "parent": "body", "x": 0.0, "y": 0.5},
]

# Back to front. "tint": recoloured by skins (part colours); the rest keep their own colours.
SLOTS = [
    {"name": "arm_back", "bone": "arm_back", "attachment": "hero_arm", "color": shaded("#ffffff", "arm_back")},
    {"name": "leg_back", "bone": "leg_back", "attachment": "hero_leg", "color": shaded("#ffffff", "leg_back")},
    {"name": "tail", "bone": "tail", "attachment": "hero_tail"},
    {"name": "body", "bone": "body", "attachment": "hero_body"},
    {"name": "shell", "bone": "shell", "attachment": "hero_shell_hex"},
    {"name": "leg_front", "bone": "leg_front", "attachment": "hero_leg"},
    {"name": "head", "bone": "head", "attachment": "hero_head"},
    {"name": "eyes", "bone": "head", "attachment": "hero_eyes", "x": 0.2, "y": 0.16},
    {"name": "mouth", "bone": "head", "attachment": "hero_mouth_smile", "x": 0.25, "y": 0.065},
    {"name": "hat", "bone": "hat"},
    {"name": "face", "bone": "head", "x": 0.205, "y": 0.165},
    {"name": "arm_front", "bone": "arm_front", "attachment": "hero_arm"},
    {"name": "stars", "bone": "fx_head", "attachment": "hero_stars", "visible": False},
    {"name": "flame", "bone": "fx_head", "attachment": "hero_flame", "visible": False, "y": -0.05},
    {"name": "smoke", "bone": "fx_body", "attachment": "hero_smoke", "visible": False},
    {"name": "bolt", "bone": "fx_head", "attachment": "hero_bolt", "visible": False, "y": 0.05},
]
SKIN_PARTS = ["arm_back", "leg_back", "tail", "leg_front", "head", "arm_front"]

# (name, skin colour, shell colour, shell pattern, belly colour, hat, hat colour)
SKINS = [
    ("Classic", "#8ee04e", "#3a8f22", "hex", "#fff1c4", None, None),
    ("Ocean", "#7fd8d0", "#1f6fbf", "spots", "#e4fbff", None, None),
    ("Sunny", "#ffe066", "#ff8a1e", "stripes", "#fff8dc", None, None),
    ("Berry", "#ffb3c8", "#9b3fd1", "spots", "#fff0f5", "bow", "#ff4d6d"),
    ("Ember", "#ff9a6b", "#9e1f10", "hex", "#ffe2b8", None, None),
    ("Mint", "#b8f5d0", "#46b04a", "stars", "#f4fff0", None, None),
    ("Royal", "#c7a6ff", "#c98a0b", "bands", "#fff4dc", "crown", None),
    ("Sailor", "#8ee04e", "#3da5f5", "stripes", "#ffffff", "cap", "#3da5f5"),
    ("Ninja", "#7d7d8f", "#2e2e3a", "plain", "#b9b9c9", "headband", "#e8401c"),
    ("Pirate", "#d9b77a", "#7a4a22", "hex", "#f3e2c0", "pirate", None),
    ("Party", "#c9f56b", "#ff4d6d", "spots", "#fffbe0", "party", "#b45cff"),
    ("Gentleman", "#8fcf6a", "#6b6b80", "plain", "#f0f0f0", "tophat", None),
    ("Knight", "#b8c4cf", "#5e6a76", "bands", "#e8edf2", "helmet", None),
    ("Blossom", "#bfeea0", "#ff8fb1", "stars", "#fffaf0", "flower", None),
    ("Cool", "#5fd3c4", "#1f1f2a", "stripes", "#dffaf6", "glasses", None),
    ("Frost", "#dff4ff", "#8fd0f5", "hex", "#ffffff", None, None),
    ("Forest", "#5cc236", "#7a4a22", "stripes", "#e0aa6e", None, None),
    ("Candy", "#ffc2e0", "#ffffff", "stripes", "#ffe0f0", "bow", "#3da5f5"),
    ("Golden", "#ffe88a", "#ffc928", "stars", "#fff8d0", "crown", None),
    ("Shadow", "#8a72b8", "#3b2a5c", "spots", "#c9b8ea", "headband", "#b45cff"),
    ("Desert", "#e6c88a", "#b07a45", "hex", "#fff0d0", "cap", "#ff8a1e"),
    ("Coral", "#ff9f8a", "#1fb5a8", "spots", "#fff0ea", None, None),
    ("Sky", "#a8e0ff", "#ffffff", "spots", "#eaf8ff", "cap", "#ffc928"),
    ("Swamp", "#9aaf6a", "#5e5a3a", "bands", "#d9d3a8", None, None),
    ("Robot", "#c8ccd4", "#9aa6b2", "bands", "#f4f6f8", "helmet", None),
    ("Lava", "#ffb347", "#e8401c", "stars", "#ffe9a8", "party", "#ffd23f"),
]
MUMMY = ("Mummy", "#e8dcc0", "#d8c8a0", "mummy", "#efe4c8", None, None)


def skin_entry(spec):
    name, skin, shell_color, pattern, belly, hat_kind, hat_color = spec
    mummy = pattern == "mummy"
    out = {}
    for part in SKIN_PARTS:
        e = {"color": skin}
        if mummy and part in ("arm_back", "arm_front"):
            e["sprite"] = "hero_arm_mummy"
        if mummy and part in ("leg_back", "leg_front"):
            e["sprite"] = "hero_leg_mummy"
        if mummy and part == "head":
            e["sprite"] = "hero_head_mummy"
        out[part] = e
    out["shell"] = {"sprite": "hero_shell_" + pattern, "color": shell_color}
    out["body"] = {"color": belly}
    if mummy:
        out["body"]["sprite"] = "hero_body_mummy"
        out["eyes"] = {"sprite": "hero_eyes_glow"}
    if hat_kind:
        # Glasses sit on the eyes; everything else on top of the head.
        slot = "face" if hat_kind == "glasses" else "hat"
        out[slot] = {"sprite": "hero_hat_" + hat_kind}
        if hat_color:
            out[slot]["color"] = hat_color
    return out


def key(t, **kw):
    d = {"time": round(t, 4)}
    d.update(kw)
    return d


def rot(*pairs, ease="InOutSine"):
    return [key(t, angle=a, ease=ease) for t, a in pairs]


def move(*triples, ease="InOutSine"):
    return [key(t, x=x, y=y, ease=ease) for t, x, y in triples]


def scale(*triples, ease="InOutSine"):
    return [key(t, x=x, y=y, ease=ease) for t, x, y in triples]


def cycle(duration, values, ease="InOutSine"):
    """Evenly spaced keys over a loop, ending where they started."""
    n = len(values)
    return [(duration * i / n, v) for i, v in enumerate(values)] + [(duration, values[0])]


BODY_SLOTS = ["arm_back", "leg_back", "tail", "body", "shell", "leg_front", "head", "hat", "face", "arm_front"]


def colors(slots, *pairs, ease="Linear"):
    return {s: {"color": [key(t, color=shaded(c, s), ease=ease) for t, c in pairs]} for s in slots}


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out.setdefault(k, {}).update(v)
    return out


def animations():
    a = {}

    # Idle: slow breathing, a little sway of the arms, a blink now and then.
    d = 2.4
    a["idle"] = {
        "duration": d,
        "bones": {
            "body": {"scale": scale(*[(t, 1 + s * 0.035, 1 + s * 0.05) for t, s in cycle(d, [0, 1])])},
            "head": {"translate": move(*[(t, 0, s * 0.018) for t, s in cycle(d, [0, 1])]),
                     "rotate": rot(*cycle(d, [0, 3]))},
            "arm_front": {"rotate": rot(*cycle(d, [4, 12]))},
            "arm_back": {"rotate": rot(*cycle(d, [-4, -10]))},
            "shell": {"translate": move(*[(t, -s * 0.008, 0) for t, s in cycle(d, [0, 1])])},
        },
        "slots": {"eyes": {"attachment": [key(0, name=None), key(1.7, name="hero_eyes_blink"),
                                          key(1.82, name=None)]}},
    }

    # Walk: legs and arms swing against each other, the body bobs twice a cycle.
    d = 0.8
    swing = 30
    a["walk"] = {
        "duration": d,
        "bones": {
            "leg_front": {"rotate": rot((0, swing), (d / 2, -swing), (d, swing))},
            "leg_back": {"rotate": rot((0, -swing), (d / 2, swing), (d, -swing))},
            "arm_front": {"rotate": rot((0, -35), (d / 2, 35), (d, -35))},
            "arm_back": {"rotate": rot((0, 35), (d / 2, -35), (d, 35))},
            "hip": {"translate": move((0, 0, 0), (d / 4, 0, 0.035), (d / 2, 0, 0), (3 * d / 4, 0, 0.035),
                                      (d, 0, 0))},
            "body": {"rotate": rot((0, -4), (d / 4, -6), (d / 2, -4), (3 * d / 4, -6), (d, -4))},
            "head": {"rotate": rot((0, 2), (d / 4, -2), (d / 2, 2), (3 * d / 4, -2), (d, 2))},
            "tail": {"rotate": rot((0, 10), (d / 2, -10), (d, 10))},
        },
        "events": [{"time": d / 4, "name": "step"}, {"time": 3 * d / 4, "name": "step"}],
    }

    # Off: the hero settles to a stop, sinks a little and blinks, then holds.
    a["off"] = {
        "duration": 0.6,
        "bones": {
            "body": {"scale": scale((0, 1, 1), (0.12, 1.08, 0.9), (0.3, 0.97, 1.03), (0.6, 1, 1))},
            "head": {"translate": move((0, 0, 0), (0.15, 0, -0.03), (0.6, 0, -0.012))},
            "arm_front": {"rotate": rot((0, 20), (0.3, 0))},
            "arm_back": {"rotate": rot((0, -20), (0.3, 0))},
        },
        "slots": {"eyes": {"attachment": [key(0.18, name="hero_eyes_blink"), key(0.32, name=None)]}},
    }

    # Stun: knocked silly: the head wobbles, stars circle, eyes spin, arms flap.
    d = 1.0
    wob = [(0, 0), (0.1, 14), (0.25, -12), (0.4, 10), (0.55, -8), (0.7, 6), (0.85, -3), (d, 0)]
    a["stun"] = {
        "duration": d,
        "bones": {
            "head": {"rotate": rot(*wob)},
            "body": {"rotate": rot(*[(t, v * 0.4) for t, v in wob]),
                     "scale": scale((0, 1, 1), (0.08, 1.12, 0.86), (0.25, 0.96, 1.04), (0.45, 1, 1))},
            "fx_head": {"rotate": rot((0, 0), (0.5, -20), (d, 0)),
                        "scale": scale((0, 1, 1), (0.25, 1.2, 1), (0.5, 0.8, 1), (0.75, 1.2, 1), (d, 1, 1))},
            "arm_front": {"rotate": rot((0, 60), (0.2, 20), (0.4, 60), (0.6, 20), (d, 5))},
            "arm_back": {"rotate": rot((0, -60), (0.2, -20), (0.4, -60), (0.6, -20), (d, -5))},
        },
        "slots": {
            "stars": {"visible": [key(0, value=True), key(0.95, value=False)]},
            "eyes": {"attachment": [key(0, name="hero_eyes_dizzy"), key(0.9, name=None)]},
            "mouth": {"attachment": [key(0, name="hero_mouth_o"), key(0.9, name=None)]},
        },
    }

    # Happy: hops with both arms raised, eyes squeezed with joy, mouth wide open.
    d = 0.7
    a["happy"] = {
        "duration": d,
        "bones": {
            "root": {"translate": [key(0, x=0, y=0, ease="Linear"), key(0.1, x=0, y=0, ease="OutQuad"),
                                   key(0.35, x=0, y=0.28, ease="InQuad"), key(0.6, x=0, y=0, ease="Linear"),
                                   key(d, x=0, y=0)]},
            "body": {"scale": scale((0, 1, 1), (0.08, 1.12, 0.86), (0.2, 0.94, 1.08), (0.5, 1, 1),
                                    (0.62, 1.1, 0.9), (d, 1, 1))},
            "arm_front": {"rotate": rot((0, 150), (0.35, 172), (d, 150))},
            "arm_back": {"rotate": rot((0, -160), (0.35, -185), (d, -160))},
            "leg_front": {"rotate": rot((0, 0), (0.35, 25), (0.6, 0))},
            "leg_back": {"rotate": rot((0, 0), (0.35, -25), (0.6, 0))},
            "head": {"rotate": rot((0, 6), (0.35, 12), (d, 6))},
        },
        "slots": {
            "eyes": {"attachment": [key(0, name="hero_eyes_happy")]},
            "mouth": {"attachment": [key(0, name="hero_mouth_open")]},
        },
        "events": [{"time": 0.1, "name": "jump"}, {"time": 0.6, "name": "land"}],
    }

    # Turn: a quick squash through the middle as it faces the other way.
    a["turn"] = {
        "duration": 0.3,
        "bones": {"root": {"scale": scale((0, 1, 1), (0.15, 0.55, 1.05), (0.3, 1, 1))}},
    }

    dark = "#3b2c26"
    # Plain death: topples backwards onto its shell, bounces, legs kick up, eyes crossed out.
    a["die"] = {
        "duration": 1.3,
        "bones": {
            "root": {"rotate": [key(0, angle=0, ease="InQuad"), key(0.45, angle=96, ease="OutQuad"),
                                key(0.6, angle=84, ease="InOutSine"), key(0.75, angle=90)],
                     "translate": move((0, 0, 0), (0.45, -0.05, 0.2), (0.6, -0.05, 0.24), (0.75, -0.05, 0.2))},
            "head": {"rotate": rot((0, 0), (0.45, -25), (0.7, -10), (1.3, -15))},
            "leg_front": {"rotate": rot((0.5, 0), (0.7, 40), (0.9, 10), (1.1, 30), (1.3, 20))},
            "leg_back": {"rotate": rot((0.5, 0), (0.75, -30), (0.95, -5), (1.15, -25), (1.3, -15))},
            "arm_front": {"rotate": rot((0, 0), (0.4, 120), (0.8, 70), (1.3, 90))},
            "arm_back": {"rotate": rot((0, 0), (0.4, -80), (0.8, -40), (1.3, -60))},
        },
        "slots": {
            "eyes": {"attachment": [key(0, name="hero_eyes_dizzy"), key(0.45, name="hero_eyes_dead")]},
            "mouth": {"attachment": [key(0, name="hero_mouth_o")]},
        },
    }

    # Fire: flames on the head, a few pained hops, the body blackens and it slumps in smoke.
    d = 1.6
    flick = [(t, 1 + (0.18 if i % 2 else -0.1)) for i, t in enumerate([0, 0.12, 0.24, 0.36, 0.48, 0.6, 0.72,
                                                                       0.84, 0.96, 1.08, 1.2])]
    a["die_by_fire"] = {
        "duration": d,
        "bones": {
            "root": {"translate": [key(0, x=0, y=0, ease="OutQuad"), key(0.15, x=0, y=0.12, ease="InQuad"),
                                   key(0.3, x=0, y=0, ease="OutQuad"), key(0.45, x=0, y=0.1, ease="InQuad"),
                                   key(0.6, x=0, y=0)]},
            "body": {"scale": scale((0, 1, 1), (0.6, 1, 1), (1.0, 1.1, 0.82), (d, 1.12, 0.8)),
                     "rotate": rot((0.6, 0), (1.0, 8))},
            "head": {"rotate": rot((0, 0), (0.15, 15), (0.3, -10), (0.45, 12), (0.6, 0), (1.0, -20)),
                     "translate": move((0.6, 0, 0), (1.0, 0, -0.04))},
            "arm_front": {"rotate": rot((0, 150), (0.15, 110), (0.3, 160), (0.45, 110), (0.6, 140),
                                        (1.0, 10))},
            "arm_back": {"rotate": rot((0, -150), (0.15, -110), (0.3, -160), (0.45, -110), (0.6, -140),
                                       (1.0, -10))},
            "fx_head": {"scale": scale(*[(t, s, 2 - s) for t, s in flick] + [(1.3, 0.7, 0.7), (d, 0.2, 0.2)])},
            "fx_body": {"translate": move((0.8, 0, -0.1), (d, 0, 0.45), ease="OutSine"),
                        "scale": scale((0.8, 0.6, 0.6), (d, 1.6, 1.6), ease="OutSine")},
        },
        "slots": merge(
            colors(BODY_SLOTS, (0, "#ffffff"), (0.3, "#ffb08a"), (1.0, dark), (d, "#2a1f1a")),
            {"flame": {"visible": [key(0, value=True), key(1.5, value=False)]},
             "smoke": {"visible": [key(0.8, value=True)],
                       "color": [key(0.8, color="#ffffffff"), key(d, color="#ffffff00")]},
             "eyes": {"attachment": [key(0, name="hero_eyes_dizzy"), key(0.9, name="hero_eyes_dead")]},
             "mouth": {"attachment": [key(0, name="hero_mouth_open"), key(0.9, name="hero_mouth_o")]}}),
    }

    # Lava: sinks slowly while flailing its arms, charring as it goes under, smoke rising.
    d = 2.2
    flail = [(t, (150 if i % 2 == 0 else 105)) for i, t in enumerate([0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4])]
    a["die_by_lava"] = {
        "duration": d,
        "bones": {
            "root": {"translate": move((0, 0, 0), (0.15, 0, 0.1), (0.35, 0, -0.05), (d, 0, -0.95),
                                       ease="InOutSine")},
            "body": {"rotate": rot((0.3, 0), (0.7, -6), (1.1, 6), (1.5, -4), (d, 0))},
            "arm_front": {"rotate": rot(*flail)},
            "arm_back": {"rotate": rot(*[(t, -v) for t, v in flail])},
            "head": {"rotate": rot((0, 10), (0.5, 20), (1.0, 5), (1.5, 18))},
            "fx_body": {"translate": move((0.5, 0, 0), (d, 0, 0.9), ease="OutSine"),
                        "scale": scale((0.5, 0.7, 0.7), (d, 1.8, 1.8), ease="OutSine")},
        },
        "slots": merge(
            colors(BODY_SLOTS, (0, "#ffffff"), (0.4, "#ff9a6b"), (1.3, "#6b2a1c"), (d, "#241815")),
            {"smoke": {"visible": [key(0.5, value=True)],
                       "color": [key(0.5, color="#ffffffff"), key(d, color="#ffffff60")]},
             "eyes": {"attachment": [key(0, name="hero_eyes_dizzy"), key(1.1, name="hero_eyes_dead")]},
             "mouth": {"attachment": [key(0, name="hero_mouth_open")]}}),
    }

    # Monster: caught and held, the hero trembles with its arms over its head (it loops).
    d = 0.4
    a["die_by_monster"] = {
        "duration": d,
        "bones": {
            "root": {"translate": move((0, -0.012, 0), (0.1, 0.012, 0), (0.2, -0.012, 0), (0.3, 0.012, 0),
                                       (d, -0.012, 0), ease="Linear")},
            "body": {"scale": scale((0, 1.04, 0.94), (0.2, 1.0, 0.97), (d, 1.04, 0.94))},
            "arm_front": {"rotate": rot((0, 155), (0.2, 140), (d, 155))},
            "arm_back": {"rotate": rot((0, -160), (0.2, -145), (d, -160))},
            "head": {"translate": move((0, 0, -0.04), (d, 0, -0.04))},
        },
        "slots": {
            "eyes": {"attachment": [key(0, name="hero_eyes_blink")]},
            "mouth": {"attachment": [key(0, name="hero_mouth_o")]},
        },
    }

    # Spider: bitten, the hero turns a poisoned green, wobbles and collapses flat.
    d = 1.4
    a["die_by_spider"] = {
        "duration": d,
        "bones": {
            "root": {"scale": scale((0, 1, 1), (0.35, 0.9, 1.1), (0.6, 1.05, 0.95), (0.9, 1.3, 0.45),
                                    (1.05, 1.42, 0.32), (d, 1.38, 0.36))},
            "body": {"rotate": rot((0, 0), (0.2, 10), (0.4, -10), (0.6, 6), (0.9, 0))},
            "arm_front": {"rotate": rot((0, 0), (0.3, 70), (0.9, 100), (d, 95))},
            "arm_back": {"rotate": rot((0, 0), (0.3, -70), (0.9, -100), (d, -95))},
            "leg_front": {"rotate": rot((0.6, 0), (1.0, 60))},
            "leg_back": {"rotate": rot((0.6, 0), (1.0, -60))},
        },
        "slots": merge(
            colors(BODY_SLOTS, (0, "#ffffff"), (0.5, "#c7e07a"), (d, "#8fa65a")),
            {"eyes": {"attachment": [key(0, name="hero_eyes_dizzy"), key(0.9, name="hero_eyes_dead")]},
             "mouth": {"attachment": [key(0, name="hero_mouth_o")]}}),
    }

    # Lightning: struck and stiff, it shakes on the spot, flashing bright and black (it loops).
    d = 0.4
    jitter = [(0, 0.03), (0.05, -0.03), (0.1, 0.025), (0.15, -0.02), (0.2, 0.03), (0.25, -0.03), (0.3, 0.02),
              (0.35, -0.025), (d, 0.03)]
    a["die_by_lightning"] = {
        "duration": d,
        "bones": {
            "root": {"translate": [key(t, x=x, y=abs(x) * 0.5, ease="Linear") for t, x in jitter]},
            "arm_front": {"rotate": rot((0, 70), (0.1, 85), (0.2, 70), (0.3, 85), (d, 70), ease="Linear")},
            "arm_back": {"rotate": rot((0, -70), (0.1, -85), (0.2, -70), (0.3, -85), (d, -70), ease="Linear")},
            "leg_front": {"rotate": rot((0, 20), (0.2, 28), (d, 20), ease="Linear")},
            "leg_back": {"rotate": rot((0, -20), (0.2, -28), (d, -20), ease="Linear")},
            "head": {"rotate": rot((0, -5), (0.1, 5), (0.2, -5), (0.3, 5), (d, -5), ease="Linear")},
        },
        "slots": merge(
            colors(BODY_SLOTS, (0, "#fffbe0"), (0.05, "#262020"), (0.15, "#fffbe0"), (0.2, "#262020"),
                   (0.3, "#3a3030"), (d, "#fffbe0"), ease="Stepped"),
            {"bolt": {"visible": [key(0, value=True), key(0.2, value=False), key(0.25, value=True)]},
             "eyes": {"attachment": [key(0, name="hero_eyes_dead")]},
             "mouth": {"attachment": [key(0, name="hero_mouth_open")]}}),
    }
    return a


def used_sprites(doc):
    names = {s["attachment"] for s in doc["slots"] if s.get("attachment")}
    for skin in doc["skins"].values():
        names |= {e["sprite"] for e in skin.values() if "sprite" in e}
    for anim in doc["animations"].values():
        for tl in anim.get("slots", {}).values():
            names |= {k["name"] for k in tl.get("attachment", []) if k["name"]}
    return names


def main():
    written = write_sprites()
    skins = {"skin%d" % i: skin_entry(spec) for i, spec in enumerate(SKINS)}
    skins["skin_xac_uop"] = skin_entry(MUMMY)
    doc = {"bones": BONES, "slots": SLOTS, "skins": skins, "animations": animations()}
    missing = used_sprites(doc) - written
    if missing:
        raise SystemExit("sprites named but not drawn: %s" % sorted(missing))
    SKELETONS.mkdir(parents=True, exist_ok=True)
    (SKELETONS / "hero.json").write_text(json.dumps(doc, indent=1) + "\n")
    print("wrote %d sprites and skeletons/hero.json (%d skins, %d animations)" % (
        len(written), len(skins), len(doc["animations"])))


if __name__ == "__main__":
    main()
