#!/usr/bin/env python3
"""Writes the menu scene data/scenes/FrontEnd.scene.json: the menu camera, the scene's pools, and the
object "Screens" holding one menu screen for every screen a front-end state turns on, each named after
its state without the leading "e" and holding the controls the front-end controller asks for by name
(buttons, the statistics toggle, the help pages, the terms text), with a title. Widgets are copied from
the shipped templates (data/templates), so run this again after changing a template it copies
(--check: exit 1 when the committed file differs). The program builds its "FrontEnd" scene from the
file (src/game/FrontEndSceneContent).
"""
import pathlib
import sys

from content_tree import child, component, template
from written_files import write_or_check

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
SCENE_OUT = DATA / "scenes" / "FrontEnd.scene.json"
LAYER = 5
# Every screen sits at the menu camera's place; only the one the controller turns on shows.
SCREENS_POSITION = [1000, 0, 0]

TITLE_COLOUR = (0.95, 0.85, 0.45, 1)
TEXT_COLOUR = (0.92, 0.93, 0.96, 1)

# The main menu's buttons, two columns of three: name, text, colour (each its own, so a screenshot
# tells them apart).
MAIN_MENU_BUTTONS = [
    ("Button01SinglePlayer", "Single Player", [0.2, 0.42, 0.85, 1]),
    ("Button02MultiPlayer", "Two Players", [0.85, 0.42, 0.15, 1]),
    ("Button02Practice_V1", "Practice", [0.22, 0.62, 0.32, 1]),
    ("Button03Online", "Online", [0.55, 0.28, 0.75, 1]),
    ("Button04Help", "Help", [0.15, 0.58, 0.62, 1]),
    ("Button05Earn", "Earn Coins", [0.78, 0.62, 0.1, 1]),
]

HELP_LANGUAGES = ["English", "French", "German", "Italian", "Spanish", "Portugese", "Vietnamese", "Hindi",
                  "Japanese", "Russian", "Chinese"]

STATS_TOGGLE = "Button01AllowStats"

# The name builder's packs (the first is used); the game server reads the same file for its lists.
NAME_PACKS = ["names/NamePack01.csv"]

MENU_EFFECTS = ["GUITrophyAwarded", "GUIFireworks", "StdStarBurstSmall", "HudItemUsedRings"]


def label(name, position, text, size, colour=TEXT_COLOUR):
    return {"name": name, "layer": LAYER, "position": position,
            "components": [{"type": "TextMesh", "text": text, "characterSize": size, "color": list(colour)},
                           {"type": "TextureText2D3D"}]}


def title(text):
    return label("Title", [-1.6, 0.62, 0], text, 0.1, TITLE_COLOUR)


def sized(obj, width, height):
    """The widget button's touch area, face and text fitted to a size (the template's is 0.6 x 0.2)."""
    component(obj, "BoxCollider")["size"] = [width, height, 0]
    child(obj, "Texture0")["scale"] = [width, height, 1]
    child(obj, "Text0")["position"] = [-width / 2 + 0.05, 0.045, 0]
    return obj


def button(name, position, text, colour, width=0.9, height=0.2):
    b = sized(template("WidgetButton"), width, height)
    b["name"] = name
    b["position"] = position
    component(child(b, "Text0"), "TextMesh")["text"] = text
    child(b, "Texture0")["components"][0]["material"]["color"] = colour
    return b


def toggle(name, position, thread, key, text_on, text_off, starts_on, width=0.9):
    t = sized(template("WidgetToggle"), width, 0.2)
    t["name"] = name
    t["position"] = position
    comp = component(t, "MenuButtonMeshToggleText")
    comp["m_PersistentDataThread"] = thread
    comp["m_PersistentDataName"] = key
    comp["m_ButtonStartsOn"] = starts_on
    comp["m_TextToSetWhenOn"] = [{"m_Text": text_on, "m_TextIndex": 0}]
    comp["m_TextToSetWhenOff"] = [{"m_Text": text_off, "m_TextIndex": 0}]
    component(child(t, "Text0"), "TextMesh")["text"] = text_on if starts_on else text_off
    return t


def column(names_texts_colours, x, top, step=0.3, width=0.9):
    return [button(name, [x, top - i * step, 0], text, colour, width)
            for i, (name, text, colour) in enumerate(names_texts_colours)]


def screen(name, heading, widgets=()):
    children = [title(heading)] if heading else []
    children.extend(widgets)
    return {"name": name, "layer": LAYER,
            "components": [{"type": "MenuScreen", "m_ButtonPrefixString": "Button"}],
            "children": children}


BLUE = [0.2, 0.42, 0.85, 1]
GREEN = [0.22, 0.62, 0.32, 1]
RED = [0.8, 0.2, 0.18, 1]
GREY = [0.4, 0.42, 0.48, 1]
PURPLE = [0.55, 0.28, 0.75, 1]
ORANGE = [0.85, 0.42, 0.15, 1]
TEAL = [0.15, 0.58, 0.62, 1]


def main_menu():
    widgets = []
    for i, (name, text, colour) in enumerate(MAIN_MENU_BUTTONS):
        x = -0.5 if i % 2 == 0 else 0.5
        y = 0.25 - (i // 2) * 0.35
        widgets.append(button(name, [x, y, 0], text, colour))
    return screen("MainMenu", "Main Menu", widgets)


def consent_text(name, position, text):
    return label(name, position, text, 0.055)


def consent_game_start():
    return screen("ConsentScreenGameStart", "Welcome", [
        consent_text("Text", [-1.6, 0.42, 0],
                     "Zanth Pool keeps your progress on this device.\n"
                     "With your permission it also sends anonymous play statistics\n"
                     "that help us improve the game. You can change this later\n"
                     "in the settings."),
        toggle(STATS_TOGGLE, [-0.5, -0.15, 0], "Global", "Consent_Prime_Stats", "Statistics: On",
               "Statistics: Off", False),
        button("Button04AllowCookies", [0.5, -0.15, 0], "Cookies", GREY),
        button("Button03OK", [0, -0.55, 0], "OK", GREEN),
    ])


def account_decoration():
    # The controller colours its text 0 by colour-table entry 0 with an online account, 1 without.
    d = template("DecorationPanel")
    d["name"] = "DecorationAccount"
    d["position"] = [0.5, 0.05, 0]
    d["children"] = [c for c in d["children"] if c["name"] in ("Texture00", "Text00", "Text00Shadow")]
    child(d, "Texture00")["scale"] = [0.9, 0.22, 1]
    for part in ("Text00", "Text00Shadow"):
        component(child(d, part), "TextMesh")["text"] = "Online account"
    child(d, "Text00")["position"] = [-0.4, 0.045, 0]
    child(d, "Text00Shadow")["position"] = [-0.395, 0.04, 0.005]
    component(child(d, "Text00"), "TextureText2D3D")["m_SetColourTable"] = [[1, 1, 1, 1], [0.55, 0.55, 0.6, 1]]
    return d


def consent_settings():
    return screen("ConsentScreenSettings", "Privacy", [
        consent_text("Text", [-1.6, 0.42, 0],
                     "Choose whether anonymous play statistics are sent, read the\n"
                     "privacy policy, or delete your online account and its data."),
        toggle(STATS_TOGGLE, [-0.5, 0.05, 0], "Global", "Consent_Prime_Stats", "Statistics: On",
               "Statistics: Off", False),
        account_decoration(),
        button("Button02ViewPrivacyPolicy", [-0.5, -0.3, 0], "Privacy Policy", BLUE),
        button("Button03DeleteData", [0.5, -0.3, 0], "Delete Account", RED),
        button("Button04AllowCookies", [0, -0.62, 0], "Cookies", GREY),
    ])


def help_languages():
    widgets = []
    for i, language in enumerate(HELP_LANGUAGES):
        x = -1.1 + (i % 3) * 1.1
        y = 0.35 - (i // 3) * 0.3
        widgets.append(button(f"Button{i + 1:02d}{language}", [x, y, 0], language, BLUE, 1.0))
    return screen("HelpScreenChooseLanguage", "Help: choose a language", widgets)


def arrow(name, position, text):
    # Not named "Button...": its presses turn the pages, never the screen (any screen button of the
    # help screen leaves it).
    b = button(name, position, text, [0.18, 0.32, 0.55, 1], 0.5, 0.16)
    component(b, "MenuButtonMesh")["m_JoypadButton"] = "ePageUp" if name.endswith("Up") else "ePageDown"
    return b


def help_screen():
    # The help pages' scroller (data/scenes/HelpPages.scene.json) below the title; its page blocks
    # come from the scene's pool.
    base = "Screens/HelpScreen"
    scroller = {"name": "Scroller", "layer": LAYER, "position": [0, -0.1, 0],
                "components": [{"type": "MenuTextScrollerTemplates",
                                "m_ButtonUpSceneObject": f"{base}/ArrowUp",
                                "m_ButtonDownSceneObject": f"{base}/ArrowDown",
                                "m_ButtonNumberOfPages": 6,
                                "m_TemplateParent": f"{base}/Scroller/Blocks",
                                "m_LocalizationInfos": [{"m_TextFile": "text/help/HelpEnglish.txt",
                                                         "m_MaxWidthInChars": 80}]}],
                "children": [{"name": "Blocks", "layer": LAYER, "position": [0, 0.6, 0]}]}
    return screen("HelpScreen", "Help", [
        scroller,
        arrow("ArrowUp", [-0.4, -0.86, -0.1], "Up"),
        arrow("ArrowDown", [0.4, -0.86, -0.1], "Down"),
    ])


def terms():
    base = "Screens/Online_TermsAndConditions/Terms"
    text = {"name": "Terms", "layer": LAYER, "position": [-1.6, 0.42, 0],
            "components": [{"type": "MenuTextScroller", "m_TotalNumberOfPages": 1, "m_WidthOfTextInChars": 64,
                            "m_TitleTextTT": f"{base}/TermsTitle#TextureText2D3D",
                            "m_MainTextTT": f"{base}/TermsText#TextureText2D3D",
                            "m_TitleTextAsset": "text/terms/OnlineTermsTitle.txt",
                            "m_MainTextAsset": "text/terms/OnlineTerms.txt"}],
            "children": [label("TermsTitle", [0, 0, 0], "", 0.07, TITLE_COLOUR),
                         label("TermsText", [0, -0.12, 0], "", 0.05)]}
    return screen("Online_TermsAndConditions", "Online", [
        text,
        button("ButtonViewPrivacyPolicy", [-0.5, -0.6, 0], "Privacy Policy", BLUE),
        button("ButtonAgree", [0.5, -0.6, 0], "Agree", GREEN),
    ])


def upgrade_required():
    return screen("UpgradeRequired", "Update needed", [
        label("Text", [-1.6, 0.3, 0],
              "This version of Zanth Pool is too old to play online.\n"
              "Please update to the latest version.", 0.06),
    ])


def buttons_screen(name, heading, buttons):
    colours = [BLUE, GREEN, PURPLE, ORANGE, TEAL, GREY]
    entries = [(b, text, colours[i % len(colours)]) for i, (b, text) in enumerate(buttons)]
    return screen(name, heading, column(entries, 0, 0.3))


def settings():
    widgets = column([
        ("Button01_ChangeLoginName", "Change Name", BLUE),
        ("Button02_ShowRestorePIN", "Restore PIN", GREEN),
        ("Button03_PrivacySettings", "Privacy", PURPLE),
    ], -0.5, 0.3)
    widgets.append(toggle("Button09_MouseMode", [0.5, 0.3, 0], "Global", "MouseMode", "Mouse: On", "Mouse: Off",
                          False))
    widgets.extend(settings_pages())
    return screen("Settings", "Settings", widgets)


# The options screen's values: frames to win (each value two characters, a one-digit number
# followed by a blank, so the controller reads the number from the first two) and the shot clock.
OPTIONS_FIRST_TO = [f"{n:<2d}" for n in range(1, 16)]
OPTIONS_SHOT_CLOCK = ["Off", "15", "30", "45", "60"]


# The profile thread that keeps the options screen's choices from one match to the next.
OPTIONS_THREAD = "Options"


def options_selector(name, position, values, key):
    """A list selector of the options screen, kept in the profile under key, first on its first value.
    Its arrows are not named "Button...": their presses step the value, never act on the screen."""
    s = template("SelectorList")
    s["name"] = name
    s["position"] = position
    comp = component(s, "MenuSelector")
    comp["m_PersistentDataThread"] = OPTIONS_THREAD
    comp["m_PersistentDataName"] = key
    comp["m_NumberDefaultValue"] = 0
    comp["m_SequenceList"] = values
    comp["m_ButtonDown"] = "./ArrowDown"
    comp["m_ButtonUp"] = "./ArrowUp"
    for old, new, mark in (("ButtonDown", "ArrowDown", "<"), ("ButtonUp", "ArrowUp", ">")):
        arrow = child(s, old)
        arrow["name"] = new
        arrow["children"].append({"name": "Text0", "layer": LAYER, "position": [-0.03, 0.035, 0],
                                  "components": [{"type": "TextMesh", "text": mark, "characterSize": 0.07,
                                                  "color": [1, 1, 1, 1]}]})
    value = child(s, "Value")
    value["position"] = [-0.06, 0.035, 0]
    component(value, "TextMesh")["text"] = values[0]
    return s


def options_toggle(name, position, key, label_text, state_index, colour, width=1.0):
    """An on/off toggle of the options screen, kept in the profile under key and off at first: its text
    state_index says "On" or "Off" (right), the other text is its label (left)."""
    t = toggle(name, position, OPTIONS_THREAD, key, "On", "Off", False, width)
    comp = component(t, "MenuButtonMeshToggleText")
    for change in comp["m_TextToSetWhenOn"] + comp["m_TextToSetWhenOff"]:
        change["m_TextIndex"] = state_index
    child(t, "Texture0")["components"][0]["material"]["color"] = colour
    text0 = child(t, "Text0")
    text1 = {**text0, "name": "Text1", "components": [dict(c) for c in text0["components"]]}
    t["children"].append(text1)
    label_part, state_part = (text1, text0) if state_index == 0 else (text0, text1)
    label_part["position"] = [-width / 2 + 0.05, 0.045, 0]
    component(label_part, "TextMesh")["text"] = label_text
    state_part["position"] = [width / 2 - 0.2, 0.045, 0]
    component(state_part, "TextMesh")["text"] = "Off"
    return t


def options():
    # Two columns below the title (the top panel covers the screen's top): the two selectors with
    # their labels, the toggles, then Play. Only one of the two three-foul toggles shows for a game
    # type, so they share a place. Every choice is kept in the profile, so Back and the next match
    # find it as the player left it.
    left, right = -0.6, 0.6
    return screen("Std_GameOptions", "Options", [
        label("FirstToLabel", [left - 0.45, 0.47, 0], "First to (frames)", 0.06),
        options_selector("Selector01FirstToFrames", [left, 0.32, 0], OPTIONS_FIRST_TO, "FirstToFrames"),
        label("ShotClockLabel", [right - 0.45, 0.47, 0], "Shot clock (seconds)", 0.06),
        options_selector("Selector02ShotClock", [right, 0.32, 0], OPTIONS_SHOT_CLOCK, "ShotClock"),
        options_toggle("Button01ToggleBreakSwap", [left, 0.0, 0], "WinnerBreaks", "Winner Breaks", 0, BLUE),
        options_toggle("Button04Lag", [right, 0.0, 0], "Lag", "Lag for Break", 1, PURPLE),
        options_toggle("Button06ThreeFoulsOnOff_8Ball", [left, -0.3, 0], "ThreeFouls_8Ball", "Three Fouls", 1, GREEN),
        options_toggle("Button03ThreeFoulsOnOff_9_10Ball", [left, -0.3, 0], "ThreeFouls_9_10Ball", "Three Fouls", 1,
                       GREEN),
        options_toggle("Button02ThreePointsOnOff_9_10Ball", [right, -0.3, 0], "ThreePoints_9_10Ball", "Three Points", 1,
                       TEAL),
        button("Button05Play", [0, -0.65, 0], "Play", ORANGE, 0.9, 0.24),
    ])


def buddy_client_enter_id():
    play = button("Button00Play", [1.0, -0.3, 0], "PLAY", GREEN)
    # Colour 0 while the entered id is not found, 1 once it is.
    component(play, "MenuButtonMesh")["m_SetColourTable"] = [[0.4, 0.42, 0.48, 1], [0.22, 0.62, 0.32, 1]]
    # The host's id is typed on the numeric pad of data/templates/KeyboardNumeric.tpl.json: one
    # field of up to nine digits (its references are relative, so it needs no new root).
    keyboard = template("KeyboardNumeric")
    keyboard["name"] = "Keyboard"
    keyboard["position"] = [-0.6, 0.0, 0]
    pad = component(keyboard, "Keyboard")
    pad["m_MaxNumberOfCharacters"] = [9]
    pad["m_MinNumberOfCharacters"] = [1]
    pad["m_MaxCharactersPerWord"] = [9]
    return screen("Online_Buddy_ClientEnterID", "Join a Friend", [
        label("Text", [0.3, 0.3, 0], "Enter your friend's game id", 0.06),
        keyboard,
        play,
    ])


def rerooted(value, old_root, new_root):
    """The template's references by path ("Root/...", "Root#Type") made to name its place in the scene."""
    if isinstance(value, dict):
        # Component types and object names are names, not references.
        return {k: v if k in ("type", "name") else rerooted(v, old_root, new_root) for k, v in value.items()}
    if isinstance(value, list):
        return [rerooted(v, old_root, new_root) for v in value]
    if isinstance(value, str) and (value == old_root or value.startswith((old_root + "/", old_root + "#"))):
        return new_root + value[len(old_root):]
    return value


def trophy_cabinet():
    # The cabinet screen of data/templates/TrophyCabinetScreen.tpl.json (scripts/make_trophy_cabinet.py),
    # under the screens' holder.
    cabinet = template("TrophyCabinetScreen")
    name = cabinet["name"]
    cabinet = rerooted(cabinet, name, "Screens/TrophyCabinet")
    cabinet["name"] = "TrophyCabinet"
    cabinet["position"] = [0, 0, 0]
    return cabinet


# ---- The choice lists (the tables of the list screens, their line templates and pictures) ----

# Each list: lines 0.26 apart, five to a page, in a window 1.3 high centred 0.2 below the screen's
# middle, so its first line's centre is at y = 0.32 and the first four are visible without a scroll.
LIST_CENTRE_Y = -0.2
LIST_LENGTH_SCALER = 0.65
LIST_LINES_PER_PAGE = 5
LIST_WIDTH = 2.4
CHOICE_PICTURES = DATA / "textures" / "choices"

# Screen, heading, table type, stored list (thread, value), line template.
CHOICE_LISTS = [
    ("SinglePlayer_SimplePrac_GameTypeSelect", "Game Type", "TableGameTypeSelect",
     ("SinglePlayer", "Prac_Opp_GameTypes"), "ChoiceTableGameType"),
    ("SinglePlayer_Prac_GameTypeSelect", "Game Type", "TableGameTypeSelect",
     ("SinglePlayer", "Prac_Opp_GameTypes"), "ChoiceTableGameType"),
    ("SinglePlayer_Championship_GameTypeSelect", "Game Type", "TableGameTypeSelect_SP_Championship",
     ("SinglePlayer", "Championship_GameTypes"), "ChoiceTableChampionship"),
    ("SinglePlayer_Prac_OpponentSelect", "Opponent", "TableOpponentSelect",
     ("SinglePlayer", "Prac_Opponents"), "ChoiceTableOpponent"),
    ("SinglePlayer_Prac_LocationSelect", "Location", "TableLocationSelect",
     ("SinglePlayer", "Prac_Locations"), "ChoiceTableLocation"),
    ("MultiPlayer_HandToHand_GameTypeSelect", "Game Type", "TableGameTypeSelect",
     ("MultiPlayer", "HandToHand_GameTypes"), "ChoiceTableGameType"),
    ("MultiPlayer_HandToHand_LocationSelect", "Location", "TableLocationSelect",
     ("MultiPlayer", "HandToHand_Locations"), "ChoiceTableLocation"),
    ("Online_Friendly_GameTypeSelect", "Game Type", "TableGameTypeSelect_Online",
     ("Online", "FriendlyAndBuddy_GameTypes"), "ChoiceTableGameType"),
    ("Online_Buddy_HostGameTypeSelect", "Game Type", "TableGameTypeSelect",
     ("Online", "FriendlyAndBuddy_GameTypes"), "ChoiceTableGameType"),
    ("Online_Buddy_HostLocationSelect", "Location", "TableLocationSelect",
     ("Online", "Friendly_Locations"), "ChoiceTableLocation"),
]


def choice_list(screen_name, prefix, table_type, stored, line_template, x=0.0, width=LIST_WIDTH,
                centre_y=LIST_CENTRE_Y, scaler=LIST_LENGTH_SCALER, lines_per_page=LIST_LINES_PER_PAGE):
    """A list on a screen: its touch area, its displayer (lines from the scene's pool, copies of the
    inactive line template beside it) and its table; names start with prefix."""
    base = f"Screens/{screen_name}"
    line = template(line_template)
    line["active"] = False  # the pool's original, never one of the screen's widgets
    # The scene's pool keeps its copies by the original's name: one name per list of the scene.
    line_name = f"{screen_name}_{prefix}Line"
    line["name"] = line_name
    table = {"type": table_type, "m_TableDisplayerViewSceneObject": f"{base}/{prefix}Holder/{prefix}"}
    if stored is not None:
        table["m_PersistentDataThreadName"], table["m_PersistentDataName"] = stored
    return [
        # The touch area's scale is a fraction of the screen's height (2 units).
        {"name": f"{prefix}TouchArea", "layer": LAYER, "position": [x, centre_y, 0],
         "scale": [width / 2, scaler, 1]},
        {"name": f"{prefix}Holder", "layer": LAYER, "position": [x, centre_y, 0],
         "children": [{"name": prefix, "layer": LAYER, "position": [0, 0, 0],
                       "components": [{"type": "TableDisplayerScrollableTable",
                                       "m_TableEntryTemplate": f"{base}/{line_name}",
                                       "m_NumberOfLinesOnOnePage": lines_per_page,
                                       "m_TableLengthScaler": scaler,
                                       "m_TouchAreaSceneObject": f"{base}/{prefix}TouchArea"}]}]},
        {"name": f"{prefix}Table", "layer": LAYER, "components": [table]},
        line,
    ]


def name_builder():
    # Three columns of name parts, tables 0 to 2 in name order, the buttons below them, clear of the
    # columns' last visible line.
    widgets = []
    for i, x in enumerate([-1.1, 0.0, 1.1]):
        widgets.extend(choice_list("NameBuilder", f"Names{i}", "TableNameBuilder", None, "ChoiceTableNamePart",
                                   x=x, width=1.0, centre_y=0.05, scaler=0.45, lines_per_page=3))
    confirm = button("ButtonConfirm", [0.0, -0.82, 0], "Confirm", GREEN)
    # Colour 0 while the choice is free, 1 when it is taken, 2 while the lobby is asked.
    component(confirm, "MenuButtonMesh")["m_SetColourTable"] = [GREEN, RED, GREY]
    widgets.extend([button("ButtonRandom", [-1.0, -0.82, 0], "Random", BLUE),
                    confirm,
                    button("ButtonSkip", [1.0, -0.82, 0], "Skip", GREY)])
    return screen("NameBuilder", "Your Name", widgets)


def table_summary():
    # The summary card: the play and full-table buttons slide out from the middle as its animation runs.
    base = "Screens/Online_Leag_Comp_TableSummary"
    card = {"name": "Card", "layer": LAYER,
            "components": [{"type": "Animator", "controller": "anim/OnlineTableSummary.ctl.json"},
                           {"type": "AnimatorControllerSimple"},
                           {"type": "OnlineTableSummaryController",
                            "m_PlayButton": f"{base}/Card/ButtonPlay#MenuButtonMesh",
                            "m_FullTableButton": f"{base}/Card/ButtonFullTable#MenuButtonMesh",
                            "m_PlayButtonDestX": -0.5, "m_FullTableButtonDestX": 0.5}],
            "children": [button("ButtonPlay", [-0.5, 0, 0], "Play", GREEN),
                         button("ButtonFullTable", [0.5, 0, 0], "Full Table", BLUE)]}
    return screen("Online_Leag_Comp_TableSummary", "Competition", [card])


def settings_pages():
    return choice_list("Settings", "Pages", "TableSettings", None, "ChoiceTableSettingsPage", x=1.15, width=1.0,
                       centre_y=-0.45, scaler=0.25, lines_per_page=2)


def choice_screens():
    made = [screen(name, heading, choice_list(name, "List", table_type, stored, line_template))
            for name, heading, table_type, stored, line_template in CHOICE_LISTS]
    made.append(name_builder())
    made.append(table_summary())
    return made


def choice_pictures():
    """The scene's texture cache, where the tables find the pictures their lines name
    (scripts/make_choice_tables.py makes them)."""
    files = sorted(f"textures/choices/{p.name}" for p in CHOICE_PICTURES.glob("*.png"))
    return {"name": "SceneTextureCache",
            "components": [{"type": "TextureCacheComponent", "m_UniqueCacheID": "FrontEnd",
                            "m_PreloadTextures": files}]}


def screens():
    titled = [
        ("General_BlankScreen", ""),
        ("Shop", "Shop"),
        ("Shop_BallSets", "Ball Sets"),
        ("SinglePlayer_Chall_Select", "Challenges"),
        ("SinglePlayer_Chall_ShowTasks", "Challenge"),
        ("SinglePlayer_Championship_ShowCards", "Championship"),
        ("Online_Leag_Comp_CompetitionSelect", "Competitions"),
        ("Online_Leag_Comp_ShowFullTable", "League Table"),
        # Screens of states no flow enters: kept so that every state has its screen.
        ("StartScreen", ""),
        ("Notifications", ""),
        ("Online_EnterName", ""),
        ("Online_Leag_Comp_GameTypeSelect", ""),
        ("SinglePlayer_Chall_ShowingAdvert", ""),
    ]
    with_buttons = [
        ("SinglePlayer_MainMenu", "Single Player",
         [("Button01Challenges", "Challenges"), ("Button02Championship", "Championship"),
          ("Button03Practice", "Practice")]),
        ("MultiPlayer_MainMenu", "Two Players", [("Button01HandToHand", "Hand to Hand")]),
        ("Online_MainMenu", "Online",
         [("Button01Competitions", "Competitions"), ("Button02Friendly", "Friendly"),
          ("Button03Buddy", "Play a Friend")]),
        ("Online_Buddy_HostOrClient", "Play a Friend", [("Button01Host", "Host"), ("Button02Client", "Join")]),
    ]
    made = [
        consent_game_start(),
        consent_settings(),
        upgrade_required(),
        main_menu(),
        help_languages(),
        help_screen(),
        settings(),
        options(),
        terms(),
        buddy_client_enter_id(),
        trophy_cabinet(),
    ]
    made.extend(buttons_screen(name, heading, buttons) for name, heading, buttons in with_buttons)
    made.extend(choice_screens())
    made.extend(screen(name, heading) for name, heading in titled)
    return sorted(made, key=lambda s: s["name"])


def scene():
    # Drawn over the panel's background camera (which clears the screen) and under its bar's camera.
    camera = {"name": "MenuCamera", "position": [1000, 0, -10],
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 1, "nearClipPlane": 0.1,
                              "farClipPlane": 100, "cullingMask": 1 << LAYER, "clearFlags": "eDepth"}]}
    # The top panel of data/templates/MainPanel.tpl.json (scripts/make_main_panel.py): its bar, its
    # cameras and the moving background it tints; the controller finds it by its name.
    panel = template("MainPanel")
    pools = {"name": "ScenePools", "components": [{"type": "MeshPool"}, {"type": "MaterialPool"}]}
    object_pool = {"name": "SceneObjectPool", "components": [{"type": "ObjectPool"}]}
    # The menus' effects (a trophy awarded, fireworks, star bursts, rings), premade in the scene's pool.
    effects = {"name": "SceneParticleEffectHandler",
               "components": [{"type": "ParticleEffectHandler", "m_ParticleEffectsToPremake": MENU_EFFECTS,
                               "m_ObjectPoolToUse": "SceneObjectPool#ObjectPool"}]}
    # The front end's own sounds (its ambience loop and spot effects), loaded with the scene.
    audio = {"name": "FrontEndAudio", "components": [{"type": "AudioClipsToLoad", "sets": ["FrontEnd"]}]}
    holder = {"name": "Screens", "layer": LAYER, "position": SCREENS_POSITION, "children": screens()}
    # Last, so that everything it finds by name at its creation is there.
    controller = {"name": "GUIController", "components": [{"type": "GUIController", "m_NamePacks": NAME_PACKS}]}
    return {
        "format": "zp-scene/1",
        "about": "The menu scene: one menu screen for every screen a front-end state turns on, named after "
                 "the state without its leading \"e\", with the controls the front end names, under "
                 "\"Screens\" (whose presence makes the menu start, not the stand-alone one), and the "
                 "front-end controller \"GUIController\" that switches them. Written by "
                 "scripts/make_frontend_scene.py; the program builds its \"FrontEnd\" scene from it.",
        "name": "FrontEnd",
        "objects": [camera, pools, object_pool, effects, audio, choice_pictures(), panel, holder, controller],
    }


def main():
    return write_or_check({SCENE_OUT: scene()}, "scripts/make_frontend_scene.py")


if __name__ == "__main__":
    sys.exit(main())
