// The text and texture widget by its state, headless: fades per fixed step, colours from the four
// channels, master alpha and fade, own against shared materials, visibility, "#" breaks and
// wrap, the tables (bad indexes ignored), turn-on effects, cameras, the fade-ended callback.
#include "ui/text/text_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/CameraOnOffController.h"
#include "ui/text/EButtonBrightnessChannels.h"

#include <cmath>

namespace zp {
namespace {

// Absolute, which suits values between 0 and 1: fades add up over many steps and colours are
// products of several factors, so exact equality would be too strict for them.
constexpr float d_Tolerance = 1e-5f;

// Uses EXPECT rather than ASSERT so that one call reports each channel that is off and the test
// goes on. A failure is reported at the lines in here, so the label is what tells one call from
// another.
void ExpectColour(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, d_Tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, d_Tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, d_Tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, d_Tolerance) << what;
}

using TextureTextTest = TextFixture;
using EFadeStates = TextureText2D3D::EFadeStates;

TEST_F(TextureTextTest, StartsOffTransparentAndDisabled) {
    TextureText2D3D& element = MakePicture("Panel");
    EXPECT_FALSE(element.IsEnabled());
    EXPECT_TRUE(element.IsCompletelyOff());
    EXPECT_FALSE(element.GetMeshRenderer()->IsEnabled());
    EXPECT_FALSE(element.GetCollider()->IsEnabled());
    // Both slots are drawn at alpha 0, while the base colour kept for slot 0 still has the
    // material's 0.5. The fades multiply that base, so losing it to the transparent start would
    // leave the slot at 0 for good.
    EXPECT_FLOAT_EQ(Colour(element, 0).a, 0.0f);
    EXPECT_FLOAT_EQ(Colour(element, 1).a, 0.0f);
    // Coloured through its own copies, so the materials it shares stay as they are.
    EXPECT_TRUE(element.GetMeshRenderer()->OwnsMaterials());
    EXPECT_FLOAT_EQ(element.GetBaseColours()[0].a, 0.5f);
}

// Frames of 1/32 s: fade in at 2.5 per second, out at 3.5 per second.
TEST_F(TextureTextTest, FadesInAndOutPerFixedStep) {
    TextureText2D3D& element = MakePicture("Panel");
    int fadedOff = 0;
    // The lambda holds the counter by reference, so the counter has to stay in scope for as long
    // as frames run.
    element.SetFadedOffCallback([&fadedOff] { ++fadedOff; });
    element.TurnOnOffManually(true);
    EXPECT_TRUE(element.IsTurnedOn());
    EXPECT_EQ(element.GetFadeState(), EFadeStates::eComingOn);
    EXPECT_TRUE(element.IsEnabled());
    EXPECT_TRUE(element.GetMeshRenderer()->IsEnabled());
    EXPECT_TRUE(element.GetCollider()->IsEnabled());
    // Four steps give 4 x 2.5 / 32 = 0.3125. Slot 0 has a base alpha of 0.5 and shows 0.15625;
    // slot 1 has a base of 1 and shows the fraction itself.
    Frame(4);
    EXPECT_NEAR(element.GetFadeCurrFrac(), 4 * 2.5f / 32.0f, d_Tolerance);
    EXPECT_NEAR(Colour(element, 0).a, 0.5f * 4 * 2.5f / 32.0f, d_Tolerance);
    EXPECT_NEAR(Colour(element, 1).a, 4 * 2.5f / 32.0f, d_Tolerance);
    element.TurnOnOffManually(true);  // already on: nothing
    EXPECT_EQ(element.GetFadeState(), EFadeStates::eComingOn);
    // Twelve steps in all would reach only 0.9375. The thirteenth would give 1.015625, which is
    // held at exactly 1 and ends the fade.
    Frame(9);  // 13 frames = 0.40625 s
    EXPECT_TRUE(element.IsCompletelyOn());
    EXPECT_FLOAT_EQ(element.GetFadeCurrFrac(), 1.0f);
    ExpectColour(Colour(element, 0), Color(0.8f, 0.6f, 0.4f, 0.5f), "fully on");

    element.TurnOnOffManually(false);
    EXPECT_FALSE(element.IsTurnedOn());
    EXPECT_EQ(element.GetFadeState(), EFadeStates::eGoingOff);
    // Nine steps down leave 1 - 0.984375 = 0.015625, so the element is still going off and the
    // callback has to wait.
    Frame(9);  // 1 - 9 x 3.5 / 32 > 0
    EXPECT_EQ(element.GetFadeState(), EFadeStates::eGoingOff);
    EXPECT_EQ(fadedOff, 0);
    // The tenth step would pass zero. In that one step the element becomes completely off,
    // disables itself with its renderer and collider, and calls back once.
    Frame();
    EXPECT_TRUE(element.IsCompletelyOff());
    EXPECT_FALSE(element.IsEnabled());
    EXPECT_FALSE(element.GetMeshRenderer()->IsEnabled());
    EXPECT_FALSE(element.GetCollider()->IsEnabled());
    EXPECT_FLOAT_EQ(Colour(element, 0).a, 0.0f);
    EXPECT_EQ(fadedOff, 1);
    element.TurnOnOffManually(false);  // already off: nothing
    Frame(4);
    EXPECT_EQ(fadedOff, 1);
}

TEST_F(TextureTextTest, TurningOffHalfWayThroughAFadeInContinuesDownFromThere) {
    TextureText2D3D& element = MakePicture("Panel");
    element.TurnOnOffManually(true);
    // Deliberately short of full: 6 x 2.5 / 32 = 0.46875. A fade out that began from 1 instead
    // would need ten steps, not the five counted below.
    Frame(6);  // 0.46875
    element.TurnOnOffManually(false);
    Frame(4);  // 0.46875 - 4 x 0.109375 > 0
    EXPECT_NEAR(element.GetFadeCurrFrac(), 0.46875f - 4 * 3.5f / 32.0f, d_Tolerance);
    // The step before left 0.03125, less than one step of 0.109375, so this one ends the fade.
    Frame();
    EXPECT_TRUE(element.IsCompletelyOff());  // gone in 5 frames, about 0.14 s
    // A turn-on while going off starts the fade again from nothing.
    element.TurnOnOffManually(true);
    // The fade reaches 0.15625 here. Off and on then follow with no step between them, and the
    // fraction is already 0 when it is read, so the restart happens in the call itself and not in
    // the next step.
    Frame(2);
    element.TurnOnOffManually(false);
    element.TurnOnOffManually(true);
    EXPECT_FLOAT_EQ(element.GetFadeCurrFrac(), 0.0f);
}

TEST_F(TextureTextTest, ColoursAreBaseTimesChannelsAndAlphaTimesMasterAndFade) {
    TextureText2D3D& element = MakePicture("Panel", [](TextureText2D3D& e) { e.m_FadeInTimeInSeconds = 0.5f; });
    element.SetAutoFadeInTimeInSeconds(0.5f);
    element.TurnOnOffManually(true);
    // Half a second for the whole fade is 2 per second, so 8 steps of 1/32 s make 0.5. No further
    // step runs until the label is tested, so the checks on this element share that fraction.
    Frame(8);  // fade 0.5
    // Fatal, because the alphas expected below are worked out from a fade of exactly one half.
    ASSERT_FLOAT_EQ(element.GetFadeCurrFrac(), 0.5f);
    // Channels multiply each other: 0.5 x 0.5 = 0.25, so red goes from 0.8 to 0.2. Alpha takes no
    // part in brightness and stays at base 0.5 x fade 0.5 = 0.25. The setters recolour at once,
    // with no step needed.
    element.SetBrightness(0.5f, static_cast<int>(EButtonBrightnessChannels::eDefault));
    element.SetBrightness(0.5f, static_cast<int>(EButtonBrightnessChannels::eSemiPress));
    ExpectColour(Colour(element, 0), Color(0.2f, 0.15f, 0.1f, 0.25f), "two channels at half: rgb / 4");
    // Alpha becomes base 0.5 x master 0.5 x fade 0.5 = 0.125, and the red, green and blue stay as
    // they were.
    element.SetMasterAlpha(0.5f);
    ExpectColour(Colour(element, 0), Color(0.2f, 0.15f, 0.1f, 0.125f), "master and fade at half: alpha / 4");
    // This slot's base is white with alpha 1, so it shows the bare factors: 0.25 from the two
    // channels, and 0.25 from master times fade.
    ExpectColour(Colour(element, 1), Color(0.25f, 0.25f, 0.25f, 0.25f), "second slot");
    // A third channel at half brings the factor to 0.125, and 0.8 x 0.125 = 0.1.
    element.SetBrightness(0.5f, static_cast<int>(EButtonBrightnessChannels::eMenuCards));
    EXPECT_NEAR(Colour(element, 0).r, 0.1f, d_Tolerance);
    // A channel that is not one of the four changes nothing.
    element.SetBrightness(0.0f, 4);
    // Valid channels run from 0 to 3, so 4 and -1 are the nearest wrong values on each side. A
    // brightness of 0 would turn the slot black if it landed in a channel, which makes a stray
    // write easy to see.
    element.SetBrightness(0.0f, -1);
    EXPECT_NEAR(Colour(element, 0).r, 0.1f, d_Tolerance);
    // A text element colours its text mesh's material the same way.
    TextureText2D3D& label = MakeText("Label");
    label.SetAutoFadeInTimeInSeconds(0.5f);
    label.TurnOnOffManually(true);
    Frame(8);
    // One channel at half darkens the white text to 0.5. The alpha of 0.5 comes from the
    // half-finished fade, not from the brightness.
    label.SetBrightness(0.5f, 2);
    ExpectColour(TextColour(label), Color(0.5f, 0.5f, 0.5f, 0.5f), "text");
}

TEST_F(TextureTextTest, SharedMaterialsAreColouredWithTheirBaseAlphaAtOne) {
    TextureText2D3D& element = MakePicture("Shared", [](TextureText2D3D& e) { e.m_UseSharedMaterial = true; });
    EXPECT_FALSE(element.GetMeshRenderer()->OwnsMaterials());
    EXPECT_FLOAT_EQ(element.GetBaseColours()[0].a, 1.0f);  // the material's own 0.5 is not kept
    element.TurnOnOffManually(true);
    // Longer than the 0.4 s that a fade in takes at 2.5 per second, so the alpha checked below is
    // the final one.
    FramesFor(0.5);
    // The colour is written into the shared material itself, so its alpha is now 1 where the
    // material came with 0.5, and whatever else draws with this material shows the same colour.
    const std::shared_ptr<Material> shared = element.GetMeshRenderer()->GetSharedMaterials()[0];
    ExpectColour(shared->m_Color, Color(0.8f, 0.6f, 0.4f, 1.0f), "shared");
    EXPECT_EQ(element.GetMaterial(), shared);
    // Asked again after GetMaterial, because reading a material must not make the renderer switch
    // to copies of its own.
    EXPECT_FALSE(element.GetMeshRenderer()->OwnsMaterials());
}

TEST_F(TextureTextTest, VisibilityIsStoredWhileOffAndUsedAtTheNextTurnOn) {
    TextureText2D3D& element = MakePicture("Panel");
    // While the element is off this only stores the wish. The turn-on that follows reads it and
    // leaves both the renderer and the collider disabled.
    element.SetVisible(false);
    element.TurnOnOffManually(true);
    EXPECT_FALSE(element.GetMeshRenderer()->IsEnabled());
    EXPECT_FALSE(element.GetCollider()->IsEnabled());
    element.SetVisible(true);  // on: at once
    EXPECT_TRUE(element.GetMeshRenderer()->IsEnabled());
    EXPECT_TRUE(element.GetCollider()->IsEnabled());
    // A text-only element hides through its alpha alone: its text renderer is never switched.
    TextureText2D3D& label = MakeText("Label");
    // Enabled although the label has not been turned on yet; an alpha of 0 is what hides it.
    EXPECT_TRUE(label.GetTextMeshRenderer()->IsEnabled());
    label.TurnOnOffManually(true);
    label.SetVisible(false);
    EXPECT_TRUE(label.GetTextMeshRenderer()->IsEnabled());
    // A text element has no mesh renderer, so callers that handle both kinds have to expect null
    // here.
    EXPECT_EQ(label.GetMeshRenderer(), nullptr);
}

TEST_F(TextureTextTest, FadeEndedCallbackOnlyAtTheEndOfAnAutomaticFade) {
    TextureText2D3D& element = MakePicture("NoFade", [](TextureText2D3D& e) { e.m_AutoFade = false; });
    int fadedOff = 0;
    element.SetFadedOffCallback([&fadedOff] { ++fadedOff; });
    element.TurnOnOffManually(true);
    // Without a fade the alpha is whole at once; with no clip it is on after one step.
    EXPECT_FLOAT_EQ(Colour(element, 1).a, 1.0f);
    // The alpha is whole from the turn-on itself, but the change of state from coming on to on is
    // made by the fixed step.
    Frame();
    EXPECT_TRUE(element.IsCompletelyOn());
    element.TurnOnOffManually(false);
    // No clip and no trigger to play: off at once, without the callback.
    EXPECT_TRUE(element.IsCompletelyOff());
    EXPECT_FALSE(element.IsEnabled());
    EXPECT_FALSE(element.GetMeshRenderer()->IsEnabled());
    // Twice the ten steps that an automatic fade out needs, so a callback that came late would
    // still be counted.
    Frame(20);
    EXPECT_EQ(fadedOff, 0);
}

TEST_F(TextureTextTest, ScreenSwitchingIsIgnoredWhenManual) {
    TextureText2D3D& screenDriven = MakePicture("ScreenDriven");
    TextureText2D3D& manual = MakePicture("Manual", [](TextureText2D3D& e) { e.m_ManualTurnOnOff = true; });
    // The switch is made through the ISwitchable interface, which is the route the manual flag
    // closes. TurnOnOffManually gets past the flag, as the last lines show.
    for (TextureText2D3D* element : {&screenDriven, &manual}) {
        static_cast<ISwitchable&>(*element).TurnOnOff(true, "Anything=1");
    }
    EXPECT_TRUE(screenDriven.IsTurnedOn());
    EXPECT_FALSE(manual.IsTurnedOn());
    manual.TurnOnOffManually(true);
    EXPECT_TRUE(manual.IsTurnedOn());
}

TEST_F(TextureTextTest, HashBreaksLinesWhenAllowedAndLongTextsWrap) {
    TextureText2D3D& label = MakeText("Label");
    EXPECT_EQ(label.SetText("a#b"), "a\nb");
    EXPECT_EQ(label.GetText(), std::optional<std::string>("a\nb"));
    EXPECT_EQ(TextLayout::CountLines(*label.GetText()), 2);
    // With the flag off the text is stored as given, so the "#" stays a plain character.
    EXPECT_EQ(label.SetText("a#b", false), "a#b");
    // Returns just the processed piece that was added, not the whole text. The earlier "#" was
    // stored as plain text and is not converted afterwards.
    EXPECT_EQ(label.AppendText("#c"), "\nc");
    EXPECT_EQ(label.GetText(), std::optional<std::string>("a#b\nc"));
    // Without a text mesh the processed text still comes back.
    TextureText2D3D& picture = MakePicture("Picture");
    EXPECT_EQ(picture.SetText("x#y"), "x\ny");
    EXPECT_EQ(picture.GetText(), std::nullopt);

    // The wrap width is the wrap renderer's half width x 0.75 x the adjustment: a quad 4 wide
    // gives 1.5, which holds 1.5 / entry characters.
    SceneObject& frame = MakeObject("Frame");
    // The quad is made with a half width of 2, and 2 x 0.75 x 1 gives the wrap width of 1.5 used
    // below.
    frame.AddComponent<MeshFilter>().SetSharedMesh(Quad("Frame", 2.0f));
    MeshRenderer& frameRenderer = frame.AddComponent<MeshRenderer>();
    // The adjustment of 1 leaves the wrap width as it is. The handle points at the renderer made
    // above, so that has to exist before the label is configured.
    TextureText2D3D& wrapped = MakeText("Wrapped", [&frameRenderer](TextureText2D3D& e) {
        e.m_AutoWrapText = TextureText2D3D::WrapTextInfo{Handle<MeshRenderer>(&frameRenderer), 1.0f};
    });
    // The width one character takes up. It follows the engine's aspect ratio, so the line length
    // is computed here instead of being written as a number.
    const float entry = 0.25f * Engine::GetAspectRatioActualRecip();
    // Rounding up and taking one off gives the largest whole number strictly below the quotient,
    // even when that is whole itself: 10.7 gives 10, and 10.0 gives 9.
    const int perLine = static_cast<int>(std::ceil(1.5f / entry)) - 1;  // strictly below the width
    // Three characters short, so that " ab" fills the line exactly. With 10 a line, 7 letters and
    // " ab" make 10, and " cd" has to go to the next line, its space replaced by the break. The
    // line must hold more than 3 characters for this length to make sense.
    std::string longWord(static_cast<std::size_t>(perLine - 3), 'w');
    const std::string text = longWord + " ab cd";
    const std::string set = wrapped.SetText(text);
    EXPECT_EQ(set, longWord + " ab\ncd") << "entry " << entry << ", " << perLine << " a line";
    // The same flag that keeps "#" also switches wrapping off, so the long text comes back in one
    // piece.
    EXPECT_EQ(wrapped.SetText(text, false), text);
}

// Every operation taking an index into a table (or a material slot) ignores one out of range.
TEST_F(TextureTextTest, BadTableIndexesAreIgnored) {
    auto texture = std::make_shared<Texture2D>("Badge", 2, 2);
    // Each table gets exactly one entry, so 0 is its only good index and 1 is the first one past
    // the end.
    TextureText2D3D& element = MakePicture("Tables", [&texture](TextureText2D3D& e) {
        e.m_SetColourTable = {Color(0.0f, 1.0f, 0.0f, 1.0f)};
        auto table = std::make_shared<Material>("Gold", "Unlit");
        table->m_Color = Color(1.0f, 0.8f, 0.0f, 1.0f);
        e.m_SetMaterialTable = {table};
        e.m_SetTextureTable = {texture};
        e.m_MeshesToSwapIn = {Quad("Wide", 1.0f)};
        e.m_SetScaleTable = {2.0f};
    });
    element.TurnOnOffManually(true);
    // Lets the fade finish, so the colour remembered next cannot change by itself while the bad
    // calls are made.
    FramesFor(0.5);
    const Color before = Colour(element, 0);
    const std::shared_ptr<Mesh> meshBefore = element.GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh();
    // One below the range, one just past the end and one far past it.
    for (int bad : {-1, 1, 7}) {
        const std::string what = "index " + std::to_string(bad);
        // Moves the bad indexes past both slots: 1 becomes 2 and 7 becomes 8, while -1 stays as it
        // is.
        const int badSlot = bad < 0 ? bad : bad + 1;  // the picture has slots 0 and 1
        element.SetColourFromColourTable(bad, 0);
        // Operations that take two indexes are tried with one bad at a time. With both bad at
        // once, a check on the first could hide a missing check on the second.
        element.SetColourFromColourTable(0, badSlot);
        element.SetColour(badSlot, Color(0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_EQ(element.GetMaterialFromTable(bad), nullptr) << what;
        element.SetMaterial(bad, 0);
        element.SetMaterial(0, badSlot);
        element.SetTextureFromTable(bad, 0);
        element.SetTexture(texture, badSlot);
        EXPECT_EQ(element.GetTextureFromTable(bad), nullptr) << what;
        element.SetMesh(bad);
        element.SetScaleFromTable(bad);
        EXPECT_EQ(element.GetMaterial(badSlot), nullptr) << what;
        ExpectColour(Colour(element, 0), before, what);
        EXPECT_EQ(element.GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh(), meshBefore) << what;
        EXPECT_EQ(element.GetScaleLocal(), Vector3(1.0f, 1.0f, 1.0f)) << what;
        // Slot 1 is white, so its green would fall to 0 if the blue set above had landed there.
        EXPECT_EQ(Colour(element, 1).g, 1.0f) << what;
    }
    // A name that is not in the table gives -1 from the material and mesh lookups and false from
    // the texture one, and nothing is set.
    EXPECT_EQ(element.SetMaterialFromName("Silver", 0), -1);
    EXPECT_EQ(element.SetMeshFromName("Narrow"), -1);
    EXPECT_FALSE(element.SetTextureFromTableByName("Flag", 0));
    // And the good ones do their work.
    element.SetColourFromColourTable(0, 1);
    ExpectColour(Colour(element, 1), Color(0.0f, 1.0f, 0.0f, 1.0f), "colour table");
    // Finds the entry by the texture's own name and, with no property given, puts it under the
    // main texture name. The call after it names another property and fills that one instead.
    EXPECT_TRUE(element.SetTextureFromTableByName("Badge", 0));
    EXPECT_EQ(element.GetMaterial(0)->GetTexture(TextureText2D3D::d_MainTextureName), texture);
    element.SetTextureFromTable(0, 1, "_BG1Tex");
    EXPECT_EQ(element.GetMaterial(1)->GetTexture("_BG1Tex"), texture);
    // Returns the table index it found. The filter then holds the mesh pool's instance, so the
    // check below asks the pool for it instead of comparing with the table entry.
    EXPECT_EQ(element.SetMeshFromName("Wide"), 0);
    EXPECT_EQ(element.GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh().get(),
              Engine::ms_MeshPoolEngine->GetMeshInstance(*element.m_MeshesToSwapIn[0]));
    element.SetScaleFromTable(0);
    EXPECT_EQ(element.GetScaleLocal(), Vector3(2.0f, 2.0f, 2.0f));
}

// Table materials are pooled copies: every element picking one draws that one copy, in its
// renderer's own slot, with the table material's colour as the slot's base.
TEST_F(TextureTextTest, TableMaterialsArePooledCopiesInTheOwnSlots) {
    auto gold = std::make_shared<Material>("Gold", "Unlit");
    gold->m_Color = Color(1.0f, 0.8f, 0.0f, 1.0f);
    // Captures one material for both elements, so their tables list the very same object and not
    // two that look alike.
    auto configure = [&gold](TextureText2D3D& e) { e.m_SetMaterialTable = {gold}; };
    TextureText2D3D& first = MakePicture("First", configure);
    TextureText2D3D& second = MakePicture("Second", configure);
    first.TurnOnOffManually(true);
    // The fade has to be complete, or the slot's alpha below would be the table colour's alpha
    // times a fraction.
    FramesFor(0.5);
    EXPECT_EQ(first.SetMaterialFromName("Gold", 1), 0);
    const std::shared_ptr<Material> slot = first.GetMeshRenderer()->GetMaterials()[1];
    // The slot holds a copy, so the fades and brightness of the element are written there and the
    // table's material keeps its colour.
    EXPECT_NE(slot, gold);
    EXPECT_EQ(slot.get(), Engine::ms_MaterialPoolEngine->GetMaterialInstance(0));
    ExpectColour(slot->m_Color, Color(1.0f, 0.8f, 0.0f, 1.0f), "pooled copy coloured");
    ExpectColour(gold->m_Color, Color(1.0f, 0.8f, 0.0f, 1.0f), "table material untouched");
    EXPECT_EQ(first.GetMaterialTableSize(), 1);
    EXPECT_EQ(first.GetMaterialFromTable(0), gold);
    second.SetMaterial(0, 0);
    EXPECT_EQ(second.GetMeshRenderer()->GetMaterials()[0].get(), Engine::ms_MaterialPoolEngine->GetMaterialInstance(1));
}

TEST_F(TextureTextTest, ScaleIsTheOriginalTimesTheAnimationAndTableFactors) {
    TextureText2D3D& element = MakePicture("Scaled", [](TextureText2D3D& e) { e.m_SetScaleTable = {1.0f, 0.5f}; });
    // Sets the original scale, which the factors multiply. GetScaleLocal gives the product, so
    // from here on it differs from what was set as soon as a factor is not 1.
    element.SetScaleLocal(Vector3(2.0f, 4.0f, 1.0f));
    element.SetScaleFromTable(1);
    EXPECT_EQ(element.GetScaleLocal(), Vector3(1.0f, 2.0f, 0.5f));
    element.TurnOnOffManually(true);
    // A clip curve drives the animation factor; the step applies it.
    EXPECT_TRUE(element.SetAnimatedField(TextureText2D3D::d_AnimationScaleFactorField, 3.0f));
    // Setting the field only stores the factor, so the scale still shows the table factor alone.
    EXPECT_EQ(element.GetScaleLocal(), Vector3(1.0f, 2.0f, 0.5f));
    // The step brings all three together: 2 x 0.5 x 3 = 3, 4 x 0.5 x 3 = 6 and 1 x 0.5 x 3 = 1.5.
    Frame();
    EXPECT_EQ(element.GetScaleLocal(), Vector3(3.0f, 6.0f, 1.5f));
}

TEST_F(TextureTextTest, CamerasAreSwitchedWithTheElement) {
    SceneObject& overlay = m_Runtime.GetWorld().CreateObject("OverlayCamera");
    Camera& ownCamera = overlay.AddComponent<Camera>();
    SceneObject& shared = m_Runtime.GetWorld().CreateObject("SharedOverlay");
    Camera& sharedCamera = shared.AddComponent<Camera>();
    CameraOnOffController& controller = shared.AddComponent<CameraOnOffController>();
    // One camera is switched directly, the other through a controller under the request ID
    // "Overlaid", so that several users can share it.
    TextureText2D3D& element = MakePicture("Overlaid", [&](TextureText2D3D& e) {
        e.m_CameraToTurnOnOff = Handle<Camera>(&ownCamera);
        e.m_CameraControllerToTurnOnOff = Handle<CameraOnOffController>(&controller);
        e.m_CameraControllerRequestID = "Overlaid";
    });
    EXPECT_FALSE(ownCamera.IsEnabled());
    EXPECT_FALSE(sharedCamera.IsEnabled());
    element.TurnOnOffManually(true);
    EXPECT_TRUE(ownCamera.IsEnabled());
    EXPECT_TRUE(sharedCamera.IsEnabled());
    // A second request under another ID. The controller keeps its camera on until the last request
    // is withdrawn, so the element's own turn-off will not be enough.
    controller.TurnCameraOn("Other", CameraOnOffController::EBackgroundClearModes::eLeaveAsIs);
    element.TurnOnOffManually(false);
    EXPECT_TRUE(ownCamera.IsEnabled());  // only at the end of the fade
    FramesFor(0.5);
    EXPECT_FALSE(ownCamera.IsEnabled());
    EXPECT_TRUE(sharedCamera.IsEnabled());  // "Other" still needs it
    controller.TurnCameraOff("Other", CameraOnOffController::EBackgroundClearModes::eLeaveAsIs);
    EXPECT_FALSE(sharedCamera.IsEnabled());
}

// Adds a working particle set-up to the text fixture: a pool, and a handler that stands in as the
// engine's own for the length of one test. The tests then judge effects by how many pool entries
// are active.
class TextureTextEffectsTest : public TextFixture {
protected:
    TextureTextEffectsTest() {
        ParticleSystem::Attach(m_Runtime);
        World& world = m_Runtime.GetWorld();
        SceneObject& burst = world.CreateTemplate("PreStarBurst");
        ParticleSystem& system = burst.AddComponent<ParticleSystem>();
        // With five seconds for both the system and its particles, an effect outlasts the tests
        // here, which run for little more than a second. A copy that goes inactive was therefore
        // stopped, not finished.
        system.m_Duration = 5.0f;
        system.m_Bursts = {{0.0f, 4}};
        system.m_LifetimeMin = system.m_LifetimeMax = 5.0f;
        SceneObject& poolObject = world.CreateObject("EnginePools");
        m_Pool = &poolObject.AddComponent<ObjectPool>();
        SceneObject& handlerObject = world.CreateObject("EngineParticleEffectHandler");
        // Kept inactive while the handler gets its pool and its effects, and activated once both
        // are set, so that its start-up does not run with them empty.
        handlerObject.SetActive(false);
        m_Handler = &handlerObject.AddComponent<ParticleEffectHandler>();
        m_Handler->m_ObjectPoolToUse = Handle<ObjectPool>(m_Pool);
        m_Handler->m_ParticleEffectsToPremake = {
            {"Burst", Handle<SceneObject>(&burst), 3, "None", 1.0f},
            {"Sparkle", Handle<SceneObject>(&burst), 3, "None", 1.0f},
        };
        handlerObject.SetActive(true);
        // Saved before it is overwritten, because the pointer is static and outlives this fixture.
        m_SavedHandler = Engine::ms_ParticleEffectHandlerEngine;
        Engine::ms_ParticleEffectHandlerEngine = m_Handler;
    }
    // Runs before the base fixture and its world are destroyed, so the static pointer is not left
    // aimed at a handler that is gone when the next test begins.
    ~TextureTextEffectsTest() override { Engine::ms_ParticleEffectHandlerEngine = m_SavedHandler; }

    // Counts across the whole pool, which both effects share. It tells how many are playing but
    // not which.
    int ActiveCopies() const {
        int active = 0;
        for (int i = 0; i < m_Pool->GetNumEntries(); ++i) {
            active += m_Pool->GetEntry(i)->m_Active ? 1 : 0;
        }
        return active;
    }

    // Static, so the configuring lambdas can call it without capturing the fixture. The engine
    // type sends the effect to the handler installed by the constructor.
    static ParticleTriggerInfo Effect(const std::string& name, bool stopOnTurnOff) {
        ParticleTriggerInfo info;
        info.m_ParticleEffectName = name;
        info.m_eParticleEffectHandlerToUse = EParticleEffectHandlerTypes::eEngine;
        info.m_StopOnTurnOff = stopOnTurnOff;
        return info;
    }

    ObjectPool* m_Pool = nullptr;
    ParticleEffectHandler* m_Handler = nullptr;
    ParticleEffectHandler* m_SavedHandler = nullptr;
};

TEST_F(TextureTextEffectsTest, TurnOnStartsItsEffectsAndTurnOffStopsTheOnesMarkedSo) {
    TextureText2D3D& element = MakePicture("Celebration", [](TextureText2D3D& e) {
        e.m_ParticleTriggerInfos = {Effect("Burst", true), Effect("Sparkle", false)};
        e.m_TurnOnParticleTriggerInfoIndexes = std::vector<int>{0, 1, 5, -1};  // bad entries start nothing
    });
    // A step before the turn-on shows that listing effects does not start them.
    Frame();
    EXPECT_EQ(ActiveCopies(), 0);
    element.TurnOnOffManually(true);
    Frame();
    EXPECT_EQ(ActiveCopies(), 2);
    element.TurnOnOffManually(false);
    // One step is far from the end of the ten-step fade, so the marked effect is stopped by the
    // turn-off itself and not by the element becoming fully off.
    Frame();
    EXPECT_EQ(ActiveCopies(), 1);  // the sparkle plays on
}

// A texture set with effect indexes adds them to the next turn-on; set while on, they are
// dropped once the element is fully off.
TEST_F(TextureTextEffectsTest, BannerEffectsJoinTheNextTurnOnOnly) {
    auto texture = std::make_shared<Texture2D>("Banner", 2, 2);
    // The element lists an effect but no turn-on indexes, so the only thing that can start it is
    // the list passed with the texture.
    TextureText2D3D& element = MakePicture("Banner", [](TextureText2D3D& e) {
        e.m_ParticleTriggerInfos = {Effect("Burst", true)};
    });
    Frame();
    element.SetTexture(texture, 0, {}, std::vector<int>{0});
    element.TurnOnOffManually(true);
    Frame();
    EXPECT_EQ(ActiveCopies(), 1);
    element.TurnOnOffManually(false);
    // Covers the whole fade out of ten steps. The dropping of the added indexes waits for its end,
    // so a shorter run would leave them for the next turn-on.
    FramesFor(0.5);
    EXPECT_EQ(ActiveCopies(), 0);
    element.TurnOnOffManually(true);
    Frame();
    EXPECT_EQ(ActiveCopies(), 0);  // the override went when it was fully off

    // The element is already on, so this misses the current turn-on, and reaching fully off clears
    // the indexes before the next one can use them.
    element.SetTexture(texture, 0, {}, std::vector<int>{0});  // while on
    element.TurnOnOffManually(false);
    FramesFor(0.5);
    element.TurnOnOffManually(true);
    Frame();
    EXPECT_EQ(ActiveCopies(), 0);
}

}  // namespace
}  // namespace zp
