#!/usr/bin/env python3
"""Writes the venue content from one room kit: data/venues/venues.json (the venue loader's editor
data) and data/venues/bundles/*.bundle.json (each venue's template and the ball sets, in the scene
file format). Every venue is the same kit (floor, four walls, lamps over the table, a light, its
own dressing pieces and optional spotlight flares) with its own parameters.

  scripts/make_venues.py          rewrites the files
  scripts/make_venues.py --check  fails (exit 1) when the committed files differ from the kit
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
VENUES = ROOT / "data" / "venues"

# The table stands on the floor at y 0 with its bed at 2.626 ft; the camera box holds every preset
# pose, so the walls stand just outside it.
TABLE_BED_Y = 2.626
BOX_LOW = [-9.0, 2.8, -12.0]
BOX_HIGH = [9.0, 14.0, 12.0]
BALL_RADIUS = 0.09375
BALL_NAMES = ["OneBall", "TwoBall", "ThreeBall", "FourBall", "FiveBall", "SixBall", "SevenBall",
              "EightBall", "NineBall", "TenBall", "ElevenBall", "TwelveBall", "ThirteenBall",
              "FourteenBall", "FifteenBall", "CueBall"]

# name, prefix, colours (popup, hud, chalk top), floor, wall, lamp, light (intensity, colour),
# the lamps (count), the dressing pieces (name, position, size, colour), spotlight flares,
# material changes (renderers, material name, colour).
KIT = [
    dict(name="PrePenthouse", prefix="Penthouse", popup=[0.16, 0.14, 0.22, 0.94], hud=[0.12, 0.1, 0.18, 0.9],
         chalk=[0.55, 0.7, 0.95, 1], floor=[0.62, 0.6, 0.58, 1], wall=[0.85, 0.86, 0.9, 1],
         lamp=[0.95, 0.95, 1.0, 1], light=(0.8, [1.0, 0.98, 0.95, 1]), lamps=1,
         pieces=[("Window", [0, 6, 11.5], [16, 8, 0.2], [0.45, 0.65, 0.9, 1])], flares=[],
         changes=[]),
    dict(name="PreChina", prefix="China", popup=[0.3, 0.05, 0.05, 0.94], hud=[0.25, 0.04, 0.04, 0.9],
         chalk=[0.95, 0.75, 0.3, 1], floor=[0.35, 0.12, 0.08, 1], wall=[0.6, 0.12, 0.1, 1],
         lamp=[1.0, 0.45, 0.2, 1], light=(0.75, [1.0, 0.85, 0.7, 1]), lamps=1, lampName="Lantern",
         pieces=[("Screen", [-8, 4, 0], [0.3, 6, 8], [0.8, 0.6, 0.25, 1])], flares=[],
         changes=[(["China_Screen"], "China_Gold", [0.85, 0.65, 0.2, 1])]),
    dict(name="PreGarageBig", prefix="Garage", popup=[0.12, 0.12, 0.12, 0.94], hud=[0.1, 0.1, 0.1, 0.9],
         chalk=[0.8, 0.8, 0.8, 1], floor=[0.32, 0.32, 0.33, 1], wall=[0.42, 0.4, 0.38, 1],
         lamp=[0.9, 0.95, 0.85, 1], light=(0.6, [0.85, 0.9, 1.0, 1]), lamps=1,
         pieces=[("Door", [0, 5, -11.5], [12, 10, 0.2], [0.3, 0.33, 0.36, 1])], flares=[], changes=[]),
    dict(name="PreGarageBigDay", prefix="Garage", popup=[0.2, 0.2, 0.18, 0.94], hud=[0.16, 0.16, 0.14, 0.9],
         chalk=[0.85, 0.85, 0.75, 1], floor=[0.4, 0.4, 0.4, 1], wall=[0.55, 0.53, 0.5, 1],
         lamp=[0.9, 0.95, 0.85, 1], light=(0.9, [1.0, 1.0, 0.95, 1]), lamps=1,
         pieces=[("Door", [0, 5, -11.5], [12, 10, 0.2], [0.75, 0.8, 0.85, 1])], flares=[], changes=[]),
    dict(name="PreGermany", prefix="Bar", popup=[0.18, 0.1, 0.05, 0.94], hud=[0.14, 0.08, 0.04, 0.9],
         chalk=[0.95, 0.8, 0.45, 1], floor=[0.3, 0.18, 0.1, 1], wall=[0.45, 0.3, 0.18, 1],
         lamp=[1.0, 0.85, 0.5, 1], light=(0.7, [1.0, 0.9, 0.75, 1]), lamps=2,
         pieces=[("Counter", [-7.5, 1.75, 0], [1.5, 3.5, 10], [0.35, 0.2, 0.1, 1])], flares=[], changes=[]),
    dict(name="PrePoolClub", prefix="Club", popup=[0.05, 0.15, 0.1, 0.94], hud=[0.04, 0.12, 0.08, 0.9],
         chalk=[0.55, 0.95, 0.7, 1], floor=[0.12, 0.2, 0.15, 1], wall=[0.18, 0.3, 0.22, 1],
         lamp=[0.9, 1.0, 0.9, 1], light=(0.7, [0.95, 1.0, 0.95, 1]), lamps=1,
         pieces=[("Sofa", [7.5, 1.2, 4], [2.5, 2.4, 6], [0.5, 0.15, 0.12, 1])], flares=[], changes=[]),
    dict(name="PrePoolHall", prefix="Hall", popup=[0.1, 0.08, 0.15, 0.94], hud=[0.08, 0.06, 0.12, 0.9],
         chalk=[0.75, 0.65, 0.95, 1], floor=[0.2, 0.18, 0.25, 1], wall=[0.3, 0.26, 0.38, 1],
         lamp=[0.95, 0.9, 1.0, 1], light=(0.7, [0.95, 0.92, 1.0, 1]), lamps=1,
         pieces=[("Tables", [-7.5, 1.4, 0], [4.5, 2.8, 9], [0.1, 0.35, 0.2, 1])], flares=[], changes=[]),
    dict(name="PreGamesRoom", prefix="Games", popup=[0.08, 0.12, 0.2, 0.94], hud=[0.06, 0.1, 0.16, 0.9],
         chalk=[0.55, 0.75, 0.95, 1], floor=[0.15, 0.18, 0.28, 1], wall=[0.22, 0.28, 0.42, 1],
         lamp=[0.85, 0.9, 1.0, 1], light=(0.7, [0.9, 0.95, 1.0, 1]), lamps=1,
         pieces=[("Machines", [7.5, 3, -6], [2, 6, 6], [0.25, 0.1, 0.45, 1])],
         flares=[("Games_Flare", [7.5, 7, -6])], changes=[]),
    dict(name="PreStadium_One", prefix="Stadium", popup=[0.02, 0.04, 0.12, 0.94], hud=[0.02, 0.03, 0.1, 0.9],
         chalk=[0.4, 0.6, 1.0, 1], floor=[0.05, 0.06, 0.12, 1], wall=[0.06, 0.08, 0.2, 1],
         lamp=[0.9, 0.95, 1.0, 1], light=(0.85, [0.9, 0.95, 1.0, 1]), lamps=1, lampName="Rig",
         roomName="Arena",
         pieces=[("Trophy_Triangle", [0, 3.5, -8], [1, 1, 1], [0.95, 0.8, 0.3, 1]),
                 ("Trophy_9ball", [0, 3.5, -8], [0.8, 1.2, 0.8], [0.95, 0.8, 0.3, 1])],
         flares=[("Stadium_Flare_Left", [-8, 12, 0]), ("Stadium_Flare_Right", [8, 12, 0])],
         changes=[]),
]


def box(name, position, size, colour, shader="Lit"):
    return {"name": name, "position": position, "scale": size,
            "components": [{"type": "MeshRenderer", "mesh": "Cube",
                            "material": {"name": name, "shader": shader, "color": colour}}]}


def room(venue):
    p = venue["prefix"]
    width, length, height = 20.0, 26.0, 15.0
    walls = [
        box("Floor", [0, -0.05, 0], [width * 2, 0.1, length * 2], venue["floor"]),
        box("WallLeft", [-width / 2, height / 2, 0], [0.2, height, length], venue["wall"]),
        box("WallRight", [width / 2, height / 2, 0], [0.2, height, length], venue["wall"]),
        box("WallHead", [0, height / 2, -length / 2], [width, height, 0.2], venue["wall"]),
        box("WallFoot", [0, height / 2, length / 2], [width, height, 0.2], venue["wall"]),
    ]
    return {"name": p + "_" + venue.get("roomName", "Room"), "children": walls}


def lamps(venue):
    # Siblings must be named apart, so a second lamp of the same name hangs from a holder of its own.
    name = venue["prefix"] + "_" + venue.get("lampName", "Lamp")
    if venue["lamps"] == 1:
        return [box(name, [0, 7.5, 0], [2.5, 0.3, 3.5], venue["lamp"], shader="Unlit")]
    return [{"name": name + end, "position": [0, 7.5, z],
             "children": [box(name, [0, 0, 0], [2.5, 0.3, 2.0], venue["lamp"], shader="Unlit")]}
            for end, z in (("Head", -2.25), ("Foot", 2.25))]


def venue_template(venue):
    intensity, colour = venue["light"]
    children = [room(venue)]
    children += lamps(venue)
    children += [box(venue["prefix"] + "_" + piece, pos, size, col) for piece, pos, size, col in venue["pieces"]]
    children.append({"name": venue["prefix"] + "_Light", "rotation": [70, 20, 0],
                     "components": [{"type": "Light", "intensity": intensity, "color": colour}]})
    for flare, pos in venue["flares"]:
        children.append({"name": flare, "position": pos, "components": [
            {"type": "LensFlare", "flare": "flare:Spot", "color": [1, 1, 1, 0.8]},
            {"type": "SpotLight", "m_Colour1": [1, 0.3, 0.3, 1], "m_Colour2": [0.3, 1, 0.3, 1],
             "m_Colour3": [0.3, 0.3, 1, 1], "m_Colour4": [1, 1, 0.3, 1], "m_fSpeed": 0.5,
             "m_FlareSlow": "flare:Spot", "m_FlareFast": "flare:SpotLow"}]})
    return {"name": venue["name"], "children": children}


def bundle(name, about, templates):
    return {"format": "zp-scene/1", "about": about, "name": name, "objects": templates}


def ball_set(name):
    return {"name": name, "components": [{"type": "BallSetContainer"}],
            "children": [{"name": ball, "components": [{"type": "SphereCollider", "radius": BALL_RADIUS},
                                                       {"type": "Ball"}]} for ball in BALL_NAMES]}


def bundle_name(template):
    return "stadium_" + template[3:].lower()


def editor_data():
    infos = []
    for v in KIT:
        infos.append({
            "m_StadiumTemplateName": v["name"],
            "m_PoolBalls_Cubemap": "cube:" + v["name"][3:],
            "m_PopupBGColour": v["popup"], "m_HudBGColour": v["hud"], "m_HudChalkTopColour": v["chalk"],
            "m_SceneObjectNamesToHideInPlanView": [v["prefix"] + "_" + v.get("lampName", "Lamp")],
            "m_MaterialChanges": [{"m_RenderersToSet": renderers,
                                   "m_MaterialToSet": {"name": material, "shader": "Lit", "color": colour}}
                                  for renderers, material, colour in v["changes"]],
            "m_ConstraintBottomFrontLeft": BOX_LOW, "m_ConstraintTopBackRight": BOX_HIGH,
        })
    return {
        "about": "Written by scripts/make_venues.py. The venue loader's editor data: ball sets (bundle and "
                 "template) and one record per venue: reflection map, colours [r,g,b,a], objects hidden in the "
                 "plan view, material swaps, and the camera box in feet (it holds every camera preset pose).",
        "m_BallsetInfo": [
            {"m_AssetBundleName": "ballset_standard", "m_TemplateNameInAssetBundle": "PreBallSet_Standard"},
            {"m_AssetBundleName": "ballset_standard", "m_TemplateNameInAssetBundle": "PreBallSet_Classic"},
        ],
        "m_StadiumInfos": infos,
    }


def files():
    out = {VENUES / "venues.json": editor_data()}
    out[VENUES / "bundles" / "ballset_standard.bundle.json"] = bundle(
        "ballset_standard", "Written by scripts/make_venues.py. The ball sets: each template holds the sixteen balls.",
        [ball_set("PreBallSet_Standard"), ball_set("PreBallSet_Classic")])
    seen = set()
    for v in KIT:
        name = bundle_name(v["name"])
        assert name not in seen
        seen.add(name)
        out[VENUES / "bundles" / (name + ".bundle.json")] = bundle(
            name, "Written by scripts/make_venues.py from the room kit: the venue " + v["name"] + ".",
            [venue_template(v)])
    return {path: json.dumps(data, indent=1) + "\n" for path, data in out.items()}


def main():
    check = "--check" in sys.argv[1:]
    wanted = files()
    bundles = VENUES / "bundles"
    stray = [p for p in bundles.glob("*.json") if p not in wanted] if bundles.exists() else []
    if check:
        bad = [str(p) for p, text in wanted.items() if not p.exists() or p.read_text() != text]
        bad += [str(p) + " (not made by the kit)" for p in stray]
        for p in bad:
            print("differs from the room kit: " + p)
        return 1 if bad else 0
    bundles.mkdir(parents=True, exist_ok=True)
    for p in stray:
        p.unlink()
    for p, text in wanted.items():
        p.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
