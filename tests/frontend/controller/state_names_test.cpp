// The names of the states and sub-states are their serialised form (breadcrumbs, Back, scripts,
// logs): every value turns into its name and back, the numbers stay where stored scripts and the
// online screens expect them, and what is not a name is refused.
#include "frontend/controller/GUIController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zp {
namespace {

using EStates = GUIController::EStates;
using ESubStates = GUIController::ESubStates;

// Casts every number below d_NumStates to a state, turns it into a name and looks that name up
// again, then does the same for the sub-states. A value whose name is empty, or whose name leads
// back to another value, fails here with its number or name in the message.
TEST(GUIControllerNames, EveryStateAndSubStateRoundTripsThroughItsName) {
    std::set<std::string> stateNames;
    for (int i = 0; i < GUIController::d_NumStates; ++i) {
        const std::string name = GUIController::GetStateName(static_cast<EStates>(i));
        // rfind with start position 0 can match only at the first character, so the result is 0
        // for a name starting with 'e' and npos for any other, the empty name included.
        ASSERT_EQ(name.rfind('e', 0), 0u) << i;
        EXPECT_EQ(GUIController::GetStateFromName(name), std::optional<EStates>(static_cast<EStates>(i))) << name;
        stateNames.insert(name);
    }
    // The set drops duplicates, so its size reaches d_NumStates only when no two states share a
    // name.
    EXPECT_EQ(stateNames.size(), static_cast<std::size_t>(GUIController::d_NumStates));
    std::set<std::string> subStateNames;
    for (int i = 0; i < GUIController::d_NumSubStates; ++i) {
        const std::string name = GUIController::GetSubStateName(static_cast<ESubStates>(i));
        ASSERT_EQ(name.rfind('e', 0), 0u) << i;
        EXPECT_EQ(GUIController::GetSubStateFromName(name), std::optional<ESubStates>(static_cast<ESubStates>(i)))
            << name;
        subStateNames.insert(name);
    }
    EXPECT_EQ(subStateNames.size(), static_cast<std::size_t>(GUIController::d_NumSubStates));
}

// Pins sample values across both enums. Inserting or removing an enumerator shifts every implicit
// number after it, and the next pinned row then fails.
TEST(GUIControllerNames, NumbersStayFixed) {
    struct StateCase {
        const char* m_Name;
        int m_Value;
    };
    for (const StateCase& c : {StateCase{"eStartingUp", 0}, StateCase{"eConsentScreenGameStart", 5},
                               StateCase{"eMainMenu", 8}, StateCase{"eSettings", 18},
                               StateCase{"eMultiPlayer_MainMenu", 32}, StateCase{"eOnline_MainMenu", 39},
                               StateCase{"eStatePopupOKMessageOn", 59}, StateCase{"eGameStartupStandalone", 61},
                               StateCase{"eNumStandardGameStates", 66}}) {
        EXPECT_EQ(GUIController::GetStateFromName(c.m_Name), std::optional<EStates>(static_cast<EStates>(c.m_Value)))
            << c.m_Name;
    }
    // The last pinned sub-state is 197, which is why the refusal test below takes 198 as the first
    // number outside the range.
    for (const StateCase& c :
         {StateCase{"eNone", 0}, StateCase{"eConsent_DeleteAccount_AreYouSurePopupOn", 2},
          StateCase{"eConsent_DeleteAccount_Failed", 7}, StateCase{"eMainMenu_LegendAchievementAchievedPending", 10},
          StateCase{"eGoingIntoGame_WaitingForFadeToFinish", 16}, StateCase{"eConnectingToServer_NewLogin_Start", 17},
          StateCase{"eConnectingToServer_Reconnect_WaitingToConnect", 47},
          StateCase{"eNameBuilder_RestoreSucceeded_MessageBoxOn", 69},
          StateCase{"eTrophyCabinet_AchievementsCleared_MessageOn", 70}, StateCase{"eShop_StoreDataErrorMessageOn", 71},
          StateCase{"eSettings_ChangeName_AreYouSureMessageOn", 82},
          StateCase{"eSinglePlayer_Chall_ShowTasks_UserReviewPopupOn", 120},
          StateCase{"eOnline_Leag_Comp_GameTypeSelect_DownloadRequestPopupOn", 136},
          StateCase{"eOnline_Leag_Comp_ShowTable_WaitingForInitialData", 179},
          StateCase{"eOnline_Leag_Comp_ReturningFromGame_WaitingForScreenEndTime", 197}}) {
        EXPECT_EQ(GUIController::GetSubStateFromName(c.m_Name),
                  std::optional<ESubStates>(static_cast<ESubStates>(c.m_Value)))
            << c.m_Name;
    }
}

TEST(GUIControllerNames, WhatIsNotANameIsRefused) {
    // The texts are empty, lack the prefix, differ in case, carry a trailing space or are unknown:
    // the lookup is an exact match with no trimming or case folding.
    for (const char* text : {"", "MainMenu", "emainmenu", "eMainMenu ", "eNoSuchState"}) {
        EXPECT_EQ(GUIController::GetStateFromName(text), std::nullopt) << text;
        EXPECT_EQ(GUIController::GetSubStateFromName(text), std::nullopt) << text;
    }
    // State 66 is the last with a name, so 67 and -1 lie just outside. EXPECT_STREQ tells a null
    // pointer from "", so the result must be a real empty string that callers can print.
    EXPECT_STREQ(GUIController::GetStateName(static_cast<EStates>(67)), "");
    EXPECT_STREQ(GUIController::GetStateName(static_cast<EStates>(-1)), "");
    EXPECT_STREQ(GUIController::GetSubStateName(static_cast<ESubStates>(198)), "");
}

}  // namespace
}  // namespace zp
