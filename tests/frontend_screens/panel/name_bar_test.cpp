// The panel's name bar as the player meets it on the shipped template: the rank medal shown at
// once for a first rank and changed only when the rank animation's event comes, its ring coloured
// by rank and turned off by the animation's end event, and the name shortened to fit the bar on
// one line.
#include "frontend_screens/panel/panel_fixture.h"

#include "frontend_screens/panel/RankMedalMeshes.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextMeshWidthCalculator.h"

#include <set>

namespace zp::test {
namespace {

class NameBarTest : public PanelFixture {
protected:
    std::set<std::string> Triggers() {
        return Find<AnimatorControllerSimple>("TopBar/NameBar").GetTriggersSet();
    }
    // The mesh the medal draws, by name ("RankMedal4").
    std::string MedalMeshName() {
        const std::shared_ptr<Mesh> mesh = Medal().GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh();
        return mesh ? mesh->GetName() : std::string();
    }
    // Frames until the medal's mesh index changes, at most the seconds given; the time it took.
    double FramesUntilMedalChanges(double limitSeconds) {
        const int before = NameBar().GetRankMedalMeshIndex();
        double waited = 0.0;
        while (waited < limitSeconds && NameBar().GetRankMedalMeshIndex() == before) {
            Frame();
            waited += d_Step;
        }
        return waited;
    }
};

TEST_F(NameBarTest, TurningOnShowsTheStoredNameAndTheMedalOfTheStoredRank) {
    Engine::SetRank(5);
    TurnOnAndSettle();
    EXPECT_EQ(NameText().GetText(), "Ada");
    EXPECT_TRUE(Medal().IsTurnedOn());
    EXPECT_EQ(NameBar().GetRankMedalMeshIndex(), 4);
    EXPECT_EQ(MedalMeshName(), "RankMedal5");

    // Without a rank there is no medal.
    m_Panel->TurnOn(false);
    Engine::SetRank(0);
    TurnOnAndSettle();
    EXPECT_FALSE(Medal().IsTurnedOn());
}

TEST_F(NameBarTest, TheFirstRankShowsMedalZeroAtOnceWithTheFirstRankAnimation) {
    TurnOnAndSettle();
    ASSERT_FALSE(Medal().IsTurnedOn());
    Engine::SetRank(1);
    m_Panel->PlayersRankRefresh(true);
    EXPECT_TRUE(Medal().IsTurnedOn());
    EXPECT_EQ(NameBar().GetRankMedalMeshIndex(), 0);
    EXPECT_EQ(MedalMeshName(), "RankMedal1");
    EXPECT_EQ(Triggers(), (std::set<std::string>{"RankFirst", "RankFirstL1"}));
    EXPECT_TRUE(MedalRing().IsTurnedOn());
    EXPECT_EQ(MedalRing().GetColour(), MedalRing().m_SetColourTable[1]) << "the ring takes rank 1's colour";
}

TEST_F(NameBarTest, ARankChangeChangesTheMedalOnlyAtTheAnimationsEvent) {
    Engine::SetRank(3);
    TurnOnAndSettle();
    ASSERT_EQ(NameBar().GetRankMedalMeshIndex(), 2);

    Engine::SetRank(4);
    m_Panel->PlayersRankRefresh(true);
    EXPECT_EQ(Triggers(), (std::set<std::string>{"RankChanged", "RankChangedL1"}));
    EXPECT_EQ(NameBar().GetRankMedalMeshIndex(), 2) << "the old medal until the event";
    EXPECT_EQ(MedalRing().GetColour(), MedalRing().m_SetColourTable[4]);
    Frame();
    EXPECT_EQ(MedalMeshName(), "RankMedal3");

    // The shipped clip's event comes a little under half a second in.
    const double waited = FramesUntilMedalChanges(2.0);
    EXPECT_GT(waited, 0.3);
    EXPECT_LT(waited, 0.6);
    EXPECT_EQ(NameBar().GetRankMedalMeshIndex(), 3);
    EXPECT_EQ(MedalMeshName(), "RankMedal4");
    EXPECT_TRUE(MedalRing().IsTurnedOn()) << "the ring runs on";

    FramesFor(1.5);
    EXPECT_FALSE(MedalRing().IsTurnedOn()) << "turned off by the ring's end event";
}

TEST_F(NameBarTest, WithoutTheHighlightFlagTheMedalChangesAtOnceWithoutAnimation) {
    Engine::SetRank(2);
    TurnOnAndSettle();
    Engine::SetRank(6);
    m_Panel->PlayersRankRefresh(false);
    EXPECT_EQ(NameBar().GetRankMedalMeshIndex(), 5);
    EXPECT_TRUE(Triggers().empty());
    EXPECT_FALSE(MedalRing().IsTurnedOn());
}

TEST_F(NameBarTest, ATooWideNameIsShortenedOnOneLineNotWrapped) {
    TurnOnAndSettle();
    const std::string longName = "Bartholomew Maximilian Fitzwilliamson";
    Engine::SetPlayerName(longName);
    m_Panel->PlayersNameRefresh(std::nullopt);
    const std::string shown = NameText().GetText().value_or("");
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
    TextMesh& mesh = *NameText().GetTextMesh();
    EXPECT_LE(TextMeshWidthCalculator::Shared().CalcTextWidthAsScreenWidthFrac(shown, mesh),
              NameBar().GetPlayerNameMaxWidthScreenFracAR());
    EXPECT_GT(TextMeshWidthCalculator::Shared().CalcTextWidthAsScreenWidthFrac(longName, mesh),
              NameBar().GetPlayerNameMaxWidthScreenFracAR())
        << "the name must be too wide to begin with";

    // An override is shown in the name builder's form instead of the stored name.
    m_Panel->PlayersNameRefresh(std::string("Al Bo rex"));
    EXPECT_EQ(NameText().GetText(), "Al Borex");
}

TEST_F(NameBarTest, TheNameFitsAShareOfTheScreenScaledToItsShape) {
    // 800 x 600 is 4:3: the bar's 16:9 share shrinks with the width.
    EXPECT_FLOAT_EQ(NameBar().GetPlayerNameMaxWidthScreenFracAR(),
                    (800.0f / 600.0f) * (NameBar().m_PlayerNameMaxWidthScreenFrac / Engine::d_AspectRatio));
}

TEST(RankMedalMeshes, EveryRankHasItsOwnStarFacingTheCamera) {
    const auto& meshes = RankMedalMeshes::Get();
    ASSERT_EQ(meshes.size(), static_cast<std::size_t>(FEPlayerNameBar::d_NumRanks));
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& mesh = *meshes[i];
        const std::size_t points = i + 3;
        EXPECT_EQ(mesh.GetName(), "RankMedal" + std::to_string(i + 1));
        EXPECT_EQ(mesh.m_Vertices.size(), 1 + 2 * points);
        EXPECT_EQ(mesh.m_Triangles.size(), 3 * 2 * points);
        // Wound as the built-in quad is (clockwise seen from the camera at -z).
        const Vector3& a = mesh.m_Vertices[static_cast<std::size_t>(mesh.m_Triangles[0])];
        const Vector3& b = mesh.m_Vertices[static_cast<std::size_t>(mesh.m_Triangles[1])];
        const Vector3& c = mesh.m_Vertices[static_cast<std::size_t>(mesh.m_Triangles[2])];
        EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
    }
}

}  // namespace
}  // namespace zp::test
