// The trophy cabinet gallery in a real window, on a profile of the test's own where two trophies
// are won (the legend trophy, and single player in 9-ball): once its controller has turned the
// screen on and the award effects have died away, the screenshot shows those two lit in their
// colour (and the 9-ball picture of the second), and every other trophy and game type as its
// outline, checked by colour with a tolerance.
#include "scene_window_fixture.h"

#include "app/root/Engine.h"
#include "game/TrophyCabinetGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "profile/progress/Achievements.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {
namespace {

class TrophyCabinetScreenshotTest : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        UseOwnProfile();
        m_SavedAchievements = Engine::ms_Achievements;
        m_SavedAchievementsActive = Engine::ms_AchivementsActive;
        Engine::ms_Achievements = std::make_shared<Achievements>(*Engine::ms_PersistentDataContainer);
        Engine::ms_AchivementsActive = true;
        m_Restore = true;
        LoadScene("TrophyCabinet.scene.json", 240);  // turned on, faded in, the flashes and effects over
        m_Gallery = m_Runtime->GetWorld().FindComponent<TrophyCabinetGalleryController>();
    }
    void TearDown() override {
        SceneWindowTest::TearDown();
        if (m_Restore) {
            Engine::ms_Achievements = m_SavedAchievements;
            Engine::ms_AchivementsActive = m_SavedAchievementsActive;
        }
    }
    // The pixel of a point of a cabinet part, in menu units from its centre.
    Vector3 PixelOf(const std::string& part, const Vector3& offset) {
        SceneObject* object = m_Runtime->GetWorld().FindObject("TrophyCabinet/Cabinet/" + part, true);
        EXPECT_NE(object, nullptr) << part;
        return object == nullptr ? Vector3::Zero()
                                 : m_Gallery->m_Camera.Get()->WorldToScreenPoint(
                                       object->GetTransform().GetPosition() + offset);
    }

    TrophyCabinetGalleryController* m_Gallery = nullptr;
    std::shared_ptr<Achievements> m_SavedAchievements;
    bool m_SavedAchievementsActive = false;
    bool m_Restore = false;
};

TEST_F(TrophyCabinetScreenshotTest, WonTrophiesAreLitAndTheOthersShowTheirOutline) {
    ASSERT_NE(m_Gallery, nullptr);
    ASSERT_NE(m_Gallery->GetCabinet(), nullptr);
    const Color lit(0.95f, 0.75f, 0.2f, 1.0f);
    const Color outline(0.3f, 0.28f, 0.34f, 1.0f);
    const Color nineBall(0.95f, 0.9f, 0.25f, 1.0f);
    const Color typeOutline(0.22f, 0.22f, 0.26f, 1.0f);
    // A point above a trophy's centre, clear of its game-type pictures below and its name above.
    const Vector3 face(0.06f, 0.04f, 0.0f);
    std::vector<std::pair<Vector3, Color>> expected = {
        {PixelOf("Trophy_Legend", face), lit},
        {PixelOf("Trophy_Singleplayer", face), lit},
        {PixelOf("Trophy_Singleplayer_9Ball", Vector3::Zero()), nineBall},
        {PixelOf("Trophy_Singleplayer_8Ball_Indent", Vector3::Zero()), typeOutline},
        {PixelOf("Trophy_Singleplayer_10Ball_Indent", Vector3::Zero()), typeOutline},
        {PixelOf("Trophy_OnlineMatch_9Ball_Indent", Vector3::Zero()), typeOutline},
    };
    for (const char* unwon : {"Trophy_ChallengeCompleted", "Trophy_BreakAndRun", "Trophy_OnlineMatch",
                              "Trophy_Multiplayer", "Trophy_OnlineTop100", "Trophy_OnlineTop100Major",
                              "Trophy_Major", "Trophy_Rank1", "Trophy_Rank5", "Trophy_Rank9"}) {
        expected.emplace_back(PixelOf(std::string(unwon) + "_Indent", face * 0.5f), outline);
    }
    m_Runtime->RunFrame();
    const std::vector<Color32> shot = m_Backend->ReadPixels();
    for (const auto& [pixel, colour] : expected) {
        EXPECT_TRUE(ColourNear(PixelAt(shot, pixel.x, pixel.y), Expected(colour), 16))
            << pixel.x << ", " << pixel.y;
    }
}

}  // namespace
}  // namespace zp::test
