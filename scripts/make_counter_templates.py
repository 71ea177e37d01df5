#!/usr/bin/env python3
"""Writes the status counters' and the experience bar's content: the templates
data/templates/Counter{Coins,Tickets,ChalkBoosts,GoldenChalks,XP,Lives,FlashingIcon}.tpl.json, the
head-up display's copies of four of them (data/templates/HudPanels{Coins,ChalkBoosts,Lives,
BallInHandIcon}.tpl.json, the same parts in the display's colours and sizes), their animator
controllers and clips (data/anim/Counter*) and the particle effects the counters play
(data/fx/HudCoins*.fx.json, data/fx/HudXPAdd*.fx.json). Template files name no other templates,
so one description here gives both the counter and the display's copy; run this again after
changing it (--check: exit 1 when a committed file differs).
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
LAYER = 5

# A coin change counts for 1.666 s; a loss starts its animation 0.7 s late, and the change ends
# with the animation, so the floating-text clips outlast both.
COIN_CLIP_LENGTH = 2.45
# An award waits 1.2 s and counts for 2.5 s (1.5 s when short).
XP_FLASH_LENGTH = 3.8
XP_SHORT_FLASH_LENGTH = 2.8
LIFE_ICONS = 5


def tt():
    return {"type": "TextureText2D3D", "m_ManualTurnOnOff": True}


def quad(colour, floats=None):
    material = {"shader": "Unlit", "color": colour, "renderQueue": 3000}
    if floats:
        material["floats"] = floats
    return {"type": "MeshRenderer", "mesh": "Quad", "material": material}


def text_mesh(text, size, colour):
    return {"type": "TextMesh", "text": text, "characterSize": size, "color": colour}


def obj(name, components, position=(0, 0, 0), scale=None, children=None):
    o = {"name": name, "layer": LAYER, "position": list(position)}
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def animated(controller):
    # The wrapper leaves the widgets to the counter: it switches nothing itself.
    return [{"type": "Animator", "controller": f"anim/{controller}.ctl.json"},
            {"type": "AnimatorControllerSimple", "m_TurnTTsOnOff": False}]


def number_with_shadow(text, size, colour, x=0.0):
    return [
        obj("Text", [text_mesh(text, size, colour), tt()], (x, 0, 0)),
        obj("TextShadow", [text_mesh(text, size, [0, 0, 0, 0.6]), tt()], (x + 0.006, -0.006, 0.01)),
    ]


def template(about, root):
    return {"format": "zp-template/1", "about": about, "object": root}


# ---- The counters, in two looks: the menus' panel and the head-up display ----

# The icons keep one size in both looks: the clips swell them from it.
ICON = 0.07
LOOKS = {
    "panel": {"size": 0.05, "icon": ICON},
    "hud": {"size": 0.045, "icon": ICON},
}


def coins(name, look):
    l = LOOKS[look]
    gold = [1.0, 0.85, 0.3, 1.0]
    return obj(name, [
        {"type": "HudCoins",
         "m_MainTextTT": "./Text#TextureText2D3D",
         "m_MainTextShadowTT": "./TextShadow#TextureText2D3D",
         "m_CoinStackTT": "./CoinStack#TextureText2D3D",
         "m_FloatingTextTT": "./FloatingText#TextureText2D3D",
         "m_FloatingTextSubtractColor": [1, 0, 0, 1],
         "m_FloatingTextAddColor": [1, 0.92156863, 0.015686275, 1],
         "m_CoinsUsedParticleSystem": "./CoinsUsed#ParticleSystem",
         "m_CoinsEarnedParticleSystem": "./CoinsEarned#ParticleSystem",
         "m_FloatingTextOffset": [0, -0.25, 0]},
    ] + animated("CounterCoins"), children=[
        obj("CoinStack", [quad(gold), tt()], (-0.11, 0, 0.02), (l["icon"], l["icon"], 1)),
        *number_with_shadow("0", l["size"], gold),
        obj("FloatingText", [text_mesh("", l["size"] * 0.8, [1, 0.92156863, 0.015686275, 1]), tt()],
            (0, -0.02, 0)),
        obj("CoinsUsed", [{"type": "ParticleSystem", "effect": "fx/HudCoinsUsed.fx.json"}], (-0.11, 0, -0.01)),
        obj("CoinsEarned", [{"type": "ParticleSystem", "effect": "fx/HudCoinsEarned.fx.json"}], (0, -0.25, -0.01)),
    ])


def like_counter(name, component, fields, pivot_is_object, controller, colour, look):
    l = LOOKS[look]
    c = {"type": component}
    pivot, text, shadow = fields
    c[pivot] = "./Icon" if pivot_is_object else "./Icon#TextureText2D3D"
    c[text] = "./Text#TextureText2D3D"
    c[shadow] = "./TextShadow#TextureText2D3D"
    return obj(name, [c] + animated(controller), children=[
        obj("Icon", [quad(colour), tt()], (-0.1, 0, 0.02), (l["icon"], l["icon"], 1)),
        *number_with_shadow("0", l["size"], colour),
    ])


def tickets(name, look):
    return like_counter(name, "HudTickets", ("m_MainPivotTT", "m_NumTicketsTextTT", "m_NumTicketsTextTTShadow"),
                        False, "CounterTickets", [0.95, 0.55, 0.85, 1.0], look)


def chalk_boosts(name, look):
    return like_counter(name, "HudChalkBoosts",
                        ("m_MainPivotGO", "m_NumChalkBoostsTextTT", "m_NumChalkBoostsTextTTShadow"), True,
                        "CounterChalkBoosts", [0.55, 0.8, 1.0, 1.0], look)


def golden_chalks(name, look):
    l = LOOKS[look]
    gold = [1.0, 0.78, 0.2, 1.0]
    return obj(name, [
        {"type": "HudGoldenChalks", "m_NumChalksTextTT": "./Text#TextureText2D3D",
         "m_NumChalksTextTTShadow": "./TextShadow#TextureText2D3D"},
    ] + animated("CounterGoldenChalks"), children=[
        obj("Icon", [quad(gold), tt()], (-0.1, 0, 0.02), (l["icon"], l["icon"], 1)),
        *number_with_shadow("0", l["size"], gold),
    ])


def lives(name, look):
    l = LOOKS[look]
    red = [1.0, 0.45, 0.45, 1.0]
    step = l["icon"] * 1.2
    icons = [obj(f"Life{i}", [quad(red), tt()], (i * step, 0, 0), (l["icon"], l["icon"], 1))
             for i in range(LIFE_ICONS)]
    used = obj("LifeUsed", [{"type": "EffectControllerSimple"}] + animated("CounterLifeUsed"), (0, 0, -0.01),
               children=[obj("Flash", [quad([1, 1, 1, 1]), tt()], (0, 0, 0), (l["icon"] * 1.4, l["icon"] * 1.4, 1))])
    return obj(name, [
        {"type": "HudLives", "m_ScaleAdjustGO": "./Icons",
         "m_LivesTTs": [f"./Icons/Life{i}#TextureText2D3D" for i in range(LIFE_ICONS)],
         "m_LifeUsedEffectController": "./Icons/LifeUsed#EffectControllerSimple"},
    ], children=[obj("Icons", [], children=icons + [used])])


def flashing_icon(name, look):
    l = LOOKS[look]
    return obj(name, [
        quad([1, 1, 1, 1]), tt(),
        {"type": "HudFlashingIcon"},
        # The icon drives its animator itself: no wrapper, which would hold the animator still.
        {"type": "Animator", "controller": "anim/Icon.ctl.json"},
    ], scale=(l["icon"] * 1.4, l["icon"] * 1.4, 1.0))


def xp(name, look):
    l = LOOKS[look]
    return obj(name, [
        {"type": "HudXP",
         "m_PersistentDataThread": "Engine",
         "m_PersistentDataName_PointsCurrent": "XPCurrent",
         "m_PersistentDataName_PointsRequired": "XPRequired",
         "m_PersistentDataName_PointsTotal": "XPTotal",
         "m_BarTT": "./Bar#TextureText2D3D",
         "m_BarFillTT": "./Fill#TextureText2D3D",
         "m_TextXP": "./Caption#TextureText2D3D",
         "m_TextXPNumber": "./Number#TextureText2D3D",
         "m_XPHighlightRing": "./HighlightRing#TextureText2D3D",
         "m_XPHighlightBar": "./HighlightBar#TextureText2D3D",
         "m_XPAddParticleEffectName": "HudXPAdd",
         "m_XPAddShortParticleEffectName": "HudXPAddShort",
         "m_XPTextureTT": "./XPMark#TextureText2D3D",
         "m_XPTextTT": "./XPMarkText#TextureText2D3D"},
    ] + animated("CounterXP"), children=[
        obj("Bar", [quad([0.1, 0.1, 0.14, 0.85]), tt()], (0, 0, 0.02), (0.5, 0.06, 1)),
        obj("Fill", [quad([0.35, 0.85, 0.35, 1], {"_FillFrac": 0}), tt()], (0, 0, 0.01), (0.48, 0.045, 1)),
        obj("HighlightBar", [quad([1, 1, 0.7, 0.5]), tt()], (0, 0, 0), (0.52, 0.07, 1)),
        obj("HighlightRing", [quad([1, 1, 0.8, 0.4]), tt()], (-0.3, 0, 0), (0.12, 0.12, 1)),
        obj("Caption", [text_mesh("XP", l["size"], [1, 1, 1, 1]), tt()], (-0.3, 0, -0.01)),
        obj("Number", [text_mesh("0", l["size"] * 0.8, [1, 1, 1, 1]), tt()], (0, 0, -0.01)),
        obj("XPMark", [quad([1, 0.6, 0.1, 1]), tt()], (0.3, 0.02, -0.01), (0.07, 0.07, 1)),
        obj("XPMarkText", [text_mesh("x2", l["size"] * 0.6, [1, 1, 1, 1]), tt()], (0.3, 0.02, -0.02)),
    ])


TEMPLATES = {
    "CounterCoins": ("The coin counter: the count and its shadow, the coin stack, the floating difference text, the spent and earned coin particles.", coins, "HudCoins", "panel"),
    "CounterTickets": ("The ticket counter: the wallet's tickets (\"99+\" from 100) beside the ticket icon, its pivot.", tickets, "HudTickets", "panel"),
    "CounterChalkBoosts": ("The chalk-boost counter: the wallet's chalk boosts (\"99+\" from 100) beside the chalk icon, its pivot and the rings' parent.", chalk_boosts, "HudChalkBoosts", "panel"),
    "CounterGoldenChalks": ("The golden-chalk counter: the wallet's golden chalks (\"99+\" from 100) beside its icon.", golden_chalks, "HudGoldenChalks", "panel"),
    "CounterXP": ("The experience bar: the bar, its fill (\"_FillFrac\"), the \"XP\" caption and the number, the award's highlight bar and ring, the double-experience mark.", xp, "HudXP", "panel"),
    "CounterLives": ("The challenge's extra lives: one icon per life left and the life-used flash.", lives, "HudLives", "panel"),
    "CounterFlashingIcon": ("A flashing indicator: started with Start, stopped with Stop 0.3 s after it goes off.", flashing_icon, "HudFlashingIcon", "panel"),
    "HudPanelsCoins": ("The head-up display's coin counter (the counter of CounterCoins in the display's sizes).", coins, "HudCoins", "hud"),
    "HudPanelsChalkBoosts": ("The head-up display's chalk-boost counter (the counter of CounterChalkBoosts in the display's sizes).", chalk_boosts, "HudChalkBoosts", "hud"),
    "HudPanelsLives": ("The head-up display's extra lives (the display of CounterLives in the display's sizes).", lives, "HudLives", "hud"),
    "HudPanelsBallInHandIcon": ("The head-up display's flashing ball-in-hand icon (CounterFlashingIcon in the display's size).", flashing_icon, "HudBallInHandIndicator", "hud"),
}


# ---- Animations ----

def pulse(path, length, peak=1.25, base=None):
    curves = []
    for axis in ("x", "y"):
        b = 1.0 if base is None else base
        curves.append({"path": path, "prop": f"localScale.{axis}",
                       "keys": [[0, b], [length * 0.25, b * peak], [length, b]]})
    return curves


def clip(about, length, curves, events=None):
    c = {"format": "zp-anim-clip/1", "about": about, "length": length, "curves": curves}
    if events:
        c["events"] = events
    return c


def layer(name, states, triggers, stop_trigger):
    # An idle rest tagged "Stop", one clip state per trigger returning to it.
    st = [{"name": "Idle", "tag": "Stop"}]
    tr = []
    for state, clip_name, trigger in states:
        st.append({"name": state, "clip": f"clip:{clip_name}", "next": "Idle"})
        tr.append({"from": "Any", "to": state, "trigger": trigger})
    tr.append({"from": "Any", "to": "Idle", "trigger": stop_trigger})
    return {"name": name, "default": "Idle", "states": st, "transitions": tr}


def controller(about, layers):
    params = []
    for l in layers:
        for t in l["transitions"]:
            if t["trigger"] not in params:
                params.append(t["trigger"])
    return {"format": "zp-anim-controller/1", "about": about, "parameters": params, "layers": layers}


def animations():
    out = {}
    icon_scale = LOOKS["panel"]["icon"]
    # Coins: layer 0 the floating text (its end ends the change), layer 1 the stack's swell.
    out["CounterCoinsTextUp.clip"] = clip("The gain's floating text rising and swelling; it outlasts the 1.666 s count.",
                                          COIN_CLIP_LENGTH, [
                                              {"path": "FloatingText", "prop": "localScale.x", "keys": [[0, 0.8], [0.3, 1.15], [COIN_CLIP_LENGTH, 1]]},
                                              {"path": "FloatingText", "prop": "localScale.y", "keys": [[0, 0.8], [0.3, 1.15], [COIN_CLIP_LENGTH, 1]]}])
    out["CounterCoinsTextDown.clip"] = clip("The loss's floating text sinking and shrinking; it outlasts the count after its 0.7 s delay.",
                                            COIN_CLIP_LENGTH, [
                                                {"path": "FloatingText", "prop": "localScale.x", "keys": [[0, 1.15], [0.3, 1], [COIN_CLIP_LENGTH, 0.8]]},
                                                {"path": "FloatingText", "prop": "localScale.y", "keys": [[0, 1.15], [0.3, 1], [COIN_CLIP_LENGTH, 0.8]]}])
    out["CounterCoinsStack.clip"] = clip("The coin stack swelling once.", 0.5, pulse("CoinStack", 0.5, base=icon_scale))
    out["CounterCoins.ctl"] = controller(
        "The coin counter: \"StartTextUp\" or \"StartTextDown\" plays the floating text on layer 0 (whose end ends the change), \"Start\" swells the stack on layer 1.",
        [layer("Text", [("TextUp", "CounterCoinsTextUp", "StartTextUp"), ("TextDown", "CounterCoinsTextDown", "StartTextDown")], None, "Stop"),
         layer("Stack", [("Swell", "CounterCoinsStack", "Start")], None, "StopL1")])
    for name, added, used, added_clip, used_clip in (
            ("CounterTickets", "TicketsAdded", "TicketsUsed", "CounterTicketsAdded", "CounterTicketsUsed"),
            ("CounterChalkBoosts", "ChalkBoostsAdded", "ChalkBoostsUsed", "CounterChalkBoostsAdded", "CounterChalkBoostsUsed")):
        out[added_clip + ".clip"] = clip(f"The icon swelling as {added[:-5].lower()} are added.", 0.6, pulse("Icon", 0.6, 1.35, icon_scale))
        out[used_clip + ".clip"] = clip(f"The icon dipping as {used[:-4].lower()} are used.", 0.5, pulse("Icon", 0.5, 0.75, icon_scale))
        out[name + ".ctl"] = controller(f"The counter's \"{added}\" and \"{used}\" on its icon.",
                                        [layer("Base", [("Added", added_clip, added), ("Used", used_clip, used)], None, "Stop")])
    out["CounterGoldenChalksAdded.clip"] = clip("The icon swelling as golden chalks are added.", 0.6, pulse("Icon", 0.6, 1.35, icon_scale))
    out["CounterGoldenChalks.ctl"] = controller("The golden-chalk counter's \"ChalksAdded\" on its icon.",
                                                [layer("Base", [("Added", "CounterGoldenChalksAdded", "ChalksAdded")], None, "Stop")])
    out["CounterLifeUsedFlash.clip"] = clip("The flash over the life that went out, fading.", 0.6, [
        {"path": "Flash", "prop": "material._Fade", "keys": [[0, 1], [0.6, 0]]}])
    out["CounterLifeUsed.ctl"] = controller("The life-used flash, started with \"Start\".",
                                            [layer("Base", [("Flash", "CounterLifeUsedFlash", "Start")], None, "Stop")])
    # The experience bar: the award on layer 0 (its end turns the highlight bar off), the mark on
    # layer 1.
    def flash(length, about):
        return clip(about, length, [
            {"path": "HighlightRing", "prop": "localScale.x", "keys": [[0, 0.12], [1.2, 0.2], [length - 0.8, 0.12]]},
            {"path": "HighlightRing", "prop": "localScale.y", "keys": [[0, 0.12], [1.2, 0.2], [length - 0.8, 0.12]]},
            {"path": "HighlightBar", "prop": "material._Fade", "keys": [[0, 0], [1.2, 1], [length, 0]]}],
            [{"t": 1.2, "fn": "XPAddPulseStartAnimCallout", "arg": ""},
             {"t": length - 0.8, "fn": "XPAddBigRingEndCallout", "arg": ""}])
    out["CounterXPFlash.clip"] = flash(XP_FLASH_LENGTH, "A normal award: the ring swells for the 1.2 s wait, the bar glows through the 2.5 s count.")
    out["CounterXPShortFlash.clip"] = flash(XP_SHORT_FLASH_LENGTH, "A short award: the ring swells for the 1.2 s wait, the bar glows through the 1.5 s count.")
    out["CounterXPMultiplierBought.clip"] = clip("The double-experience mark swelling in.", 0.6, pulse("XPMark", 0.6, 1.5, 0.07))
    out["CounterXPMultiplierEnd.clip"] = clip("The double-experience mark fading out; its end switches the mark off.", 0.5, [
        {"path": "XPMark", "prop": "material._Fade", "keys": [[0, 1], [0.5, 0]]}],
        [{"t": 0.45, "fn": "XPMultiplierEndedCallback", "arg": ""}])
    out["CounterXP.ctl"] = controller(
        "The experience bar: \"Flash\" or \"ShortFlash\" on layer 0 (events XPAddPulseStartAnimCallout and XPAddBigRingEndCallout), \"XPMultiplierBought\" and \"XPMultiplierEnd\" on layer 1.",
        [layer("Award", [("Flash", "CounterXPFlash", "Flash"), ("ShortFlash", "CounterXPShortFlash", "ShortFlash")], None, "Stop"),
         layer("Mark", [("Bought", "CounterXPMultiplierBought", "XPMultiplierBought"), ("End", "CounterXPMultiplierEnd", "XPMultiplierEnd")], None, "StopL1")])
    return out


def effects():
    def fx(about, system):
        return {"format": "zp-fx/1", "about": about, "system": system, "m_NumParticleTemplatesToMake": 2, "m_SFXName": ""}
    return {
        "HudCoinsUsed": fx("Coins flying off the stack when coins are spent.", {
            "duration": 0.8, "bursts": [[0, 12]], "lifetime": [0.5, 0.8], "seed": 21, "speed": [0.3, 0.6],
            "size": [0.02, 0.035], "startColor": [1, 0.85, 0.3, 1], "endColor": [1, 0.6, 0.2, 0], "gravity": 0.8}),
        "HudCoinsEarned": fx("Coins gathering on the stack when coins are earned (the counter pulls them in).", {
            "duration": 1.2, "rate": 20, "bursts": [[0, 8]], "lifetime": [0.8, 1.2], "seed": 22, "speed": [0.1, 0.3],
            "size": [0.02, 0.035], "startColor": [1, 0.92, 0.2, 1], "endColor": [1, 0.85, 0.3, 0.2]}),
        "HudXPAdd": fx("Sparks over the experience bar as a normal award starts.", {
            "duration": 1.2, "bursts": [[0, 10], [0.6, 10]], "lifetime": [0.6, 1.0], "seed": 23, "speed": [0.2, 0.5],
            "size": [0.02, 0.04], "startColor": [0.6, 1, 0.6, 1], "endColor": [1, 1, 0.6, 0]}),
        "HudXPAddShort": fx("Sparks over the experience bar as a short award starts.", {
            "duration": 0.6, "bursts": [[0, 10]], "lifetime": [0.4, 0.7], "seed": 24, "speed": [0.2, 0.5],
            "size": [0.02, 0.04], "startColor": [0.6, 1, 0.6, 1], "endColor": [1, 1, 0.6, 0]}),
    }


def outputs():
    files = {}
    for file_name, (about, build, root_name, look) in TEMPLATES.items():
        files[DATA / "templates" / f"{file_name}.tpl.json"] = template(about, build(root_name, look))
    for name, content in animations().items():
        files[DATA / "anim" / f"{name}.json"] = content
    for name, content in effects().items():
        files[DATA / "fx" / f"{name}.fx.json"] = content
    return files


def main():
    check = "--check" in sys.argv[1:]
    differing = []
    for path, content in outputs().items():
        text = json.dumps(content, indent=1) + "\n"
        if check:
            if not path.exists() or path.read_text() != text:
                differing.append(path)
        else:
            path.write_text(text)
    if differing:
        for path in differing:
            print(f"differs: {path.relative_to(ROOT)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
