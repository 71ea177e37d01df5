// The screen darkener's nested requests and fades, and the wipe with its call at full cover.
#include "ui/effects_fixture.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/transitions/ScreenTransition1.h"

namespace zp {
namespace {

// Puts a darkener on an object whose material the test also holds, so the tint's alpha and texture
// can be read directly.
class DarkenerTest : public EffectsFixture {
protected:
    DarkenerTest() {
        SceneObject& object = m_Runtime.GetWorld().CreateObject("ScreenDarkener");
        m_Renderer = &object.AddComponent<MeshRenderer>();
        m_Material = std::make_shared<Material>("Tint", "Unlit");
        // Starts at full alpha on purpose: the first test can then see that the darkener cleared
        // it.
        m_Material->m_Color = Color(0.1f, 0.2f, 0.3f, 1.0f);
        m_Renderer->SetSharedMaterials({m_Material});
        // Added after the renderer has its material, so that the darkener has a tint to clear when
        // it starts.
        m_Darkener = &object.AddComponent<ScreenDarkener>();
        m_Darkener->m_TexturesToSet = {"Black", "Vignette"};
    }

    MeshRenderer* m_Renderer = nullptr;
    std::shared_ptr<Material> m_Material;
    ScreenDarkener* m_Darkener = nullptr;
};

TEST_F(DarkenerTest, StartsClearWithTheTintColour) {
    // Only the alpha is cleared, from 1 to 0; the colour parts keep the material's own values.
    EXPECT_FLOAT_EQ(m_Material->m_Color.a, 0.0f);
    EXPECT_FLOAT_EQ(m_Material->m_Color.b, 0.3f);
    EXPECT_FALSE(m_Renderer->IsEnabled());
    EXPECT_TRUE(m_Darkener->HasFadeFinished());
}

// Two requests overlap. The first sets the tint, the second only raises the count, and the tint
// clears when the count is back at 0.
TEST_F(DarkenerTest, NestedTriggersClearOnlyAtTheLastEnd) {
    m_Darkener->Trigger(0.6f, 0.3f, 1);
    EXPECT_TRUE(m_Renderer->IsEnabled());
    // The third argument of Trigger is an index into m_TexturesToSet, so 1 gives "Vignette".
    EXPECT_EQ(m_Material->m_Textures["_MainTex"], "Vignette");
    // Active only once the alpha passes 0.25.
    Frame();
    EXPECT_FALSE(m_Darkener->GetActive());
    FramesFor(0.3);
    EXPECT_TRUE(m_Darkener->GetActive());
    EXPECT_FLOAT_EQ(m_Material->m_Color.a, 0.6f);

    // A lower second request changes nothing but the count.
    m_Darkener->Trigger(0.3f, 0.3f, 1);
    EXPECT_EQ(m_Darkener->GetTriggeredCount(), 2);
    m_Darkener->End(0.3f, false);
    FramesFor(0.5);
    // The first End takes the count from 2 to 1. The 0.5 s wait is longer than its 0.3 s fade, so
    // a fade started by mistake would show here.
    EXPECT_FLOAT_EQ(m_Darkener->GetAlpha(), 0.6f);
    m_Darkener->End(0.3f, false);
    FramesFor(0.5);
    EXPECT_FLOAT_EQ(m_Darkener->GetAlpha(), 0.0f);
    EXPECT_FALSE(m_Renderer->IsEnabled());
    EXPECT_FALSE(m_Darkener->IsTintOn());
}

TEST_F(DarkenerTest, ForcedEndClearsWhateverTheCount) {
    // A fade time of 0 applies the alpha inside the call, so no frame is needed before the checks.
    for (int i = 0; i < 3; ++i) {
        m_Darkener->Trigger(1.0f, 0.0f, 0);
    }
    EXPECT_FLOAT_EQ(m_Material->m_Color.a, 1.0f);
    m_Darkener->End(0.0f, true);
    // A forced end drops all three requests at once; an ordinary one would leave two.
    EXPECT_EQ(m_Darkener->GetTriggeredCount(), 0);
    EXPECT_FLOAT_EQ(m_Material->m_Color.a, 0.0f);
    EXPECT_FALSE(m_Renderer->IsEnabled());
}

// Turns self-destruction on and makes this darkener the engine's own, which must win over the
// flag.
TEST_F(DarkenerTest, TheEnginesDarkenerNeverDestroysItself) {
    ScreenDarkener* saved = Engine::ms_ScreenDarkener;
    Engine::ms_ScreenDarkener = m_Darkener;
    m_Darkener->m_AutoDestroyOnFadeOff = true;
    m_Darkener->Trigger(1.0f, 0.1f, 0);
    m_Darkener->End(0.1f, false);
    FramesFor(0.5);
    EXPECT_FALSE(m_Darkener->GetSceneObject().IsDestroyPending());
    // The static outlives the test, so it must not keep pointing at this fixture's darkener. The
    // check above is an EXPECT, so this line is still reached when it fails.
    Engine::ms_ScreenDarkener = saved;
}

TEST_F(EffectsFixture, WipeCallsBackAtFullCoverAndClearsHalfASecondLater) {
    SceneObject& object = m_Runtime.GetWorld().CreateObject("ScreenTransition");
    auto& renderer = object.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("Wipe", "Wipe");
    renderer.SetSharedMaterials({material});
    auto& wipe = object.AddComponent<ScreenTransition1>();
    EXPECT_FALSE(renderer.IsEnabled());

    std::vector<std::pair<int, std::string>> calls;
    // Records the frame as well as the parameter, so that the moment of the call can be checked
    // and not just the call.
    wipe.Trigger([&calls](const std::string& parm) { calls.emplace_back(Time::GetFrameCount(), parm); },
                 "IntroToGame");
    const int start = Time::GetFrameCount();
    EXPECT_TRUE(renderer.IsEnabled());
    FramesFor(0.5);
    // Exactly one call, asserted before the element is read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first - start, 16);  // 0.5 s of 1/32 s frames
    EXPECT_EQ(calls[0].second, "IntroToGame");
    EXPECT_FLOAT_EQ(material->m_Floats["_FadeFrac"], 1.0f);
    FramesFor(0.5);
    EXPECT_FALSE(wipe.IsTransitionActive());
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_FLOAT_EQ(material->m_Floats["_FadeFrac"], 0.0f);
    const std::vector<AudioOutputEvent> whooshes = m_Audio.GetPlays("Whoosh");
    // One complete wipe plays the sound twice.
    ASSERT_EQ(whooshes.size(), 2u);
    EXPECT_FLOAT_EQ(whooshes[0].m_Volume, 0.5f);

    // Released before full cover: the wipe goes on and calls nothing.
    wipe.Trigger([&calls](const std::string& parm) { calls.emplace_back(0, parm); }, "Again");
    // Comes before any frame of the second wipe has run. The count below stays at 1, the call from
    // the first wipe.
    wipe.Release();
    FramesFor(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace zp
