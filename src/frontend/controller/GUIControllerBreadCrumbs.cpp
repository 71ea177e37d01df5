// Screen switching, the main panel, the tints, the breadcrumb trail and the Back navigation.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "platform/log/Log.h"
#include "profile/store/DataCache.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/IScreenView.h"


namespace zp {

// ---- Screens ----

void GUIController::TurnScreenOn(EStates eNewState, bool bOn, const std::optional<std::string>& parameters) {
    // State names start with a one-letter prefix that the screen table does not use, so the first
    // character is cut off: a state named "eShop" looks up the screen "Shop". The name must have
    // at least one character, because substr(1) throws on an empty string.
    TurnScreenOn(std::string(GetStateName(eNewState)).substr(1), bOn, parameters);
}

void GUIController::TurnScreenOn(const std::string& screenName, bool bOn,
                                 const std::optional<std::string>& parameters) {
    // The name is recorded before the lookup and also when turning off. With an unknown name the
    // current view stays as it was and a warning is logged.
    ms_CurrentScreenName = screenName;
    IScreenView* screen = GetScreenViewFromScreenName(screenName);
    if (screen == nullptr) {
        Log::Warning("frontend: no screen named " + screenName);
    } else {
        TurnScreenViewOn(screen, bOn, parameters);
    }
    // Runs whether or not the screen was found, so a sub-state of the previous screen does not
    // outlive the switch.
    SetSubState(ESubStates::eNone, false);
}

void GUIController::TurnScreenViewOn(IScreenView* screen, bool bOn, const std::optional<std::string>& parameters) {
    if (bOn) {
        // The view that was current before is replaced here without being turned off. A caller
        // that wants it off has to call TurnCurrentScreenOff first.
        ms_CurrentScreenView = screen;
    }
    // Turning off acts on the current screen, not the given one.
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->TurnOn(bOn, parameters.value_or(""));
    }
}

// Without parameters the view receives an empty string, the same as for an explicit empty
// parameter.
void GUIController::TurnScreenViewOn(IScreenView* screen, bool bOn) { TurnScreenViewOn(screen, bOn, std::nullopt); }

// The view is turned off but stays the current one, so later calls such as PauseScreen still reach
// it.
void GUIController::TurnCurrentScreenOff() {
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->TurnOn(false, "");
    }
}

// Returns null for a name missing from the table; callers have to test for it, as TurnScreenOn
// does.
IScreenView* GUIController::GetScreenViewFromScreenName(const std::string& screenName) const {
    const auto found = ms_MenuScreensNameToIScreenViewTable.find(screenName);
    return found != ms_MenuScreensNameToIScreenViewTable.end() ? found->second : nullptr;
}

// Passes the same requester name and flag to the current screen and to the main panel. Either may
// be absent, and the other is still told.
void GUIController::PauseScreen(const std::string& requestersName, bool pauseOnOff) {
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->PauseScreen(requestersName, pauseOnOff);
    }
    if (m_MainPanel != nullptr) {
        m_MainPanel->Pause(requestersName, pauseOnOff);
    }
}

bool GUIController::GetTableDisplayedAndReady() const {
    return ms_CurrentScreenView != nullptr && ms_CurrentScreenView->IsTableDisplayedAndReady(0);
}

// Without a current screen the answer is 0, the same as for a screen that has no cards left.
int GUIController::GetLinearCardsRemainingOnCurrentScreen() const {
    return ms_CurrentScreenView != nullptr ? ms_CurrentScreenView->LinearCardsGetNumCardsRemaining() : 0;
}

bool GUIController::GetOnlineCompetitionHasMatchesRemainingForCurrentCompetition() const {
    if (m_PersistentData.m_OnlineCompetitionSelected_GameType == GlobalsGame::EGameTypes::eNone) {
        return false;
    }
    // The competition's league table (the matches its players have left) is not kept here yet:
    // nothing is known to be left to play.
    return false;
}

// ---- Main panel ----

void GUIController::TurnMainPanelOnOff(bool bOn) {
    if (bOn == m_MainPanelOnOff) {
        return;
    }
    // The flag is kept even while there is no panel, and the test above compares against it, so
    // repeating a value does not reach the panel again.
    m_MainPanelOnOff = bOn;
    if (m_MainPanel != nullptr) {
        m_MainPanel->TurnOn(bOn);
    }
}

void GUIController::SetMainPanelButtonsClickableState() {
    if (m_MainPanel == nullptr) {
        return;
    }
    // An open sub-state blocks the panel's side screens unless it has explicitly allowed them.
    const bool blockedBySubState = m_eSubStateCurrent != ESubStates::eNone && !m_SubStateAllowMainPanelSubScreens;
    // The three buttons share one condition. A recorded previous screen means the player is
    // already on a side screen, so the buttons stay off until that chain has ended.
    const bool enabled = !(m_eStateCurrent == EStates::eConsentScreenGameStart ||
                           m_BreadCrumbBackToPreviousScreenName.has_value() || blockedBySubState);
    m_MainPanel->ButtonShopEnable(enabled);
    m_MainPanel->ButtonSettingsEnable(enabled);
    m_MainPanel->ButtonTrophyCabinetEnable(enabled);
}

IScreenView* GUIController::GetMainPanelScreenView() const {
    return m_MainPanel != nullptr ? m_MainPanel->GetScreenView() : nullptr;
}

// Stores the three values that BreadCrumbBackToStashColours later reads back. The panel gets the
// background tint with a change time, while the pop-up colour is only stored.
void GUIController::SetTintColours(const Color& BGTint, float BGBrightenFrac, float BGChangeTimeInSeconds,
                                   const Color& PopupTint) {
    m_BGTintColour = BGTint;
    m_PersistentData.m_BGBrightenFrac = BGBrightenFrac;
    if (m_MainPanel != nullptr) {
        m_MainPanel->SetNewTintColour(BGTint, BGBrightenFrac, BGChangeTimeInSeconds);
    }
    m_PopupBGColour = PopupTint;
}

// ---- Breadcrumbs ----

void GUIController::BreadCrumbSetForScreen(EStates eNewState) { BreadCrumbSetForScreen(GetStateName(eNewState)); }

// Looks up the screen's row: element 0 holds the comma-separated titles, element 1 the Back
// target, and an optional element 2 the special flags. A row needs at least two elements. A screen
// without a row leaves the trail, the targets and the flags of the screen before it in place.
void GUIController::BreadCrumbSetForScreen(const std::string& eNewStateString) {
    const auto found = m_BreadCrumbScreenNameToCSTrail.find(eNewStateString);
    if (found == m_BreadCrumbScreenNameToCSTrail.end()) {
        return;
    }
    const std::vector<std::optional<std::string>>& entry = found->second;

    std::vector<std::string> trail = SplitAtCommas(entry[0].value_or(""));
    // The placeholder is replaced after the split, so a pack title that contains a comma still
    // makes one crumb.
    for (std::string& title : trail) {
        if (title == "[ChallName]") {
            title = m_PersistentData.m_ChallengePackTitle;
        }
    }

    const std::string backTarget = entry[1].value_or("");
    // An empty target means that the screen has no Back: both targets are cleared, and the panel
    // is told so below.
    if (backTarget.empty()) {
        m_BreadCrumbBackScreenName.reset();
        m_BreadCrumbBackToPreviousScreenName.reset();
    } else if (backTarget == "[BackToPreviousScreen]") {
        // The fixed target has to go, because BreadCrumbBackButtonPressed tries it before the
        // recorded previous screen.
        m_BreadCrumbBackScreenName.reset();
        // Only the first side screen of a chain records where the chain was entered from.
        if (!m_BreadCrumbBackToPreviousScreenName.has_value()) {
            // This relies on m_eStateCurrent still being the state that is left, and on the
            // colours having been stashed beforehand. If side screen A is opened from M and B from
            // A, the second pass finds the name set and Back from B leads to M with M's colours.
            m_BreadCrumbBackToPreviousScreenName = GetStateName(m_eStateCurrent);
            m_BreadCrumbBackToTintColour = m_BreadCrumbBackToTintColourStash;
            m_BreadCrumbBackToPopupColour = m_BreadCrumbBackToPopupColourStash;
            m_BreadCrumbBackToBrightenFrac = m_BreadCrumbBackToBrightenFracStash;
        }
    } else {
        m_BreadCrumbBackScreenName = backTarget;
    }

    // A row of two elements clears the flags, so those of an earlier screen are not carried out on
    // this one's Back.
    m_BreadCrumbSpecialFlagsString = entry.size() >= 3 ? entry[2].value_or("") : "";

    if (m_MainPanel != nullptr) {
        m_MainPanel->SetBreadCrumb(trail, m_BreadCrumbBackScreenName.has_value() ||
                                              m_BreadCrumbBackToPreviousScreenName.has_value());
    }
}

// Takes a snapshot of the colours in use. It has to run before the side screen sets its own tints,
// since BreadCrumbSetForScreen copies the stash when a chain starts.
void GUIController::BreadCrumbBackToStashColours() {
    m_BreadCrumbBackToTintColourStash = m_MainPanel != nullptr ? m_MainPanel->GetTintColour() : m_BGTintColour;
    m_BreadCrumbBackToPopupColourStash = m_PopupBGColour;
    m_BreadCrumbBackToBrightenFracStash = m_PersistentData.m_BGBrightenFrac;
}

// Returns to the recorded screen like the Back button, with its colours restored over one second,
// but without carrying out the special flags and without looking at the fixed target.
void GUIController::BreadCrumbForceReturnFromThread() {
    if (m_BreadCrumbBackToPreviousScreenName.has_value()) {
        SetTintColours(m_BreadCrumbBackToTintColour, m_BreadCrumbBackToBrightenFrac, 1.0f,
                       m_BreadCrumbBackToPopupColour);
        const std::optional<EStates> previous = GetStateFromName(*m_BreadCrumbBackToPreviousScreenName);
        SetState(previous.value_or(EStates::eMainMenu), true);
    } else {
        SetState(EStates::eMainMenu, true);
    }
}

// The index is the position in m_BallSetsInGameOrder: a name found in the third entry gives 2. The
// first match wins, and -1 means unknown.
int GUIController::BallSet_ConvertSequenceListNameToBallsetIndex(const std::string& sequenceListName) const {
    for (std::size_t i = 0; i < m_BallSetsInGameOrder.size(); ++i) {
        if (m_BallSetsInGameOrder[i].m_CommonName == sequenceListName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Carries out the flags in the order of the table's list. The match is exact, and a flag with no
// branch here is ignored.
void GUIController::BreadCrumbCarryOutSpecialFlags() {
    for (const std::string& flag : SplitAtCommas(m_BreadCrumbSpecialFlagsString)) {
        if (flag == "ServerDisconnect") {
            NetworkBase* link = Engine::ms_NetworkBase;
            // A Bluetooth link is closed directly. The game-server link goes through
            // DisconnectFromGameServer, and only when it is not already down.
            if (link != nullptr && Engine::GetNetworkType() == Engine::NetworkTypes::BlueTooth) {
                link->Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect, "BackButton-ServerDisconnect");
            } else if (link != nullptr && Engine::GetNetworkType() == Engine::NetworkTypes::ZanthGameServer &&
                       link->IsConnectedToServer() != NetworkBase::EConnectedStates::eNotConnected) {
                DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNormalDisconnect,
                                         "BackButton-ServerDisconnect");
            }
        } else if (flag == "SaveSettings") {
            // An unknown or missing selector value stores nothing rather than an index of -1.
            if (ms_CurrentScreenView != nullptr) {
                const std::optional<std::string> value8 = ms_CurrentScreenView->SelectorGetValue("Selector01_8BallSet");
                const std::optional<std::string> value9 = ms_CurrentScreenView->SelectorGetValue("Selector02_9BallSet");
                const int index8 = value8 ? BallSet_ConvertSequenceListNameToBallsetIndex(*value8) : -1;
                const int index9 = value9 ? BallSet_ConvertSequenceListNameToBallsetIndex(*value9) : -1;
                // The two selectors are judged separately, so an unknown value in one does not
                // stop the other from being stored.
                if (index8 >= 0) {
                    GlobalsGame::SetBallSetIndex8Ball(index8);
                }
                if (index9 >= 0) {
                    GlobalsGame::SetBallSetIndex9Ball(index9);
                }
            }
            if (Engine::ms_DataCache != nullptr && Engine::ms_DataCache->GetNumEntriesInCache() == 0) {
                // The stored name has to be a state name for GetStateFromName, so the prefix that
                // TurnScreenOn strips is put back in front of the screen name.
                m_BreadCrumbBackToPreviousScreenName = "e" + GlobalsGame::ms_ScreenName_MainMenu;
            }
        } else if (flag == "SetPlayerName") {
            if (m_MainPanel != nullptr) {
                m_MainPanel->PlayersNameRefresh(std::nullopt);
            }
        } else if (flag == "CancelHelpPopups") {
            // The trophy cabinet's help pop-ups come with the cabinet's flow.
        } else if (flag == "SetConsent") {
            const bool allowStats = Engine::ms_PersistentDataContainer != nullptr &&
                                    Engine::ms_PersistentDataContainer->GetBool("Global", "Consent_Prime_Stats", -1);
            if (allowStats != m_ConsentScreen_OnScreenStart_AllowStats) {
                SetStatsDisabledByConsentOverride(allowStats);
            }
        }
    }
}

// The flags come first because SaveSettings reads selectors from the screen being left and may
// rewrite the name used below. A fixed target then wins over the recorded previous screen; with
// neither, the state does not change.
void GUIController::BreadCrumbBackButtonPressed() {
    BreadCrumbCarryOutSpecialFlags();

    if (m_BreadCrumbBackScreenName.has_value()) {
        // A target that is not a state leads to the main menu.
        SetState(GetStateFromName(*m_BreadCrumbBackScreenName).value_or(EStates::eMainMenu), true);
        return;
    }
    if (m_BreadCrumbBackToPreviousScreenName.has_value()) {
        SetTintColours(m_BreadCrumbBackToTintColour, m_BreadCrumbBackToBrightenFrac, 1.0f,
                       m_BreadCrumbBackToPopupColour);
        if (m_MainPanel != nullptr) {
            // Gives back the button of the side screen that is being left.
            if (m_eStateCurrent == EStates::eShop) {
                m_MainPanel->ButtonShopEnable(true);
            } else if (m_eStateCurrent == EStates::eTrophyCabinet) {
                m_MainPanel->ButtonTrophyCabinetEnable(true);
            }
        }
        // The name is copied so that the switch works on a fixed value even if the member is
        // rewritten during it. The member is cleared only after SetState, which ends the chain and
        // lets the next side screen record a new origin.
        const std::string previous = *m_BreadCrumbBackToPreviousScreenName;
        SetState(GetStateFromName(previous).value_or(EStates::eMainMenu), true);
        m_BreadCrumbBackToPreviousScreenName.reset();
    }
}

}  // namespace zp
