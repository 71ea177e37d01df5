#!/usr/bin/env python3
"""Writes the trophy cabinet screen, data/templates/TrophyCabinetScreen.tpl.json, from the shipped
trophy definitions (data/achievements.csv), so that the list the cabinet hands to the trophies
service at creation is the one the root object read at start-up; and its gallery,
data/scenes/TrophyCabinet.scene.json. The screen object "TrophyCabinet" (a MenuScreen) holds the
TrophyCabinet component and, per trophy in file order, the trophy (lit), its outline, a picture
per game type with its outline for a trophy won per game type, a name label and the touch area
"<Trophy>_Help" the cabinet's flow reads. The clear-all-trophies debug button is not part of the
shipped screen. Run this again after changing the definitions (--check: exit 1 when a committed
file differs).
"""
import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
DEFINITIONS = DATA / "achievements.csv"
TEMPLATE_OUT = DATA / "templates" / "TrophyCabinetScreen.tpl.json"
SCENE_OUT = DATA / "scenes" / "TrophyCabinet.scene.json"
LAYER = 5
SCREEN = "TrophyCabinet"
CABINET = "Cabinet"
FLASH = "anim/TrophyFlash.ctl.json"

# The pictures: plain coloured plates (won, outline) and a colour per game type.
TROPHY_COLOUR = [0.95, 0.75, 0.2, 1]
OUTLINE_COLOUR = [0.3, 0.28, 0.34, 1]
GAME_TYPE_COLOURS = {"8Ball": [0.2, 0.45, 0.95, 1], "9Ball": [0.95, 0.9, 0.25, 1], "10Ball": [0.25, 0.8, 0.4, 1]}
GAME_TYPE_OUTLINE_COLOUR = [0.22, 0.22, 0.26, 1]
BACKGROUND_COLOUR = [0.08, 0.09, 0.14, 1]

# Trophies won once (the first nine) in two rows, the nine ranks in a row of smaller medals below.
MAIN_ROWS = [(0.45, 5), (-0.2, 4)]
MAIN_SPACING = 0.66
MAIN_SIZE = 0.34
RANK_ROW_Y = -0.72
RANK_SPACING = 0.36
RANK_SIZE = 0.2


def read_definitions():
    trophies = []
    for line in DEFINITIONS.read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split(",")
        types = fields[2].split(";") if len(fields) > 2 and fields[2] else []
        trophies.append({"name": fields[0], "mesh": int(fields[1]), "types": types})
    return trophies


def plate(name, position, size, colour, manual=True, extra=()):
    return {"name": name, "layer": LAYER, "position": position, "scale": [size, size, 1],
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": colour}},
                           {"type": "TextureText2D3D", "m_ManualTurnOnOff": manual}, *extra]}


def flashing(name, position, size, colour):
    # The cabinet starts "Flash" on a trophy won since the last visit.
    return plate(name, position, size, colour,
                 extra=[{"type": "Animator", "controller": FLASH}, {"type": "AnimatorControllerSimple"}])


def label(name, position, text, size):
    return {"name": name, "layer": LAYER, "position": position,
            "components": [{"type": "TextMesh", "text": text, "characterSize": size,
                            "color": [0.9, 0.9, 0.95, 1]},
                           {"type": "TextureText2D3D"}]}


def touch_area(name, position, size):
    area = json.loads((DATA / "templates" / "DecorationTouchArea.tpl.json").read_text())["object"]
    area = copy.deepcopy(area)
    area["name"] = name
    area["position"] = position
    area["children"][0]["components"][0]["size"] = [size, size, 0]
    return area


def display_name(name):
    short = name[len("Trophy_"):] if name.startswith("Trophy_") else name
    return short.replace("Top100", " Top 100").replace("Major", " Major").replace("  ", " ").strip()


def places(count_main, count_ranks):
    spots = []
    for y, count in MAIN_ROWS:
        for i in range(count):
            spots.append(([round((i - (count - 1) / 2) * MAIN_SPACING, 4), y, 0], MAIN_SIZE))
    spots = spots[:count_main]
    for i in range(count_ranks):
        spots.append(([round((i - (count_ranks - 1) / 2) * RANK_SPACING, 4), RANK_ROW_Y, 0], RANK_SIZE))
    return spots


def screen_template(trophies):
    ranks = [t for t in trophies if t["name"].startswith("Trophy_Rank")]
    spots = places(len(trophies) - len(ranks), len(ranks))
    children = [label("Title", [-0.5, 0.9, 0], "Trophy Cabinet", 0.08)]
    cabinet_children = []
    infos = []
    for trophy, (position, size) in zip(trophies, spots):
        name = trophy["name"]
        path = f"{SCREEN}/{CABINET}"
        cabinet_children.append(flashing(name, position, size, TROPHY_COLOUR))
        cabinet_children.append(plate(name + "_Indent", [position[0], position[1], 0.01], size, OUTLINE_COLOUR))
        info = {"m_TrophyTT": f"{path}/{name}#TextureText2D3D",
                "m_TrophyIndentTT": f"{path}/{name}_Indent#TextureText2D3D"}
        if trophy["types"]:
            badges = []
            count = len(trophy["types"])
            for i, game_type in enumerate(trophy["types"]):
                badge = f"{name}_{game_type}"
                x = round(position[0] + (i - (count - 1) / 2) * size * 0.55, 4)
                y = round(position[1] - size * 0.5, 4)
                colour = GAME_TYPE_COLOURS.get(game_type, TROPHY_COLOUR)
                cabinet_children.append(flashing(badge, [x, y, -0.01], size * 0.3, colour))
                cabinet_children.append(plate(badge + "_Indent", [x, y, -0.005], size * 0.3,
                                              GAME_TYPE_OUTLINE_COLOUR))
                badges += [f"{path}/{badge}#TextureText2D3D", f"{path}/{badge}_Indent#TextureText2D3D"]
            info["m_GameTypeTTs"] = badges
        info["m_NotificationIconMeshIndex"] = trophy["mesh"]
        infos.append(info)
        label_y = round(position[1] + size * 0.5 + 0.05, 4)
        children.append(label("Label_" + name, [round(position[0] - size * 0.5, 4), label_y, 0], display_name(name),
                              0.035 if size == MAIN_SIZE else 0.025))
        children.append(touch_area(name + "_Help", [position[0], position[1], 0], size))
    cabinet = {"name": CABINET, "layer": LAYER,
               "components": [{"type": "TrophyCabinet", "m_Trophies": infos,
                               "m_AchievementParticleEffect": "GUITrophyAwarded"}],
               "children": cabinet_children}
    return {
        "format": "zp-template/1",
        "about": "The trophy cabinet screen: one trophy a line of data/achievements.csv, in its order, each lit "
                 "when won and shown as its outline when not, with its game types' pictures for a trophy won "
                 "per game type, its name and its touch area \"<Trophy>_Help\". The cabinet hands the "
                 "trophies service the same list the root object read. Written by scripts/make_trophy_cabinet.py.",
        "object": {"name": SCREEN, "layer": LAYER, "position": [1000, 0, 0],
                   "components": [{"type": "MenuScreen", "m_ButtonPrefixString": "Button"}],
                   "children": [cabinet, *children]},
    }


def scene():
    camera = {"name": "MenuCamera", "position": [1000, 0, -10],
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 1, "nearClipPlane": 0.1,
                              "farClipPlane": 100, "cullingMask": 1 << LAYER,
                              "backgroundColor": BACKGROUND_COLOUR}]}
    pools = {"name": "ScenePools", "components": [{"type": "MeshPool"}, {"type": "MaterialPool"}]}
    object_pool = {"name": "SceneObjectPool", "components": [{"type": "ObjectPool"}]}
    effects = {"name": "SceneParticleEffectHandler",
               "components": [{"type": "ParticleEffectHandler", "m_ParticleEffectsToPremake": ["GUITrophyAwarded"],
                               "m_ObjectPoolToUse": "SceneObjectPool#ObjectPool"}]}
    controller = {"name": "GalleryController",
                  "components": [{"type": "TrophyCabinetGalleryController", "m_Camera": "MenuCamera#Camera",
                                  "m_ScreenTemplate": "TrophyCabinetScreen",
                                  "m_TrophiesWon": ["Trophy_Legend", "Trophy_Singleplayer:9Ball"],
                                  "m_ParticleEffectHandler": "SceneParticleEffectHandler#ParticleEffectHandler"}]}
    return {
        "format": "zp-scene/1",
        "about": "The trophy cabinet gallery: its controller grants the trophies it names (once a profile), copies "
                 "the cabinet screen of data/templates/TrophyCabinetScreen.tpl.json into the scene and turns it "
                 "on, so the won trophies are lit (flashing the first time) and the others show their outline. "
                 "Written by scripts/make_trophy_cabinet.py. Run it with zanthpool run --window --scene "
                 "data/scenes/TrophyCabinet.scene.json --frames 100000.",
        "name": SCREEN,
        "objects": [camera, pools, object_pool, effects, controller],
    }


def main():
    trophies = read_definitions()
    outputs = {TEMPLATE_OUT: screen_template(trophies), SCENE_OUT: scene()}
    status = 0
    for path, content in outputs.items():
        text = json.dumps(content, indent=1) + "\n"
        if "--check" in sys.argv[1:]:
            if not path.exists() or path.read_text() != text:
                print(f"{path} differs from what scripts/make_trophy_cabinet.py writes", file=sys.stderr)
                status = 1
        else:
            path.write_text(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
