#!/usr/bin/env python3
"""Writes the front end's top panel, data/templates/MainPanel.tpl.json: the object "GUIMainPanel"
with its menu screen and MenuMainPanel, a top bar laid out for 16:9 (the back button and the name
bar on the left, the experience bar in the middle, the coin, ticket and chalk-boost counters and
the shop, trophy-cabinet and settings buttons on the right) that the screen fitting shrinks as one
piece on narrower screens, the highlight ring, the moving background and the panel's two cameras.
The buttons, counters, experience bar and background are copied from their shipped templates
(template files name no other templates), moved onto the panel's layers; run this again after
changing one of them (--check: exit 1 when the committed file differs).
"""
import pathlib
import sys

from content_tree import child, component, template
from written_files import write_or_check

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
TEMPLATE_OUT = DATA / "templates" / "MainPanel.tpl.json"
PANEL = "GUIMainPanel"
# The panel's widgets and its background each have a layer of their own, so that the menu screens
# between them (drawn by the menu scene's own camera) never show in the panel's cameras.
PANEL_LAYER = 9
BACKGROUND_LAYER = 8
BAR_Y = 0.86
BUTTON_SIZE = (0.18, 0.16)
TEXT_WHITE = [1, 1, 1, 1]
# The ring round the rank medal, indexed by rank (entry 0 unused: no rank).
RANK_RING_COLOURS = [
    [1, 1, 1, 1], [0.72, 0.45, 0.2, 1], [0.75, 0.75, 0.78, 1], [1, 0.84, 0.2, 1], [0.4, 0.9, 0.5, 1],
    [0.3, 0.7, 1, 1], [0.6, 0.4, 1, 1], [1, 0.45, 0.75, 1], [1, 0.35, 0.25, 1], [0.95, 0.95, 1, 1],
]
# Where each piece of the bar stands (x on the bar, 16:9), and each button's colour and label.
BUTTONS = [
    ("ButtonBack", -1.66, [0.85, 0.3, 0.25, 1], "<"),
    ("ButtonShop", 1.26, [0.25, 0.7, 0.35, 1], "$"),
    ("ButtonTrophyCabinet", 1.46, [0.85, 0.65, 0.15, 1], "T"),
    ("ButtonSettings", 1.66, [0.45, 0.45, 0.55, 1], "S"),
]
NAME_BAR_X = -1.08
XP_X = -0.3
COUNTERS = [
    ("CounterCoins", "Coins", 0.3),
    ("CounterTickets", "Tickets", 0.66),
    ("CounterChalkBoosts", "ChalkBoosts", 0.96),
]
XP_TEMPLATE = "CounterXP"


def on_layer(obj, layer):
    obj["layer"] = layer
    for child in obj.get("children", []):
        on_layer(child, layer)
    return obj


def quad(name, position, scale, colour, tt=None):
    return {"name": name, "layer": PANEL_LAYER, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": colour}},
                           {"type": "TextureText2D3D", **(tt or {})}]}


def label(name, position, text, size, colour=TEXT_WHITE, tt=None):
    return {"name": name, "layer": PANEL_LAYER, "position": position,
            "components": [{"type": "TextMesh", "text": text, "characterSize": size, "color": colour},
                           {"type": "TextureText2D3D", **(tt or {})}]}


def button(name, x, colour, text):
    b = template("WidgetButton")
    b["name"] = name
    b["position"] = [x, 0, 0]
    component(b, "BoxCollider")["size"] = [BUTTON_SIZE[0], BUTTON_SIZE[1], 0]
    picture = child(b, "Texture0")
    picture["scale"] = [BUTTON_SIZE[0], BUTTON_SIZE[1], 1]
    picture["components"][0]["material"]["color"] = colour
    caption = child(b, "Text0")
    caption["position"] = [-0.03, 0.045, 0]
    component(caption, "TextMesh").update({"text": text, "characterSize": 0.07})
    if name == "ButtonTrophyCabinet":
        # The badge of trophies not looked at yet: hidden until a count comes.
        b["children"].append({
            "name": "NewMarker", "layer": PANEL_LAYER, "position": [0.075, 0.06, -0.02],
            "components": [{"type": "MenuButtonNewMarker"}],
            "children": [quad("NewMarkerDot", [0, 0, 0], [0.07, 0.07, 1], [0.9, 0.1, 0.1, 1],
                              {"m_ManualTurnOnOff": True}),
                         label("NewMarkerText", [-0.015, 0.022, -0.01], "", 0.04, tt={"m_ManualTurnOnOff": True})],
        })
        component(b, "MenuButtonMesh")["m_ButtonNewMarker"] = "./NewMarker#MenuButtonNewMarker"
    return on_layer(b, PANEL_LAYER)


def name_bar():
    return {
        "name": "NameBar", "layer": PANEL_LAYER, "position": [NAME_BAR_X, 0, 0],
        "components": [
            {"type": "Animator", "controller": "anim/MainPanelNameBar.ctl.json"},
            {"type": "AnimatorControllerSimple"},
            {"type": "FEPlayerNameBar",
             "m_BGTT": "./BG#TextureText2D3D",
             "m_PlayerNameTT": "./PlayerName#TextureText2D3D",
             # The name's share of a 16:9 screen: the bar right of the medal.
             "m_PlayerNameMaxWidthScreenFrac": 0.14,
             "m_RankMedalTT": "./RankMedal#TextureText2D3D",
             "m_RankMedalHighlightRing": "./RankMedalRing#TextureText2D3D",
             "m_AnimatorController": ".#AnimatorControllerSimple"},
        ],
        "children": [
            quad("BG", [0, 0, 0.02], [0.78, 0.18, 1], [0.18, 0.22, 0.38, 1]),
            label("PlayerName", [-0.2, 0.04, -0.01], "", 0.085),
            quad("RankMedalRing", [-0.3, 0, 0.0], [0.2, 0.2, 1], RANK_RING_COLOURS[0],
                 {"m_ManualTurnOnOff": True, "m_SetColourTable": RANK_RING_COLOURS}),
            quad("RankMedal", [-0.3, 0, -0.01], [0.13, 0.13, 1], [1, 0.82, 0.25, 1], {"m_ManualTurnOnOff": True}),
        ],
    }


def counter(template_name, name, x):
    c = template(template_name)
    c["name"] = name
    c["position"] = [x, 0, 0]
    return on_layer(c, PANEL_LAYER)


def camera(name, mask_layer, depth, clear, background=None):
    cam = {"type": "Camera", "orthographic": True, "orthographicSize": 1, "nearClipPlane": 0.1,
           "farClipPlane": 100, "depth": depth, "cullingMask": 1 << mask_layer, "clearFlags": clear}
    if background is not None:
        cam["backgroundColor"] = background
    return {"name": name, "layer": PANEL_LAYER, "position": [0, 0, -10], "components": [cam]}


def panel_template():
    bar = {
        "name": "TopBar", "layer": PANEL_LAYER, "position": [0, BAR_Y, 0],
        # Narrower screens shrink the whole bar about the top's middle, so nothing on it overlaps.
        "components": [{"type": "MeshAspectRatioOrthoAdjuster"}],
        "children": [quad("BarBacking", [0, 0.02, 0.05], [3.56, 0.28, 1], [0.06, 0.08, 0.14, 1])]
                    + [button(n, x, colour, text) for n, x, colour, text in BUTTONS]
                    + [name_bar(), counter(XP_TEMPLATE, "XP", XP_X)]
                    + [counter(t, n, x) for t, n, x in COUNTERS],
    }
    ring = quad("HighlightRing", [0, 0, -0.2], [0.1, 0.1, 1], [1, 0.95, 0.55, 1], {"m_ManualTurnOnOff": True})
    ring["components"] += [{"type": "Animator", "controller": "anim/MainPanelHighlightRing.ctl.json"},
                           {"type": "AnimatorControllerSimple"}]
    background = on_layer(template("BackgroundMain"), BACKGROUND_LAYER)
    background["name"] = "Background"
    bar_path = "./TopBar"
    panel = {
        "type": "MenuMainPanel",
        "m_GUICamerasMain": ["./CameraPanel#Camera"],
        "m_GUICameraBG": "./CameraPanelBG#Camera",
        "m_MovingBG": "./Background/Plane#MovingBG1",
        "m_HighlightRing": "./HighlightRing#TextureText2D3D",
        "m_PlayersNameBar": f"{bar_path}/NameBar#FEPlayerNameBar",
        "m_XP": f"{bar_path}/XP#HudXP",
        "m_Coins": f"{bar_path}/Coins#HudCoins",
        "m_Tickets": f"{bar_path}/Tickets#HudTickets",
        "m_ChalkBoosts": f"{bar_path}/ChalkBoosts#HudChalkBoosts",
    }
    return {
        "format": "zp-template/1",
        "about": ("The front end's top panel (written by scripts/make_main_panel.py): its menu screen and "
                  "MenuMainPanel on \"GUIMainPanel\"; the top bar (layer 9) with \"ButtonBack\" and the name bar "
                  "(name, rank medal and its ring, animator \"MainPanelNameBar\") on the left, the experience bar, "
                  "the coin, ticket and chalk-boost counters and \"ButtonShop\", \"ButtonTrophyCabinet\" (with its "
                  "badge) and \"ButtonSettings\" on the right, fitted to the screen as one piece; the highlight "
                  "ring (\"Start\"); the moving background (layer 8); \"CameraPanel\" over the menus and "
                  "\"CameraPanelBG\" under them."),
        "object": {
            "name": PANEL, "layer": PANEL_LAYER, "position": [0, 0, 0],
            "components": [{"type": "MenuScreen"}, panel],
            "children": [camera("CameraPanelBG", BACKGROUND_LAYER, -10, "eSolidColor", [0.03, 0.03, 0.06, 1]),
                         camera("CameraPanel", PANEL_LAYER, 10, "eDepth"),
                         background, bar, ring],
        },
    }


def main():
    return write_or_check({TEMPLATE_OUT: panel_template()}, "scripts/make_main_panel.py")


if __name__ == "__main__":
    sys.exit(main())
