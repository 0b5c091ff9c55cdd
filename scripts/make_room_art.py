#!/usr/bin/env python3
"""Writes the art of the room decoration screen: the empty room (content/sprites/ui_room.svg) and
each decoration (content/sprites/deco/<name>.svg). A decoration's file name is its display name in
the screen's list ("Place the sofa"). Each picture is drawn at its list size; the room template
stretches it to its place in the room, keeping its shape. Also the store's small pieces: the card
selection frame, the page dots and the page arrows.
Run it again after changing anything here; the outputs are committed."""
import pathlib

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "content" / "sprites"
OUT = "#2b1d14"
L = 'stroke="%s" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"' % OUT
T = 'stroke="%s" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"' % OUT
HI = 'fill="#ffffff" fill-opacity="0.45"'


def svg(w, h, note, body, extra=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g"%s>\n  <!-- %s -->\n%s</svg>\n'
            % (w, h, extra, note, body))


# name -> (width, height, note, body); drawn facing the viewer, standing on the bottom edge
DECORATIONS = {
    "rug": (200, 64, "a round striped rug on the floor, seen from the front", f"""
  <ellipse cx="100" cy="34" rx="96" ry="27" fill="#e8401c" {L}/>
  <ellipse cx="100" cy="34" rx="74" ry="19" fill="#ffc928" {T}/>
  <ellipse cx="100" cy="34" rx="50" ry="12" fill="#3da5f5" {T}/>
  <ellipse cx="100" cy="34" rx="22" ry="5" fill="#fff4dc" {T}/>
  <ellipse cx="70" cy="22" rx="30" ry="4" {HI}/>
"""),
    "plant": (100, 190, "a leafy plant in a clay pot", f"""
  <path d="M50 120 C20 100 8 70 14 40 C34 52 46 80 50 120 Z" fill="#46b04a" {L}/>
  <path d="M50 120 C80 100 92 70 86 40 C66 52 54 80 50 120 Z" fill="#5cc236" {L}/>
  <path d="M50 122 C36 90 36 40 50 6 C64 40 64 90 50 122 Z" fill="#8ee04e" {L}/>
  <path d="M50 118 L50 20 M50 70 L30 52 M50 86 L70 66" fill="none" stroke="#3a8f22" stroke-width="2"/>
  <path d="M24 120 L76 120 L68 186 L32 186 Z" fill="#c96a3a" {L}/>
  <rect x="18" y="114" width="64" height="16" rx="5" fill="#e08a55" {L}/>
  <path d="M30 136 L36 180" stroke="#ffffff" stroke-opacity="0.4" stroke-width="5" stroke-linecap="round"/>
"""),
    "painting": (170, 140, "a framed painting of hills under the sun", f"""
  <rect x="4" y="4" width="162" height="132" rx="8" fill="#c98a0b" {L}/>
  <rect x="18" y="18" width="134" height="104" rx="3" fill="#bdebff" {T}/>
  <circle cx="118" cy="46" r="14" fill="#ffe88a" stroke="#ffc928" stroke-width="3"/>
  <path d="M18 100 C44 70 70 74 92 96 C108 80 130 76 152 92 L152 122 L18 122 Z" fill="#5cc236" {T}/>
  <path d="M18 112 C54 98 100 104 152 110 L152 122 L18 122 Z" fill="#3a8f22"/>
  <rect x="10" y="9" width="60" height="5" rx="2.5" {HI}/>
"""),
    "lamp": (80, 200, "a standing lamp with a warm shade", f"""
  <ellipse cx="40" cy="192" rx="28" ry="7" fill="#5e6a76" {L}/>
  <rect x="36" y="56" width="8" height="134" rx="3" fill="#9aa6b2" {T}/>
  <path d="M14 60 L26 8 L54 8 L66 60 Z" fill="#ffe88a" {L}/>
  <path d="M20 50 L60 50" stroke="#ffc928" stroke-width="5"/>
  <path d="M28 14 L22 44" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>
"""),
    "sofa": (200, 110, "a plump two-seat sofa", f"""
  <path d="M28 60 L28 22 Q28 8 42 8 L158 8 Q172 8 172 22 L172 60 Z" fill="#3da5f5" {L}/>
  <path d="M8 52 Q8 38 22 38 Q36 38 36 52 L36 62 L164 62 L164 52 Q164 38 178 38 Q192 38 192 52 L192 92 L8 92 Z" fill="#3da5f5" {L}/>
  <rect x="36" y="58" width="64" height="22" rx="8" fill="#7fd0ff" {T}/>
  <rect x="100" y="58" width="64" height="22" rx="8" fill="#7fd0ff" {T}/>
  <path d="M100 14 L100 58" stroke="#1f6fbf" stroke-width="3"/>
  <path d="M20 92 L20 106 M180 92 L180 106" stroke="{OUT}" stroke-width="7" stroke-linecap="round"/>
  <path d="M44 16 L88 16" stroke="#ffffff" stroke-opacity="0.5" stroke-width="6" stroke-linecap="round"/>
"""),
    "bookshelf": (100, 200, "a tall bookshelf full of books", f"""
  <rect x="4" y="4" width="92" height="192" rx="5" fill="#b97a3d" {L}/>
  <rect x="12" y="12" width="76" height="176" fill="#7a4a22"/>
  <path d="M12 70 L88 70 M12 130 L88 130" stroke="#b97a3d" stroke-width="7"/>
  <rect x="16" y="28" width="12" height="38" fill="#e8401c" {T}/><rect x="30" y="22" width="10" height="44" fill="#ffc928" {T}/>
  <rect x="42" y="30" width="14" height="36" fill="#3da5f5" {T}/><path d="M58 66 L70 30 L80 34 L68 66 Z" fill="#46b04a" {T}/>
  <rect x="16" y="90" width="14" height="36" fill="#9b3fd1" {T}/><rect x="32" y="86" width="12" height="40" fill="#ff8a1e" {T}/>
  <circle cx="66" cy="110" r="15" fill="#bdebff" {T}/><rect x="56" y="122" width="20" height="5" fill="#5e6a76"/>
  <rect x="18" y="150" width="16" height="34" fill="#46b04a" {T}/><rect x="36" y="146" width="12" height="38" fill="#e8401c" {T}/>
  <rect x="50" y="152" width="14" height="32" fill="#3da5f5" {T}/><rect x="66" y="148" width="12" height="36" fill="#ffc928" {T}/>
  <rect x="8" y="6" width="30" height="4" rx="2" {HI}/>
"""),
    "clock": (110, 110, "a round wall clock", f"""
  <circle cx="55" cy="55" r="50" fill="#e8401c" {L}/>
  <circle cx="55" cy="55" r="38" fill="#fff8e8" {T}/>
  <path d="M55 23 L55 30 M55 80 L55 87 M23 55 L30 55 M80 55 L87 55" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>
  <path d="M55 55 L55 34 M55 55 L70 64" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>
  <circle cx="55" cy="55" r="5" fill="{OUT}"/>
  <path d="M24 36 A36 36 0 0 1 44 18" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>
"""),
    "curtains": (200, 190, "curtains on a rod, drawn open to the sides", f"""
  <rect x="4" y="6" width="192" height="10" rx="5" fill="#c98a0b" {L}/>
  <circle cx="8" cy="11" r="8" fill="#ffc928" {T}/><circle cx="192" cy="11" r="8" fill="#ffc928" {T}/>
  <path d="M14 16 L62 16 C56 60 50 110 60 184 L14 184 Z" fill="#ff4d6d" {L}/>
  <path d="M186 16 L138 16 C144 60 150 110 140 184 L186 184 Z" fill="#ff4d6d" {L}/>
  <path d="M28 20 L28 180 M44 20 C40 80 40 130 46 180 M172 20 L172 180 M156 20 C160 80 160 130 154 180"
        fill="none" stroke="#c2274a" stroke-width="3"/>
  <path d="M10 110 L66 104 M190 110 L134 104" stroke="#ffc928" stroke-width="7" stroke-linecap="round"/>
"""),
    "table": (160, 90, "a little round coffee table with a cup", f"""
  <ellipse cx="80" cy="34" rx="74" ry="16" fill="#e0aa6e" {L}/>
  <path d="M6 34 L6 42 C6 52 154 52 154 42 L154 34" fill="#b97a3d" {L}/>
  <path d="M34 50 L26 86 M126 50 L134 86 M80 54 L80 84" stroke="{OUT}" stroke-width="7" stroke-linecap="round"/>
  <path d="M34 50 L26 86 M126 50 L134 86 M80 54 L80 84" stroke="#b97a3d" stroke-width="3" stroke-linecap="round"/>
  <path d="M64 12 L96 12 L92 32 L68 32 Z" fill="#ffffff" {T}/>
  <path d="M96 16 C106 16 106 28 94 28" fill="none" {T}/>
  <path d="M74 8 C72 2 78 0 76 -4" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>
  <ellipse cx="50" cy="28" rx="24" ry="4" {HI}/>
"""),
    "shelf": (200, 90, "a wall shelf with a teddy and jars", f"""
  <rect x="4" y="70" width="192" height="14" rx="4" fill="#b97a3d" {L}/>
  <path d="M30 84 L40 84 L34 90 Z M160 84 L170 84 L166 90 Z" fill="#7a4a22"/>
  <circle cx="48" cy="34" r="9" fill="#c98a0b" {T}/><circle cx="72" cy="34" r="9" fill="#c98a0b" {T}/>
  <circle cx="60" cy="44" r="18" fill="#e0aa6e" {T}/><ellipse cx="60" cy="64" rx="20" ry="8" fill="#e0aa6e" {T}/>
  <circle cx="54" cy="42" r="2.5" fill="{OUT}"/><circle cx="66" cy="42" r="2.5" fill="{OUT}"/>
  <ellipse cx="60" cy="50" rx="5" ry="3.5" fill="#7a4a22"/>
  <rect x="104" y="34" width="30" height="36" rx="6" fill="#bdebff" {T}/><rect x="102" y="28" width="34" height="8" rx="3" fill="#e8401c" {T}/>
  <rect x="146" y="44" width="26" height="26" rx="5" fill="#ffe88a" {T}/><rect x="144" y="38" width="30" height="8" rx="3" fill="#46b04a" {T}/>
"""),
    "globe": (110, 170, "a desk globe on a stand", f"""
  <ellipse cx="55" cy="162" rx="34" ry="7" fill="#7a4a22" {L}/>
  <path d="M55 154 L55 118" stroke="{OUT}" stroke-width="9" stroke-linecap="round"/>
  <path d="M55 154 L55 118" stroke="#c98a0b" stroke-width="4"/>
  <path d="M18 28 A48 48 0 0 0 92 108" fill="none" stroke="#c98a0b" stroke-width="6" stroke-linecap="round"/>
  <circle cx="55" cy="64" r="44" fill="#3fa9f5" {L}/>
  <path d="M28 40 C40 34 52 44 46 58 C40 70 54 76 50 92 C40 90 26 72 24 54 Z" fill="#5cc236" {T}/>
  <path d="M66 28 C80 30 92 44 94 58 C84 62 74 50 64 46 Z M70 78 C80 76 88 80 84 92 C76 96 68 90 70 78 Z" fill="#5cc236" {T}/>
  <ellipse cx="40" cy="38" rx="12" ry="7" {HI}/>
"""),
    "aquarium": (170, 150, "a fish tank on a little cabinet", f"""
  <rect x="14" y="108" width="142" height="38" rx="5" fill="#b97a3d" {L}/>
  <rect x="8" y="14" width="154" height="96" rx="8" fill="#7fd8d0" fill-opacity="0.9" {L}/>
  <path d="M12 30 L158 30" stroke="#1f6fbf" stroke-width="2" stroke-opacity="0.5"/>
  <path d="M14 104 C30 96 40 100 56 96 C76 92 100 100 120 96 C136 92 146 98 156 96 L156 106 L14 106 Z" fill="#e6c88a"/>
  <path d="M36 104 C30 84 40 70 34 52 M44 104 C50 86 42 72 48 60" fill="none" stroke="#3a8f22" stroke-width="4" stroke-linecap="round"/>
  <path d="M78 58 C88 46 108 48 114 58 C108 68 88 70 78 58 Z M114 58 L126 48 L126 68 Z" fill="#ff8a1e" {T}/>
  <circle cx="88" cy="56" r="2.5" fill="{OUT}"/>
  <path d="M120 84 C126 78 136 78 140 84 C136 90 126 90 120 84 Z M140 84 L148 78 L148 90 Z" fill="#ffd23f" {T}/>
  <circle cx="70" cy="40" r="4" fill="none" stroke="#ffffff" stroke-width="2"/><circle cx="76" cy="26" r="3" fill="none" stroke="#ffffff" stroke-width="2"/>
  <rect x="16" y="18" width="8" height="60" rx="4" {HI}/>
"""),
    "guitar": (80, 200, "a guitar leaning upright", f"""
  <rect x="33" y="8" width="14" height="100" rx="3" fill="#7a4a22" {L}/>
  <rect x="30" y="2" width="20" height="22" rx="4" fill="#5a3418" {T}/>
  <path d="M40 100 C14 100 8 122 18 136 C4 150 8 194 40 194 C72 194 76 150 62 136 C72 122 66 100 40 100 Z" fill="#ff8a1e" {L}/>
  <circle cx="40" cy="146" r="12" fill="#5a3418" {T}/>
  <rect x="28" y="170" width="24" height="7" rx="3" fill="#5a3418"/>
  <path d="M37 24 L37 172 M43 24 L43 172" stroke="#f3e2c0" stroke-width="1.2"/>
  <path d="M22 116 C18 124 20 132 24 136" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>
"""),
    "trophy": (100, 150, "a golden trophy on a pedestal", f"""
  <rect x="18" y="122" width="64" height="24" rx="4" fill="#7a4a22" {L}/>
  <rect x="38" y="96" width="24" height="28" fill="#c98a0b" {T}/>
  <path d="M12 20 C0 20 0 52 30 60 M88 20 C100 20 100 52 70 60" fill="none" stroke="{OUT}" stroke-width="9" stroke-linecap="round"/>
  <path d="M12 20 C0 20 0 52 30 60 M88 20 C100 20 100 52 70 60" fill="none" stroke="#ffc928" stroke-width="4" stroke-linecap="round"/>
  <path d="M18 8 L82 8 C82 64 66 92 50 96 C34 92 18 64 18 8 Z" fill="#ffc928" {L}/>
  <path d="M50 26 L56 40 L70 40 L59 49 L63 63 L50 55 L37 63 L41 49 L30 40 L44 40 Z" fill="#fff6c8" {T}/>
  <path d="M28 14 C28 40 32 58 40 72" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="6" stroke-linecap="round"/>
"""),
    "rocket": (90, 170, "a toy rocket on its fins", f"""
  <path d="M45 4 C70 24 74 70 68 130 L22 130 C16 70 20 24 45 4 Z" fill="#f4f6f8" {L}/>
  <path d="M45 4 C56 13 62 24 65 34 L25 34 C28 24 34 13 45 4 Z" fill="#e8401c" {T}/>
  <circle cx="45" cy="66" r="14" fill="#3fa9f5" {L}/><circle cx="41" cy="62" r="4" {HI}/>
  <path d="M22 96 L4 132 L4 150 L24 132 Z M68 96 L86 132 L86 150 L66 132 Z" fill="#e8401c" {L}/>
  <path d="M30 130 L60 130 L54 146 L36 146 Z" fill="#9aa6b2" {T}/>
  <path d="M38 146 C36 156 42 160 45 168 C48 160 54 156 52 146 Z" fill="#ffd23f" stroke="#ff8a1e" stroke-width="2"/>
  <path d="M30 44 C28 70 28 100 30 120" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" stroke-linecap="round"/>
"""),
}

ROOM = svg(880, 1180, "the hero's room: back wall with a window, wooden floor in front", f"""
  <defs>
    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffe2b8"/><stop offset="1" stop-color="#ffd29a"/>
    </linearGradient>
    <linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#c98a4f"/><stop offset="1" stop-color="#a8683a"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="880" height="1180" rx="30" fill="url(#wall)"/>
  <path d="M40 0 L40 750 M120 0 L120 750 M200 0 L200 750 M280 0 L280 750 M360 0 L360 750 M440 0 L440 750 M520 0 L520 750 M600 0 L600 750 M680 0 L680 750 M760 0 L760 750 M840 0 L840 750"
        stroke="#ffffff" stroke-opacity="0.25" stroke-width="14"/>
  <rect x="0" y="700" width="880" height="50" fill="#e0aa6e" {L}/>
  <path d="M0 750 L880 750 L880 1150 Q880 1180 850 1180 L30 1180 Q0 1180 0 1150 Z" fill="url(#floor)"/>
  <path d="M0 820 L880 820 M0 900 L880 900 M0 990 L880 990 M0 1090 L880 1090" stroke="#8b5a2b" stroke-width="4"/>
  <path d="M180 750 L160 820 M520 750 L540 820 M330 820 L310 900 M700 820 L720 900 M120 900 L90 990 M460 900 L470 990 M260 990 L230 1090 M640 990 L660 1090 M420 1090 L410 1180"
        stroke="#8b5a2b" stroke-width="4"/>
  <rect x="310" y="150" width="260" height="300" rx="16" fill="#ffffff" {L}/>
  <rect x="326" y="166" width="228" height="268" rx="8" fill="#8fd6ff"/>
  <circle cx="500" cy="220" r="26" fill="#ffe88a"/>
  <path d="M326 380 C380 340 430 350 470 380 C500 360 530 356 554 370 L554 434 L326 434 Z" fill="#5cc236"/>
  <path d="M440 166 L440 434 M326 300 L554 300" stroke="#ffffff" stroke-width="12"/>
  <rect x="296" y="444" width="288" height="22" rx="8" fill="#ffffff" {L}/>
  <rect x="0" y="0" width="880" height="1180" rx="30" fill="none" {L}/>
""")

STORE = {
    # the selection frame behind the selected card's picture (nine-sliced)
    "ui_store_select": svg(100, 100, "a glowing gold frame around the selected card", """
  <rect x="4" y="4" width="92" height="92" rx="26" fill="#fff6c8"/>
  <rect x="4" y="4" width="92" height="92" rx="26" fill="none" stroke="#ffc928" stroke-width="8"/>
  <rect x="4" y="4" width="92" height="92" rx="26" fill="none" stroke="#c98a0b" stroke-width="2"/>
""", ' data-border="32 32 32 32"'),
    "ui_dot_on": svg(40, 40, "page dot, current page", f'  <circle cx="20" cy="20" r="16" fill="#ffc928" {L}/>\n'),
    "ui_dot_off": svg(40, 40, "page dot, other page", '  <circle cx="20" cy="20" r="12" fill="#d9b77a" stroke="#8b5a2b" stroke-width="3"/>\n'),
    "ui_arrow_left": svg(100, 100, "arrow to the previous page", """
  <path d="M66 16 L30 50 L66 84" fill="none" stroke="#2b1d14" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M66 16 L30 50 L66 84" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>
"""),
    "ui_arrow_right": svg(100, 100, "arrow to the next page", """
  <path d="M34 16 L70 50 L34 84" fill="none" stroke="#2b1d14" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M34 16 L70 50 L34 84" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>
"""),
}


def main():
    (SPRITES / "deco").mkdir(parents=True, exist_ok=True)
    for name, (w, h, note, body) in DECORATIONS.items():
        (SPRITES / "deco" / f"{name}.svg").write_text(svg(w, h, note, body.lstrip("\n")))
    (SPRITES / "ui_room.svg").write_text(ROOM)
    for name, text in STORE.items():
        (SPRITES / f"{name}.svg").write_text(text)
    print(f"wrote {len(DECORATIONS)} decorations, the room and {len(STORE)} store pieces to {SPRITES}")


if __name__ == "__main__":
    main()
