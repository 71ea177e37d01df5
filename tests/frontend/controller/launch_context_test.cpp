// The front end's context across the game scene: every field comes back from the bytes the
// launch parks, the tints with it; bytes that cannot be read back give a fresh context, told in
// the log, rather than a half-filled one.
#include "frontend/controller/launch_fixture.h"

namespace zp {
namespace {

using EModes = GUIController::EFrontEndGameModes;
using EStates = GUIController::EStates;
using GameTypes = GlobalsGame::EGameTypes;
using ETasks = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;

// Both tests work on one controller whose context they fill, park and restore. A field added to
// PersistentData needs a value here too, or its round trip goes unnoticed.
class LaunchContextTest : public test::LaunchFixture {
protected:
    // Every field away from its default.
    static GUIController::PersistentData FullContext() {
        GUIController::PersistentData context;
        context.m_FrontEndModeCurrent = EModes::eOnlineBuddy;
        context.m_ChallengePackTitle = "Pub Legends";
        context.m_ChallengePackDataName = "PackA";
        context.m_ChallengeDescription = "Eight cards, one bar";
        context.m_ChallengeGameTypeStr = "9Ball";
        context.m_ChallengePackStadiumTemplateName = "PrePub";
        context.m_ChallengePackGameType = GameTypes::e9Ball;
        context.m_ChallengePackGameTypeLineIndexPressed = 3;
        context.m_ChallengePackNumRounds = 8;
        context.m_ChallengeNumRoundsCompleted = 5;
        context.m_ChallengeOppRank = 7;
        context.m_ChallengeBonusMultiplier = 9;
        context.m_ChallengePackPrice = 250;
        context.m_ChallengeTaskType = ETasks::eAgainstTheClock;
        context.m_NetworkUniqueIDOfPairedPlayer = "424242";
        context.m_NetworkWeAreTheHostFlag = true;
        context.m_LastMatch_GameType = GameTypes::e10Ball;
        context.m_OnlineCompetition_CostInCoins = 40;
        context.m_Online_Leag_Comp_ReturnState = EStates::eOnline_Leag_Comp_TableSummary;
        context.m_OnlineCompetitionSelected_GameType = GameTypes::e8BallBattle;
        // These eight floats repeat the colours the round-trip test sets on the controller. The
        // save writes the controller's tints over them, so the literals must agree in both places
        // or the comparison after the save fails.
        context.m_PopupBGColour_Store_r = 0.1f;
        context.m_PopupBGColour_Store_g = 0.2f;
        context.m_PopupBGColour_Store_b = 0.3f;
        context.m_PopupBGColour_Store_a = 0.4f;
        context.m_BGTintColour_r = 0.5f;
        context.m_BGTintColour_g = 0.6f;
        context.m_BGTintColour_b = 0.7f;
        context.m_BGTintColour_a = 0.8f;
        context.m_BGBrightenFrac = 0.25f;
        return context;
    }
};

TEST_F(LaunchContextTest, EveryFieldAndTheTintsComeBackFromTheParkedBytes) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData = FullContext();
    // Set on the controller as well as in the context, because the save takes the tints from here;
    // left alone, the controller's own colours would replace the eight floats.
    controller.m_BGTintColour = Color(0.5f, 0.6f, 0.7f, 0.8f);
    controller.m_PopupBGColour = Color(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(controller.GUIController_PersistentData_Save());
    ASSERT_TRUE(Engine::ms_GUIControllerPersistentData.has_value());
    EXPECT_EQ(controller.m_PersistentData, FullContext()) << "the save stores the current tints in the context";

    // Context and both colours are wiped before the restore, so that what the checks below find
    // can only have come from the parked bytes.
    controller.m_PersistentData = GUIController::PersistentData();
    controller.m_BGTintColour = Color();
    controller.m_PopupBGColour = Color();
    ASSERT_TRUE(controller.GUIController_PersistentData_Restore());
    EXPECT_EQ(controller.m_PersistentData, FullContext());
    EXPECT_EQ(controller.m_BGTintColour, Color(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(controller.m_PopupBGColour, Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(LaunchContextTest, BytesThatCannotBeReadBackGiveAFreshContext) {
    const std::vector<std::uint8_t> good = *EncodeRecord(FullContext());
    // One byte is changed and the rest stays as encoded, so the refusal comes from the mode's
    // value and not from the length. The index counts on 16 bytes standing before the payload; it
    // moves if that changes or another field comes first.
    std::vector<std::uint8_t> badMode = good;
    // The first payload field is the mode: a value outside the enum.
    badMode[16] = 0x7F;
    struct Case {
        const char* m_Name;
        std::optional<std::vector<std::uint8_t>> m_Bytes;
    };
    // The cases go from no bytes at all, through half a record and a whole record of another type,
    // to the right type with one value out of range.
    const std::vector<Case> cases = {
        {"nothing parked", std::nullopt},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"another record", *EncodeRecord(GlobalsGame::ReturnFromGameInfo())},
        {"a mode that is none", badMode},
    };
    GUIController& controller = StartFrontEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Emptied for each case, as a warning left from the start-up or from the case before would
        // satisfy the last check.
        m_Warnings.clear();
        // Starting from a full context shows that a failed restore resets it: old values left
        // standing or a partly filled context would both differ from the default one compared
        // below.
        controller.m_PersistentData = FullContext();
        Engine::ms_GUIControllerPersistentData = c.m_Bytes;
        EXPECT_FALSE(controller.GUIController_PersistentData_Restore());
        EXPECT_EQ(controller.m_PersistentData, GUIController::PersistentData());
        EXPECT_FALSE(m_Warnings.empty()) << "a lost context is told";
    }
}

}  // namespace
}  // namespace zp
