#!/usr/bin/env python3
"""Writes the choice tables' line templates (data/templates/ChoiceTable*.tpl.json: a game type, a
championship game type with its progress bar, an opponent, a venue, a pattern-practice game type, a
name part, a settings page and a found host) and the small pictures their lines name
(data/textures/choices/*.png: flat colours with a simple mark, made here with the standard library),
which the menu scene's texture cache loads, and the competition summary card's slide animation
(data/anim/OnlineTableSummary.*: "SlideOut" runs the slide fraction from 0 to 1 over 0.4 s and sets the
make-visible flag half way). Run it again after changing it (--check: exit 1 when a
committed file differs).
"""
import pathlib
import struct
import sys
import zlib

from content_tree import template
from written_files import write_or_check

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
TEMPLATES = DATA / "templates"
PICTURES = DATA / "textures" / "choices"
LAYER = 5

# Every line is a button this wide and high; the list screens space them 0.26 apart.
LINE_WIDTH = 2.2
LINE_HEIGHT = 0.22
PICTURE = 0.18

WHITE = [1, 1, 1, 1]
TEXT = [1, 1, 1, 1]
GAME_TYPE_FACE = [0.16, 0.36, 0.72, 1]
OPPONENT_FACE = [0.55, 0.24, 0.22, 1]
LOCATION_FACE = [0.18, 0.5, 0.3, 1]
PATTERN_FACE = [0.42, 0.3, 0.62, 1]
SETTINGS_FACE = [0.3, 0.34, 0.42, 1]
MARK_GOLD = [1, 0.82, 0.2, 1]


def quad(name, position, scale, colour):
    return {"name": name, "layer": LAYER, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": colour}}]}


def text(name, position, value, size=0.065, colour=TEXT, widget=False):
    components = [{"type": "TextMesh", "text": value, "characterSize": size, "color": colour}]
    if widget:
        # A line's own text field (a button's texts are the button's).
        components.append({"type": "TextureText2D3D", "m_ManualTurnOnOff": True})
    return {"name": name, "layer": LAYER, "position": position, "components": components}


def line_button(parts):
    """The line's button, "Button01": its touch area the whole line, its parts as given."""
    return {"name": "Button01", "layer": LAYER, "position": [0, 0, 0],
            "components": [{"type": "BoxCollider", "size": [LINE_WIDTH, LINE_HEIGHT, 0]},
                           {"type": "MenuButtonMeshScrollable"}],
            "children": parts}


def face(name, colour):
    return quad(name, [0, 0, 0.01], [LINE_WIDTH, LINE_HEIGHT, 1], colour)


def picture(name, x, size=PICTURE, colour=WHITE):
    return quad(name, [x, 0, 0], [size, size, 1], colour)


LEFT = -LINE_WIDTH / 2 + 0.14


def line(name, about, children):
    return {"format": "zp-template/1", "about": about,
            "object": {"name": name, "layer": LAYER, "components": [{"type": "TableLine"}], "children": children}}


def game_type():
    return line("ChoiceTableGameType",
                "A choice line of a game type: the button \"Button01\" (the whole line) with its face \"Texture0\", "
                "the badge \"Texture1\" at its left, the completed mark \"Texture2\" at its right and the name "
                "\"Text0\". Written by scripts/make_choice_tables.py.",
                [line_button([face("Texture0", GAME_TYPE_FACE), picture("Texture1", LEFT),
                              picture("Texture2", LINE_WIDTH / 2 - 0.12, 0.1, MARK_GOLD),
                              text("Text0", [LEFT + 0.16, 0.03, 0], "Game type")])])


def championship():
    t = game_type()
    t["object"]["name"] = "ChoiceTableChampionship"
    t["about"] = ("A choice line of a championship game type: the game-type line and, over the button's right half, "
                  "the progress bar of the stages won. Written by scripts/make_choice_tables.py.")
    bar = template("IndicatorProgressBar")
    bar["name"] = "Progress"
    bar["position"] = [0.45, -0.055, -0.02]
    t["object"]["children"].append(bar)
    return t


def opponent():
    return line("ChoiceTableOpponent",
                "A choice line of a computer opponent: the button \"Button01\" with the portrait \"Texture0\", the "
                "rank medal \"Texture1\", the game-type badge \"Texture2\" at its right, its face \"Texture3\", the "
                "name \"Text0\" and the experience \"Text1\". Written by scripts/make_choice_tables.py.",
                [line_button([picture("Texture0", LEFT), picture("Texture1", LEFT + 0.2, 0.1, MARK_GOLD),
                              picture("Texture2", LINE_WIDTH / 2 - 0.14), face("Texture3", OPPONENT_FACE),
                              text("Text0", [LEFT + 0.32, 0.03, 0], "Opponent"),
                              text("Text1", [0.3, 0.03, 0], "XP: 0", 0.055)])])


def location():
    return line("ChoiceTableLocation",
                "A choice line of a venue: the button \"Button01\" with its face \"Texture0\" (the venue's picture "
                "goes to its second material) and the venue's name \"Text0\". Written by "
                "scripts/make_choice_tables.py.",
                [line_button([face("Texture0", LOCATION_FACE), text("Text0", [LEFT - 0.05, 0.03, 0], "Venue")])])


def pattern():
    return line("ChoiceTablePattern",
                "A choice line of a pattern-practice game type: the button \"Button01\" with the game type's picture "
                "\"Texture0\", its face \"Texture1\" and the name \"Text0\"; the line's texts \"Text0\" (the frames "
                "target) and \"Text1\" (the score) over its right half. Written by scripts/make_choice_tables.py.",
                [line_button([picture("Texture0", LEFT), face("Texture1", PATTERN_FACE),
                              text("Text0", [LEFT + 0.16, 0.03, 0], "Game type")]),
                 text("Text0", [0.1, 0.03, -0.02], "First to: 0", 0.055, widget=True),
                 text("Text1", [0.75, 0.03, -0.02], "0 : 0", 0.055, widget=True)])


def name_part():
    return line("ChoiceTableNamePart",
                "A name-builder line: one name part \"Text0\" on a plain backing. Written by "
                "scripts/make_choice_tables.py.",
                [quad("Back", [0, 0, 0.02], [0.9, 0.2, 1], [0.14, 0.16, 0.24, 1]),
                 text("Text0", [-0.4, 0.03, 0], "Part", widget=True)])


def settings_page():
    return line("ChoiceTableSettingsPage",
                "A settings page line: the line picture \"Texture0\" behind the page's button \"Button01\" "
                "(face \"Texture0\", text \"Text0\"). Written by scripts/make_choice_tables.py.",
                [{**quad("Texture0", [0, 0, 0.03], [0.9, 0.24, 1], [0.12, 0.14, 0.2, 1]),
                  "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": [0.12, 0.14, 0.2, 1]}},
                                 {"type": "TextureText2D3D", "m_ManualTurnOnOff": True}]},
                 {"name": "Button01", "layer": LAYER, "position": [0, 0, 0],
                  "components": [{"type": "BoxCollider", "size": [0.8, 0.18, 0]}, {"type": "MenuButtonMeshScrollable"}],
                  "children": [quad("Texture0", [0, 0, 0.01], [0.8, 0.18, 1], SETTINGS_FACE),
                               text("Text0", [-0.3, 0.03, 0], "Page", 0.06)]}])


def host():
    return line("ChoiceTableHost",
                "A found host's line: the line picture \"Texture0\", the host's name \"Text0\" and the button "
                "\"Button01\" over the whole line. Written by scripts/make_choice_tables.py.",
                [{**quad("Texture0", [0, 0, 0.03], [LINE_WIDTH, LINE_HEIGHT, 1], [0.14, 0.16, 0.24, 1]),
                  "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": [0.14, 0.16, 0.24, 1]}},
                                 {"type": "TextureText2D3D", "m_ManualTurnOnOff": True}]},
                 text("Text0", [LEFT - 0.05, 0.03, -0.02], "Host", widget=True),
                 line_button([quad("Texture0", [0, 0, 0.02], [LINE_WIDTH, LINE_HEIGHT, 1], [0.2, 0.24, 0.34, 1])])])


ANIM = DATA / "anim"
SLIDE_SECONDS = 0.4


def summary_animation():
    controller = {
        "format": "zp-anim-controller/1",
        "about": "The competition summary card: SlideOut slides its buttons out and stays out; Stop rests it. "
                 "Written by scripts/make_choice_tables.py.",
        "parameters": ["SlideOut", "Stop"],
        "layers": [{"name": "Base", "default": "Rest",
                    "states": [{"name": "Rest", "tag": "Stop"},
                               {"name": "Out", "clip": "clip:OnlineTableSummarySlideOut"}],
                    "transitions": [{"from": "Any", "to": "Out", "trigger": "SlideOut"},
                                    {"from": "Any", "to": "Rest", "trigger": "Stop"}]}],
    }
    clip = {
        "format": "zp-anim-clip/1",
        "about": "The summary card's buttons slide from the middle to their places; the full-table button shows "
                 "half way. Written by scripts/make_choice_tables.py.",
        "length": SLIDE_SECONDS,
        "curves": [{"path": "", "prop": "OnlineTableSummaryController.m_AnimationFrac",
                    "keys": [[0, 0], [SLIDE_SECONDS, 1]]},
                   {"path": "", "prop": "OnlineTableSummaryController.m_AnimationMakeVisible",
                    "keys": [[0, 0], [SLIDE_SECONDS / 2, 0], [SLIDE_SECONDS / 2 + 0.01, 1], [SLIDE_SECONDS, 1]]}],
    }
    return {ANIM / "OnlineTableSummary.ctl.json": controller, ANIM / "OnlineTableSummarySlideOut.clip.json": clip}


TEMPLATE_MAKERS = [game_type, championship, opponent, location, pattern, name_part, settings_page, host]


# ---- Pictures: flat colours, each with a simple light mark so that two of one colour still differ ----

def png(width, height, pixels):
    """A PNG file of RGBA rows (top row first)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def flat(colour, mark, size=32):
    """A square of the colour with a mark: "ring", "bar", "dot" or "stripes"."""
    r, g, b = colour
    light = (min(255, r + 110), min(255, g + 110), min(255, b + 110))
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d2 = (x - c) ** 2 + (y - c) ** 2
            on = {"ring": (size * 0.28) ** 2 <= d2 <= (size * 0.4) ** 2,
                  "dot": d2 <= (size * 0.2) ** 2,
                  "bar": abs(y - c) <= size * 0.1,
                  "stripes": (x + y) % 8 < 3}[mark]
            row.extend((*(light if on else (r, g, b)), 255))
        rows.append(row)
    return png(size, size, rows)


PICTURE_TABLE = {
    "Badge_GameType_8Ball": ((20, 20, 24), "dot"),
    "Badge_GameType_8Ball_USA": ((30, 40, 150), "dot"),
    "Badge_GameType_9Ball": ((220, 190, 30), "ring"),
    "Badge_GameType_10Ball": ((25, 45, 120), "ring"),
    "FE_Location_Garage": ((110, 90, 70), "bar"),
    "FE_Location_Stadium": ((30, 140, 60), "bar"),
    "FE_Location_Gamesroom": ((120, 40, 30), "bar"),
    "FE_Location_Germany": ((200, 160, 40), "bar"),
    "FE_Location_Poolhallone": ((60, 60, 110), "bar"),
    "FE_Location_China": ((180, 30, 30), "stripes"),
    "FE_Location_Poolclub": ((20, 110, 70), "stripes"),
    "FE_Location_Penthouse": ((150, 120, 170), "stripes"),
    "8BallMain": ((20, 20, 24), "ring"),
    "9BallMain": ((220, 190, 30), "dot"),
    "10BallMain": ((25, 45, 120), "dot"),
}
# The eight opponents' portraits: one hue each, warmer with rank.
for rank in range(1, 9):
    PICTURE_TABLE[f"Opponent_Rank{rank}"] = ((60 + rank * 20, 150 - rank * 10, 200 - rank * 20), "ring")


def pictures():
    return {PICTURES / f"{name}.png": flat(colour, mark) for name, (colour, mark) in sorted(PICTURE_TABLE.items())}


def main():
    outputs = {}
    for make in TEMPLATE_MAKERS:
        made = make()
        outputs[TEMPLATES / f"{made['object']['name']}.tpl.json"] = made
    outputs.update(summary_animation())
    status = write_or_check(outputs, "scripts/make_choice_tables.py")
    checking = "--check" in sys.argv[1:]
    if not checking:
        PICTURES.mkdir(parents=True, exist_ok=True)
    for path, data in pictures().items():
        if checking:
            if not path.exists() or path.read_bytes() != data:
                print(f"{path} differs from what scripts/make_choice_tables.py writes", file=sys.stderr)
                status = 1
        else:
            path.write_bytes(data)
    return status


if __name__ == "__main__":
    sys.exit(main())
