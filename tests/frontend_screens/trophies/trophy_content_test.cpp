// The cabinet's loader: a trophy list read from a scene file points at the trophies' widgets, and
// the per-type objects, whose names become stored achievement keys, must be named after their trophy.
#include "trophies_fixture.h"

#include "frontend_screens/trophies/TrophyCabinet.h"
#include "platform/content/ContentError.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Builds scene text for a cabinet with one trophy, Trophy_Cue. gameTypeObject is spliced in twice,
// as the m_GameTypeTTs reference and as the name of the child it points at, so the reference has a
// matching object in each case and only the name itself is on trial. extraTrophyField lands inside
// the trophy's braces after the mesh index, so it has to bring its own leading comma.
std::string Cabinet(const std::string& gameTypeObject, const std::string& extraTrophyField = "") {
    const std::string plate =
        R"({"type": "MeshRenderer", "mesh": "Quad"}, {"type": "TextureText2D3D", "m_ManualTurnOnOff": true})";
    return R"({"format": "zp-scene/1", "name": "Cabinet", "objects": [
      {"name": "Cabinet", "components": [{"type": "TrophyCabinet", "m_Trophies": [
        {"m_TrophyTT": "Cabinet/Trophy_Cue#TextureText2D3D", "m_TrophyIndentTT": "Cabinet/Trophy_Cue_Indent#TextureText2D3D",
         "m_GameTypeTTs": ["Cabinet/)" +
           gameTypeObject + R"(#TextureText2D3D"], "m_NotificationIconMeshIndex": 4)" + extraTrophyField +
           R"(}]}],
       "children": [
        {"name": "Trophy_Cue", "components": [)" +
           plate + R"(]},
        {"name": "Trophy_Cue_Indent", "components": [)" +
           plate + R"(]},
        {"name": ")" +
           gameTypeObject + R"(", "components": [)" + plate + R"(]}]}]})";
}

class TrophyContentTest : public TrophiesFixture {};

TEST_F(TrophyContentTest, ATrophyListPointsAtItsWidgetsAndNamesItsGameTypes) {
    AddScene(Cabinet("Trophy_Cue_9Ball"));
    const TrophyCabinet* cabinet = m_Runtime.GetWorld().FindComponent<TrophyCabinet>();
    ASSERT_NE(cabinet, nullptr);
    ASSERT_EQ(cabinet->m_Trophies.size(), 1u);
    // The three handles start out as "path#component" strings in the JSON; a non-null widget with
    // the right name shows that the path was resolved.
    const TrophyInfo& trophy = cabinet->m_Trophies[0];
    ASSERT_NE(trophy.m_TrophyTT.Get(), nullptr);
    EXPECT_EQ(trophy.m_TrophyTT.Get()->GetName(), "Trophy_Cue");
    EXPECT_EQ(trophy.m_TrophyIndentTT.Get()->GetName(), "Trophy_Cue_Indent");
    ASSERT_EQ(trophy.m_GameTypeTTs.size(), 1u);
    EXPECT_EQ(trophy.m_NotificationIconMeshIndex, 4);
    // Registered as it woke.
    ASSERT_EQ(Trophies().GetAchievements().size(), 1u);
    // The key is what remains of the object's name after the trophy's: Trophy_Cue_9Ball less
    // "Trophy_Cue_" gives 9Ball.
    EXPECT_EQ(Trophies().GetAchievements()[0].m_GameTypeNames, (std::vector<std::string>{"9Ball"}));
    EXPECT_EQ(Trophies().GetAchievements()[0].m_NotificationMeshIndex, 4);
}

TEST_F(TrophyContentTest, ContentTheCabinetCannotUseIsRefused) {
    // The first two cases differ from the accepted scene only in the child's name, the third only
    // in one added field.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Cabinet("Trophy_Other_9Ball"), "named after another trophy"},
        {Cabinet("Trophy_Cue_"), "no game type after the trophy's name"},
        {Cabinet("Trophy_Cue_9Ball", R"(, "m_Colour": 1)"), "an unknown field"},
    };
    for (const auto& [scene, why] : cases) {
        EXPECT_THROW(AddScene(scene), ContentError) << why;
    }
}

}  // namespace
}  // namespace zp::test
