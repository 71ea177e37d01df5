// The match controller's in-game settings: the effects and ambience volume sliders and the quit
// confirmation the display's settings panel opens. The boxes do not pause the game; a confirmed
// quit ends the frame and goes back to the front end from whatever state the match is in.
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/log/Log.h"
#include "presentation/audio/AmbienceController_Base.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "ui/popups/MessagePopUp.h"

namespace zp {

namespace {

// Polls the display for a pressed settings button and answers it with a pop-up box.
// ProcessSettingsMenuButtonsPressed only builds and triggers the box; what the player does in it
// comes back later through lambdas that call the volume callbacks or ButtonQuitCallback. Those
// lambdas hold a plain this pointer, so the controller must outlive an open box. The cancel button
// is clicked automatically after a while, so a box left alone closes and an unanswered quit
// question counts as a no.
constexpr const char* d_SliderName = "MessageSlider00";
// The opening code and both volume callbacks set the automatic click by this name. It must not
// contain "OK", which ButtonQuitCallback takes as consent.
constexpr const char* d_CancelButton = "PopupButtonCancel";
// A volume box closes itself this long after it opens, and this long after the last movement.
constexpr float d_VolumeBoxAutoCancelInSeconds = 8.0f;
constexpr float d_VolumeBoxAutoCancelAfterMoveInSeconds = 3.0f;
constexpr float d_QuitBoxAutoCancelInSeconds = 10.0f;

}  // namespace

// The match mode decides first; only a single-player challenge goes on to the task type for its
// text.
std::string GameController::GetQuitConfirmationText(const MatchInfo& matchInfo) {
    using Task = MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    switch (matchInfo.GetMatchMode()) {
        case EMatchModes::eBluetoothFriendly:
            return "Quit Match##Are you sure?#";
        case EMatchModes::eOnlineCompetition:
            return "Quit and Match and lose#the 1 point and 100 XP for#completing match?##Are you sure?";
        case EMatchModes::eSinglePlayerChallenge:
            break;
        default:
            return "Quit and#concede match##Are you sure?";
    }
    const auto& challenge = matchInfo.GetChallengeInfo();
    // A challenge match without challenge info is treated as simple practice, which ends in the
    // default text below.
    const Task task = challenge ? challenge->GetChallengeTaskType() : Task::eSimplePractice;
    switch (task) {
        case Task::eBonusRound:
            return "Quit Coin Bonus Game?#Card will be marked as completed##Are you sure?";
        case Task::eCPUChampionshipOpponent:
            return "Save and Quit Championship Match##Are you sure?";
        // The save these texts speak of is written by SaveChampionshipSavePoint while a shot is
        // being set up, so the match resumes from the start of a shot.
        case Task::eCPUOpponent:
        case Task::eGhost:
            return "Save and Quit Challenge Match##Are you sure?";
        default:
            return "Quit Challenge Task##Are you sure?#";
    }
}

void GameController::ProcessSettingsMenuButtonsPressed() {
    if (m_Hud == nullptr) {
        return;
    }
    const std::optional<std::string> pressed = m_Hud->GetCommunicationDataOneShot("SettingsButtonPressed");
    if (!pressed) {
        return;
    }
    if (*pressed == "ButtonSFXVol" || *pressed == "ButtonMusicVol") {
        // One branch serves both volume boxes. The flag is captured by value because the slider
        // callback runs after this method has returned.
        const bool sfx = *pressed == "ButtonSFXVol";
        MessagePopUpForm form = ModalNoPauseMessageBoxCreate(
            sfx ? "SFX Volume" : "Ambience Volume", MessagePopUpForm::EPopUpTypes::eSliderWithCancelButton,
            MessagePopUpForm::EMessageBoxSizes::eDontAlter);
        form.Slider_SetInfo(MessagePopUpForm::SliderInfo(
            d_SliderName, 1, "Engine", sfx ? "Settings_Slider_VolumeSFX" : "Settings_Slider_VolumeMusic",
            -1));
        form.Slider_AddValueChangedCallback(d_SliderName, [this, sfx](int handle, const std::string& name,
                                                                      ESliderGrabStatus status, float frac) {
            sfx ? VolumeChanged_SFX_CallBack(handle, name, status, frac)
                : VolumeChanged_Music_CallBack(handle, name, status, frac);
        });
        form.SetButtonAutoClickTime(d_CancelButton, d_VolumeBoxAutoCancelInSeconds);
        ModalNoPauseGameMessageBoxTrigger(std::move(form));
        return;
    }
    if (*pressed == "ButtonExit") {
        MessagePopUpForm form = ModalNoPauseMessageBoxCreate(
            GetQuitConfirmationText(m_MatchInfo), MessagePopUpForm::EPopUpTypes::eWithOkAndCancelButtons,
            MessagePopUpForm::EMessageBoxSizes::eAutoSize);
        // A box can end without a button name. The empty string used then contains no "OK", so the
        // match goes on.
        form.MessageEndedCallback.Add([this](const std::optional<std::string>& button, bool modal) {
            ButtonQuitCallback(button.value_or(std::string()), modal);
        });
        form.SetButtonAutoClickTime(d_CancelButton, d_QuitBoxAutoCancelInSeconds);
        ModalNoPauseGameMessageBoxTrigger(std::move(form));
        return;
    }
    Log::Warning("GameController: unknown settings button: " + *pressed);
}

// The volume follows the slider at every callback, but the sample sound waits for the release, so
// a drag does not play it again and again.
void GameController::VolumeChanged_SFX_CallBack(int popupHandle, const std::string& /*sliderName*/,
                                                ESliderGrabStatus grabStatus, float newPositionFrac) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->SetSFXVolume(newPositionFrac);
        if (grabStatus == ESliderGrabStatus::eGrab_Released) {
            Engine::ms_MusicAnd2DSFX->PlaySFXOneShot("ButtonPressOk", 1.0f);
        }
    }
    // A movement replaces the time left with the shorter one: a box opened at 0 and last moved at
    // second 1 closes at 4 instead of 8, and one moved at 7 stays until 10.
    if (Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->UpdateButtonAutoClickTimeOnActivePopup(
            popupHandle, d_CancelButton, d_VolumeBoxAutoCancelAfterMoveInSeconds);
    }
}

// Without a venue or its ambience controller the level is not applied, yet the box's closing time
// is still renewed.
void GameController::VolumeChanged_Music_CallBack(int popupHandle, const std::string& /*sliderName*/,
                                                  ESliderGrabStatus /*grabStatus*/, float newPositionFrac) {
    if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
        m_Stadium->GetAmbienceController()->SetMasterVolumeFrac(newPositionFrac);
    }
    if (Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->UpdateButtonAutoClickTimeOnActivePopup(
            popupHandle, d_CancelButton, d_VolumeBoxAutoCancelAfterMoveInSeconds);
    }
}

// Consent is a case-sensitive search for "OK" anywhere in the button's name; anything else, the
// automatic cancel included, leaves the match running.
void GameController::ButtonQuitCallback(const std::string& buttonPressedName, bool /*modalFlag*/) {
    if (buttonPressedName.find("OK") == std::string::npos) {
        return;
    }
    if (m_NetworkMatch && m_MatchInfo.GetMatchMode() == EMatchModes::eBluetoothFriendly) {
        SendToPeer("PeerQuit");
    }
    // The frame is closed before the return starts, because the return drops the display and
    // releases the balls.
    EndFrame();
    StartReturnToFrontEndGameState(EGameEndedReturnCodes::eQuitButton, std::nullopt);
}

}  // namespace zp
