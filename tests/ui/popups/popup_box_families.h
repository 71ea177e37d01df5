// The pop-up box templates, one a kind, made from a few families of layout: a modal box with its
// buttons in a row or in the corners, with a slider or a numeric keyboard, the help boxes with a
// corner pointer and their one-line forms, and the information boxes. The template test compares
// the committed files under data/templates with what this makes, and writes them again when run
// with ZP_REGENERATE_TEMPLATES=1.
#pragma once

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/keyboard/KeyboardContentLoaders.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/PopUpContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {

using Json = nlohmann::ordered_json;

// Builds the scene template of a pop-up box as ordered JSON and turns it into text.
// MakePopUpBoxTemplate picks a family from the kind's number, fills a Layout and passes it to Box,
// which lines up background, banner, texts, pictures and controls as children of one root object.
// The small builders make those parts. Components refer to child objects by paths such as
// "./Background#TextureText2D3D", so an object's name and the paths that use it must change
// together. Key order and rounding are fixed, so the same input gives the same text, which a
// comparison with committed files needs.
struct PopUpBoxKind {
    MessagePopUpForm::EPopUpTypes m_Type;
    std::string m_KindName;  // the kind's name without its leading "e"
};

// Every kind of the form's table, in number order.
inline std::vector<PopUpBoxKind> PopUpBoxKinds() {
    using E = MessagePopUpForm::EPopUpTypes;
    // The names are typed by hand and used as data: they become part of the template's name, and
    // the help box family reads the corner and the "_1Line" ending out of them. A name must
    // therefore stay equal to its enumerator without the "e".
    return {
        {E::ePlain, "Plain"},
        {E::eWithOKButton, "WithOKButton"},
        {E::eWithCancelButton, "WithCancelButton"},
        {E::eWithOkAndCancelButtons, "WithOkAndCancelButtons"},
        {E::eWithOkAndCancelCornerButtons, "WithOkAndCancelCornerButtons"},
        {E::eSliderWithCancelButton, "SliderWithCancelButton"},
        {E::eAnnounceOpponentsName, "AnnounceOpponentsName"},
        {E::eThreeButtonsPopup, "ThreeButtonsPopup"},
        {E::eNumericKeyboard, "NumericKeyboard"},
        {E::eConsentDoNotSell, "ConsentDoNotSell"},
        {E::eConsentSettingsPopup, "ConsentSettingsPopup"},
        {E::eShopBuyYesNo, "ShopBuyYesNo"},
        {E::eShopChalkBoostsAmountSelect, "ShopChalkBoostsAmountSelect"},
        {E::eShopTicketsAmountSelect, "ShopTicketsAmountSelect"},
        {E::eBuyChallengeYesNo, "BuyChallengeYesNo"},
        {E::eBuyOnlineCompYesNo, "BuyOnlineCompYesNo"},
        {E::eLoginRequest, "LoginRequest"},
        {E::eBuddyJoin, "BuddyJoin"},
        {E::eNotEnoughTicketsBuy, "NotEnoughTicketsBuy"},
        {E::eNonModalHelpBox, "NonModalHelpBox"},
        {E::eNonModalHelpBox_1Line, "NonModalHelpBox_1Line"},
        {E::eNonModalHelpBoxTL, "NonModalHelpBoxTL"},
        {E::eNonModalHelpBoxTR, "NonModalHelpBoxTR"},
        {E::eNonModalHelpBoxBL, "NonModalHelpBoxBL"},
        {E::eNonModalHelpBoxBR, "NonModalHelpBoxBR"},
        {E::eNonModalHelpBoxTL_1Line, "NonModalHelpBoxTL_1Line"},
        {E::eNonModalHelpBoxTR_1Line, "NonModalHelpBoxTR_1Line"},
        {E::eNonModalHelpBoxBL_1Line, "NonModalHelpBoxBL_1Line"},
        {E::eNonModalHelpBoxBR_1Line, "NonModalHelpBoxBR_1Line"},
        {E::eNonModalSingleInstance, "NonModalSingleInstance"},
        {E::eNonModalSingleInstance_1Line, "NonModalSingleInstance_1Line"},
        {E::eNonModalSingleInstanceOpaque, "NonModalSingleInstanceOpaque"},
        {E::eNonModalSingleInstanceOpaque_3Lines, "NonModalSingleInstanceOpaque_3Lines"},
    };
}

// The loaders of everything a box template holds.
inline void RegisterPopUpBoxLoaders(ComponentLoaderRegistry& registry) {
    // The key test builds its boxes from the template files with this registry, so a component
    // type that a builder below starts to write needs its loader registered here too.
    PlatformSceneComponents::Register(registry);
    EffectsContentLoaders::Register(registry);
    TextContentLoaders::Register(registry);
    MarkerContentLoaders::Register(registry);
    ButtonContentLoaders::Register(registry);
    ButtonVariantsContentLoaders::Register(registry);
    PopUpContentLoaders::Register(registry);
    KeyboardContentLoaders::Register(registry);
}

// Names the box's root object and matches the stem of its file, which the key test puts together
// on its own: eWithOKButton gives "PopUpWithOKButton". A new prefix has to be set in both places.
inline std::string PopUpBoxTemplateName(const PopUpBoxKind& kind) {
    return "PopUp" + kind.m_KindName;
}

namespace popup_families {

// Written into every object the builders make themselves. The numeric pad is the exception: it
// keeps what its own file says.
constexpr int d_Layer = 5;

// Four decimals, so that sums such as -0.7 + 0.08 are written as the number meant.
inline double R(double v) {
    // The JSON library writes enough digits to give back the same double, so a sum that is off in
    // its last bit would show up as a long fraction. Scaling, rounding and scaling back removes
    // that; anything finer than 0.0001 is lost.
    return std::round(v * 10000.0) / 10000.0;
}
// Numbers pass through R and so are doubles, which are written with a decimal point: 1 becomes
// 1.0. Whole numbers given straight to Json, such as the character limits of the pad, stay
// integers and are written without one.
inline Json Vec(double x, double y, double z) {
    return Json::array({R(x), R(y), R(z)});
}
inline Json Rgba(double r, double g, double b, double a) {
    return Json::array({R(r), R(g), R(b), R(a)});
}

// The mesh renderer comes first and the TextureText2D3D second. MakePopUpBoxTemplate looks at the
// first component to tell a text from a picture, so this order matters. Extra fields for the
// second component come in through textureText.
inline Json Quad(const std::string& name, Json position, Json scale, Json colour,
                 Json textureText = Json::object()) {
    textureText["type"] = "TextureText2D3D";
    // A value the caller has set stays as it is; otherwise the field is appended after the keys
    // already there. The ordered object keeps insertion order, so this also settles where the
    // field stands in the file.
    if (!textureText.contains("m_ManualTurnOnOff")) {
        textureText["m_ManualTurnOnOff"] = true;
    }
    // A braced list of pairs that start with a string becomes a JSON object. Lists of components
    // are therefore wrapped in Json::array, which keeps them arrays even with a single element.
    Json renderer = {
        {"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", {{"color", std::move(colour)}}}};
    return {{"name", name},
            {"layer", d_Layer},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components", Json::array({std::move(renderer), std::move(textureText)})}};
}

// TextMesh has to stay the first component, because the help boxes recognise their texts by it
// when they darken them.
inline Json Text(const std::string& name, Json position, const std::string& text, double characterSize,
                 Json colour) {
    return {{"name", name},
            {"layer", d_Layer},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "TextMesh"},
                                         {"text", text},
                                         {"characterSize", characterSize},
                                         {"color", std::move(colour)}},
                                        {{"type", "TextureText2D3D"}, {"m_ManualTurnOnOff", true}}})}};
}

// The logical joypad button that presses a box's button: the first answer Enter or the pad's
// south button, Cancel Escape or its east button, the left and right choices the shoulders (the
// keys 4 and 6), the second answer of a two-answer box the north button (the key 5).
inline std::string JoypadButton(const std::string& buttonName) {
    // Several names share one logical button: PopupButtonOK and PopupButtonMiddle both take
    // eSelect. The table tells the answers of a box apart only while no two names with the same
    // button stand in that box.
    static const std::vector<std::pair<std::string, std::string>> shortcuts = {
        {"PopupButtonOK", "eSelect"},           {"PopupButtonBuy", "eSelect"},
        {"PopupButtonGotoShop", "eSelect"},     {"PopupButtonMiddle", "eSelect"},
        {"PopupButtonCancel", "eBack"},         {"PopupButtonLeft", "ePageLeft"},
        {"PopupButtonCoinsBuy1", "ePageLeft"},  {"PopupButtonRight", "ePageRight"},
        {"PopupButtonCoinsBuy2", "ePageRight"}, {"PopupButtonDoNotSell", "eOk"},
    };
    for (const auto& [name, shortcut] : shortcuts) {
        if (name == buttonName) {
            return shortcut;
        }
    }
    // For a name that is not listed, Button writes neither the joypad fields nor a glyph; the
    // button keeps its touch area.
    return "eNone";
}

// The glyph of a joypad button, one picture per kind of device in the order the marker reads them
// (game controller, TV remote, TV joystick, keyboard): the controller's button in its own colour,
// the remote's and joystick's in grey, the keyboard's key in white.
inline Json JoypadGlyph(const std::string& shortcut, double x) {
    // This colour remains for ePageLeft and ePageRight, which no branch below replaces.
    Json pad = Rgba(0.55, 0.6, 0.7, 1);  // shoulders
    if (shortcut == "eSelect") {
        pad = Rgba(0.3, 0.8, 0.3, 1);
    } else if (shortcut == "eBack") {
        pad = Rgba(0.9, 0.25, 0.2, 1);
    } else if (shortcut == "eOk") {
        pad = Rgba(0.95, 0.8, 0.2, 1);
    }
    auto material = [](const std::string& name, Json colour) {
        return Json{{"name", name}, {"color", std::move(colour)}};
    };
    // The two tables run in parallel, one entry per device, so a device that is added or moved
    // must be changed in both. The remote and the joystick have a scale of 0.9, the other two 1.
    Json textureText = {
        {"type", "TextureText2D3D"},
        {"m_ManualTurnOnOff", true},
        {"m_SetMaterialTable",
         Json::array({material("GlyphGamepad", pad), material("GlyphRemote", Rgba(0.7, 0.7, 0.72, 1)),
                      material("GlyphJoystick", Rgba(0.6, 0.6, 0.62, 1)),
                      material("GlyphKeyboard", Rgba(0.95, 0.95, 0.95, 1))})},
        {"m_SetScaleTable", Json::array({1, 0.9, 0.9, 1})}};
    Json glyph = Quad("JoypadGlyph", Vec(x, 0, -0.005), Vec(0.05, 0.05, 1), pad, std::move(textureText));
    // The marker sits on the glyph object itself, where the button's path
    // "./JoypadGlyph#MenuJoypadMarker" points.
    glyph["components"].push_back({{"type", "MenuJoypadMarker"}});
    return glyph;
}

// A "Popup" button: its touch area, its picture "Texture0", its caption "Text0" and the glyph of
// the joypad button that presses it.
inline Json Button(const std::string& name, double x, double y, double width, const std::string& caption,
                   Json colour) {
    // Shared by the picture and the collider, so that the touch area matches the drawn button.
    const double height = 0.14;
    Json picture = {
        {"name", "Texture0"},
        {"layer", d_Layer},
        {"position", Vec(0, 0, 0.01)},
        {"scale", Vec(width, height, 1)},
        {"components",
         Json::array(
             {{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", {{"color", std::move(colour)}}}}})}};
    // The caption starts 0.04 in from the left edge: a width of 0.42 gives x = -0.21 + 0.04 =
    // -0.17.
    Json text = {{"name", "Text0"},
                 {"layer", d_Layer},
                 {"position", Vec(-width / 2 + 0.04, 0.035, 0)},
                 {"components", Json::array({{{"type", "TextMesh"},
                                              {"text", caption},
                                              {"characterSize", 0.055},
                                              {"color", Rgba(1, 1, 1, 1)}}})}};
    Json mesh = {{"type", "MenuButtonMesh"}, {"m_SFXPressedName", "ButtonPressStd"}};
    Json children = Json::array({std::move(picture), std::move(text)});
    const std::string shortcut = JoypadButton(name);
    // The fields and the glyph are added together, since m_JoypadMarker names the child made here.
    // The glyph's centre lies 0.045 in from the right edge: at width 0.42 it is at 0.165, and
    // being 0.05 wide it ends at 0.19, inside the edge at 0.21.
    if (shortcut != "eNone") {
        mesh["m_JoypadButton"] = shortcut;
        mesh["m_JoypadMarker"] = "./JoypadGlyph#MenuJoypadMarker";
        children.push_back(JoypadGlyph(shortcut, width / 2 - 0.045));
    }
    return {{"name", name},
            {"layer", d_Layer},
            {"position", Vec(x, y, -0.01)},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"size", Vec(width, height, 0)}}, std::move(mesh)})},
            {"children", std::move(children)}};
}

// The slider of the volume boxes, bound by the scheduler.
inline Json Slider(const std::string& name, double y) {
    // Quad adds m_ManualTurnOnOff when it is absent; this helper leaves the field out if manual is
    // false, as for the track and the knob. The cross gets it.
    auto part = [](const std::string& partName, Json position, Json scale, Json colour, bool manual) {
        Json textureText = {{"type", "TextureText2D3D"}};
        if (manual) {
            textureText["m_ManualTurnOnOff"] = true;
        }
        return Json{
            {"name", partName},
            {"layer", d_Layer},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components",
             Json::array(
                 {{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", {{"color", std::move(colour)}}}},
                  std::move(textureText)})}};
    };
    Json label = {{"name", "Text00"},
                  {"layer", d_Layer},
                  {"position", Vec(-0.5, 0.13, 0)},
                  {"components", Json::array({{{"type", "TextMesh"},
                                               {"text", "Volume"},
                                               {"characterSize", 0.05},
                                               {"color", Rgba(1, 1, 1, 1)}},
                                              {{"type", "TextureText2D3D"}}})}};
    // The three paths bind to the children Track, Knob and Cross. The touch area is a child of its
    // own, as wide as the track (1.1) but 0.14 high against the track's 0.025, so a touch need not
    // hit the thin line. The cross, centred at -0.62 and 0.07 wide, ends at -0.585 and stays clear
    // of the area, which begins at -0.55.
    return {
        {"name", name},
        {"layer", d_Layer},
        {"position", Vec(0, y, -0.01)},
        {"components", Json::array({{{"type", "MenuSlider"},
                                     {"m_SliderTT", "./Knob#TextureText2D3D"},
                                     {"m_BackgroundTT", "./Track#TextureText2D3D"},
                                     {"m_SliderCrossTT", "./Cross#TextureText2D3D"}}})},
        {"children",
         Json::array({{{"name", "Area"},
                       {"layer", d_Layer},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1.1, 0.14, 0)}}})}},
                      part("Track", Vec(0, 0, 0.02), Vec(1.1, 0.025, 1), Rgba(0.8, 0.8, 0.85, 1), false),
                      part("Knob", Vec(0, 0, 0.01), Vec(0.05, 0.12, 1), Rgba(0.95, 0.95, 1, 1), false),
                      part("Cross", Vec(-0.62, 0, 0.01), Vec(0.07, 0.07, 1), Rgba(0.8, 0.15, 0.15, 1), true),
                      std::move(label)})}};
}

// The numeric pad of the keyboard templates, under the keyboard's name, at half size.
inline Json Keyboard(const std::string& name, double y) {
    const std::filesystem::path file =
        std::filesystem::path(ZP_SOURCE_DIR) / "data" / "templates" / "KeyboardNumeric.tpl.json";
    std::ifstream in(file);
    // parse throws if the file is absent or malformed, and at throws if it has no "object", so a
    // missing pad ends in an exception and not in a box without keys. Reading into the ordered
    // type keeps the file's key order.
    Json pad = Json::parse(in).at("object");
    // Assigning to a key that exists keeps its place among the others; a key the pad lacks is
    // appended at the end.
    pad["name"] = name;
    pad["position"] = Vec(0, y, -0.01);
    pad["scale"] = Vec(0.55, 0.55, 1);
    // The box takes the six-digit restore PIN: the pad's own four-digit limits would cut it short
    // whatever length the requester asks for.
    for (Json& component : pad["components"]) {
        if (component["type"] == "Keyboard") {
            // Minimum and maximum both become 6, which asks for exactly six characters. The values
            // are one-element arrays, written as [6]. Components of other types stay as they are.
            for (const char* limit :
                 {"m_MaxNumberOfCharacters", "m_MinNumberOfCharacters", "m_MaxCharactersPerWord"}) {
                component[limit] = Json::array({6});
            }
        }
    }
    return pad;
}

// The plan a family fills in and Box reads. Apart from the banner the defaults are those of a
// modal box; the other families replace what differs. Controls are finished objects with their
// positions already worked out, so m_Height must have its final value before buttons are placed
// against the bottom edge.
struct Layout {
    std::string m_About;
    double m_Width = 1.4;
    double m_Height = 0.75;
    Json m_BackgroundColour = Rgba(0.12, 0.14, 0.24, 0.94);
    int m_TextFields = 1;
    bool m_Shadows = true;
    bool m_Banner = false;
    Json m_Pictures = Json::array();  // picture field objects
    Json m_Controls = Json::array();  // buttons, sliders, keyboards
};

// Positions are measured from the centre of the box. The root carries one component,
// MenuMessageBox, which gets paths to the background and the banner; texts, pictures and controls
// are added without a path, so their names are all that marks them.
inline Json Box(const std::string& templateName, const Layout& layout) {
    const double w = layout.m_Width;
    const double h = layout.m_Height;
    // Texts start 0.08 in from the left edge, the first 0.14 below the top and each further one
    // 0.12 lower. In the default box of 1.4 by 0.75 that is x = -0.62, with y = 0.235 and then
    // 0.115.
    const double textX = -w / 2 + 0.08;
    const double textTop = h / 2 - 0.14;
    Json children = Json::array();
    children.push_back(Quad("Background", Vec(0, 0, 0.03), Vec(w, h, 1), layout.m_BackgroundColour));
    Json box = {{"type", "MenuMessageBox"}, {"m_BgTT", "./Background#TextureText2D3D"}};
    // The banner is centred on the top edge, so half of its 0.12 height stands out above the box.
    // At width 1.4 it is 0.84 wide.
    if (layout.m_Banner) {
        children.push_back(
            Quad("Banner00", Vec(0, h / 2, 0.02), Vec(w * 0.6, 0.12, 1), Rgba(0.85, 0.65, 0.15, 1)));
        box["m_BannerTTs"] = Json::array({"./Banner00#TextureText2D3D"});
    }
    for (int i = 0; i < layout.m_TextFields; ++i) {
        // Padded to two digits, which gives MessageText00, MessageText01 and so on.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        const double y = textTop - 0.12 * i;
        Json text = Text("MessageText" + number, Vec(textX, y, 0), "", 0.06, Rgba(1, 1, 1, 1));
        if (layout.m_Shadows) {
            // A child of its text, so that it follows the text when a size rule moves it.
            text["children"] = Json::array({Text("MessageText" + number + "Shadow", Vec(0.006, -0.006, 0.005),
                                                 "", 0.06, Rgba(0, 0, 0, 0.6))});
        }
        children.push_back(std::move(text));
    }
    for (const Json& picture : layout.m_Pictures) {
        children.push_back(picture);
    }
    for (const Json& control : layout.m_Controls) {
        children.push_back(control);
    }
    return {{"format", "zp-template/1"},
            {"about", layout.m_About},
            {"object",
             {{"name", templateName},
              {"layer", d_Layer},
              {"components", Json::array({std::move(box)})},
              {"children", std::move(children)}}}};
}

inline Json OkColour() {
    return Rgba(0.15, 0.55, 0.25, 1);
}
inline Json CancelColour() {
    return Rgba(0.6, 0.18, 0.18, 1);
}
inline Json NeutralColour() {
    return Rgba(0.2, 0.3, 0.75, 1);
}

// A name missing from the table is returned unchanged, so a new button shows its own object name
// until it gets a caption here.
inline std::string Caption(const std::string& buttonName) {
    static const std::vector<std::pair<std::string, std::string>> captions = {
        {"PopupButtonOK", "OK"},           {"PopupButtonCancel", "Cancel"},
        {"PopupButtonLeft", "Left"},       {"PopupButtonMiddle", "Middle"},
        {"PopupButtonRight", "Right"},     {"PopupButtonBuy", "Buy"},
        {"PopupButtonGotoShop", "Shop"},   {"PopupButtonDoNotSell", "Do not sell"},
        {"PopupButtonCoinsBuy1", "Buy 1"}, {"PopupButtonCoinsBuy2", "Buy 2"},
    };
    for (const auto& [name, caption] : captions) {
        if (name == buttonName) {
            return caption;
        }
    }
    return buttonName;
}

// The colour goes by name and not by joypad button: PopupButtonMiddle and PopupButtonGotoShop are
// neutral although they share eSelect with PopupButtonOK.
inline Json ButtonColour(const std::string& buttonName) {
    if (buttonName == "PopupButtonCancel") {
        return CancelColour();
    }
    if (buttonName == "PopupButtonOK" || buttonName == "PopupButtonBuy") {
        return OkColour();
    }
    return NeutralColour();
}

// Buttons in a row along the bottom of the box, centred.
inline Json ButtonRow(const std::vector<std::string>& names, double boxHeight) {
    Json row = Json::array();
    // Three names: width 0.36, pitch 0.44, centres at -0.44, 0 and 0.44, outer edges at 0.62
    // within the 0.7 of a 1.4 wide box. Two names: width 0.42, pitch 0.5, centres at -0.25 and
    // 0.25. A fourth would move the outer edge to 0.84, beyond such a box.
    const double width = names.size() > 2 ? 0.36 : 0.42;
    const double pitch = width + 0.08;
    // Half the distance between the first and the last centre, to the left. A single name ends up
    // at 0; with no names the loop does not run and the row stays an empty array.
    const double first = -pitch * (static_cast<double>(names.size()) - 1) / 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        row.push_back(Button(names[i], first + pitch * static_cast<double>(i), -boxHeight / 2 + 0.13, width,
                             Caption(names[i]), ButtonColour(names[i])));
    }
    return row;
}

}  // namespace popup_families

// The template of one kind, with the controls the scheduler's table gives it.
inline Json MakePopUpBoxTemplate(const PopUpBoxKind& kind, const MessagePopUp::BoxTemplate& controls) {
    using namespace popup_families;
    using E = MessagePopUpForm::EPopUpTypes;
    // Families are chosen by ranges of this number, so the order of the enumerators matters.
    // Information boxes are tested before help boxes, because the second test is just a lower
    // bound that their higher numbers would pass too. Both families return without reading
    // controls, which therefore counts for modal boxes alone.
    const int number = static_cast<int>(kind.m_Type);
    Layout layout;
    const std::string name = PopUpBoxTemplateName(kind);
    if (number >= MessagePopUpForm::d_FirstSingleInstanceType) {
        // Information boxes: one line or a few, no controls.
        const bool opaque = kind.m_Type == E::eNonModalSingleInstanceOpaque ||
                            kind.m_Type == E::eNonModalSingleInstanceOpaque_3Lines;
        layout.m_About = "An information box (single instance" + std::string(opaque ? ", opaque" : "") + ").";
        layout.m_Width = 1.2;
        // Only the height makes room for more lines: these boxes keep the layout's single text
        // field, and the three-line kind gives it 0.46 in place of 0.32.
        layout.m_Height = kind.m_Type == E::eNonModalSingleInstance_1Line          ? 0.2
                          : kind.m_Type == E::eNonModalSingleInstanceOpaque_3Lines ? 0.46
                                                                                   : 0.32;
        layout.m_BackgroundColour = opaque ? Rgba(0.1, 0.1, 0.12, 1) : Rgba(0.1, 0.2, 0.3, 0.8);
        layout.m_Shadows = !opaque;
        return Box(name, layout);
    }
    if (number >= static_cast<int>(E::eNonModalHelpBox)) {
        // Help boxes: a pointer picture in the corner they stand in.
        const bool oneLine = kind.m_KindName.ends_with("_1Line");
        // The two characters after the 15 of "NonModalHelpBox": "TL" for NonModalHelpBoxTL_1Line,
        // "_1" for NonModalHelpBox_1Line, and nothing for the plain name, since substr may start
        // exactly at the end. The last two match no corner and get no pointer.
        const std::string corner = kind.m_KindName.substr(std::string("NonModalHelpBox").size(), 2);
        layout.m_About = "A help box" + std::string(oneLine ? " of one line" : "") +
                         (corner == "TL" || corner == "TR" || corner == "BL" || corner == "BR"
                              ? " in the " + corner + " corner, with its pointer"
                              : "") +
                         ".";
        layout.m_Width = 1.0;
        layout.m_Height = oneLine ? 0.2 : 0.42;
        layout.m_BackgroundColour = Rgba(0.95, 0.92, 0.75, 0.95);
        layout.m_Shadows = false;
        if (corner == "TL" || corner == "TR" || corner == "BL" || corner == "BR") {
            // For TL at height 0.42, x = -(0.5 - 0.06) = -0.44 and y = 0.21 + 0.03 = 0.24. The
            // picture is 0.08 high and reaches down to 0.2, just below the top edge at 0.21, so no
            // gap opens between pointer and box.
            const double x = (corner[1] == 'L' ? -1 : 1) * (layout.m_Width / 2 - 0.06);
            const double y = (corner[0] == 'T' ? 1 : -1) * (layout.m_Height / 2 + 0.03);
            layout.m_Pictures.push_back(
                Quad("MessageTexture00", Vec(x, y, 0.02), Vec(0.08, 0.08, 1), Rgba(0.95, 0.92, 0.75, 0.95)));
        }
        // Box writes its texts in white, so they are recoloured afterwards. The loop visits direct
        // children; shadows would be nested inside their texts and be passed over, but this family
        // has them switched off.
        Json box = Box(name, layout);
        // Dark text on the light help boxes.
        for (Json& child : box["object"]["children"]) {
            if (child["components"][0]["type"] == "TextMesh") {
                child["components"][0]["color"] = Rgba(0.1, 0.1, 0.15, 1);
            }
        }
        return box;
    }
    // Modal boxes: a banner, the texts and the controls of the kind.
    layout.m_Banner = true;
    layout.m_About = "A modal message box";
    if (kind.m_Type == E::eBuyChallengeYesNo || kind.m_Type == E::eBuyOnlineCompYesNo ||
        kind.m_Type == E::eShopBuyYesNo || kind.m_Type == E::eShopChalkBoostsAmountSelect ||
        kind.m_Type == E::eShopTicketsAmountSelect || kind.m_Type == E::eNotEnoughTicketsBuy) {
        // Shop boxes: a price line and a coin picture.
        layout.m_TextFields = 2;
        // Covers x from 0.45 to 0.59 and y from 0.05 to 0.19, so it stands at the right end of the
        // second text line, whose y is 0.115.
        layout.m_Pictures.push_back(
            Quad("MessageTexture00", Vec(0.52, 0.12, 0.02), Vec(0.14, 0.14, 1), Rgba(0.95, 0.78, 0.2, 1)));
        layout.m_About += " of the shop (a price line and a coin picture)";
    }
    if (kind.m_Type == E::eWithOkAndCancelCornerButtons) {
        layout.m_About += " with its buttons in the corners";
        // The first name goes to the left corner and any later one to the right, so the layout
        // suits two names. The centres are at 0.7 - 0.17 = 0.53 on either side; with a width of
        // 0.3 the buttons end 0.02 short of the edge.
        for (std::size_t i = 0; i < controls.m_ButtonNames.size(); ++i) {
            const std::string& button = controls.m_ButtonNames[i];
            const double x = (i == 0 ? -1 : 1) * (layout.m_Width / 2 - 0.17);
            layout.m_Controls.push_back(
                Button(button, x, -layout.m_Height / 2 + 0.1, 0.3, Caption(button), ButtonColour(button)));
        }
    } else {
        layout.m_Controls = ButtonRow(controls.m_ButtonNames, layout.m_Height);
    }
    // The slider's touch area ends at -0.02 - 0.07 = -0.09, above the button row, whose top is at
    // -0.245 + 0.07 = -0.175. The y is fixed, so a second slider would land on the first.
    for (const std::string& slider : controls.m_SliderNames) {
        layout.m_About += " with a slider";
        layout.m_Controls.push_back(Slider(slider, -0.02));
    }
    for (const std::string& keyboard : controls.m_KeyboardNames) {
        layout.m_About += " with a numeric keyboard";
        // The button row made above was placed for the old height, so it is dropped and the
        // buttons are made anew. The reset also drops a slider or an earlier pad: a kind with a
        // keyboard can have one pad and no slider. The texts need no such care, as Box places them
        // from the final height.
        layout.m_Height = 1.3;
        // The buttons beside the pad, so that a box squeezed by its size rule keeps them apart.
        layout.m_Controls = Json::array();
        for (std::size_t i = 0; i < controls.m_ButtonNames.size(); ++i) {
            const std::string& button = controls.m_ButtonNames[i];
            // Here the first button stands on the right, the reverse of the corner boxes. The
            // buttons cover 0.3 to 0.6 on either side and leave the middle to the pad.
            const double x = (i == 0 ? 1 : -1) * 0.45;
            layout.m_Controls.push_back(Button(button, x, -0.25, 0.3, Caption(button), ButtonColour(button)));
        }
        layout.m_Controls.push_back(Keyboard(keyboard, 0.12));
    }
    // Closes the description with the quoted names. A slider box whose one button is
    // PopupButtonCancel reads: A modal message box with a slider: "PopupButtonCancel".
    std::string buttons;
    for (const std::string& button : controls.m_ButtonNames) {
        buttons += (buttons.empty() ? "" : ", ") + ("\"" + button + "\"");
    }
    layout.m_About += buttons.empty() ? ", without buttons." : ": " + buttons + ".";
    return Box(name, layout);
}

// The text of a template file: one-space indents, arrays of plain values on one line.
inline void WriteJson(const Json& value, int indent, std::string& out) {
    // The caller has already written whatever precedes the value on its line, so the value starts
    // without an indent and ends without a newline. The outer pad is for the closing bracket, the
    // inner one for the members.
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string padIn(static_cast<std::size_t>(indent + 1), ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, item] : value.items()) {
            out += padIn + Json(key).dump() + ": ";
            WriteJson(item, indent + 1, out);
            out += (++i < value.size() ? ",\n" : "\n");
        }
        out += pad + "}";
        return;
    }
    if (value.is_array()) {
        // all_of holds for an empty array, which thus comes out as "[]". A position gives "[0.0,
        // 0.0, 0.03]" on one line, while a list of components holds objects and is spread over
        // several.
        const bool flat =
            std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_primitive(); });
        if (flat) {
            out += "[";
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += (i > 0 ? ", " : "") + value[i].dump();
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += padIn;
            WriteJson(value[i], indent + 1, out);
            out += (i + 1 < value.size() ? ",\n" : "\n");
        }
        out += pad + "]";
        return;
    }
    out += value.dump();
}

// The text ends with one newline. Text meant for comparison with a template file has to come from
// here, since the library's own dump lays out arrays differently.
inline std::string PopUpBoxTemplateText(const Json& value) {
    std::string out;
    WriteJson(value, 0, out);
    return out + "\n";
}

}  // namespace zp::test
