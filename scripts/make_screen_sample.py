#!/usr/bin/env python3
"""Writes the screen sample: data/templates/ScreenSample.tpl.json, one menu screen holding a widget
of every kind, each copied from its shipped template (data/templates) and placed on the screen, and
data/scenes/ScreenSample.scene.json, the camera, the pools and the sample's controller, which copies
the screen into the scene and turns it on. Template files name no other templates, so the copies
are written out whole; run this again after changing a template it copies (--check: exit 1 when a
committed file differs).
"""
import copy
import json
import pathlib
import sys

from content_tree import template
from written_files import write_or_check

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
SCENE_OUT = DATA / "scenes" / "ScreenSample.scene.json"
TEMPLATE_OUT = DATA / "templates" / "ScreenSample.tpl.json"
LAYER = 5
SCREEN = "ScreenSample"


def placed(obj, name, position, scale=None):
    obj["name"] = name
    obj["position"] = position
    if scale is not None:
        obj["scale"] = scale
    return obj


def quad(name, position, scale, colour, components=()):
    return {"name": name, "layer": LAYER, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": colour}}, *components]}


def label(name, position, text, size, colour=(1, 1, 1, 1)):
    return {"name": name, "layer": LAYER, "position": position,
            "components": [{"type": "TextMesh", "text": text, "characterSize": size, "color": list(colour)},
                           {"type": "TextureText2D3D"}]}


def set_text(obj, child, text):
    for c in obj.get("children", []):
        if c["name"] == child:
            for comp in c["components"]:
                if comp["type"] == "TextMesh":
                    comp["text"] = text
            return
    raise KeyError(child)


def set_colour(obj, child, colour):
    for c in obj.get("children", []):
        if c["name"] == child:
            c["components"][0]["material"]["color"] = colour
            return
    raise KeyError(child)


def button(name, position, text, colour, joypad):
    b = placed(template("WidgetButton"), name, position)
    set_text(b, "Text0", text)
    set_colour(b, "Texture0", colour)
    for comp in b["components"]:
        if comp["type"] == "MenuButtonMesh":
            comp["m_JoypadButton"] = joypad
    return b


def toggle(name, position):
    t = placed(template("WidgetToggle"), name, position)
    for comp in t["components"]:
        if comp["type"].startswith("MenuButtonMeshToggle"):
            comp["m_PersistentDataThread"] = SCREEN
            comp["m_PersistentDataName"] = "SoundOn"
    return t


def slider(name, position):
    s = placed(template("WidgetSlider"), name, position, [0.8, 1, 1])
    set_text(s, "Text00", "Volume")
    for comp in s["components"]:
        if comp["type"] == "MenuSlider":
            comp["m_PersistentDataThread"] = SCREEN
            comp["m_PersistentDataName"] = "Slider_Volume"
    return s


def selector(name, position):
    s = placed(template("SelectorList"), name, position)
    # Arrows outside the screen's button prefix: their presses step the selector, never the screen.
    for c in s["children"]:
        if c["name"] in ("ButtonDown", "ButtonUp"):
            c["name"] = "Arrow" + c["name"][len("Button"):]
    for comp in s["components"]:
        if comp["type"] == "MenuSelector":
            comp["m_ButtonDown"] = "./ArrowDown"
            comp["m_ButtonUp"] = "./ArrowUp"
            comp["m_PersistentDataThread"] = SCREEN
            comp["m_PersistentDataName"] = "GameType"
    return s


def decoration(name, position):
    d = placed(template("DecorationPanel"), name, position)
    set_text(d, "Text00", "Decoration")
    set_text(d, "Text00Shadow", "Decoration")
    set_text(d, "TextTitle", "")
    return d


def touch_area(name, position):
    t = placed(template("DecorationTouchArea"), name, position)
    # The area itself is invisible: a plain frame and a word show where it is.
    t["children"].append(quad("Mark", [0, 0, 0.03], [0.5, 0.3, 1], [0.22, 0.24, 0.3, 1]))
    t["children"].append({"name": "Hint", "layer": LAYER, "position": [-0.2, 0.03, 0],
                          "components": [{"type": "TextMesh", "text": "Tap here", "characterSize": 0.05,
                                          "color": [0.8, 0.8, 0.85, 1]}]})
    return t


def message_box(name, position):
    return placed(template("PopUpWithOKButton"), name, position, [0.55, 0.55, 1])


def keyboard(name, position):
    return placed(template("KeyboardLetters"), name, position, [0.36, 0.36, 1])


def text_scroller(name, position):
    # A paged text of one page: the controller puts its main text in through the screen.
    return {"name": name, "layer": LAYER, "position": position,
            "components": [{"type": "MenuTextScroller", "m_TotalNumberOfPages": 1, "m_WidthOfTextInChars": 26,
                            "m_TitleTextTT": "./Title#TextureText2D3D", "m_MainTextTT": "./Main#TextureText2D3D"}],
            "children": [label("Title", [0, 0, 0], "Scrolling text", 0.06, (0.85, 0.65, 0.15, 1)),
                         label("Main", [0, -0.09, 0], "", 0.045)]}


def background(name):
    # Behind every widget, as the main panel's is.
    return placed(template("BackgroundMain"), name, [0, 0, 5])


def table_line():
    tables = json.loads((DATA / "scenes" / "TablesGallery.scene.json").read_text())
    for obj in tables["objects"]:
        if obj["name"] == "GalleryListLine":
            line = copy.deepcopy(obj)
            line["name"] = "SampleListLine"
            line["active"] = False  # a template for the list's pool, never one of the screen's widgets
            return line
    raise KeyError("GalleryListLine")


def table(position):
    x, y = position[0], position[1]
    return [
        {"name": "ListTouchArea", "layer": LAYER, "position": [x, y, 0], "scale": [0.56, 0.6, 1],
         "components": [{"type": "BoxCollider", "size": [1.05, 1.2, 0]}]},
        {"name": "ListHolder", "layer": LAYER, "position": [x, y, 0],
         "children": [{"name": "List", "layer": LAYER, "position": [0, 0, 0], "scale": [0.56, 0.6, 1],
                       "components": [{"type": "TableDisplayerScrollableTable",
                                       "m_TableEntryTemplate": f"{SCREEN}/SampleListLine",
                                       "m_NumberOfLinesOnOnePage": 4,
                                       "m_TableLengthScaler": 0.6,
                                       "m_TouchAreaSceneObject": f"{SCREEN}/ListTouchArea"}]}]},
        {"name": "ListTable", "layer": LAYER,
         "components": [{"type": "TablesGalleryList", "m_PersistentDataThreadName": SCREEN,
                         "m_PersistentDataName": "ListLines",
                         "m_TableDisplayerViewSceneObject": f"{SCREEN}/ListHolder/List"}]},
    ]


def screen_template():
    children = [
        label("Title", [-1.7, 0.93, 0], "Screen sample", 0.09),
        label("Status", [-1.7, 0.82, 0], "", 0.06, (0.9, 0.9, 0.6, 1)),
        button("Button01Play", [-1.4, 0.6, 0], "Play", [0.2, 0.3, 0.85, 1], "eOk"),
        button("Button02Back$Back", [-0.7, 0.6, 0], "Back", [0.8, 0.15, 0.15, 1], "eBack"),
        toggle("Button03Sound", [0.0, 0.6, 0]),
        selector("GameTypeSelector", [1.0, 0.6, 0]),
        decoration("Panel", [1.0, 0.3, 0]),
        touch_area("TouchArea", [-1.4, 0.15, 0]),
        *table([-0.45, -0.05]),
        message_box("MessageBox", [1.0, -0.1, 0]),
        slider("VolumeSlider", [-0.95, -0.75, 0]),
        keyboard("Keyboard", [0.95, -0.6, 0]),
        text_scroller("HelpText", [-0.1, 0.4, 0]),
        background("Background"),
        table_line(),
    ]
    return {
        "format": "zp-template/1",
        "about": "The screen sample's screen: a widget of every kind (buttons, the second one listed and "
                 "carrying a flag, a toggle, a list selector, a decoration, a touch area, a table, a message "
                 "box, a slider, a keyboard, a scrolling text and the moving "
                 "background) below one MenuScreen that collects only the buttons named "
                 "\"Button...\". Written by scripts/make_screen_sample.py.",
        "object": {
            "name": SCREEN, "layer": LAYER, "position": [1000, 0, 0],
            "components": [{"type": "MenuScreen", "m_MenuButtons": [f"{SCREEN}/Button02Back$Back"],
                            "m_ButtonPrefixString": "Button"}],
            "children": children,
        },
    }


def scene():
    names = ["Ada", "Ben", "Cleo", "Dev", "Eli", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lou"]
    lines = "".join(f"{n},{5000 - 37 * i}," for i, n in enumerate(names))
    controller = {
        "name": "SampleController",
        "components": [{"type": "ScreenSampleController", "m_Camera": "MenuCamera#Camera",
                        "m_ScreenTemplate": SCREEN, "m_TurnOnParameters": "Language=English,Sample=1",
                        "m_MessageText": "A message box#on the screen",
                        "m_ScrollingText": "HelpText",
                        "m_ScrollingTextMain": "A page of text#that its screen#filled in by name.",
                        "m_TableOfflineData": lines,
                        "m_ObjectPool": "SceneObjectPool#ObjectPool"}],
    }
    camera = {"name": "MenuCamera", "position": [1000, 0, -10],
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 1, "nearClipPlane": 0.1,
                              "farClipPlane": 100, "cullingMask": 1 << LAYER,
                              "backgroundColor": [0.08, 0.09, 0.14, 1]}]}
    pools = {"name": "ScenePools", "components": [{"type": "MeshPool"}, {"type": "MaterialPool"}]}
    object_pool = {"name": "SceneObjectPool", "components": [{"type": "ObjectPool"}]}
    return {
        "format": "zp-scene/1",
        "about": "The screen sample: its controller copies the menu screen of data/templates/ScreenSample.tpl.json "
                 "(a widget of every kind) into the scene and turns it on with a parameter string; the status "
                 "line says what the screen reports pressed, touched, dragged, typed or chosen. Written by "
                 "scripts/make_screen_sample.py. Run it with zanthpool run --window --scene "
                 "data/scenes/ScreenSample.scene.json --frames 100000.",
        "name": SCREEN,
        "objects": [camera, pools, object_pool, controller],
    }


def main():
    outputs = {TEMPLATE_OUT: screen_template(), SCENE_OUT: scene()}
    return write_or_check(outputs, "scripts/make_screen_sample.py")


if __name__ == "__main__":
    sys.exit(main())
