// Set-up, layouts, turn and aim displays, scores, chalks, lives and coins of the head-up display.
// The shot input state machine is in HudShotInput.cpp.
#include "presentation/hud/Hud.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/codec/NumberText.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "presentation/balls/CueController.h"
#include "profile/progress/WalletAndInventory.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/help/HelpSystem.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

constexpr float d_BallRadius = BallPhysics::d_BallRadiusInFeet;
// Where the information pop-up goes: beside the shooting rack's column, at this height.
constexpr float d_InfoPopUpYPos = 0.2715889f;
constexpr float d_HudBallsShootingDefaultX = 1.66f;
// A point of the table at the height of its bed (the table's surface), where the highlighter draws.
Vector3 OnTableSurface(const Vector3& position, float surfaceY) {
    return Vector3(position.x, surfaceY, position.z);
}

// Translates the display's verdict into the highlighter's own type. eNone has no counterpart there
// and comes out as a failure.
BallHighlighter::EHilghtTypes HighlighterTypeOf(Hud::EHighlightTypes eType) {
    switch (eType) {
        case Hud::EHighlightTypes::eSuccess:
            return BallHighlighter::EHilghtTypes::eSuccess;
        case Hud::EHighlightTypes::eChalkable:
            return BallHighlighter::EHilghtTypes::eChalkable;
        case Hud::EHighlightTypes::eBallBetweenCueBallAndObjectBall:
            return BallHighlighter::EHilghtTypes::eBallBetweenCueBallAndObjectBall;
        case Hud::EHighlightTypes::eBallBetweenObjectBallAndPocket:
            return BallHighlighter::EHilghtTypes::eBallBetweenObjectBallAndPocket;
        case Hud::EHighlightTypes::eNone:
        case Hud::EHighlightTypes::eFailure:
            break;
    }
    return BallHighlighter::EHilghtTypes::eFailure;
}

}  // namespace

// Starts disabled; InitOnLevelLoad enables it once the table, the balls and the referee are known.
Hud::Hud() {
    SetEnabled(false);
}

// The deadlines in this file, such as those of the pop-up and the bonus chalks, are set and tested
// on this one clock.
float Hud::Now() const {
    return Engine::ms_TimeUpdateStartTime;
}

float Hud::DeltaTime() const {
    return Engine::ms_TimeUpdateDeltaTime;
}

// The request is recorded even when no help system is set, so the list holds what was asked for
// and not what was shown.
void Hud::TriggerHelp(const std::string& helpName, const std::string& data) {
    m_HelpRequests.push_back(helpName);
    if (m_HelpSystem != nullptr) {
        m_HelpSystem->Trigger(helpName, data, false);
    }
}

void Hud::SetWallet(WalletAndInventory* wallet) {
    m_Wallet = wallet;
    m_HudChalkBoostsUnplaced.SetWallet(wallet);
    GetHudChalkBoosts().SetWallet(wallet);
}

// Either function may be empty. Without a scheduler the pop-up handle becomes -1, and
// ProcessPendingInfoPopUps then finds nothing to end.
void Hud::SetInfoPopUpService(InfoPopUpSchedule schedule, InfoPopUpForceEnd forceEnd) {
    m_InfoPopUpSchedule = std::move(schedule);
    m_InfoPopUpForceEnd = std::move(forceEnd);
}

// Both the engine's switch and the level's mode must allow coins. The mode comes from
// InitOnLevelLoad, which stores it before its own first check.
bool Hud::CoinsActiveCheck() const {
    return Engine::ms_CoinsActive && m_CoinsMode != ECoinModes::eOff;
}

// The smoke test overrules the level's flag, so boosts are off there whatever the match asked for.
bool Hud::ChalkBoostsActiveCheck() const {
    return !Engine::GetSmokeTestActive() && m_ChalkBoostsActiveFlag;
}

// --- Set-up ---

void Hud::BindWidgets() {
    // InitOnLevelLoad skips the binding once this is set, so later levels reuse the parts found
    // here.
    m_WidgetsBound = true;
    Transform& root = GetTransform();
    auto child = [&root](std::string_view name) { return root.Find(name); };
    auto object = [&child](std::string_view name) {
        Transform* found = child(name);
        return found != nullptr ? &found->GetSceneObject() : nullptr;
    };
    // The panels: each widget finds its parts below its own object.
    m_ScoreBar.Bind(child(d_ScoreBarObjectName));
    m_HudPlayerNameAndInfo.Bind(child(d_NameBarObjectName));
    // The counters are components of their own on their objects.
    auto counter = [&object]<class T>(std::string_view name, Handle<T>& bound) {
        // A missing object clears the handle instead of leaving an earlier binding. The component
        // type is deduced from the handle passed, so each call below looks for the right one.
        SceneObject* found = object(name);
        bound = found != nullptr ? Handle<T>(found->GetComponent<T>()) : Handle<T>();
    };
    counter(d_CoinsObjectName, m_HudCoins);
    counter(d_ChalkBoostsObjectName, m_HudChalkBoosts);
    counter(d_LivesObjectName, m_HudLives);
    counter(d_BallInHandIndicatorObjectName, m_HudBallInHandIndicator);
    // SetWallet may have run before this counter was bound, so the wallet is handed on once more.
    GetHudChalkBoosts().SetWallet(m_Wallet);
    // The aiming aids and the settings fan-out are components of their own.
    if (SceneObject* aimer = object(d_ManualAimerObjectName)) {
        m_ManualAimer = aimer->GetComponent<ManualAim>();
    }
    if (SceneObject* selector = object(d_SettingsSelectorObjectName)) {
        m_SettingsSelector = selector->GetComponent<MultiButtonSelector>();
    }
    // The ball racks bind their parts; the bar and the marker are real widgets of their own.
    m_HudBallsShooting.Bind(child(d_HudBallsShootingObjectName));
    m_HudBallsTV.Bind(child(d_HudBallsTVObjectName));
    SceneObject* bar = object(d_CPUProgressBarObjectName);
    m_CPUProgressBarWidget = bar != nullptr ? bar->GetComponent<HudCPUProgressBar>() : nullptr;
    SceneObject* marker = object(d_OnlineActiveMarkerObjectName);
    m_OnlineActiveMarkerWidget = marker != nullptr ? marker->GetComponent<HudOnlineActiveMarker>() : nullptr;
    BindTouchWidgets();
    // The shot input's buttons: each stand-in forwards to the real button from now on.
    m_ShootButton.Bind(object(d_ShootButtonObjectName));
    m_ShootButtonMarker.Bind(object(d_ShootButtonMarkerObjectName));
    m_ChalkButton.Bind(object(d_ChalkButtonObjectName));
    m_ShootModeToggleButton.Bind(object(d_ShootModeToggleButtonObjectName));
    m_SettingsButton.Bind(object(d_SettingsButtonObjectName));
    m_PushButton.Bind(object(d_PushButtonObjectName));
    m_HandControlBackButton.Bind(object(d_HandControlBackButtonObjectName));
    // Dropped first, so a button without the expected materials leaves both empty and the setters
    // fall back to the widget.
    m_ShootButtonPowerBarMat.reset();
    m_ShootButtonFaceMat.reset();
    if (MenuButtonMesh* shoot = m_ShootButton.GetButton()) {
        // Index 0 gives the face and index 1 the power fill. Only the first material of each is
        // kept, for SetShootButtonFaceVector, SetShootButtonFaceFloat and SetShootButtonFill.
        const std::vector<std::shared_ptr<Material>> face = shoot->GetTextureMaterials(0);
        const std::vector<std::shared_ptr<Material>> fill = shoot->GetTextureMaterials(1);
        m_ShootButtonFaceMat = face.empty() ? nullptr : face.front();
        m_ShootButtonPowerBarMat = fill.empty() ? nullptr : fill.front();
    }
    m_AlwaysOnTTs.clear();
    if (SceneObject* alwaysOn = object(d_AlwaysOnTTsObjectName)) {
        for (TextureText2D3D* text : alwaysOn->GetComponentsInChildren<TextureText2D3D>(true)) {
            m_AlwaysOnTTs.emplace_back(text);
        }
    }
}

// Handles that no longer resolve are left out, so callers need no null test. The pointers are for
// use at once; what is kept between frames is the list of handles.
std::vector<TextureText2D3D*> Hud::GetAlwaysOnTexts() const {
    std::vector<TextureText2D3D*> texts;
    for (const Handle<TextureText2D3D>& text : m_AlwaysOnTTs) {
        if (TextureText2D3D* live = text.Get()) {
            texts.push_back(live);
        }
    }
    return texts;
}

// The colours may come before or after the level is set up: they are stored and applied here, and
// InitOnLevelLoad applies them again.
void Hud::SetVenueColours(const Color& hudBGColour, const Color& chalkTopColour) {
    m_VenueHudBGColour = hudBGColour;
    m_VenueChalkTopColour = chalkTopColour;
    ApplyVenueColours();
}

// Paints nothing until both colours are known. Buttons without a real mesh are passed over, which
// is why a second call after binding is needed.
void Hud::ApplyVenueColours() {
    if (!m_VenueHudBGColour || !m_VenueChalkTopColour) {
        return;
    }
    const Color hudBG = *m_VenueHudBGColour;
    const Color chalkTop = *m_VenueChalkTopColour;
    // Each pair is a button and the first index for SetMaterialColour: the settings and mode
    // buttons take the background colour at index 1, the others at 0.
    const std::pair<HudWidget*, int> hudBGParts[] = {
        {&m_ChalkButton, 0},           {&m_SettingsButton, 1}, {&m_ShootModeToggleButton, 1},
        {&m_PushButton, 0},            {&m_HandControlBackButton, 0},
    };
    for (const auto& part : hudBGParts) {
        if (MenuButtonMesh* button = part.first->GetButton()) {
            button->SetMaterialColour(hudBG, part.second, 0);
        }
    }
    m_HudBallsShooting.SetBackgroundColour(hudBG);
    if (MultiButtonSelector* selector = m_SettingsSelector.Get()) {
        selector->SetBGColour(hudBG);
    }
    // The chalk button takes two colours: the background at index 0 above and the chalk's own at
    // index 4 here.
    if (MenuButtonMesh* chalk = m_ChalkButton.GetButton()) {
        chalk->SetMaterialColour(chalkTop, 4, 0);
    }
    m_ShootButtonMarker.SetColour(chalkTop);
}

// Prepares the display for a level and reports whether it could. A false result leaves it
// uninitialised, dormant and disabled. The order counts: widgets are bound before they are filled,
// and the coin mode, boost flag and wallet are stored before the checks and counters that read
// them.
bool Hud::InitOnLevelLoad(Stadium* stadium, GameAI* gameAI, BallContainer* ballContainer, int ballSetIndex,
                          Referee* referee, SceneObject* tableTouchCollidersGO, GameAI::EGameTypes gametype,
                          int timerClockTimeInSeconds, ECoinModes coinsMode,
                          bool againstTheClockChallengeFlag,
                          const std::vector<PoolPlayer::PlayerInfo>& playerInfos, int numExtraLivesPerFrame,
                          int numExtraLivesCurrent, bool chalkBoostActiveFlag, bool networkGameFlag) {
    // Cleared before the early return, so a failed load cannot pass for a ready display left over
    // from the last level.
    m_Initialised = false;
    m_eMyStateCurrent = MyStates::eDormant;
    if (IsAwake() && !m_WidgetsBound) {
        BindWidgets();
    }
    // The computer opponent carries the venue's table; without it (or the balls or the referee)
    // the venue did not load.
    if (gameAI == nullptr || gameAI->GetTable() == nullptr || ballContainer == nullptr ||
        referee == nullptr) {
        SetEnabled(false);
        return false;
    }
    m_Stadium = stadium;
    m_GameTypeCurrent = gametype;
    m_BallContainer = ballContainer;
    m_Referee = referee;
    m_GameAI = gameAI;
    m_ChalkBoostsActiveFlag = chalkBoostActiveFlag;
    m_CoinsMode = coinsMode;
    // A wallet given earlier through SetWallet wins; otherwise the engine's is borrowed, and the
    // engine keeps ownership.
    if (m_Wallet == nullptr) {
        SetWallet(Engine::ms_WalletAndInventory.get());
    }

    if (CoinsActiveCheck()) {
        GetHudCoins().InitOnLevelLoad(m_Wallet != nullptr ? m_Wallet->CoinsGetNumCoins() : 0);
    }
    // SetNumCoins and CoinsTryMakePurchase later test whether the counter is enabled and do
    // nothing when it is not.
    GetHudCoins().SetEnable(CoinsActiveCheck());
    if (ChalkBoostsActiveCheck()) {
        GetHudChalkBoosts().SetEnable(true);
    }
    GetHudLives().InitOnLevelLoad(numExtraLivesPerFrame, numExtraLivesCurrent);

    m_TimerClockIsAgainstTheClockTimerFlag = againstTheClockChallengeFlag;
    m_TimerClockTimeInSeconds = timerClockTimeInSeconds;
    m_HudPlayerNameAndInfo.InitOnLevelLoad(timerClockTimeInSeconds, againstTheClockChallengeFlag,
                                           networkGameFlag);
    m_TableTouchCollidersGO = tableTouchCollidersGO;
    if (PocketMarker* marker = m_PocketMarker.Get()) {
        marker->InitOnLevelLoad(gameAI->GetTable());
    }
    if (SceneObject* shootButton = m_ShootButton.GetBoundObject()) {
        // SetCueingInterferencePoints works out the button's centre on the screen from this
        // recorded position.
        m_ShootButtonPos = shootButton->GetTransform().GetPosition();
    }
    // The match and display cameras, registered for touches, and the table's touch areas.
    InitTouchInput(tableTouchCollidersGO);
    m_CommunicationDataTable.Clear();

    // The score bar has two sides, so entries past the second are ignored and a single entry fills
    // only the first side.
    for (int i = 0; i < 2 && i < static_cast<int>(playerInfos.size()); ++i) {
        m_ScoreBar.SetPlayerName(i, playerInfos[static_cast<std::size_t>(i)].GetPlayerName());
        m_ScoreBar.SetRank(i, playerInfos[static_cast<std::size_t>(i)].GetPlayerRank());
    }
    m_HudBallsShooting.InitOnLevelLoad(gametype, ballContainer, ballSetIndex);
    m_HudBallsTV.InitOnLevelLoad(gametype, ballContainer, ballSetIndex);
    // The venue's colours, once they are given (this room does not read the venue itself).
    ApplyVenueColours();
    m_ShotClockHelpTriggered = false;
    m_Initialised = true;
    SetEnabled(true);
    return true;
}

// Resets what belongs to one match. The length of numChalks decides whether the players share one
// pool of chalks or have one each. Bonus chalks are not added here: they are armed and then handed
// out one by one by BonusChalks_Process.
void Hud::StartMatch(int firstTo, const std::vector<int>& numChalks, int chalkBonusApplied,
                     bool lagToStartFlag) {
    m_LaggingInProgessFlag = lagToStartFlag;
    SilverChalks_SetNumberOfChalks(numChalks);
    BonusChalks_Trigger(chalkBonusApplied, EBonusChalks_Modes::eExtraChalkAtStartup);
    m_BallInHandCueBallGrabbedFlag = false;
    m_PushShotActiveFlag = false;
    m_ScoreBar.SetScore(0, 0);
    m_ScoreBar.SetScore(1, 0);
    m_ScoreBar.SetFirstToFrames(firstTo);
    // -1 stands for no pop-up; ProcessPendingInfoPopUps ends only handles of 0 and above.
    m_InfoMessageBallsInPlayPopUpHandle = -1;
    m_InfoMessageBallsInPlayForceEndIfOnFlag = false;
    m_InfoMessageBallInPlayBallGroupSelected = false;
    m_InfoMessageBallsInPlayPendingFlag = false;
    m_HudPlayerNameAndInfo.StartMatch();
    m_SettingsSubMenuActive = false;
}

// Visibility and clickability move together, so a button hidden this way cannot be pressed.
void Hud::SetButtonVisibleAndClickable(bool bOn, HudWidget& button) {
    button.SetVisible(bOn);
    button.SetClickableState(bOn, true);
}

CueController* Hud::RealCue() {
    // The venue's dressing may bring the cue after set-up, so it is looked for until found, once a
    // frame at most (headless matches have none).
    if (!m_CueController && IsAwake() && m_CueSearchFrame != Time::GetFrameCount()) {
        // The frame is noted before the search, so when that fails, further calls in the same
        // frame do not search the scene again.
        m_CueSearchFrame = Time::GetFrameCount();
        m_CueController = GetWorld().FindComponent<CueController>(true);
    }
    return m_CueController.Get();
}

// Keeps the m_Cue widget and the real cue in step. The widget holds the state even when there is
// no real cue, so SetHudMode can ask m_Cue.IsOn() in either case. On with visible false hides the
// cue without switching it off.
void Hud::SetCueOn(bool on, bool visible) {
    m_Cue.TurnOnOffManually(on);
    m_Cue.SetVisible(visible);
    if (CueController* cue = RealCue()) {
        // The real cue is switched only on a change, while its visibility is passed on each time.
        if (cue->IsOn() != on) {
            cue->TurnOnOffManually(on);
        }
        cue->SetVisible(visible);
    }
}

void Hud::SetCuePullBack(float pullBackFrac) {
    m_Cue.SetFloat("PullBack", pullBackFrac);
    if (CueController* cue = RealCue()) {
        cue->SetPullBack(pullBackFrac, true);
    }
}

// Switches the display as a whole. Switching on leaves many parts on but invisible, and SetHudMode
// then decides what shows. The push and hand-back buttons, the online marker, the progress bar and
// the ball-in-hand indicator go off in both directions, because other calls bring them up when
// needed.
void Hud::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    m_SettingsButton.TurnOnOffManually(bOn);
    m_SettingsButton.SetVisible(bOn);
    m_SettingsButton.SetClickableState(bOn, true);
    m_PushButton.TurnOnOffManually(false);
    m_HandControlBackButton.TurnOnOffManually(false);
    if (bOn) {
        // Also hides the boost and coin counters when those are active.
        SetChalkButtonVisible(false);
    }
    m_ChalkButton.TurnOnOffManually(bOn);
    m_ChalkButton.SetClickableState(false, false);
    if (bOn) {
        m_ChalkButton.StopAllAnimations();
        m_ChalkButton.SetVisible(false);
        // Puts the plain chalk count back on the label and clears an offer left from before.
        SetChalkMode(false);
    }
    if (CoinsActiveCheck()) {
        GetHudCoins().TurnOnOffManually(bOn);
        GetHudCoins().SetVisible(false);
    }
    if (ChalkBoostsActiveCheck()) {
        GetHudChalkBoosts().TurnOnOffManually(bOn);
    }
    for (HudWidget* widget : {&m_ShootButton, &m_ShootButtonMarker, &m_ShootModeToggleButton}) {
        widget->TurnOnOffManually(bOn);
        if (bOn) {
            widget->SetVisible(false);
        }
    }
    m_ScoreBar.TurnOnOffManually(bOn);
    m_HudBallsTV.TurnOnOffManually(bOn);
    if (bOn) {
        m_ScoreBar.SetVisible(false);
        m_HudBallsTV.SetVisible(false, Referee::EBallGroups::eSpots);
    }
    SetCueOn(bOn, false);
    m_HudBallsShooting.TurnOnOffManually(bOn);
    if (bOn) {
        m_HudBallsShooting.SetVisible(false);
    }
    OnlineActiveMarkerOnOff(false);
    m_HudPlayerNameAndInfo.TurnOnOffManually(bOn);
    GetHudLives().TurnOnOffManually(bOn);
    CPUProgressBarOnOff(false);
    BallInHandIndicator().TurnOnOffManually(false);
    for (TextureText2D3D* text : GetAlwaysOnTexts()) {
        text->TurnOnOffManually(bOn);
    }
}

// The fill material exists only with a real button; without one the widget keeps the value.
void Hud::SetShootButtonFill(float fillFrac) {
    if (m_ShootButtonPowerBarMat) {
        m_ShootButtonPowerBarMat->SetFloat("_FillFrac", fillFrac);
    } else {
        m_ShootButton.SetFloat("_FillFrac", fillFrac);
    }
}

// Writes to both places, unlike the float setter below, so the widget holds the vector even when a
// real face material takes it.
void Hud::SetShootButtonFaceVector(const char* name, const Vector4& value) {
    m_ShootButton.SetVector(name, value);
    if (m_ShootButtonFaceMat) {
        m_ShootButtonFaceMat->SetVector(name, value);
    }
}

void Hud::SetShootButtonFaceFloat(const char* name, float value) {
    if (m_ShootButtonFaceMat) {
        m_ShootButtonFaceMat->SetFloat(name, value);
    } else {
        m_ShootButton.SetFloat(name, value);
    }
}

void Hud::PlaceShootButtonMarker(const Vector3& hudSpacePosition) {
    m_ShootButtonMarker.SetVector("Position", Vector4(hudSpacePosition.x, hudSpacePosition.y, hudSpacePosition.z, 0.0f));
    if (SceneObject* marker = m_ShootButtonMarker.GetBoundObject()) {
        Transform& transform = marker->GetTransform();
        // In front of the face, whatever the button's own depth.
        transform.SetPosition(Vector3(hudSpacePosition.x, hudSpacePosition.y, transform.GetPosition().z));
    }
}

// An open table is the answer when there is no referee or no player yet, so the layouts can ask
// before the first turn.
Referee::EBallGroups Hud::GroupAtTable() const {
    if (m_Referee == nullptr || m_PoolPlayerCurrent == nullptr) {
        return Referee::EBallGroups::eOpenTable;
    }
    return m_Referee->GetBallGroupForPlayer(m_PoolPlayerCurrent->Index());
}

// Chooses the widgets for one phase of a turn. The mode, its start time and the marker's plan view
// are set first, and a value outside 0 to 16 then returns before the layouts. A case changes only
// the widgets it names, so the others keep their state from the mode before.
void Hud::SetHudMode(EHudMode eHudMode) {
    m_eHudModeCurrent = eHudMode;
    m_HudModeTimeStarted = Now();
    m_BallInHand_BallHeldToggle = false;
    // SetBallAndPocket places no pocket marker for a break shot or a lag, so its plan view is left
    // alone then as well.
    if (PocketMarker* marker = m_PocketMarker.Get(); marker != nullptr && !m_BreakShotFlag && !m_LaggingInProgessFlag) {
        marker->SetPlanViewOnOff(eHudMode == EHudMode::eHud_User_PlanView);
    }
    const int mode = static_cast<int>(eHudMode);
    if (mode < 0 || mode > 16) {
        return;
    }
    auto hide = [this](HudWidget& button) { SetButtonVisibleAndClickable(false, button); };
    // The score bar and the m_HudBallsTV rack show and hide as a pair, the rack with the group of
    // the player at the table.
    auto showTopBars = [this](bool visible) {
        m_ScoreBar.SetVisible(visible);
        m_HudBallsTV.SetVisible(visible, GroupAtTable());
    };
    switch (eHudMode) {
        case EHudMode::eHud_User_Shooting:
        case EHudMode::eHud_User_AISnookerEscape_Shooting:
            m_ShootButton.SetVisible(true);
            // Empties the power bar, so the fill of the last shot does not stay on the button.
            SetShootButtonFill(0.0f);
            m_ShootButtonHelpPressHereShownFlag = false;
            SetButtonVisibleAndClickable(!m_LaggingInProgessFlag, m_ShootModeToggleButton);
            // The toggle carries mesh 0 in the shooting view and mesh 1 in plan view.
            m_ShootModeToggleButton.SetMesh(0);
            // Chalk is offered for an ordinary shot only, not in the snooker escape, on the break
            // or in a lag.
            SetChalkButtonVisible(eHudMode == EHudMode::eHud_User_Shooting && !m_BreakShotFlag &&
                                  !m_LaggingInProgessFlag);
            SetCueOn(true, true);
            m_HudPlayerNameAndInfo.SetVisible(true);
            GetHudLives().SetVisible(true);
            showTopBars(false);
            TurnHudBallsShootingOnOff(!m_LaggingInProgessFlag && !m_BreakShotFlag);
            BallInHandIndicator().TurnOnOffManually(false);
            // Replays the last stored aim, with the beam here and without it in plan view. The
            // method itself declines for the break, the lag and a display that is not a human's.
            TriggerBallHighlight(true);
            ProcessManualAimOnOff(false);
            OnlineActiveMarkerOnOff(false);
            break;
        case EHudMode::eHud_User_Shooting_FreeCam:
            // Beyond the cue and the manual aim this mode leaves the widgets alone, so the
            // shooting layout stays up until the one second deadline set here is acted on.
            SetCueOn(false, false);
            m_FreeCamTimeoutTime = Now() + 1.0f;
            ProcessManualAimOnOff(false);
            break;
        case EHudMode::eHud_User_PlanView:
            hide(m_ShootButton);
            SetButtonVisibleAndClickable(true, m_ShootModeToggleButton);
            m_ShootModeToggleButton.SetMesh(1);
            SetChalkButtonVisible(true);
            SetCueOn(true, true);
            m_HudPlayerNameAndInfo.SetVisible(true);
            GetHudLives().SetVisible(true);
            showTopBars(false);
            TurnHudBallsShootingOnOff(!m_LaggingInProgessFlag && !m_BreakShotFlag);
            // This is the one layout here that can switch the indicator on, and then only with
            // ball in hand.
            BallInHandIndicator().TurnOnOffManually(m_BallInHandActive);
            TriggerBallHighlight(false);
            ProcessManualAimOnOff(false);
            OnlineActiveMarkerOnOff(false);
            break;
        case EHudMode::eHud_User_AISnookerEscape_PreShot:
            hide(m_ShootButton);
            hide(m_ShootModeToggleButton);
            // Passing the cue's present state back hides it without switching it.
            SetCueOn(m_Cue.IsOn(), false);
            showTopBars(true);
            TurnHudBallsShootingOnOff(true);
            BallInHandIndicator().TurnOnOffManually(false);
            OnlineActiveMarkerOnOff(false);
            break;
        case EHudMode::eHud_AI_PreShot:
            hide(m_ShootButton);
            hide(m_ShootModeToggleButton);
            SetChalkButtonVisible(false);
            SetCueOn(m_Cue.IsOn(), false);
            m_HudPlayerNameAndInfo.SetVisible(true);
            // While a computer prepares its shot, the lives show only if player 0 is the one at
            // the table.
            GetHudLives().SetVisible(m_PoolPlayerCurrent != nullptr && m_PoolPlayerCurrent->Index() == 0);
            showTopBars(true);
            TurnHudBallsShootingOnOff(false);
            BallInHandIndicator().TurnOnOffManually(false);
            OnlineActiveMarkerOnOff(false);
            break;
        case EHudMode::eHud_AI_Shooting:
        case EHudMode::eHud_VirtualRemote_Shooting:
        case EHudMode::eHud_Remote_Shooting:
            hide(m_ShootButton);
            hide(m_ShootModeToggleButton);
            SetChalkButtonVisible(false);
            SetCueOn(true, true);
            m_HudPlayerNameAndInfo.SetVisible(true);
            GetHudLives().SetVisible(true);
            // The two top bars give way to the shooting rack during a shot, as in the human's own
            // shooting layout.
            showTopBars(false);
            TurnHudBallsShootingOnOff(!m_LaggingInProgessFlag && !m_BreakShotFlag);
            break;
        case EHudMode::eHud_VirtualRemote_PreShot:
        case EHudMode::eHud_VirtualRemote_PreShot_PlanView:
        case EHudMode::eHud_Remote_PreShot:
        case EHudMode::eHud_Remote_PreShot_PlanView:
            hide(m_ShootButton);
            SetButtonVisibleAndClickable(true, m_ShootModeToggleButton);
            SetChalkButtonVisible(false);
            SetCueOn(m_Cue.IsOn(), false);
            m_HudPlayerNameAndInfo.SetVisible(true);
            GetHudLives().SetVisible(false);
            showTopBars(true);
            TurnHudBallsShootingOnOff(false);
            BallInHandIndicator().TurnOnOffManually(false);
            OnlineActiveMarkerOnOff(true);
            // OnlineActiveMarkerOnOff only switches the marker, so its visibility is set here too,
            // on the widget and on the real marker.
            m_OnlineActiveMarker.SetVisible(true);
            if (HudOnlineActiveMarker* marker = m_OnlineActiveMarkerWidget.Get()) {
                marker->SetVisible(true);
            }
            break;
        case EHudMode::eHud_VirtualRemote_ViewingShot:
        case EHudMode::eHud_Remote_ViewingShot:
        case EHudMode::eHud_Common_ViewingShot:
        case EHudMode::eHud_Common_CameraAnimationSequence:
            hide(m_ShootButton);
            hide(m_ShootModeToggleButton);
            SetChalkButtonVisible(false);
            SetCueOn(m_Cue.IsOn(), false);
            // The camera sequence clears the bars away as well; the other viewing modes keep them.
            showTopBars(eHudMode != EHudMode::eHud_Common_CameraAnimationSequence);
            TurnHudBallsShootingOnOff(false);
            m_ShootButtonMarker.SetVisible(false);
            break;
    }
}

// Shows or hides the shooting rack. Outside eight-ball types that is all. In eight-ball types an
// open table returns early, because the rack needs a group, and the first showing after
// SetBallGroupsDecided also prepares a message naming the group.
void Hud::TurnHudBallsShootingOnOff(bool bOn) {
    if (!Referee::Is8BallType(m_GameTypeCurrent)) {
        m_HudBallsShooting.SetVisible(bOn);
        return;
    }
    if (m_Referee == nullptr) {
        return;
    }
    const Referee::EBallGroups group = m_Referee->GetBallGroupForCurrentPlayer();
    if (group == Referee::EBallGroups::eOpenTable) {
        return;
    }
    if (bOn) {
        m_HudBallsShooting.PlayerToTheTable(group);
        m_HudBallsShooting.SetVisible(true);
        if (m_InfoMessageBallInPlayBallGroupSelected) {
            // Taking the flag back makes the message appear once per decision. The old handle and
            // any request to end it are dropped, so a request meant for an earlier message cannot
            // end the new one.
            m_InfoMessageBallInPlayBallGroupSelected = false;
            m_InfoMessageBallsInPlayForceEndIfOnFlag = false;
            m_InfoMessageBallsInPlayPopUpHandle = -1;
            m_InfoMessageBallsInPlay =
                group == Referee::EBallGroups::eSpots ? "Spots in play" : "Stripes in play";
            m_InfoMessageBallsInPlayPendingFlag = true;
            // The message waits half a second after the rack appears; ProcessPendingInfoPopUps
            // sends it.
            m_InfoMessageBallsInPlayTriggerTime = Now() + 0.5f;
        }
    } else {
        m_HudBallsShooting.SetVisible(false);
        // This is only a request. If the message is still pending, the request stays and ends the
        // pop-up in the same call that schedules it.
        m_InfoMessageBallsInPlayForceEndIfOnFlag = true;
    }
}

void Hud::ProcessPendingInfoPopUps() {
    if (m_InfoMessageBallsInPlayPendingFlag && Now() > m_InfoMessageBallsInPlayTriggerTime) {
        m_InfoMessageBallsInPlayPendingFlag = false;
        // Dividing by the aspect ratio turns the rack's position into a fraction of the screen's
        // half width: at 16:9, 1.66 / 1.778 gives about 0.93.
        const float xPos = d_HudBallsShootingDefaultX / Engine::GetAspectRatioActual();
        m_InfoMessageBallsInPlayPopUpHandle =
            m_InfoPopUpSchedule ? m_InfoPopUpSchedule(m_InfoMessageBallsInPlay, xPos, d_InfoPopUpYPos) : -1;
    }
    // Runs after the scheduling above, so a pop-up created in this call can be ended in it too.
    // Clearing the request and the handle keeps it from being ended twice.
    if (m_InfoMessageBallsInPlayForceEndIfOnFlag && m_InfoMessageBallsInPlayPopUpHandle >= 0) {
        if (m_InfoPopUpForceEnd) {
            m_InfoPopUpForceEnd(m_InfoMessageBallsInPlayPopUpHandle);
        }
        m_InfoMessageBallsInPlayForceEndIfOnFlag = false;
        m_InfoMessageBallsInPlayPopUpHandle = -1;
    }
}

// --- Turn and push-out ---

void Hud::PlayerToTheTable(PoolPlayer* poolPlayer, bool breakShotFlag, bool pushAvailableFlag,
                           bool pushCanGiveItBackFlag, bool illegalBreakHandItBackAvailable) {
    // Without a player the previous turn stays as it was.
    if (poolPlayer == nullptr) {
        return;
    }
    // Stored first, because PushButtonPlayerToTheTable below reads the player from this member.
    m_PoolPlayerCurrent = poolPlayer;
    m_BreakShotFlag = breakShotFlag;
    m_Cue.SetFloat("BreakShot", breakShotFlag ? 1.0f : 0.0f);
    // The break cue needs both a break shot and a player who has one. The widget takes such flags
    // as 1 and 0.
    m_Cue.SetFloat("BreakCue", breakShotFlag && poolPlayer->GetBreakCueAvailable() ? 1.0f : 0.0f);
    if (CueController* cue = RealCue()) {
        cue->SetBreakShot(breakShotFlag, poolPlayer->GetBreakCueAvailable());
    }
    PushButtonPlayerToTheTable(pushAvailableFlag, pushCanGiveItBackFlag);
    // This branch only brings the button up; PushButtonForceOff is one of the calls that take it
    // away.
    if (poolPlayer->IsHuman() && illegalBreakHandItBackAvailable) {
        m_HandControlBackButton.TurnOnOffManually(true);
        SetButtonVisibleAndClickable(true, m_HandControlBackButton);
    }
    m_ScoreBar.SetPlayerPlaying(poolPlayer->Index());
    m_HudPlayerNameAndInfo.PlayerToTheTable(poolPlayer, breakShotFlag, m_LaggingInProgessFlag);
    if (m_Referee != nullptr) {
        m_HudBallsShooting.PlayerToTheTable(m_Referee->GetBallGroupForCurrentPlayer());
    }
}

// One button serves two offers: calling a push and handing the shot back. Should both hold, the
// second is applied last and its text stays. With neither offer, or with a computer or virtual
// network player, the button goes off and only the two availability flags are updated.
void Hud::PushButtonPlayerToTheTable(bool pushAvailableFlag, bool pushCanGiveItBackFlag) {
    m_PushShotAvailableFlag = pushAvailableFlag;
    m_PushShotGiveItBackActiveFlag = pushCanGiveItBackFlag;
    const bool human = m_PoolPlayerCurrent != nullptr && m_PoolPlayerCurrent->IsHuman();
    if ((!pushAvailableFlag && !pushCanGiveItBackFlag) ||
        (m_PoolPlayerCurrent != nullptr && m_PoolPlayerCurrent->IsCPUOrVirtualNetworkClient())) {
        m_PushButton.TurnOnOffManually(false);
        return;
    }
    auto turnOn = [this](const char* text) {
        m_PushButton.SetText(0, text);
        // A push called earlier may have left the called look on the button, so the normal one is
        // put back before it appears.
        SetPushButtonCalledLook(false);
        m_PushButton.TurnOnOffManually(true);
        SetButtonVisibleAndClickable(true, m_PushButton);
    };
    if (pushAvailableFlag && human) {
        turnOn("Call Push");
        m_PushShotActiveFlag = false;
    }
    if (pushCanGiveItBackFlag && human) {
        turnOn("Hand it Back");
    }
}

// The called look is a different material, the normal look the venue's background colour. Until
// that colour is known, asking for the normal look changes nothing.
void Hud::SetPushButtonCalledLook(bool called) {
    MenuButtonMesh* button = m_PushButton.GetButton();
    if (button == nullptr) {
        return;
    }
    if (called) {
        button->SetMaterial(0, 0, 0);
    } else if (m_VenueHudBGColour) {
        button->SetMaterialColour(*m_VenueHudBGColour, 0, 0);
    }
}

// Clears the three push flags along with both buttons, so no part of an offer outlives the button
// that made it.
void Hud::PushButtonForceOff() {
    m_PushButton.TurnOnOffManually(false);
    m_HandControlBackButton.TurnOnOffManually(false);
    m_PushShotAvailableFlag = false;
    m_PushShotActiveFlag = false;
    m_PushShotGiveItBackActiveFlag = false;
}

// --- Aim ---

void Hud::SetPocketMarkerOn(bool on, GameAI::EPockets ePocket) {
    // Off goes with eNoPocket, so the last pocket cannot be read back after the marker has gone.
    // These two members are kept even when there is no real marker.
    m_PocketMarkerOn = on;
    m_PocketMarkerPocket = on ? ePocket : GameAI::EPockets::eNoPocket;
    if (PocketMarker* marker = m_PocketMarker.Get()) {
        // Placed before it is switched on, so it does not show at the previous pocket first.
        if (on) {
            marker->SetHilightPosition(ePocket, m_MainCamera.Get());
        }
        marker->TurnOnOffManually(on);
    }
}

// Takes a new aim and passes it to the rack, the pocket marker, the highlight, the chalk button
// and the help. The collision list and the aim type are stored for whoever plays; the rest runs
// only on a human's display. Break shots and lags leave out the pocket, the highlight and the
// chalk.
void Hud::SetBallAndPocket(int ballNum, const Vector3& cueBallPosBH, const Vector3& objectBallPosBH,
                           const std::vector<LineCollisionInfo>& lineCollisionInfos, GameAI::EPockets ePocket,
                           GameAI::EAutoAimTypes autoAimType, ESetBallAndPocketTypes eSetBallAndPocketType) {
    m_AutoAimLineCollisionInfos = lineCollisionInfos;
    m_AutoAimType = autoAimType;
    if (!IsHumanHud()) {
        return;
    }
    m_HudBallsShooting.SetActiveBall(ballNum);
    ProcessManualAimOnOff(false);
    const int aim = static_cast<int>(autoAimType);
    // Types 1 to 3 count as shots that can go in: the pocket marker shows for them, and
    // TriggerBallHighlight draws its lines on the same test.
    const bool successType = aim >= 1 && aim <= 3;
    if (eSetBallAndPocketType != ESetBallAndPocketTypes::eBreakshot &&
        eSetBallAndPocketType != ESetBallAndPocketTypes::eLag) {
        // The marker must move before TriggerBallHighlight runs, because the end point of the
        // second line is read from the marker.
        SetPocketMarkerOn(successType, ePocket);
        m_AutoAimerCueballPosBH = cueBallPosBH;
        m_AutoAimerNextBallPosBH = objectBallPosBH;
        TriggerBallHighlight(m_eHudModeCurrent != EHudMode::eHud_User_PlanView);
        const bool needsChalk = autoAimType == GameAI::EAutoAimTypes::eSuccessRequiresChalk;
        // Without boosts the chalk is offered only if a free one is left. With boosts it is
        // offered whenever the shot needs it, as a boost can supply it, and the help explains this
        // when no free chalk remains.
        if (!ChalkBoostsActiveCheck()) {
            SetChalkMode(needsChalk && SilverChalks_GetNumFree() > 0);
        } else {
            SetChalkMode(needsChalk);
            if (needsChalk && SilverChalks_GetNumFree() <= 0) {
                TriggerHelp("ID_ChalkBoosts");
            }
        }
        if (autoAimType == GameAI::EAutoAimTypes::eJawSnookeredOnObjectBall) {
            Post("JawSnookered", "True");
        }
    }
    if (eSetBallAndPocketType == ESetBallAndPocketTypes::eBreakshot && m_PoolPlayerCurrent != nullptr &&
        m_PoolPlayerCurrent->IsHuman() && m_eHudModeCurrent == EHudMode::eHud_User_Shooting) {
        TriggerHelp("ID_BreakShot1");
    }
}

// Turns the stored aim type into a verdict, starts the 3D highlighter and asks for the matching
// help. It works only from members left by SetBallAndPocket, so SetHudMode can call it again when
// the view changes without a new aim.
void Hud::TriggerBallHighlight(bool doBeamFlag) {
    if (m_BreakShotFlag || m_LaggingInProgessFlag || !IsHumanHud()) {
        return;
    }
    switch (m_AutoAimType) {
        case GameAI::EAutoAimTypes::eSuccess:
        case GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI:
            m_HighlightType = EHighlightTypes::eSuccess;
            break;
        case GameAI::EAutoAimTypes::eSuccessRequiresChalk:
            m_HighlightType = EHighlightTypes::eChalkable;
            break;
        case GameAI::EAutoAimTypes::eBallBetweenCueballAndObjectBall:
            m_HighlightType = EHighlightTypes::eBallBetweenCueBallAndObjectBall;
            break;
        case GameAI::EAutoAimTypes::eBallBetweenObjectBallAndPocket:
            m_HighlightType = EHighlightTypes::eBallBetweenObjectBallAndPocket;
            break;
        // Aim types without a case of their own, the jaw snooker among them, show as a failure.
        default:
            m_HighlightType = EHighlightTypes::eFailure;
            break;
    }
    m_HighlightBeam = doBeamFlag;
    if (BallHighlighter* highlighter = m_BallHighlighter3D.Get()) {
        const int aim = static_cast<int>(m_AutoAimType);
        const PocketMarker* marker = m_PocketMarker.Get();
        // The bed's height is the table's own: the venue stands the table on its legs, not at y = 0.
        const Table* table = m_GameAI != nullptr ? m_GameAI->GetTable() : nullptr;
        const float surfaceY = table != nullptr ? table->centrePositionInFeetTH().y : 0.0f;
        // The points go in before Trigger, which uses the delay given with them. It is 0 here, so
        // the sequence does not wait, and a shot that cannot go in gets no lines, only the object
        // ball's outline, flash and beam.
        highlighter->SetBallToHighlight(OnTableSurface(m_AutoAimerCueballPosBH, surfaceY),
                                        OnTableSurface(m_AutoAimerNextBallPosBH, surfaceY), m_AutoAimLineCollisionInfos,
                                        OnTableSurface(marker != nullptr ? marker->GetPosition() : Vector3(), surfaceY),
                                        0.0f, aim >= 1 && aim <= 3);
        highlighter->Trigger(HighlighterTypeOf(m_HighlightType), doBeamFlag);
    }
    // The highlight needs only a human's display, but the help needs a human at the table as well.
    if (m_PoolPlayerCurrent == nullptr || !m_PoolPlayerCurrent->IsHuman()) {
        return;
    }
    if (m_HighlightType == EHighlightTypes::eSuccess) {
        // The object ball's position travels in the help's data as text, x, y and z separated by
        // colons.
        TriggerHelp("ID_BallHighlightSuccess", NumberText::FormatGeneral(m_AutoAimerNextBallPosBH.x) + ":" +
                                                   NumberText::FormatGeneral(m_AutoAimerNextBallPosBH.y) +
                                                   ":" +
                                                   NumberText::FormatGeneral(m_AutoAimerNextBallPosBH.z));
    } else if (m_HighlightType == EHighlightTypes::eChalkable) {
        TriggerHelp("ID_BallHighlightChalkable");
    } else {
        TriggerHelp("ID_BallHighlightFailure");
    }
}

// Gives the aim to the cue and the ghost ball on each call, then decides whether the ghost ball
// shows. That last part runs only with manual aim active in one of the two shooting modes;
// otherwise the ghost ball's visibility is left alone.
void Hud::SetAimPoint(const Vector3& cueBallPos, const Vector3& aimPoint,
                      const Vector3& cueBallToAimPointUnit, float cueElevationInDegrees) {
    // The fourth component carries the cue's elevation beside the ball's position.
    m_Cue.SetVector("CueBallPos", Vector4(cueBallPos.x, cueBallPos.y, cueBallPos.z, cueElevationInDegrees));
    m_Cue.SetVector("AimPoint", Vector4(aimPoint.x, aimPoint.y, aimPoint.z, 0.0f));
    if (CueController* cue = RealCue()) {
        cue->SetPosition(cueBallPos, aimPoint, cueElevationInDegrees);
    }
    m_GhostBallPosition = aimPoint;
    if (HudGhostBall* ghostBall = m_HudGhostBall.Get()) {
        ghostBall->SetPosition(aimPoint);
    }
    if (!m_ManualAimActiveFlag || (m_eHudModeCurrent != EHudMode::eHud_User_Shooting &&
                                   m_eHudModeCurrent != EHudMode::eHud_User_AISnookerEscape_Shooting)) {
        return;
    }
    const Table* table = m_GameAI != nullptr ? m_GameAI->GetTable() : nullptr;
    // The ghost ball's centre has to stay a ball's radius inside the cushions. The absolute values
    // let the foot and right cushions stand for the opposite ones too, taking the table's middle
    // as the origin.
    bool visible = table != nullptr && std::fabs(aimPoint.z) <= table->footCushionZ() - d_BallRadius &&
                   std::fabs(aimPoint.x) <= table->rightCushionX() - d_BallRadius;
    // The jaw test is asked only for a point that already lies on the table.
    if (visible && m_GameAI != nullptr) {
        visible = !m_GameAI->JawSnookeredTest(cueBallPos, cueBallToAimPointUnit);
    }
    SetGhostBallVisible(visible);
}

void Hud::SetGhostBallVisible(bool visible) {
    // Its display is switched only on a change.
    if (visible == m_GhostBallVisible) {
        return;
    }
    m_GhostBallVisible = visible;
    if (HudGhostBall* ghostBall = m_HudGhostBall.Get()) {
        ghostBall->SetVisible(visible, false);
    }
}

// Converts the balls in the cue's way and the cushion's interference into screen positions for the
// shoot button's face. Three named slots take the points, and a slot without one is zeroed so that
// nothing stays from the last aim.
void Hud::SetCueingInterferencePoints(const std::vector<Vector2>& points, float cushionInterferenceFrac) {
    const float aspect = Engine::GetAspectRatioActual();
    const float adj = Engine::GetAspectRatioAdjustmentFrac();
    // Converts the button's position to screen fractions, where 0.5 is the middle, the width spans
    // twice the aspect ratio and the height spans 2. At aspect 2, a button 1 unit right of the
    // centre lands at 0.5 + 1 / 4 = 0.75.
    const float cx = 0.5f + (m_ShootButtonPos.x - d_HudCentreX) / (2.0f * aspect);
    const float cy = 0.5f + m_ShootButtonPos.y / 2.0f;
    static constexpr const char* d_PointNames[3] = {"_ObjectBallPoint1", "_ObjectBallPoint2",
                                                    "_ObjectBallPoint3"};
    std::array<bool, 3> filled{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // From the third point on they share the last slot, so of four points the fourth replaces
        // the third.
        const std::size_t slot = std::min<std::size_t>(i, 2);
        // A point one ball radius to the side moves by one button radius. Along y the full shadow
        // distance on the negative side moves it by two button radii in the positive direction.
        const Vector2 screen(cx + adj * d_ShootButtonRadiusXAsScreenFrac * (points[i].x / d_BallRadius),
                             cy + 2.0f * adj * d_ShootButtonRadiusYAsScreenFrac *
                                      (points[i].y / -d_CueInterferenceShadow_MaxDistanceBehindInFeet));
        m_CueballObscuredDueToOtherBalls_Points[slot] = screen;
        SetShootButtonFaceVector(d_PointNames[slot], Vector4(screen.x, screen.y, 0.0f, 0.0f));
        filled[slot] = true;
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (!filled[slot]) {
            m_CueballObscuredDueToOtherBalls_Points[slot] = Vector2();
            SetShootButtonFaceVector(d_PointNames[slot], Vector4());
        }
    }
    // Starts at the button's lower edge and rises by the given share of its height. A fraction of
    // 0.5 lands exactly on the centre, and the cap of 0.9 keeps the line below the top tenth of
    // the face.
    const float dy =
        (cy - d_ShootButtonRadiusYAsScreenFrac * adj) +
        std::min(cushionInterferenceFrac, 0.9f) * (2.0f * d_ShootButtonRadiusYAsScreenFrac * adj);
    m_CueballObscuredDueToCushion_DarkenPointAsScreenYFrac = dy;
    SetShootButtonFaceFloat("_DarkenScreenYFrac", dy);
}

// --- Balls and frames ---

void Hud::SetBallPotted(int ballNum) {
    m_HudBallsShooting.BallPotted(ballNum);
    m_HudBallsTV.BallPotted(ballNum);
}

void Hud::SetBallRingType(int ballNum, HudBallsShooting::ERingTypes eRingType, bool turnOtherRingsOff) {
    // The rack's balls end at 15, so a higher number is ignored.
    if (ballNum > 15) {
        return;
    }
    m_HudBallsShooting.SetRingType(ballNum, eRingType, turnOtherRingsOff);
}

// The m_HudBallsTV rack wants the group of player 0. When the decision names the other player, the
// opposite group is passed: spots for player 1 means stripes here. The flag set first makes
// TurnHudBallsShootingOnOff announce the group the next time it shows the rack.
void Hud::SetBallGroupsDecided(int playerIndex, Referee::EBallGroups eBallGroup) {
    m_InfoMessageBallInPlayBallGroupSelected = true;
    m_InfoMessageBallsInPlayForceEndIfOnFlag = false;
    Referee::EBallGroups left = eBallGroup;
    if (playerIndex != 0) {
        left = eBallGroup == Referee::EBallGroups::eSpots ? Referee::EBallGroups::eStripes
                                                          : Referee::EBallGroups::eSpots;
    }
    m_HudBallsTV.SetGroupToPlayer(left);
}

void Hud::SetBallInHandActive(bool activeFlag) {
    m_BallInHandActive = activeFlag;
    m_BallInHand_BallHeldToggle = false;
    if (activeFlag) {
        m_HudPlayerNameAndInfo.SetBallInHandActive(true);
    }
}

void Hud::SetBallInHandBallGrabbed(Ball* ballGrabbed) {
    m_BallInHandCueBallToTrack = ballGrabbed;
    m_BallInHandCueBallGrabbedFlag = true;
    // The held ball stops being clickable, provided that a setter was installed.
    if (m_BallClickableSetter && ballGrabbed != nullptr) {
        m_BallClickableSetter(ballGrabbed, false);
    }
    m_BallInHandCueBallReleasedCnt = 3;
}

// Both racks start afresh with each frame, while the lives carry over unless the caller asks for a
// reset.
void Hud::StartOfFrame(GameAI::EGameTypes eGameTypeCurrent, bool resetLives) {
    (void)eGameTypeCurrent;
    m_HudBallsShooting.StartOfFrame();
    m_HudBallsTV.StartOfFrame();
    if (resetLives) {
        GetHudLives().Reset();
    }
}

// Presets a successful aim and offers the shoot button. TriggerBallHighlight still draws nothing
// while m_LaggingInProgessFlag is set.
void Hud::StartLag() {
    m_AutoAimType = GameAI::EAutoAimTypes::eSuccess;
    SetButtonVisibleAndClickable(true, m_ShootButton);
}

void Hud::SetCPUProgressActive(bool activeFlag) {
    // Emptied before it appears, so the progress of the last turn does not show.
    if (activeFlag) {
        SetCPUProgress(0.0f);
    }
    CPUProgressBarOnOff(activeFlag);
}

// The state goes to the widget and, when one was found, to the real bar, so the two agree.
void Hud::CPUProgressBarOnOff(bool bOn) {
    m_CPUProgressBar.TurnOnOffManually(bOn);
    m_CPUProgressBar.SetVisible(bOn);
    if (HudCPUProgressBar* bar = m_CPUProgressBarWidget.Get()) {
        bar->TurnOnOffManually(bOn);
        bar->SetVisible(bOn);
    }
}

void Hud::OnlineActiveMarkerOnOff(bool bOn) {
    m_OnlineActiveMarker.TurnOnOffManually(bOn);
    if (HudOnlineActiveMarker* marker = m_OnlineActiveMarkerWidget.Get()) {
        marker->TurnOnOffManually(bOn);
    }
}

void Hud::SetOnlineActiveMarkerBusy(bool busyFlag) {
    if (HudOnlineActiveMarker* marker = m_OnlineActiveMarkerWidget.Get()) {
        marker->SetBusy(busyFlag);
    }
}

void Hud::SetCPUProgress(float progressFrac) {
    m_CPUProgressBar.SetFloat(HudCPUProgressBar::d_FillFracName, progressFrac);
    if (HudCPUProgressBar* bar = m_CPUProgressBarWidget.Get()) {
        bar->SetProgressFrac(progressFrac);
    }
}

// --- Scores, lives, coins ---

void Hud::SetPlayerScores(const std::vector<int>& playerScores) {
    for (int i = 0; i < 2 && i < static_cast<int>(playerScores.size()); ++i) {
        m_ScoreBar.SetScore(i, playerScores[static_cast<std::size_t>(i)]);
    }
}

int Hud::PlayerScoreIncrement(int playerIndex, bool testButDontChange) {
    return m_ScoreBar.ScoreInc(playerIndex, testButDontChange);
}

// The help is asked for before the life is taken, so it sees the count before the loss: with one
// life left it still appears, with none it does not.
int Hud::ChallengeExtraLivesDecrement() {
    if (GetHudLives().GetNumExtraLivesCurrent() > 0) {
        TriggerHelp("ID_ChallengeLives");
    }
    return GetHudLives().ReduceLives();
}

void Hud::SetNumCoins(int numCoins) {
    if (GetHudCoins().IsEnabled()) {
        GetHudCoins().SetNumCoins(numCoins);
    }
}

// The wallet decides and the counter only shows the balance it hands back. False means coins are
// off, there is no wallet or the wallet refused, and the shown number is then unchanged.
bool Hud::CoinsTryMakePurchase(int numCoinsSpent) {
    if (!GetHudCoins().IsEnabled() || m_Wallet == nullptr) {
        return false;
    }
    std::int32_t left = 0;
    if (!m_Wallet->CoinsTryMakePurchase(numCoinsSpent, left)) {
        return false;
    }
    GetHudCoins().SetNumCoins(left);
    return true;
}

// --- Chalks ---

void Hud::SilverChalks_SetNumberOfChalks(const std::vector<int>& numChalks) {
    // One slot is a pool for both players, two slots are a pool each. An empty list still makes
    // one slot with 0, because SilverChalks_GetNumFree reads slot 0 without a size check.
    m_ChalkSilver_NumFreeRemaining.assign(numChalks.size() >= 2 ? 2 : 1, 0);
    if (!numChalks.empty()) {
        m_ChalkSilver_NumFreeRemaining[0] = numChalks[0];
    }
    if (numChalks.size() >= 2) {
        m_ChalkSilver_NumFreeRemaining[1] = numChalks[1];
    }
}

// Slot 0 answers for a shared pool and when nobody is at the table. Otherwise player 0 has slot 0
// and any other player slot 1.
int Hud::SilverChalks_GetNumFree() const {
    if (m_ChalkSilver_NumFreeRemaining.size() == 1 || m_PoolPlayerCurrent == nullptr) {
        return m_ChalkSilver_NumFreeRemaining[0];
    }
    return m_ChalkSilver_NumFreeRemaining[m_PoolPlayerCurrent->Index() == 0 ? 0 : 1];
}

// Uses the same choice of slot as SilverChalks_GetNumFree, so the chalks land where the label
// counts them. With 2 and 1 in the slots and player 1 at the table, adding 1 gives 2 and 2.
void Hud::SilverChalks_Add(int numChalksToAdd) {
    if (m_ChalkSilver_NumFreeRemaining.size() == 1 || m_PoolPlayerCurrent == nullptr) {
        m_ChalkSilver_NumFreeRemaining[0] += numChalksToAdd;
        return;
    }
    m_ChalkSilver_NumFreeRemaining[m_PoolPlayerCurrent->Index() == 0 ? 0 : 1] += numChalksToAdd;
}

// The word replaces the number only when the caller allows it, no free chalk is left, boosts are
// active and at least one is in stock. With 0 free and 2 boosts the label reads Boost; with 1 free
// it reads 1.
std::string Hud::SilverChalks_GetNumberText(bool allowBoostText) const {
    const int numFree = SilverChalks_GetNumFree();
    if (numFree <= 0 && allowBoostText && ChalkBoostsActiveCheck() &&
        GetHudChalkBoosts().GetNumberOfChalkBoosts() >= 1) {
        return "Boost";
    }
    return std::to_string(numFree);
}

// Moves the chalk button, the boost counter and the coin counter together. On a computer's display
// all three are hidden whatever is asked for.
void Hud::SetChalkButtonVisible(bool visibleFlag) {
    if (m_HudTypeCurrent == EHudType::eCPUPlayer) {
        m_ChalkButton.SetVisible(false);
        if (ChalkBoostsActiveCheck()) {
            GetHudChalkBoosts().SetVisible(false);
        }
        if (CoinsActiveCheck()) {
            GetHudCoins().SetVisible(false);
        }
        return;
    }
    m_ChalkButton.SetVisible(visibleFlag);
    if (ChalkBoostsActiveCheck()) {
        GetHudChalkBoosts().SetVisible(visibleFlag);
    }
    if (CoinsActiveCheck()) {
        // In the normal mode the coins follow the button both ways. In another active mode this
        // call can show them but does not hide them.
        if (m_CoinsMode == ECoinModes::eNormal || visibleFlag) {
            GetHudCoins().SetVisible(visibleFlag);
        }
    }
}

// Switches the chalk offer: lit, pulsing and clickable, or back to the plain count. A computer's
// display refuses the offer, while switching it off works for everyone.
void Hud::SetChalkMode(bool activeFlag) {
    if (activeFlag && IsComputerHud()) {
        return;
    }
    // Written with the new state, so the word Boost can appear only while chalk is being offered.
    m_ChalkButton.SetText(0, SilverChalks_GetNumberText(activeFlag));
    m_ChalkActiveFlag = activeFlag;
    if (activeFlag) {
        if (MenuButtonMesh* button = m_ChalkButton.GetButton()) {
            // Together: one trigger call resets the ones before it.
            button->CameoTrigger(std::vector<std::string>{"Chalkable", "Pulse"}, true, -1, {}, {}, 0.0f);
        } else {
            m_ChalkButton.Trigger("Chalkable");
            m_ChalkButton.Trigger("Pulse");
        }
        m_ChalkButton.SetClickableState(true, false);
    } else {
        if (MenuButtonMesh* button = m_ChalkButton.GetButton()) {
            for (int texture : {1, 2, 3}) {
                button->SetTextureVisible(texture, ButtonVisibilityOverrides::eInvisibleWhenOn);
            }
            button->SetMesh(0, 4);
        }
        m_ChalkButton.StopAllAnimations();
        m_ChalkButton.SetClickableState(false, false);
    }
}

void Hud::ChalkClickedAnimationEndCallback(int layerThatHasHitIdle, const std::string& dataStr) {
    (void)dataStr;
    // Other animation layers reach idle as well; only the one named here means that the click has
    // played out and the offer can end.
    if (layerThatHasHitIdle == d_ChalkClickedOnLayer) {
        SetChalkMode(false);
    }
}

// Arms a bonus that BonusChalks_Process then hands out. A new call replaces what was still to come
// and does not add to it, and the message is shown afresh.
void Hud::BonusChalks_Trigger(int chalkBonusToApply, EBonusChalks_Modes eBonusChalkMode) {
    m_BonusChalks_MessageDisplayed = false;
    m_BonusChalks_NumToBeApplied = chalkBonusToApply;
    m_eBonusChalkMode = eBonusChalkMode;
    // At the start of a match the bonus waits 2.2 s, after a boost only 0.2 s.
    BonusChalks_TriggerTime =
        Now() + (eBonusChalkMode == EBonusChalks_Modes::eExtraChalkAtStartup ? 2.2f : 0.2f);
}

// Shows the message first and then gives the chalks one at a time, one step per deadline. With 3
// from a boost armed at time 10, the message comes just after 10.2 and the chalks at about 10.7,
// 11.5 and 12.3.
void Hud::BonusChalks_Process() {
    if (m_BonusChalks_NumToBeApplied <= 0) {
        return;
    }
    const float now = Now();
    if (IsPaused() || !m_ChalkButton.IsShowing()) {
        // The deadline moves on with each call while paused or while the button is hidden, so a
        // bonus resumes 2 s after the button is back and is not given unseen.
        BonusChalks_TriggerTime = now + 2.0f;
        return;
    }
    if (now <= BonusChalks_TriggerTime) {
        return;
    }
    if (!m_BonusChalks_MessageDisplayed) {
        m_BonusChalks_MessageDisplayed = true;
        Post(m_eBonusChalkMode == EBonusChalks_Modes::eExtraChalkAtStartup ? "BonusChalks_AtStartup"
                                                                           : "BonusChalks_ChalkBoost",
             std::to_string(m_BonusChalks_NumToBeApplied));
        BonusChalks_TriggerTime = now + 0.5f;
        return;
    }
    BonusChalks_TriggerTime = now + 0.8f;
    m_ChalkButton.Trigger("BonusChalkAppliedWhenActive");
    if (MenuButtonMesh* button = m_ChalkButton.GetButton()) {
        if (ParticleEffectHandler* handler = Engine::GetParticleEffectHandlerScene()) {
            handler->StartEffect("StdStarBurstSmall", button->GetTextTransform(0), -1.5f, 0.0f);
        }
    }
    // The count goes down as the chalk is added, so each pending chalk is given once. The label is
    // written last to show the new number, and as a plain number, never as Boost.
    --m_BonusChalks_NumToBeApplied;
    SilverChalks_Add(1);
    m_ChalkButton.SetText(0, SilverChalks_GetNumberText(false));
}

}  // namespace zp
