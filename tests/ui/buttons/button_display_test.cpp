// The mesh button headless, by its state: how it finds and orders its parts, the colours its
// display pass writes (grey-out, brightness channels, colour tables), texts and their wrapping,
// visibility, definition swaps, and the bound checks on every numbered part.
#include "ui/buttons/button_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "platform/render/Mesh.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/text/TextMeshWidthCalculator.h"

#include <cmath>

namespace zp {
namespace {

using test::ButtonFixture;
using EFade = MenuButtonMesh::EFadeStates;

::testing::AssertionResult ColourNear(const Color& actual, const Color& expected) {
    // The tolerance applies to each component on its own, alpha included, and absorbs the rounding
    // of multiplied fractions. A component that is not a number fails every comparison and so
    // counts as a mismatch. Returning an AssertionResult lets EXPECT_TRUE print both colours.
    const float tolerance = 1e-4f;
    if (std::fabs(actual.r - expected.r) < tolerance && std::fabs(actual.g - expected.g) < tolerance &&
        std::fabs(actual.b - expected.b) < tolerance && std::fabs(actual.a - expected.a) < tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ") is not (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
}

// The picture is a position in the button's sorted list, not the number in the object's name. An
// unknown picture gives an empty list and at() then throws, so a wrong number cannot pass
// unnoticed.
Color PictureColour(MenuButtonMesh& button, int picture, int slot = 0) {
    return button.GetTextureMaterials(picture).at(static_cast<std::size_t>(slot))->m_Color;
}
// Reads the renderer's material, where the display pass writes, and not the text mesh's own
// colour, which GetColor() returns. The handle must refer to a live renderer.
Color TextColour(const Handle<MeshRenderer>& renderer) { return renderer.Get()->GetMaterial()->m_Color; }

class ButtonDisplay : public ButtonFixture {};

TEST_F(ButtonDisplay, PicturesAndTextsAreNumberedByTheirSortedIndexes) {
    // The pictures are created in the order 2, 0, 5 to show that sorting, not creation order,
    // decides their positions. The position and the index in the name then differ: index 5 is at
    // position 2.
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject& object, MenuButtonMesh&) {
        object.GetChild(0).SetName("Texture2");  // the fixture's picture
        AddPicture(object, "Texture0", Color::Red());
        AddPicture(object, "Texture5", Color::Green());
        AddText(object, "Text1", "one", Color::White());
        AddText(object, "Text1Shadow", "one", Color::Black());
    });
    ASSERT_EQ(button.GetNumTextures(), 3);
    std::vector<int> indexes;
    for (const auto& info : button.GetTextureInfos()) {
        indexes.push_back(info.m_Index);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(button.GetTextureInfos()[0].m_MaterialsOriginalColours[0].r, 1.0f);
    // The fixture's own Text0 and the added Text1 make two entries; the shadow does not count as a
    // text of its own.
    ASSERT_EQ(button.GetNumTexts(), 2);
    EXPECT_EQ(button.GetTextInfos()[1].m_Index, 1);
    // The shadow joined text 1 and follows its texts.
    button.SetText("two", 1);
    EXPECT_EQ(button.GetTextInfos()[1].m_ButtonTextMeshShadow.Get()->GetText(), "two");
    EXPECT_EQ(button.GetText(1), std::optional<std::string>("two"));
}

TEST_F(ButtonDisplay, APictureNamedOnlyTextureAndIgnoredChildrenCountAsExpected) {
    SceneObject* ignored = nullptr;
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [&ignored](SceneObject& object, MenuButtonMesh& b) {
        object.GetChild(0).SetName("Texture");  // no digits: index 0
        ignored = &AddPicture(object, "Texture7", Color::Red()).GetSceneObject();
        b.m_IgnoreList = {ignored};
    });
    // Only the fixture's picture is left. Texture7 carries a valid renderer and would count if it
    // were not on the ignore list.
    ASSERT_EQ(button.GetNumTextures(), 1);
    EXPECT_EQ(button.GetTextureInfos()[0].m_Index, 0);
}

TEST_F(ButtonDisplay, AShadowFoundBeforeItsTextKeepsEachMeshsOwnColour) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject& object, MenuButtonMesh&) {
        AddText(object, "Text3Shadow", "x", Color(0.1f, 0.1f, 0.1f, 1.0f));
        AddText(object, "Text3", "x", Color(0.9f, 0.8f, 0.7f, 1.0f));
    });
    TurnOnAndSettle(button);
    // Position 0 belongs to the fixture's Text0, so index 3 stands at position 1.
    const MenuButtonMesh::TextInfo& info = button.GetTextInfos()[1];
    ASSERT_EQ(info.m_Index, 3);
    // The main text joined the entry its shadow made: it is drawn in its own colour, not black.
    EXPECT_TRUE(ColourNear(TextColour(info.m_ButtonTextMeshRenderer), Color(0.9f, 0.8f, 0.7f, 1.0f)));
    EXPECT_TRUE(ColourNear(TextColour(info.m_ButtonTextMeshShadowRenderer), Color(0.1f, 0.1f, 0.1f, 1.0f)));
}

TEST_F(ButtonDisplay, GreyOutHalvesAlphaAndBrightnessOfPicturesAndTexts) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300);
    TurnOnAndSettle(button);
    const Handle<MeshRenderer> text = button.GetTextInfos()[0].m_ButtonTextMeshRenderer;
    // These are the undimmed colours that the rows below scale; the fixture's text is white.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.8f, 0.6f, 0.4f, 1.0f)));
    EXPECT_TRUE(ColourNear(TextColour(text), Color(1.0f, 1.0f, 1.0f, 1.0f)));

    struct Row {
        bool clickable;
        bool greyOut;
        bool greyed;
        float frac;
    };
    // All rows use the same button in turn, so the second one also shows that the grey look is
    // taken off again once the button is clickable.
    const Row rows[] = {
        {false, true, true, 0.5f},   // unclickable and greyed
        {true, true, false, 1.0f},   // a clickable button is never greyed
        {false, false, false, 1.0f}, // unclickable without the grey look
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "clickable " << row.clickable << " greyOut " << row.greyOut);
        button.SetClickableState(row.clickable, row.greyOut);
        Step();
        EXPECT_EQ(button.GetGreyedOutFlag(), row.greyed);
        EXPECT_EQ(button.GetClickableState(), row.clickable);
        const float f = row.frac;
        // Grey-out scales alpha together with the colour: at 0.5 the picture goes from (0.8, 0.6,
        // 0.4, 1) to (0.4, 0.3, 0.2, 0.5). The factor applies to the original colour each time, so
        // it does not build up over steps.
        EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.8f * f, 0.6f * f, 0.4f * f, f)));
        EXPECT_TRUE(ColourNear(TextColour(text), Color(f, f, f, f)));
    }
}

TEST_F(ButtonDisplay, GreyLookWhilePausedAndChannelsMultiply) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject&, MenuButtonMesh& b) {
        b.m_GreyOutOnPaused = true;
    });
    TurnOnAndSettle(button);
    button.SetBrightness(0.5f, EButtonBrightnessChannels::eSemiPress);
    button.SetBrightness(0.8f, EButtonBrightnessChannels::eMenuCards);
    Step();
    // With -1 both channels count, 0.5 x 0.8 = 0.4; with 1 the 0.8 is not part of the result.
    EXPECT_NEAR(button.GetBrightnessFrac(-1), 0.4f, 1e-6f);
    EXPECT_NEAR(button.GetBrightnessFrac(1), 0.5f, 1e-6f);
    // Brightness scales the colour alone: 0.8 x 0.4 = 0.32, while alpha stays 1.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.32f, 0.24f, 0.16f, 1.0f)));
    button.Pause("Popup", true);
    Step();
    // The grey look comes on top of the brightness: 0.32 is halved to 0.16, and alpha, which
    // brightness left alone, drops to 0.5.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.16f, 0.12f, 0.08f, 0.5f)));
    EXPECT_TRUE(button.GetClickableState()) << "the look alone: clickability is not changed";
    button.Pause("Popup", false);
    Step();
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.32f, 0.24f, 0.16f, 1.0f)));
}

TEST_F(ButtonDisplay, SetTextSkipsARepeatAndTurnsHashIntoNewLines) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300);
    TextMesh& mesh = *button.GetTextInfos()[0].m_ButtonTextMesh.Get();
    button.SetText("Two#lines", 0);
    EXPECT_EQ(mesh.GetText(), "Two\nlines");
    // Something else changed the mesh: the same text again is skipped, a new one is shown.
    mesh.SetText("changed elsewhere");
    // The comparison is with the text the button was last given, not with what the mesh shows. A
    // change made directly on the mesh therefore stays until the button gets a different text.
    button.SetText("Two#lines", 0);
    EXPECT_EQ(mesh.GetText(), "changed elsewhere");
    button.SetText("Other", 0);
    EXPECT_EQ(mesh.GetText(), "Other");
    // Out of range: ignored, and no text is read.
    button.SetText("Nowhere", 1);
    button.SetText("Nowhere", -1);
    // An empty optional tells a text that does not exist from one that is merely empty.
    EXPECT_EQ(button.GetText(1), std::nullopt);
    EXPECT_EQ(button.GetText(-1), std::nullopt);
}

TEST_F(ButtonDisplay, AWidthTableWrapsThatTextAndLeavesTheHash) {
    // The calculator is shared by the whole program, so it is put back at the end. Keep the checks
    // in between as EXPECT_: a failing ASSERT_ would return before the restore.
    auto saved = Engine::ms_TextMeshWidthCalculator;
    Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject& object, MenuButtonMesh& b) {
        AddText(object, "Text1", "", Color::White());
        // A wrap renderer with no width: every word stands on a line of its own.
        TextMaxWidthInfo info;
        info.m_TextIndex = 0;
        info.m_RendererToWrapTextTo = Handle<MeshRenderer>(object.GetChild(0).GetComponent<MeshRenderer>());
        b.m_TextMaxWidthTable = {info};
    });
    button.SetText("one two#three", 0);
    const std::string wrapped = button.GetText(0).value_or("");
    // Only the space is a place to break. The hash is not converted on a wrapped text, so
    // "two#three" stays one word on the last line.
    EXPECT_TRUE(wrapped.starts_with("one\n")) << wrapped;
    EXPECT_TRUE(wrapped.ends_with("two#three")) << wrapped;
    // With a table, a text it does not name is neither wrapped nor converted.
    button.SetText("four five#six", 1);
    EXPECT_EQ(button.GetText(1), std::optional<std::string>("four five#six"));
    Engine::ms_TextMeshWidthCalculator = saved;
}

TEST_F(ButtonDisplay, ColourTablesSkipARepeatedIndexWhateverThePicture) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject& object, MenuButtonMesh& b) {
        AddPicture(object, "Texture1", Color::White());
        b.m_SetColourTable = {Color::Red(), Color::Green(), Color::Blue(), Color(0.2f, 0.4f, 0.6f, 1.0f)};
    });
    TurnOnAndSettle(button);
    button.SetMaterialColour(3, 0, 0);
    // The button remembers the last table index but not which picture received it, so this second
    // call with index 3 does nothing and picture 1 stays white.
    button.SetMaterialColour(3, 1, 0);
    // No step has run since the call: a table colour reaches the material at once.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.2f, 0.4f, 0.6f, 1.0f)));
    EXPECT_TRUE(ColourNear(PictureColour(button, 1), Color::White()));
    button.SetTextColourFromTable(1, 0);
    // The text variant writes to the text mesh's own colour, not to the renderer's material.
    EXPECT_TRUE(ColourNear(button.GetTextInfos()[0].m_ButtonTextMesh.Get()->GetColor(), Color::Green()));
}

TEST_F(ButtonDisplay, NumberedOperationsIgnoreNumbersOutOfRange) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [](SceneObject&, MenuButtonMesh& b) {
        // Each table has a single entry, so 0 is the only valid index and 1 is the first one past
        // the end.
        b.m_SetColourTable = {Color::Red()};
        b.m_SetMaterialTable = {std::make_shared<Material>("Gold", "Unlit")};
        b.m_MeshesToSwapIn = {std::make_shared<Mesh>("Swap")};
    });
    TurnOnAndSettle(button);
    const Color before = PictureColour(button, 0);
    for (int bad : {-1, 1, 99}) {
        SCOPED_TRACE(bad);
        // The arguments are table index, picture and material slot. Just one of them is wrong in
        // each call while the others are valid, so every bound is tested separately.
        button.SetMaterialColour(bad, 0, 0);
        button.SetMaterialColour(0, bad, 0);
        button.SetMaterialColour(0, 0, bad);
        button.SetMaterialColour(Color::Blue(), bad, 0);
        button.SetMaterialColour(Color::Blue(), 0, bad);
        button.SetMaterialColour(Color::Blue(), 1.0f, bad, 0);
        button.SetMaterial(bad, 0, 0);
        button.SetMaterial(0, bad, 0);
        button.SetMaterial(0, 0, bad);
        button.SetMesh(bad, 0);
        button.SetMesh(0, bad);
        button.SetTexture(std::make_shared<Texture2D>(), bad, 0);
        button.SetTexture(std::make_shared<Texture2D>(), 0, bad);
        button.SetTextColourFromTable(bad, 0);
        button.SetTextColourFromTable(0, bad);
        button.SetTextureVisible(bad, ButtonVisibilityOverrides::eInvisibleWhenOn);
        button.SetTextVisible(bad, ButtonVisibilityOverrides::eInvisibleWhenOn);
        button.SetTextScaleModifier(Vector2(2.0f, 2.0f), bad);
        button.ResetTextScaleModifier(bad);
        button.SetTexturePositionOffset(Vector3(1.0f, 1.0f, 1.0f), bad);
        button.ResetTexturePositionOffset(bad);
        button.SetTextureScaleModifier(2.0f, bad);
        button.ResetTextureScaleModifier(bad);
        // The offset turns the bad numbers into 9, 11 and 109, because a small number such as 1
        // could belong to a real channel.
        button.SetBrightness(0.1f, static_cast<EButtonBrightnessChannels>(bad + 10));
        button.TriggerParticlesAndOrSFX(bad);
        EXPECT_EQ(button.GetTextTransform(bad), nullptr);
        EXPECT_EQ(button.GetTextureTransform(bad), nullptr);
        EXPECT_TRUE(button.GetTextureMaterials(bad).empty());
        // A bad number that had been stored instead of ignored would be used by the display pass
        // in this step.
        Step();
    }
    // This also covers the brightness calls: a 0.1 accepted by any channel would have darkened the
    // picture.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), before));
}

TEST_F(ButtonDisplay, TimedColourChangeReachesItsColourUnderTheBrightness) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300);
    TurnOnAndSettle(button);
    button.SetMaterialColour(Color(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0, 0);
    FramesFor(0.25);
    const Color half = PictureColour(button, 0);
    // Half-way through the 0.5 s, blue must have left its starting 0.4 without reaching 1. The
    // exact value is left open, so the shape of the change is not fixed here.
    EXPECT_GT(half.b, 0.4f);
    EXPECT_LT(half.b, 1.0f);
    FramesFor(0.5);
    button.SetBrightness(0.5f, EButtonBrightnessChannels::eDefault);
    Step();
    // The change has run its full time, 0.75 s in all. Brightness scales the colour it arrived at,
    // giving blue 1 x 0.5 and an untouched alpha.
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.0f, 0.0f, 0.5f, 1.0f)));
    // No time to change over: the colour is there at once, never a division by zero.
    for (float seconds : {0.0f, -1.0f}) {
        button.SetMaterialColour(Color(1.0f, 0.0f, 0.0f, 1.0f), seconds, 0, 0);
        Step();
        // The 0.5 brightness set above still applies, so full red shows as 0.5.
        EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.5f, 0.0f, 0.0f, 1.0f)));
        // Sets green between the rounds; otherwise the red left from the first round would let the
        // second pass without any change.
        button.SetMaterialColour(Color(0.0f, 1.0f, 0.0f, 1.0f), 0, 0);
    }
}

TEST_F(ButtonDisplay, VisibilityFollowsOnFlagOverridesAndSetVisible) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300);
    MeshRenderer& picture = *button.GetTextureInfos()[0].m_MeshRenderer.Get();
    MeshRenderer& text = *button.GetTextInfos()[0].m_ButtonTextMeshRenderer.Get();
    Collider& collider = *button.GetSceneObject().GetComponent<Collider>();
    EXPECT_FALSE(picture.IsEnabled());
    EXPECT_FALSE(collider.IsEnabled());
    // While off, hiding only records the flag.
    button.SetVisible(false);
    // Making the button visible must not enable the parts of one that is still off.
    button.SetVisible(true);
    EXPECT_FALSE(picture.IsEnabled());
    TurnOnAndSettle(button);
    EXPECT_TRUE(picture.IsEnabled());
    EXPECT_TRUE(text.IsEnabled());
    EXPECT_TRUE(collider.IsEnabled());
    // The override acts within the call, with no step needed, and hides the picture although the
    // button itself is on.
    button.SetTextureVisible(0, ButtonVisibilityOverrides::eInvisibleWhenOn);
    EXPECT_FALSE(picture.IsEnabled());
    button.SetTextureVisible(0, ButtonVisibilityOverrides::eVisibleWhenOn);
    EXPECT_TRUE(picture.IsEnabled());
    button.SetVisible(false);
    EXPECT_FALSE(picture.IsEnabled());
    EXPECT_FALSE(text.IsEnabled());
    // The collider is switched together with the pictures and texts, so a hidden button leaves no
    // collider enabled.
    EXPECT_FALSE(collider.IsEnabled());
    button.SetVisible(true);
    EXPECT_TRUE(picture.IsEnabled());
    EXPECT_TRUE(collider.IsEnabled());
}

TEST_F(ButtonDisplay, FadesInAndOutAtTheirRatesAndSwitchesOffAtTheEnd) {
    MenuButtonMesh& button = MakeButton("Play", 200, 300);
    EXPECT_TRUE(button.IsCompletelyOff());
    button.TurnOnOffManually(true, "");
    EXPECT_EQ(button.GetFadeState(), EFade::eComingOn);
    FramesFor(0.2);
    // Half the fade after 0.2 s means about 0.4 s for all of it. The tolerance allows for whole
    // steps not adding up to exactly 0.2 s.
    EXPECT_NEAR(button.GetFadeCurrent(), 0.5f, 0.05f);
    // The picture's own alpha is 1, so the alpha written equals the fade.
    EXPECT_NEAR(PictureColour(button, 0).a, button.GetFadeCurrent(), 1e-5f);
    FramesFor(0.25);
    EXPECT_EQ(button.GetFadeState(), EFade::eOn);
    // An exact comparison is possible because the fade is held at 1, though the 0.45 s run so far
    // is more than it needs.
    EXPECT_EQ(button.GetFadeCurrent(), 1.0f);
    button.TurnOnOffManually(false, "");
    EXPECT_EQ(button.GetFadeState(), EFade::eGoingOff);
    FramesFor(0.15);
    EXPECT_FALSE(button.IsCompletelyOff());
    // Turned on again while going off: it fades in from where it is.
    const float from = button.GetFadeCurrent();
    button.TurnOnOffManually(true, "");
    Step();
    // One step later the fade is above where it was interrupted, so it did not start over from 0.
    EXPECT_GT(button.GetFadeCurrent(), from);
    button.TurnOnOffManually(false, "");
    FramesFor(0.4);
    EXPECT_EQ(button.GetFadeState(), EFade::eOff);
    EXPECT_TRUE(button.IsCompletelyOff());
    // At the end the renderer is disabled, not merely drawn with an alpha of 0.
    EXPECT_FALSE(button.GetTextureInfos()[0].m_MeshRenderer.Get()->IsEnabled());
}

TEST_F(ButtonDisplay, DefinitionSwapKeepsTextZeroAndIgnoresTheSameName) {
    // The button is made under this root and, as checked below, then uses the engine's object
    // pool, which is where both templates are added.
    Transform& root = EngineRoot();
    for (const char* name : {"DefinitionOn", "DefinitionOff"}) {
        SceneObject& definition = World().CreateTemplate(name);
        AddPicture(definition, "Texture0", Color::Green());
        AddPicture(definition, "Texture1", Color::Blue());
        AddText(definition, "Text0", "template text", Color::White());
        // The name has no "Texture" in front, so it is not numbered and the definition counts two
        // pictures. It is the fourth child, which is why GetChild(3) is looked at below.
        AddPicture(definition, "Extra", Color::Red());
        Engine::ms_ObjectPoolEngine->AddTemplateToPool(definition, 1);
    }
    MenuButtonMesh& button = MakeButton("Toggle", 200, 300, {}, &root);
    ASSERT_EQ(button.GetObjectPool(), Engine::ms_ObjectPoolEngine);
    button.SetText("Music", 0);
    TurnOnAndSettle(button);

    // The textures are keyed by the name of the object that gets them. Both this map and the list
    // of objects to switch off are optional: the later calls pass null.
    const std::map<std::string, std::shared_ptr<Texture2D>> textures = {{"Texture1", std::make_shared<Texture2D>()}};
    const std::vector<std::string> off = {"Extra"};
    button.SetDefinition("DefinitionOn", &textures, &off);
    EXPECT_EQ(button.GetDefinitionNameCurrent(), "DefinitionOn");
    ASSERT_EQ(button.GetNumTextures(), 2);
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color::Green()));
    // The button's text wins over the "template text" in the copy, so a swap does not lose what
    // was set before.
    EXPECT_EQ(button.GetText(0), std::optional<std::string>("Music"));
    EXPECT_TRUE(button.GetTextureInfos()[0].m_MeshRenderer.Get()->IsEnabled());
    // The reference is still used after the next swap. That works because the pool takes the copy
    // back inactive instead of destroying it.
    SceneObject& copy = *button.GetCurrentRoot();
    EXPECT_EQ(button.GetName(), copy.GetName()) << "a definition names an unnamed button";
    EXPECT_EQ(copy.GetTransform().GetParent(), &button.GetTransform());
    EXPECT_EQ(button.GetTextureMaterials(1)[0]->GetTexture(Material::d_MainTex), textures.at("Texture1"));
    EXPECT_FALSE(copy.GetChild(3).IsActiveSelf()) << "the listed object is switched off";

    button.SetText("Sound", 0);
    button.SetDefinition("DefinitionOn", nullptr, nullptr);
    EXPECT_EQ(button.GetCurrentRoot(), &copy) << "the same name keeps the copy";
    EXPECT_EQ(button.GetText(0), std::optional<std::string>("Sound"));

    button.SetDefinition("DefinitionOff", nullptr, nullptr);
    EXPECT_NE(button.GetCurrentRoot(), &copy);
    // The text carried over is the latest one, "Sound", set while the first definition was in use.
    EXPECT_EQ(button.GetText(0), std::optional<std::string>("Sound"));
    EXPECT_FALSE(copy.IsActiveSelf()) << "the old copy went back to the pool";

    // A name the pool cannot give: no definition, the parts stay hidden.
    button.SetDefinition("Missing", nullptr, nullptr);
    // Without a copy, the button's own object serves as the root again.
    EXPECT_EQ(button.GetCurrentRoot(), &button.GetSceneObject());
    for (const auto& info : button.GetTextureInfos()) {
        // An entry may be left without a renderer here, so the handle is tested before use.
        if (info.m_MeshRenderer.Get() != nullptr) {
            EXPECT_FALSE(info.m_MeshRenderer.Get()->IsEnabled());
        }
    }
}

TEST_F(ButtonDisplay, SwapMeshesAndTableMaterialsComeFromThePools) {
    Transform& root = EngineRoot();
    auto swap = std::make_shared<Mesh>("SwapMesh");
    auto gold = std::make_shared<Material>("Gold", "Unlit");
    gold->m_Color = Color(1.0f, 0.8f, 0.0f, 1.0f);
    MenuButtonMesh& button = MakeButton("Play", 200, 300, [&](SceneObject&, MenuButtonMesh& b) {
        b.m_MeshesToSwapIn = {swap};
        b.m_SetMaterialTable = {gold};
    }, &root);
    // The mesh and the material in the button's tables are already in the pools when the button
    // has been made, before either is asked for.
    EXPECT_EQ(Engine::ms_MeshPoolEngine->GetNumInstances(), 1u);
    EXPECT_EQ(Engine::ms_MaterialPoolEngine->GetNumInstances(), 1u);
    TurnOnAndSettle(button);
    button.SetMesh(0, 0);
    MeshFilter& filter = *button.GetTextureInfos()[0].m_MeshFilter.Get();
    // The picture gets the pool's instance made from the mesh, not the object in the table, so the
    // pool has to be asked for the pointer to compare.
    EXPECT_EQ(filter.GetSharedMesh().get(), Engine::ms_MeshPoolEngine->GetMeshInstance(*swap));
    button.SetMaterial(0, 0, 0);
    EXPECT_EQ(PictureColour(button, 0).r, 1.0f);
    EXPECT_EQ(button.GetTextureMaterials(0)[0]->GetName(), "Gold");
    button.SetBrightness(0.5f, EButtonBrightnessChannels::eDefault);
    Step();
    // The material swap also replaces the base colour that brightness works on: (1, 0.8, 0) x 0.5,
    // no longer the fixture's (0.8, 0.6, 0.4).
    EXPECT_TRUE(ColourNear(PictureColour(button, 0), Color(0.5f, 0.4f, 0.0f, 1.0f)));
    button.Release();
    EXPECT_EQ(filter.GetSharedMesh(), button.GetTextureInfos()[0].m_Mesh) << "the found mesh is back";
}

TEST_F(ButtonDisplay, BadgeAndGlyphFollowTheButton) {
    MenuButtonMesh& button = MakeButton("Shop", 200, 300, [](SceneObject& object, MenuButtonMesh& b) {
        SceneObject& badge = object.GetWorld().CreateObject("NewBadge", &object.GetTransform());
        // Both markers are optional handles and are set during the button's setup, like the other
        // editor fields.
        b.m_ButtonNewMarker = Handle<MenuButtonNewMarker>(&badge.AddComponent<MenuButtonNewMarker>());
        SceneObject& glyph = object.GetWorld().CreateObject("JoypadGlyph", &object.GetTransform());
        b.m_JoypadMarker = Handle<MenuJoypadMarker>(&glyph.AddComponent<MenuJoypadMarker>());
    });
    MenuButtonNewMarker& badge = *button.m_ButtonNewMarker.Get();
    MenuJoypadMarker& glyph = *button.m_JoypadMarker.Get();
    button.SetNewMarker(3);
    EXPECT_EQ(badge.GetNumCurrent(), 3);
    TurnOnAndSettle(button);
    EXPECT_TRUE(glyph.IsEnabled());
    EXPECT_EQ(badge.GetNumCurrent(), 3) << "turning on leaves the count";
    button.TurnOnOffManually(false, "");
    // No step has run since the call, so the glyph goes as soon as the button starts to turn off
    // and does not wait for the end of the fade.
    EXPECT_FALSE(glyph.IsEnabled());
    // Turning off also drops the count of 3 to -1, so the number has to be set again if it is
    // wanted afterwards.
    EXPECT_EQ(badge.GetNumCurrent(), -1);
    // A button without them takes the count and switches quietly.
    MenuButtonMesh& plain = MakeButton("Plain", 600, 300);
    plain.SetNewMarker(2);
    // Being unclickable does not prevent a button from being turned on, as the last check shows.
    plain.SetClickableState(false, true);
    TurnOnAndSettle(plain);
    EXPECT_TRUE(plain.IsButtonTurnedOn());
}

}  // namespace
}  // namespace zp
