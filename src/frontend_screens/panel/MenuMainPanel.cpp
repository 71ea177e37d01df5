/*
 * Passes the front-end controller's calls on to the panel's cameras, buttons, counters and name
 * bar, doing nothing or returning a neutral value where a widget is absent. Coin changes go to the
 * wallet first, and the counter then shows the wallet's result. The buttons are looked up lazily,
 * because the screen may wake after the panel; methods that change them call FindButtons first.
 * Highlight rings share one widget and one animation, so their end actions are queued and run
 * together when it ends. Update has a single job: bringing the count of unseen trophies to the
 * trophy button's marker.
 */
#include "frontend_screens/panel/MenuMainPanel.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "frontend_screens/panel/FEPlayerNameBar.h"
#include "input/TouchScreen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudTickets.h"
#include "presentation/counters/HudXP.h"
#include "profile/progress/WalletAndInventory.h"
#include "screens/backgrounds/MovingBG1.h"
#include "screens/framework/MenuScreen.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

#include <utility>

namespace zp {

namespace {

// May be null, so callers check it before use.
ButtonDotSystem* UnseenTrophies() { return GlobalsGame::ms_ButtonDotSystem_Achievements.get(); }

}  // namespace

// A wallet given through SetWallet, pause requests and waiting ring actions are not copied: a copy
// starts with the root object's wallet, unpaused and with no ring running.
MenuMainPanel::MenuMainPanel(const MenuMainPanel& other)
    : CloneableComponent<MenuMainPanel>(other),
      m_GUICamerasMain(other.m_GUICamerasMain),
      m_GUICameraBG(other.m_GUICameraBG),
      m_MovingBG(other.m_MovingBG),
      m_HighlightRing(other.m_HighlightRing),
      m_PlayersNameBar(other.m_PlayersNameBar),
      m_XP(other.m_XP),
      m_Coins(other.m_Coins),
      m_Tickets(other.m_Tickets),
      m_ChalkBoosts(other.m_ChalkBoosts) {}

void MenuMainPanel::RemapReferences(const CloneMap& map) {
    // Taken by reference so that each remapped handle is written back into the list.
    for (Handle<Camera>& camera : m_GUICamerasMain) {
        camera = map.Map(camera);
    }
    m_GUICameraBG = map.Map(m_GUICameraBG);
    m_MovingBG = map.Map(m_MovingBG);
    m_HighlightRing = map.Map(m_HighlightRing);
    m_PlayersNameBar = map.Map(m_PlayersNameBar);
    m_XP = map.Map(m_XP);
    m_Coins = map.Map(m_Coins);
    m_Tickets = map.Map(m_Tickets);
    m_ChalkBoosts = map.Map(m_ChalkBoosts);
}

// ---- Creation and the per-frame step ----

void MenuMainPanel::Awake() {
    // Must come before FindButtons, which searches this screen.
    m_MainPanelScreenView = GetComponent<MenuScreen>();
    m_PauseController = PauseController();
    m_HilightRingCnt = 0;
    m_HighlightRingEndActions.clear();
    FindButtons();
    // Off until the front-end controller turns it on.
    SetEnabled(false);
}

// Cheap to call repeatedly: it returns at once after the first successful search, and before that
// it tries again on each call. The search counts as done even if a name was not found, so a
// missing button stays an empty handle and is not looked for again.
void MenuMainPanel::FindButtons() {
    auto* screen = dynamic_cast<MenuScreen*>(m_MainPanelScreenView);
    // A screen collects its widgets when it wakes: until then there is nothing to find.
    if (m_ButtonsFound || screen == nullptr || !screen->IsAwake()) {
        return;
    }
    const auto find = [screen](const char* name) {
        // A widget of that name but of another type gives a null cast and is treated like a
        // missing button.
        return Handle<MenuButtonMesh>(dynamic_cast<MenuButtonMesh*>(screen->ButtonGetFromName(name)));
    };
    m_BackButton = find(d_ButtonBackName);
    m_SettingsButton = find(d_ButtonSettingsName);
    m_ShopButton = find(d_ButtonShopName);
    m_TrophyCabinetButton = find(d_ButtonTrophyCabinetName);
    m_ButtonsFound = true;
}

// Polls for the count that TurnOn asks for. Nothing is read while the panel is paused or
// achievements are inactive; the check is simply made again on a later frame.
void MenuMainPanel::Update() {
    if (m_PauseController.GetIsPaused() || !Engine::ms_AchivementsActive) {
        return;
    }
    ButtonDotSystem* unseen = UnseenTrophies();
    if (unseen == nullptr || !unseen->isDirty()) {
        return;
    }
    // Not counted yet (-1): asked again next frame.
    const int count = unseen->DotCountTryGet();
    FindButtons();
    // Zero is a real count and is passed on to the marker; only a negative one is held back.
    if (count >= 0) {
        if (MenuButtonMesh* trophies = m_TrophyCabinetButton.Get()) {
            trophies->SetNewMarker(count);
        }
    }
}

// A wallet given through SetWallet wins over the root object's. The panel does not own it, so it
// must outlive its use here or be replaced with SetWallet(nullptr). The result can be null, and
// callers check for that.
WalletAndInventory* MenuMainPanel::Wallet() const {
    return m_WalletGiven != nullptr ? m_WalletGiven : Engine::ms_WalletAndInventory.get();
}

// ---- Showing, pausing, presses ----

void MenuMainPanel::TurnOn(bool bOn) {
    // The coin and ticket counters follow the Engine's feature flags whether the panel goes on or
    // off. The chalk-boost counter is enabled in both cases, so an earlier
    // ChalkBoostsSetActive(false) has to be repeated after this call if it should still hold.
    FindButtons();
    HudCoins* coins = m_Coins.Get();
    if (coins != nullptr) {
        coins->SetEnable(Engine::ms_CoinsActive);
    }
    if (HudTickets* tickets = m_Tickets.Get()) {
        tickets->SetEnable(Engine::ms_TicketsActive);
    }
    if (HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get()) {
        chalkBoosts->SetEnable(true);
    }
    if (bOn) {
        if (HudXP* xp = m_XP.Get()) {
            xp->SetEnable(true);
        }
        if (coins != nullptr) {
            const WalletAndInventory* wallet = Wallet();
            // The counter starts from the wallet's present amount, or from 0 without a wallet.
            coins->InitOnLevelLoad(wallet != nullptr ? wallet->CoinsGetNumCoins() : 0);
        }
        for (const Handle<Camera>& handle : m_GUICamerasMain) {
            if (Camera* camera = handle.Get()) {
                if (Engine::ms_TouchScreen) {
                    Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
                }
                camera->SetEnabled(true);
            }
        }
        if (Camera* background = m_GUICameraBG.Get()) {
            background->SetEnabled(true);
        }
        // Starts a new count of unseen trophies; the result is not awaited here but picked up by
        // Update.
        if (ButtonDotSystem* unseen = UnseenTrophies(); unseen != nullptr && Engine::ms_AchivementsActive) {
            unseen->DotCountTrigger();
        }
    }
    // Comes after the counters have been enabled or disabled, so that is already settled when the
    // screen switches.
    if (m_MainPanelScreenView != nullptr) {
        m_MainPanelScreenView->TurnOn(bOn, "");
    }
    SetEnabled(bOn);
}

// The request is recorded for the panel, which stops Update, and passed to the buttons under the
// same requester's name, so the call that ends a pause must use the name that began it. The
// feature flags are read on each call: if one changed in between, its button would get only one of
// the two calls.
void MenuMainPanel::Pause(const std::string& requestersName, bool pauseFlag) {
    FindButtons();
    m_PauseController.Pause(requestersName, pauseFlag);
    std::vector<MenuButtonMesh*> buttons{m_BackButton.Get(), m_SettingsButton.Get()};
    if (Engine::ms_ShopActive) {
        buttons.push_back(m_ShopButton.Get());
    }
    if (Engine::ms_AchivementsActive) {
        buttons.push_back(m_TrophyCabinetButton.Get());
    }
    for (MenuButtonMesh* button : buttons) {
        // The list may hold nulls, since buttons that were not found are put in unchecked.
        if (button != nullptr) {
            button->Pause(requestersName, pauseFlag);
        }
    }
}

// Without a screen, buttonText is left as the caller passed it.
std::optional<std::string> MenuMainPanel::GetButtonPressedName(std::optional<std::string>& buttonText) {
    if (m_MainPanelScreenView == nullptr) {
        return std::nullopt;
    }
    return m_MainPanelScreenView->ButtonGetPressedName(buttonText);
}

// ---- Breadcrumb, tint, buttons ----

void MenuMainPanel::SetBreadCrumb(const std::vector<std::string>& trail, bool backButtonAllowedFlag) {
    // The panel shows no trail: only the back button follows it.
    (void)trail;
    FindButtons();
    if (MenuButtonMesh* back = m_BackButton.Get()) {
        back->SetClickableState(backButtonAllowedFlag, true);
    }
}

Color MenuMainPanel::GetTintColour() const {
    const MovingBG1* background = m_MovingBG.Get();
    // Opaque black stands in for the tint when there is no moving background.
    return background != nullptr ? background->GetTintColour() : Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void MenuMainPanel::SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds) {
    if (MovingBG1* background = m_MovingBG.Get()) {
        background->SetNewTintColour(newTintColour, brightenFrac, changeTimeInSeconds);
    }
}

void MenuMainPanel::ButtonSettingsEnable(bool enabled) {
    FindButtons();
    if (MenuButtonMesh* settings = m_SettingsButton.Get()) {
        settings->SetClickableState(enabled, true);
    }
}

void MenuMainPanel::ButtonShopEnable(bool enabled) {
    FindButtons();
    // While the shop feature is inactive the request is dropped, not remembered, so it has to be
    // made again once the feature is on.
    if (MenuButtonMesh* shop = m_ShopButton.Get(); shop != nullptr && Engine::ms_ShopActive) {
        shop->SetClickableState(enabled, true);
    }
}

// Being const, this cannot look the buttons up itself: it answers false until another call has
// found them. Otherwise the feature must be active and the button both turned on and clickable.
bool MenuMainPanel::ButtonShopIsEnabled() const {
    const MenuButtonMesh* shop = m_ShopButton.Get();
    return Engine::ms_ShopActive && shop != nullptr && shop->IsButtonTurnedOn() && shop->GetClickableState();
}

void MenuMainPanel::ButtonTrophyCabinetEnable(bool enabled) {
    FindButtons();
    // Dropped while achievements are inactive, as ButtonShopEnable does for the shop.
    if (MenuButtonMesh* trophies = m_TrophyCabinetButton.Get(); trophies != nullptr && Engine::ms_AchivementsActive) {
        trophies->SetClickableState(enabled, true);
    }
}

// ---- Name and rank ----

void MenuMainPanel::PlayersNameRefresh(const std::optional<std::string>& overrideName) {
    if (FEPlayerNameBar* bar = m_PlayersNameBar.Get()) {
        bar->PlayerNameRefresh(overrideName);
    }
}

// No rank is passed along: the bar reads it from Engine, so the new rank must be stored there
// first.
void MenuMainPanel::PlayersRankRefresh(bool triggerHighlightEffect) {
    if (FEPlayerNameBar* bar = m_PlayersNameBar.Get()) {
        bar->PlayersRankRefresh(triggerHighlightEffect);
    }
}

// ---- Highlight ring ----

void MenuMainPanel::TriggerHighlightRing(const Vector3& position) { StartHighlightRing(position, {}); }

// The counter is raised when the ring ends, not when it starts. The action holds this panel's
// pointer, so the panel must still exist at that time.
void MenuMainPanel::TriggerHighlightRing_ChalkBoosts(const Vector3& position) {
    StartHighlightRing(position, [this] { ChalkBoostsUpdateFromInventoryIncrease(); });
}

// Every ring started adds one entry to the list and one to the count, even with nothing to do at
// its end, so that the two stay in step.
void MenuMainPanel::StartHighlightRing(const Vector3& position, std::function<void()> onEnd) {
    TextureText2D3D* ring = m_HighlightRing.Get();
    if (ring == nullptr) {
        // With no ring to wait for, the action runs at once; otherwise the chalk-boost counter
        // would miss its increase.
        if (onEnd) {
            onEnd();
        }
        return;
    }
    ring->SetPosition(position);
    ring->TurnOnOffManually(true);
    // Listed and counted before the animation starts, so that an end reported during the start
    // call would already find this ring.
    m_HighlightRingEndActions.push_back(std::move(onEnd));
    ++m_HilightRingCnt;
    ring->StartAnimatorState(d_HighlightRingTrigger, true, 0,
                             [this](int, const std::string&) { HighlightRingAnimationsEnded(); });
}

// Ends all waiting rings at once. With two started, the count is 2 and one call runs both actions,
// taking it to 1 and then 0, where the ring is switched off.
void MenuMainPanel::HighlightRingAnimationsEnded() {
    // The list is moved out first because an action may start a new ring, which would add to the
    // vector being looped over. The clear that follows is needed since a moved-from vector has no
    // guaranteed content.
    std::vector<std::function<void()>> ended = std::move(m_HighlightRingEndActions);
    m_HighlightRingEndActions.clear();
    for (const std::function<void()>& onEnd : ended) {
        if (onEnd) {
            onEnd();
        }
        // Lowered after the action, not before: if the last action starts a new ring, the count
        // goes from 1 to 2 and back to 1, so the ring stays on for it.
        --m_HilightRingCnt;
        if (m_HilightRingCnt == 0) {
            if (TextureText2D3D* ring = m_HighlightRing.Get()) {
                ring->TurnOnOffManually(false);
            }
        }
    }
}

// ---- Coins, tickets, chalk boosts ----

void MenuMainPanel::CoinsAdd(int coinsToAdd) {
    WalletAndInventory* wallet = Wallet();
    if (wallet == nullptr) {
        return;
    }
    // The wallet is changed first and the counter gets the total it returns, so the coins are
    // added even when there is no counter to show them.
    const int total = wallet->CoinsAddCoins(coinsToAdd);
    if (HudCoins* coins = m_Coins.Get()) {
        coins->SetNumCoins(total);
    }
}

void MenuMainPanel::CoinsUpdateFromInventory() {
    const WalletAndInventory* wallet = Wallet();
    HudCoins* coins = m_Coins.Get();
    if (wallet != nullptr && coins != nullptr) {
        coins->SetNumCoins(wallet->CoinsGetNumCoins());
    }
}

// Returns true only if the wallet accepted the purchase. On a refusal, or without a wallet, the
// counter is left alone and numCoinsLeft is not used.
bool MenuMainPanel::CoinsTryMakePurchase(int numCoinsSpent) {
    WalletAndInventory* wallet = Wallet();
    if (wallet == nullptr) {
        return false;
    }
    int numCoinsLeft = 0;
    if (!wallet->CoinsTryMakePurchase(numCoinsSpent, numCoinsLeft)) {
        return false;
    }
    if (HudCoins* coins = m_Coins.Get()) {
        coins->SetNumCoins(numCoinsLeft);
    }
    return true;
}

// No amount passes through the panel, so the inventory must be changed before this call or the
// decrease below.
void MenuMainPanel::TicketsUpdateFromInventoryIncrease() {
    if (HudTickets* tickets = m_Tickets.Get()) {
        tickets->UpdateDisplayFromInventoryIncrease();
    }
}

void MenuMainPanel::TicketsUpdateFromInventoryDecrease() {
    if (HudTickets* tickets = m_Tickets.Get()) {
        tickets->UpdateDisplayFromInventoryDecrease();
    }
}

Vector3 MenuMainPanel::TicketsGetPosition() const {
    const HudTickets* tickets = m_Tickets.Get();
    // The zero vector also stands for a missing counter, and a caller cannot tell it from a
    // counter at the origin.
    return tickets != nullptr ? tickets->GetPosition() : Vector3::Zero();
}

Transform* MenuMainPanel::TicketsGetTransform() {
    const HudTickets* tickets = m_Tickets.Get();
    // Null when there is no ticket counter, so callers must check before attaching or moving
    // anything to it.
    return tickets != nullptr ? tickets->GetTransformPivot() : nullptr;
}

void MenuMainPanel::ChalkBoostsSetActive(bool activeFlag) {
    if (HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get()) {
        // Enabling alone is what TurnOn does; here the counter is also shown or hidden at once.
        chalkBoosts->SetEnable(activeFlag);
        chalkBoosts->TurnOnOffManually(activeFlag);
    }
}

// Called directly by the controller and also as the end action of a chalk-boost ring; for one gain
// use one route or the other, or the counter is updated twice.
void MenuMainPanel::ChalkBoostsUpdateFromInventoryIncrease() {
    if (HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get()) {
        chalkBoosts->UpdateDisplayFromInventoryIncrease();
    }
}

void MenuMainPanel::ChalkBoostsUpdateFromInventoryDecrease() {
    if (HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get()) {
        chalkBoosts->UpdateDisplayFromInventoryDecrease();
    }
}

Vector3 MenuMainPanel::ChalkBoostsGetPosition() const {
    const HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get();
    return chalkBoosts != nullptr ? chalkBoosts->GetPosition() : Vector3::Zero();
}

Transform* MenuMainPanel::ChalkBoostsGetTransform() {
    const HudChalkBoosts* chalkBoosts = m_ChalkBoosts.Get();
    // Null without a counter, as for the tickets.
    return chalkBoosts != nullptr ? chalkBoosts->GetTransformPivot() : nullptr;
}

// ---- Experience ----

void MenuMainPanel::SetXPPointsCurrent(int points) {
    if (HudXP* xp = m_XP.Get()) {
        xp->SetPointsCurrent(points);
    }
}

void MenuMainPanel::SetXPPointsRequired(int points) {
    if (HudXP* xp = m_XP.Get()) {
        xp->SetPointsRequired(points);
    }
}

int MenuMainPanel::XPGetCurrent() const {
    const HudXP* xp = m_XP.Get();
    return xp != nullptr ? xp->GetPointsCurrent() : 0;
}

// Gives 0 when there is no experience bar, so check it before dividing by it to get a progress
// fraction.
int MenuMainPanel::XPGetRequired() const {
    const HudXP* xp = m_XP.Get();
    return xp != nullptr ? xp->GetPointsRequired() : 0;
}

// The callback is handed over to the experience bar. Without a bar nothing is added and the
// callback is not run, unlike a highlight ring's action, so a sequence waiting for it needs the
// bar to be present.
void MenuMainPanel::XPAdd(int pointsToAdd, std::function<void()> XPFullCallback, bool useShortVersion,
                          float delayInSeconds) {
    if (HudXP* xp = m_XP.Get()) {
        xp->AddXPPoints(pointsToAdd, std::move(XPFullCallback), useShortVersion, delayInSeconds);
    }
}

Vector3 MenuMainPanel::XPGetPosition() const {
    const HudXP* xp = m_XP.Get();
    return xp != nullptr ? xp->GetPosition() : Vector3::Zero();
}

void MenuMainPanel::XPMultiplierChangeState(bool bOnOff) {
    if (HudXP* xp = m_XP.Get()) {
        xp->XPMultiplierSetActive(bOnOff);
    }
}

}  // namespace zp
