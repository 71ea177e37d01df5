// The two ball racks bound to copies of their shipped templates over a real ball container: the
// real slot buttons show what the shooting rack shows per game type and group (the 8-ball spots
// and stripes slot mapping, the open table hiding the balls but not the background, potted balls
// gone, the cue ball ignored), the rings take their table's colours, the active slot glows, the
// column spreads over its height, and the arrows, tapped through the input queue, step to the
// balls still on the table (with one ball left every slot is tried); the television rack's row
// per game type and group, and the balls it shows.
#include "presentation/hud/hud_balls_fixture.h"

#include "platform/scene/Transform.h"
#include "presentation/hud/HudBallsShooting.h"
#include "presentation/hud/HudBallsTV.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/WorldFixture.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zp {
namespace {

using EGameTypes = GameAITypes::EGameTypes;
using EBallGroups = Referee::EBallGroups;
using ERingTypes = HudBallsShooting::ERingTypes;

// The racks' copies under a parent that maps one display unit onto 250 pixels of the touch
// camera's screen, the display's centre at the screen's centre.
class Racks : public test::HudBallsFixture {
protected:
    static constexpr float d_PixelsPerUnit = 250.0f;

    Racks() {
        SceneObject& display = CreateObject("Display");
        display.GetTransform().SetPosition({d_Width / 2.0f, d_Height / 2.0f, 0.0f});
        display.GetTransform().SetLocalScale({d_PixelsPerUnit, d_PixelsPerUnit, 1.0f});
        m_RackObject = &InstantiateObject("HudBallsShooting", &display.GetTransform());
        m_RackObject->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        m_TVObject = &InstantiateObject("HudBallsTV", &display.GetTransform());
        EXPECT_EQ(m_Rack.Bind(&m_RackObject->GetTransform()), 23);
        EXPECT_EQ(m_TV.Bind(&m_TVObject->GetTransform()), 15);
    }

    SceneObject& InstantiateObject(const std::string& name, Transform* parent) {
        SceneFile file(DataFolder() / "templates" / (name + SceneFile::d_TemplateSuffix), DataFolder());
        SceneObject& copy =
            m_Runtime.GetWorld().Instantiate(file.BuildTemplate(m_Runtime.GetWorld(), m_Registry), parent);
        copy.SetActive(true);
        return copy;
    }

    // The balls of the numbers given on the table (and the cue ball), the others potted.
    void Table(const std::vector<int>& numbersOnTable) {
        for (int number = 1; number <= 15; ++number) {
            const int handle =
                m_World.Add(BallNames::ObjectBallName(number), 0.1f * static_cast<float>(number), 0.0f);
            const bool onTable =
                std::find(numbersOnTable.begin(), numbersOnTable.end(), number) != numbersOnTable.end();
            m_World.Container().SetBallInPlay(handle, onTable, true);
        }
        m_World.Add("CueBall", 0.0f, -3.0f);
    }

    void ShowRack(EGameTypes gameType, EBallGroups group) {
        m_Rack.InitOnLevelLoad(gameType, &m_World.Container(), 0);
        m_Rack.PlayerToTheTable(group);
        m_Rack.TurnOnOffManually(true);
        m_Rack.StartOfFrame();
        m_Rack.SetVisible(true);
    }

    static bool ButtonShowing(const HudWidget& part) {
        const MenuButtonMesh* button = part.GetButton();
        return button != nullptr && button->IsButtonTurnedOn() && button->GetVisible();
    }
    static bool ElementShowing(const HudWidget& part) {
        const TextureText2D3D* element = part.GetTextureText();
        return element != nullptr && element->IsTurnedOn() && element->GetVisible();
    }

    // The ball numbers the real slot buttons show, slot by slot (0 for a slot not showing).
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (int slot = 0; slot < HudBallsShooting::d_MaxSlots; ++slot) {
            numbers.push_back(ButtonShowing(m_Rack.GetSlot(slot)) ? m_Rack.CalcBallInfoIndex(slot) + 1 : 0);
        }
        return numbers;
    }

    // A tap on a part's centre through the input queue, and the frames until the rack reports.
    std::optional<std::string> TapAndRead(const HudWidget& part) {
        const Vector3 at = part.GetBoundObject()->GetTransform().GetPosition();
        // A button takes a new press only after a frame without touches.
        Frames(2);
        Frame({Down(at.x, at.y)});
        Frame({Up(at.x, at.y)});
        for (int i = 0; i < 30; ++i) {
            if (std::optional<std::string> name = m_Rack.HasBallBeenClicked()) {
                return name;
            }
            Frame();
        }
        return std::nullopt;
    }

    test::World m_World;
    SceneObject* m_RackObject = nullptr;
    SceneObject* m_TVObject = nullptr;
    HudBallsShooting m_Rack;
    HudBallsTV m_TV;
};

TEST_F(Racks, ShootingRackShowsThePlayersBallsPerGameAndGroup) {
    struct Case {
        const char* m_Name;
        EGameTypes m_Game;
        EBallGroups m_Group;
        std::vector<int> m_Shown;
        int m_Mesh;
        bool m_Arrows;
    };
    const Case cases[] = {
        {"8-ball spots", EGameTypes::e8Ball, EBallGroups::eSpots, {1, 0, 3, 4, 5, 6, 7, 8, 0, 0}, 0, true},
        {"8-ball stripes",
         EGameTypes::e8Ball,
         EBallGroups::eStripes,
         {9, 10, 11, 12, 0, 14, 15, 8, 0, 0},
         1,
         true},
        {"8-ball open table",
         EGameTypes::e8Ball,
         EBallGroups::eOpenTable,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         false},
        {"UPA 8-ball stripes",
         EGameTypes::e8Ball_UPA,
         EBallGroups::eStripes,
         {9, 10, 11, 12, 0, 14, 15, 8, 0, 0},
         1,
         true},
        // In 9-ball and 10-ball the groups mean nothing: slot i is ball i + 1, solid.
        {"9-ball", EGameTypes::e9Ball, EBallGroups::eStripes, {1, 0, 3, 4, 5, 6, 7, 8, 9, 0}, 0, true},
        {"10-ball", EGameTypes::e10Ball, EBallGroups::eOpenTable, {1, 0, 3, 4, 5, 6, 7, 8, 9, 10}, 0, true},
    };
    // Balls 2 and 13 are already potted.
    Table({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        ShowRack(c.m_Game, c.m_Group);
        EXPECT_EQ(Shown(), c.m_Shown);
        EXPECT_EQ(ButtonShowing(m_Rack.GetUpButton()), c.m_Arrows);
        EXPECT_EQ(ButtonShowing(m_Rack.GetDownButton()), c.m_Arrows);
        // The background stays, open table or not.
        EXPECT_TRUE(ElementShowing(m_Rack.GetBackground()));
        for (int slot = 0; slot < m_Rack.GetNumBalls(); ++slot) {
            if (c.m_Shown[static_cast<std::size_t>(slot)] != 0) {
                EXPECT_EQ(m_Rack.GetSlot(slot).GetMesh(), c.m_Mesh) << "slot " << slot;
            }
        }
    }
}

TEST_F(Racks, PottedBallsLeaveTheRackAndTheCueBallChangesNothing) {
    Table({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    ShowRack(EGameTypes::e8Ball, EBallGroups::eStripes);
    const std::vector<int> before = Shown();
    m_Rack.BallPotted(99);
    EXPECT_EQ(Shown(), before);
    // A spot folds onto the slot of stripe 11, but this rack shows stripes: nothing goes.
    m_Rack.BallPotted(3);
    EXPECT_EQ(Shown(), before);
    m_Rack.BallPotted(11);
    EXPECT_EQ(Shown(), (std::vector<int>{9, 10, 0, 12, 13, 14, 15, 8, 0, 0}));
    // The next frame the rack reads the table again, where ball 11 is still in play.
    m_Rack.StartOfFrame();
    m_Rack.SetVisible(true);
    EXPECT_EQ(Shown(), before);
}

TEST_F(Racks, RingsTakeTheirTablesColoursAndShowWithTheNextSetVisible) {
    Table({1, 2, 3, 4, 5, 6, 7, 8, 9});
    ShowRack(EGameTypes::e9Ball, EBallGroups::eOpenTable);
    const std::vector<Color>& table = m_Rack.GetRing(0).GetTextureText()->m_SetColourTable;
    ASSERT_EQ(table.size(), 3u);
    struct Case {
        int m_Ball;
        ERingTypes m_Type;
        int m_ColourEntry;
    };
    for (const Case c : {Case{3, ERingTypes::eFailure, 2}, Case{5, ERingTypes::eNeedsChalk, 1},
                         Case{1, ERingTypes::eSuccess, 0}}) {
        m_Rack.SetRingType(c.m_Ball, c.m_Type, false);
        const HudWidget& ring = m_Rack.GetRing(c.m_Ball - 1);
        EXPECT_EQ(ring.GetTextureText()->GetColour(), table[static_cast<std::size_t>(c.m_ColourEntry)]);
        EXPECT_FALSE(ElementShowing(ring));
    }
    m_Rack.SetVisible(true);
    for (const auto& [slot, shown] :
         {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}, std::pair{4, true}}) {
        EXPECT_EQ(ElementShowing(m_Rack.GetRing(slot)), shown) << slot;
    }
}

TEST_F(Racks, TheActiveSlotGlowsAndTheGlowMovesWithIt) {
    Table({1, 2, 3, 4, 5, 6, 7, 8, 9});
    ShowRack(EGameTypes::e9Ball, EBallGroups::eOpenTable);
    auto glow = [this](int slot) {
        return m_Rack.GetSlot(slot)
            .GetBoundObject()
            ->GetTransform()
            .Find("Glow")
            ->GetSceneObject()
            .GetComponent<AnimatorControllerSimple>();
    };
    m_Rack.SetActiveBall(4);
    EXPECT_TRUE(glow(3)->GetTriggersSet().contains(HudBallsShooting::d_HighlightTrigger));
    EXPECT_TRUE(glow(3)->IsPlaying());
    m_Rack.SetActiveBall(6);
    EXPECT_TRUE(glow(5)->GetTriggersSet().contains(HudBallsShooting::d_HighlightTrigger));
    EXPECT_TRUE(glow(3)->GetTriggersSet().contains(HudWidget::d_StopTrigger));
}

TEST_F(Racks, ColumnSpreadsTheSlotsOverItsHeight) {
    Table({1});
    for (const auto& [game, slots, scale] :
         {std::tuple{EGameTypes::e8Ball, 8, 0.9f}, std::tuple{EGameTypes::e9Ball, 9, 1.0f},
          std::tuple{EGameTypes::e10Ball, 10, 1.0f}}) {
        SCOPED_TRACE(slots);
        m_Rack.InitOnLevelLoad(game, &m_World.Container(), 0);
        const float spacing = HudBallsShooting::d_ColumnHeight / static_cast<float>(slots);
        auto local = [this](int slot) -> Transform& {
            return m_Rack.GetSlot(slot).GetBoundObject()->GetTransform();
        };
        EXPECT_NEAR(local(0).GetLocalPosition().y, spacing * static_cast<float>(slots - 1) / 2.0f, 1e-5f);
        EXPECT_NEAR(local(slots - 1).GetLocalPosition().y, -spacing * static_cast<float>(slots - 1) / 2.0f,
                    1e-5f);
        EXPECT_NEAR(local(1).GetLocalScale().x, spacing * scale, 1e-5f);
    }
    // The first slot's world x, in the display's units here scaled onto pixels.
    EXPECT_FLOAT_EQ(m_Rack.GetBallsXPosition(), d_Width / 2.0f + d_PixelsPerUnit);
}

TEST_F(Racks, ArrowsTappedStepToTheBallsStillOnTheTable) {
    Table({2, 5, 9});
    ShowRack(EGameTypes::e9Ball, EBallGroups::eOpenTable);
    Frames(3);
    m_Rack.SetActiveBall(5);
    EXPECT_EQ(TapAndRead(m_Rack.GetUpButton()), std::optional<std::string>("2_HudBall"));
    EXPECT_EQ(TapAndRead(m_Rack.GetUpButton()), std::optional<std::string>("9_HudBall"));
    EXPECT_EQ(TapAndRead(m_Rack.GetDownButton()), std::optional<std::string>("2_HudBall"));
    EXPECT_EQ(TapAndRead(m_Rack.GetSlot(4)), std::optional<std::string>("5_HudBall"));
    // A hidden rack reads nothing.
    m_Rack.SetVisible(false);
    EXPECT_EQ(TapAndRead(m_Rack.GetUpButton()), std::nullopt);
}

TEST_F(Racks, WithOneBallLeftEitherArrowFindsItAtTheLastTry) {
    // The only ball is the active one's: it is reached only at the last of the nine tries.
    Table({5});
    for (HudWidget& (HudBallsShooting::*arrow)() :
         {&HudBallsShooting::GetUpButton, &HudBallsShooting::GetDownButton}) {
        ShowRack(EGameTypes::e9Ball, EBallGroups::eOpenTable);
        Frames(3);
        m_Rack.SetActiveBall(5);
        EXPECT_EQ(TapAndRead((m_Rack.*arrow)()), std::optional<std::string>("5_HudBall"));
        EXPECT_EQ(m_Rack.GetActiveBallIndex(), 4);
    }
}

TEST_F(Racks, TelevisionRackLaysOutItsRowPerGameAndGroup) {
    Table({1, 2, 3});
    auto x = [this](int ballNum) {
        return m_TV.GetBall(ballNum).GetBoundObject()->GetTransform().GetLocalPosition().x;
    };
    for (const auto& [left, leftBall, rightBall] :
         {std::tuple{EBallGroups::eSpots, 1, 9}, std::tuple{EBallGroups::eStripes, 9, 1}}) {
        m_TV.InitOnLevelLoad(EGameTypes::e8Ball, &m_World.Container(), 0);
        m_TV.SetGroupToPlayer(left);
        EXPECT_FLOAT_EQ(x(leftBall), -1.38f) << leftBall;
        EXPECT_FLOAT_EQ(x(leftBall + 1), -1.38f + 0.18f);
        EXPECT_FLOAT_EQ(x(rightBall), 0.3f);
        EXPECT_FLOAT_EQ(x(8), 0.0f);
        EXPECT_FLOAT_EQ(m_TV.GetBall(8).GetBoundObject()->GetTransform().GetLocalScale().x, 0.14f * 1.1f);
    }
    m_TV.InitOnLevelLoad(EGameTypes::e10Ball, &m_World.Container(), 0);
    EXPECT_FLOAT_EQ(x(1), -0.72f);
    EXPECT_FLOAT_EQ(x(10), -0.72f + 9.0f * 0.16f);
    EXPECT_FLOAT_EQ(m_TV.GetBall(10).GetBoundObject()->GetTransform().GetLocalScale().x, 0.14f * 0.95f);
}

TEST_F(Racks, TelevisionRackShowsTheBallsStillOnTheTable) {
    Table({1, 2, 3, 5, 8, 9, 10, 12, 15});
    auto showing = [this] {
        std::vector<int> numbers;
        for (int n = 1; n <= 15; ++n) {
            if (ElementShowing(m_TV.GetBall(n))) {
                numbers.push_back(n);
            }
        }
        return numbers;
    };
    m_TV.InitOnLevelLoad(EGameTypes::e8Ball, &m_World.Container(), 0);
    m_TV.StartOfFrame();
    m_TV.TurnOnOffManually(true);
    m_TV.SetVisible(false, EBallGroups::eOpenTable);
    // An open 8-ball table: showing it does nothing.
    m_TV.SetVisible(true, EBallGroups::eOpenTable);
    EXPECT_EQ(showing(), std::vector<int>{});
    m_TV.SetVisible(true, EBallGroups::eSpots);
    EXPECT_EQ(showing(), (std::vector<int>{1, 2, 3, 5, 8, 9, 10, 12, 15}));
    m_TV.BallPotted(99);
    m_TV.BallPotted(5);
    EXPECT_EQ(showing(), (std::vector<int>{1, 2, 3, 8, 9, 10, 12, 15}));
    // In 9-ball an open table shows the balls still on it, up to the 9.
    m_TV.InitOnLevelLoad(EGameTypes::e9Ball, &m_World.Container(), 0);
    m_TV.StartOfFrame();
    m_TV.TurnOnOffManually(false);
    m_TV.TurnOnOffManually(true);
    m_TV.SetVisible(true, EBallGroups::eOpenTable);
    EXPECT_EQ(showing(), (std::vector<int>{1, 2, 3, 5, 8, 9}));
}

}  // namespace
}  // namespace zp
