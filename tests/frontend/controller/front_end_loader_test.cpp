// The controller read from a scene file: every scene-set field lands in its member, the fields
// left out keep the constructor's values, and a wrong value is a content error naming the field.
#include "frontend/controller/frontend_fixture.h"

#include "frontend/controller/FrontEndContentLoaders.h"
#include "platform/content/ContentError.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zp::test {
namespace {

// Each test wraps one component's JSON in a minimal scene, runs it through the scene loader into
// the fixture's world, and compares the resulting GUIController's public members with expected
// values. Load does the wrapping and loading, and takes its component loaders from Registry. The
// fixture's own front-end builder is not called, so the controller comes from the JSON alone, with
// no screens or panel around it. Load lets exceptions through, which the test of wrong values
// relies on.
class FrontEndLoaderTest : public FrontEndFixture {
protected:
    static const ComponentLoaderRegistry& Registry() {
        // Built on the first call and then shared by every later Load in the process. It is const
        // once the lambda returns, so one test cannot change the loaders another sees.
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            FrontEndContentLoaders::Register(r);
            return r;
        }();
        return registry;
    }
    // The component text is pasted in unescaped, so it must be one complete JSON object. The
    // pointer returned belongs to the world, not the caller, and outlives the local SceneFile; the
    // fixture's destructor destroys the world's objects.
    GUIController* Load(const std::string& component) {
        const std::string json =
            R"({"format": "zp-scene/1", "name": "FrontEnd", "objects": [{"name": "GUIController", "components": [)" +
            component + "]}]}";
        const SceneFile file("FrontEnd.scene.json", json, SceneFile::EKind::eScene,
                             std::filesystem::path(ZP_SOURCE_DIR) / "data");
        const auto roots = file.AddToScene(World(), Registry());
        return roots.empty() ? nullptr : roots.back()->GetComponent<GUIController>();
    }
};

// The ten colours all differ, each starting one step further along (0.1, 0.2, 0.3, then 0.2, 0.3,
// 0.4), so a loader that swapped two fields would fail here.
TEST_F(FrontEndLoaderTest, EverySceneSetFieldLandsInItsMember) {
    GUIController* controller = Load(R"({"type": "GUIController",
        "m_MainMenuTintColour": [0.1, 0.2, 0.3, 1], "m_MainMenuPopupColour": [0.2, 0.3, 0.4],
        "m_SinglePlayerTintColour": [0.3, 0.4, 0.5, 1], "m_SinglePlayerPopupColour": [0.4, 0.5, 0.6, 1],
        "m_MultiPlayerTintColour": [0.5, 0.6, 0.7, 1], "m_MultiPlayerPopupColour": [0.6, 0.7, 0.8, 1],
        "m_OnlineTintColour": [0.7, 0.8, 0.9, 1], "m_OnlinePopupColour": [0.8, 0.9, 1.0, 1],
        "m_ShopTintColour": [0.9, 1.0, 0.1, 1], "m_ShopPopupColour": [1.0, 0.1, 0.2, 0.5],
        "m_FrontEndSpecificAudio": [{"m_AudioClipPlayName": "FE_Whoosh", "m_AudioClipAsset": "snd:whoosh",
                                     "m_VolumeFrac": 0.4}],
        "m_OnDeviceSmokeTestActive": true})");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_MainMenuTintColour, Color(0.1f, 0.2f, 0.3f, 1.0f));
    // The scene gives this colour only three numbers; alpha is then expected to be 1.
    EXPECT_EQ(controller->m_MainMenuPopupColour, Color(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(controller->m_SinglePlayerTintColour, Color(0.3f, 0.4f, 0.5f, 1.0f));
    EXPECT_EQ(controller->m_SinglePlayerPopupColour, Color(0.4f, 0.5f, 0.6f, 1.0f));
    EXPECT_EQ(controller->m_MultiPlayerTintColour, Color(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(controller->m_MultiPlayerPopupColour, Color(0.6f, 0.7f, 0.8f, 1.0f));
    EXPECT_EQ(controller->m_OnlineTintColour, Color(0.7f, 0.8f, 0.9f, 1.0f));
    EXPECT_EQ(controller->m_OnlinePopupColour, Color(0.8f, 0.9f, 1.0f, 1.0f));
    EXPECT_EQ(controller->m_ShopTintColour, Color(0.9f, 1.0f, 0.1f, 1.0f));
    // The one alpha other than 1, which shows that the fourth number is really read.
    EXPECT_EQ(controller->m_ShopPopupColour, Color(1.0f, 0.1f, 0.2f, 0.5f));
    // Fatal on a wrong size, because the next lines index entry 0.
    ASSERT_EQ(controller->m_FrontEndSpecificAudio.size(), 1u);
    EXPECT_EQ(controller->m_FrontEndSpecificAudio[0].m_PlayName, "FE_Whoosh");
    EXPECT_FLOAT_EQ(controller->m_FrontEndSpecificAudio[0].m_VolumeFrac, 0.4f);
    EXPECT_TRUE(controller->m_OnDeviceSmokeTestActive);
    EXPECT_EQ(controller->GetGameStateCurrent(), GUIController::EStates::eGameStartupStandalone)
        << "a scene without \"Screens\"";
}

TEST_F(FrontEndLoaderTest, FieldsLeftOutKeepTheConstructorsValues) {
    GUIController* controller = Load(R"({"type": "GUIController"})");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_MainMenuTintColour, Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(controller->m_MainMenuPopupColour, Color(1.0f, 0.5f, 0.5f, 1.0f));
    // These eight share one default, unlike the main menu pair above.
    for (const Color& colour : {controller->m_SinglePlayerTintColour, controller->m_SinglePlayerPopupColour,
                                controller->m_MultiPlayerTintColour, controller->m_MultiPlayerPopupColour,
                                controller->m_OnlineTintColour, controller->m_OnlinePopupColour,
                                controller->m_ShopTintColour, controller->m_ShopPopupColour}) {
        EXPECT_EQ(colour, Color(0.5f, 1.0f, 0.5f, 1.0f));
    }
    EXPECT_TRUE(controller->m_FrontEndSpecificAudio.empty());
    EXPECT_FALSE(controller->m_OnDeviceSmokeTestActive);
    EXPECT_EQ(controller->m_StadiumTemplateName, "PrePoolHall");
    EXPECT_EQ(controller->m_NextRankXPTable, (std::array<int, 9>{500, 1000, 2000, 2000, 2000, 3000, 4000, 5000, 6000}));
    // Sixteen entries make 15 the last valid index, which is read below.
    ASSERT_EQ(controller->GetBallSetsInGameOrder().size(), 16u);
    EXPECT_EQ(controller->GetBallSetsInGameOrder()[0].m_CommonName, "Standard");
    EXPECT_EQ(controller->GetBallSetsInGameOrder()[15].m_ItemID, "kelvara.ballsetwales");
    EXPECT_EQ(controller->BallSet_ConvertSequenceListNameToBallsetIndex("MARBLE"), 4);
    // The lookup is case-sensitive: "MARBLE" gives 4, while "marble" is not found and gives -1.
    EXPECT_EQ(controller->BallSet_ConvertSequenceListNameToBallsetIndex("marble"), -1);
}

TEST_F(FrontEndLoaderTest, AWrongValueIsAContentErrorNamingTheField) {
    struct Case {
        const char* m_Component;
        const char* m_Field;
    };
    // The cases are a colour with two numbers, a number where a bool belongs, a list entry with
    // only its play name, and an unknown key, which must be rejected rather than ignored. For the
    // list entry the error must name the outer field.
    for (const Case& c : {Case{R"({"type": "GUIController", "m_ShopTintColour": [1, 2]})", "m_ShopTintColour"},
                          Case{R"({"type": "GUIController", "m_OnDeviceSmokeTestActive": 1})",
                               "m_OnDeviceSmokeTestActive"},
                          Case{R"({"type": "GUIController", "m_FrontEndSpecificAudio": [{"m_AudioClipPlayName": "A"}]})",
                               "m_FrontEndSpecificAudio"},
                          Case{R"({"type": "GUIController", "m_NoSuchField": true})", "m_NoSuchField"}}) {
        SCOPED_TRACE(c.m_Component);
        // Caught by hand because the message has to be inspected as well as the type. ADD_FAILURE
        // is not fatal, so the remaining cases still run.
        try {
            Load(c.m_Component);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.m_Field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zp::test
