// GUIController's main menu: its per-frame step (the review prompt, the new-item markers, the
// way out of its messages), its buttons with going online, the earn-coins prompt, the
// download-permission pop-up and, until the online side comes, the interim going online.
#include "frontend/controller/GUIController.h"

#include "frontend/controller/FrontEndProfileFlags.h"
#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/NetworkServerInfo.h"
#include "platform/log/Log.h"
#include "profile/device/Stats.h"
#include "profile/progress/UserReview.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/IScreenView.h"
#include "ui/buttons/IButtonView.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <array>
#include <string>

namespace zp {

namespace {

// Without a stats object the event is dropped, and the result of the recording is ignored, so
// statistics cannot hold up the menu.
void RecordStat(const std::string& eventName, const std::string& key, const std::string& value) {
    if (Engine::ms_Stats != nullptr) {
        (void)Engine::ms_Stats->RecordEvent(eventName, key, value);
    }
}

// Reads a counter; true when its count differs from the one read before, or when it was waiting
// to be counted and now has been (the count may be the same number, freshly made).
bool ReadDotCount(ButtonDotSystem* counter, int& lastRead) {
    // With no counter the stored count stays untouched, so a later read still compares with the
    // last real one.
    if (counter == nullptr) {
        return false;
    }
    // The dirty flag has to be read before the count is asked for, because it describes the
    // counter as it was before this read.
    const bool wasDirty = counter->isDirty();
    const int count = counter->DotCountTryGet();
    // Traced with 3 stored: a clean 3 gives false, a dirty counter that answers 3 gives true, and
    // a -1 gives true by difference. With -1 stored, a dirty counter that still answers -1 gives
    // false.
    const bool changed = count != lastRead || (wasDirty && count >= 0);
    // The count is stored on each read, so a change is reported once. A caller has to act on it in
    // the same call and must check for a negative count itself, since a drop to -1 is also a
    // change.
    lastRead = count;
    return changed;
}

constexpr const char* d_ServerInfoErrorMessage = "Error fetching info from server##Check Internet connection";
constexpr const char* d_ReviewQuestion =
    "If you have enjoyed playing Kelvara would you mind taking a moment to review it?";

}  // namespace

// ---- Main menu step ----

void GUIController::ProcessScreen_MainMenu() {
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone:
            // The review request is ticked here only while no sub-state is on. When it triggers,
            // the step returns at once so that the markers are not touched in the frame that opens
            // the prompt.
            if (Engine::ms_UserReview != nullptr &&
                Engine::ms_UserReview->Tick() == UserReview::EReviewRequestStatus::eRequestTriggered) {
                MainMenu_UserReviewPromptShow();
                return;
            }
            MainMenu_UpdateNewItemMarkers();
            break;

        // While the prompt is up, the review object is ticked by the prompt's own step instead of
        // by the branch above.
        case ESubStates::eMainMenu_UserReviewPopupOn:
            MainMenu_UserReviewPromptProcess();
            break;

        case ESubStates::eMainMenu_GameVersionTooOldMessageOn:
        case ESubStates::eMainMenu_GoingOnlineErrorMessageOn:
            // Left waiting, the menu would keep the main panel's buttons greyed out: OK (or a
            // message that went without one) goes back to the menu itself.
            if (SubStatePopupStdOkHasBeenPressed() || !SubStatePopUpActive()) {
                SetSubState(ESubStates::eNone, false);
            }
            break;

        case ESubStates::eMainMenu_LegendAchievementAchievedPending:
            ProcessLegendAwardedSubstate();
            break;

        default:
            break;
    }
}

void GUIController::MainMenu_UpdateNewItemMarkers() {
    // The missing screen is dealt with before any counter is read. Reading first would use up a
    // change that no button could show.
    IScreenView* screen = GetScreenViewCurrent();
    if (screen == nullptr) {
        return;
    }
    if (Engine::ms_ChallengesActive) {
        // Both counters are read every frame, so neither misses its own change.
        const bool localChanged =
            ReadDotCount(GlobalsGame::ms_ButtonDotSystem_Chall_Local.get(), m_MainMenuDotCount_ChallLocal);
        const bool serverChanged =
            ReadDotCount(GlobalsGame::ms_ButtonDotSystem_Chall_Server.get(), m_MainMenuDotCount_ChallServer);
        // A negative count stands for no count yet and must not lower the other one: local -1 and
        // server 4 give 4, not 3.
        const int sum =
            std::max(0, m_MainMenuDotCount_ChallLocal) + std::max(0, m_MainMenuDotCount_ChallServer);
        if ((localChanged || serverChanged) && sum > 0) {
            if (IButtonView* button = screen->ButtonGetFromName("Button01SinglePlayer")) {
                button->SetNewMarker(sum);
            }
        }
    }
    // The read must stay on the left of the condition: it fills the stored count that the right
    // side then tests. Zero passes the test and reaches the button, while a negative count does
    // not.
    if (ReadDotCount(GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server.get(),
                     m_MainMenuDotCount_OnlineComps) &&
        m_MainMenuDotCount_OnlineComps >= 0) {
        if (IButtonView* button = screen->ButtonGetFromName("Button03Online")) {
            button->SetNewMarker(m_MainMenuDotCount_OnlineComps);
        }
    }
}

// The three-answer prompt belongs to the settings' flow; until it comes the main menu and the
// two-player menu ask the same question with OK (review now) and Cancel (later).
void GUIController::MainMenu_UserReviewPromptShow(ESubStates eSubStateToSet) {
    RecordStat("UserReview", "Stage", "PopupTriggered");
    // The pop-up has to be triggered first because its handle is what the two button texts are set
    // through.
    const int handle =
        SubStatePopUpStdOKCancelTrigger(d_ReviewQuestion, EMessageBoxSizes::eAutoSize, eSubStateToSet);
    PopUpSetButtonText(handle, "PopupButtonOK", "Review Now!");
    PopUpSetButtonText(handle, "PopupButtonCancel", "Maybe Later");
}

// Runs each frame while the prompt's sub-state is on. An answer is handed to the review object,
// and the menu is released only when that object's tick reports that no request is left, so the
// sub-state can outlast the pop-up itself.
void GUIController::MainMenu_UserReviewPromptProcess() {
    UserReview* review = Engine::ms_UserReview;
    // Without a review object no status could ever end the wait, so the sub-state is left at once.
    if (review == nullptr) {
        SetSubState(ESubStates::eNone, false);
        return;
    }
    // The buttons are looked at only while the request is still in its triggered status. Once the
    // answer has moved the status on, later frames skip this block and the answer is not recorded
    // a second time.
    if (review->GetStatus() == UserReview::EReviewRequestStatus::eRequestTriggered) {
        if (SubStatePopupStdOkHasBeenPressed()) {
            RecordStat("UserReview", "Event", "ReviewNow");
            review->ReviewNow();
        } else if (SubStatePopupStdCancelHasBeenPressed() || !SubStatePopUpActive()) {
            // A prompt that went without an answer asks again later.
            RecordStat("UserReview", "Event", "Later");
            review->SetRemindLater();
        }
    }
    // The tick comes after the answer, so an answer that ends the request at once also closes the
    // sub-state in the same frame.
    if (review->Tick() == UserReview::EReviewRequestStatus::eNone) {
        SetSubState(ESubStates::eNone, false);
    }
}

// ---- Main menu buttons ----

void GUIController::ProcessButtonPresses_MainMenu(const std::string& buttonPressedName,
                                                  const std::optional<std::string>& buttonPressedText) {
    (void)buttonPressedText;
    // The button's name alone decides; a name that matches no branch is ignored.
    if (buttonPressedName == "Button01SinglePlayer") {
        // The help system takes its on or off setting from the profile on the way into single
        // player, so a change made in the settings takes effect here.
        if (GlobalsGame::ms_HelpSystem != nullptr) {
            GlobalsGame::ms_HelpSystem->TriggerEnabled(FrontEndProfileFlags::Get("Global", "Settings_HelpOnOff"));
        }
        SetState(EStates::eSinglePlayer_MainMenu);
    } else if (buttonPressedName == "Button02MultiPlayer") {
        SetState(EStates::eMultiPlayer_MainMenu);
    } else if (buttonPressedName == "Button02Practice_V1") {
        // Mode and stadium are stored before the state changes, so that they are already in place
        // for whatever the new state reads on entry.
        m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eSimplePractice;
        m_StadiumTemplateName = "PreGarageBig";
        SetState(EStates::eSinglePlayer_SimplePrac_GameTypeSelect);
    } else if (buttonPressedName == "Button01Online" || buttonPressedName == "Button03Online") {
        MainMenu_GoOnline();
    } else if (buttonPressedName == "Button04Help") {
        SetState(EStates::eHelpScreenChooseLanguage);
    } else if (buttonPressedName == "Button05Earn") {
        ShowEarnCoinsFromChallengesNonModalPopupAndSetState();
    }
}

// Checks in a fixed order: connection, a known version failure, server info already fetched, and
// last a fresh request. A press that finds the info missing ends in a message even if it starts a
// request; a later press that finds the request successful goes on to the terms or the connection.
void GUIController::MainMenu_GoOnline() {
    using ERequestState = NetworkServerInfo::EServerInfoRequestState;
    using EError = NetworkServerInfo::EServerInfoErrorCodes;
    // This is a borrowed pointer; Engine keeps the ownership. When it is null, both status
    // branches fail and the last one shows the fetch error.
    NetworkServerInfo* serverInfo = Engine::ms_NetworkServerInfo.get();
    // A lambda, because the same question is asked twice and must read the status afresh each
    // time: once for a failure left by an earlier request, once after the new request below.
    const auto versionTooNew = [serverInfo] {
        return serverInfo != nullptr && serverInfo->GetRequestStatus() == ERequestState::eFailed &&
               serverInfo->GetError() == EError::eServerVersionNumberTooNew;
    };

    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous)) {
        SubStatePopUpStdOKTrigger("You need to be connected to the Internet##Check Internet connection",
                                  EMessageBoxSizes::eAutoSize,
                                  ESubStates::eMainMenu_GoingOnlineErrorMessageOn);
    } else if (versionTooNew()) {
        // A version failure already known from an earlier request leads to the upgrade screen; one
        // that only shows up after the request below gets a message instead.
        SetState(EStates::eUpgradeRequired);
    } else if (serverInfo != nullptr && serverInfo->GetRequestStatus() == ERequestState::eSuccess) {
        // Server info alone is not enough to connect: until the terms are marked as accepted in
        // the profile, the player is sent to the terms screen.
        if (FrontEndProfileFlags::Get("Engine", "OnlineTermsAccepted")) {
            (void)OnlineConnectToGameServer(EConnectToGameServerTypes::eGoToOnlineMainMenu);
        } else {
            SetState(EStates::eOnline_TermsAndConditions);
        }
    } else {
        if (serverInfo != nullptr) {
            // Any status but success comes here, so a request that failed earlier is tried again
            // on the next press.
            serverInfo->TriggerRequest();
        }
        if (versionTooNew()) {
            SubStatePopUpStdOKTrigger("Game version too old##Please update to latest version",
                                      EMessageBoxSizes::eAutoSize,
                                      ESubStates::eMainMenu_GameVersionTooOldMessageOn);
            if (Engine::ms_Stats != nullptr) {
                // The two arrays are matched by position: "Type" goes with "GoingOnline" and
                // "GameVersion" with the version number as text. They must keep the same order and
                // length.
                const std::array<std::string, 2> keys{"Type", "GameVersion"};
                const std::array<std::string, 2> values{"GoingOnline",
                                                        std::to_string(GlobalsGame::d_VersionNumber)};
                (void)Engine::ms_Stats->RecordEvent("Upgrade-Required", keys, values);
            }
        } else {
            SubStatePopUpStdOKTrigger(d_ServerInfoErrorMessage, EMessageBoxSizes::eAutoSize,
                                      ESubStates::eMainMenu_GoingOnlineErrorMessageOn);
        }
    }
}

void GUIController::ProcessScreen_HelpScreen() {}

// ---- Earn-coins prompt ----

void GUIController::ShowEarnCoinsFromChallengesNonModalPopupAndSetState() {
    // The prompt is optional: without a pop-up handler it is skipped and the state change below
    // still happens.
    if (Engine::ms_MessagePopupHandler != nullptr) {
        MessagePopUpForm form(std::optional<std::string>("Complete Challenges to Earn Coins"),
                              EPopUpTypes::eNonModalSingleInstanceOpaque, EMessageBoxSizes::eDontAlter,
                              Vector2(0.0f, 0.0f), std::nullopt, std::nullopt, {}, {},
                              MessagePopUpForm::d_DefaultUsableWidthFrac);
        // The form is non-modal and limited to three seconds, so it can stay visible over the next
        // state without needing a button. The time has to be set before the form is moved into the
        // schedule.
        form.SetNonModalTimeVisibleInSeconds(3.0f);
        (void)Engine::ms_MessagePopupHandler->Schedule(std::move(form));
    }
    // The challenge pack list's own start comes with the challenges' flow; its state shows it.
    SetState(EStates::eSinglePlayer_Chall_Select);
}

// ---- Download permission ----

void GUIController::DownloadDataMessage_Trigger(EDownloadDataMessageTypes eDownloadMessageType) {
    m_eDownloadDataMessage_Type = eDownloadMessageType;
    std::string message =
        "New Challenges may need to be#downloaded.##Normally this is less than 1MB and#takes less than 10 "
        "seconds.###Would you like to Proceed?";
    // The text is written for challenges and one word is swapped for competitions: "New Challenges
    // may need" becomes "New Competitions may need". Only the first match is replaced, and the
    // word must remain in the text, because replace throws when find returns npos.
    if (eDownloadMessageType == EDownloadDataMessageTypes::eOnlineCompetitions) {
        const std::string challenges = "Challenges";
        message.replace(message.find(challenges), challenges.size(), "Competitions");
    }
    MessagePopUpForm form =
        PopUpFormMake({message}, EPopUpTypes::eConsentDoNotSell, EMessageBoxSizes::eDontAlter, false);
    // The three buttons share one callback, which tells them apart by the name it is given. The
    // callbacks are added before the form is moved away.
    for (const char* buttonName : {"PopupButtonCancel", "PopupButtonAllow", "PopupButtonAlwaysAllow"}) {
        form.AddButtonPressedCallback(buttonName,
                                      PopUpButtonCallback(&GUIController::DownloadRequestCallback));
    }
    (void)MessageBoxScheduleWithTintColour(std::move(form));
    // Clears the answer to an earlier pop-up, so that a caller polling
    // DownloadDataMessage_GetStatus sees eNone until a button of this one is pressed.
    m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::eNone;
}

// Turns the pressed button into the status that the asking flow polls; nothing is downloaded or
// closed from here.
void GUIController::DownloadRequestCallback(const std::string& buttonName) {
    if (buttonName == "PopupButtonCancel") {
        m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::ePopupCancelPressed;
    } else if (buttonName == "PopupButtonAllow") {
        // The last branch takes every name other than the two tested. That fits the three buttons
        // registered in DownloadDataMessage_Trigger, but a fourth button would count as always
        // allow unless it gets a branch of its own.
        m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::ePopupAllowPressed;
    } else {
        m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::ePopupAlwaysAllowPressed;
    }
}

GUIController::EDownloadRequestPopupStatus GUIController::DownloadDataMessage_GetStatus() const {
    return m_DownloadDataMessage_Status;
}

}  // namespace zp
