// The front end's top panel over the menu screens: the back, settings, shop and trophy-cabinet
// buttons, the name bar, the experience bar and the coin, ticket and chalk-boost counters, a
// highlight ring that draws the eye to a counter, and the moving background's tint. It decides
// nothing: it forwards the controller's changes to its widgets and the wallet, and animates. A
// component on the panel's object beside its own MenuScreen; the front-end controller holds it as
// IMainPanelView.
#pragma once

#include "app/utils/PauseController.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Camera;
class FEPlayerNameBar;
class HudChalkBoosts;
class HudCoins;
class HudTickets;
class HudXP;
class MenuButtonMesh;
class MovingBG1;
class TextureText2D3D;
class WalletAndInventory;

class MenuMainPanel : public CloneableComponent<MenuMainPanel>, public IMainPanelView {
public:
    static constexpr const char* d_TypeName = "MenuMainPanel";
    static constexpr const char* d_ButtonBackName = "ButtonBack";
    static constexpr const char* d_ButtonSettingsName = "ButtonSettings";
    static constexpr const char* d_ButtonShopName = "ButtonShop";
    static constexpr const char* d_ButtonTrophyCabinetName = "ButtonTrophyCabinet";
    static constexpr const char* d_HighlightRingTrigger = "Start";

    MenuMainPanel() = default;
    // A copy carries the scene data; it finds its screen and buttons when it wakes.
    MenuMainPanel(const MenuMainPanel& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    std::vector<Handle<Camera>> m_GUICamerasMain;
    Handle<Camera> m_GUICameraBG;
    Handle<MovingBG1> m_MovingBG;
    // Its animator plays "Start"; the ring is on while a ring animation runs.
    Handle<TextureText2D3D> m_HighlightRing;
    Handle<FEPlayerNameBar> m_PlayersNameBar;
    Handle<HudXP> m_XP;
    Handle<HudCoins> m_Coins;
    Handle<HudTickets> m_Tickets;  // may be absent
    Handle<HudChalkBoosts> m_ChalkBoosts;

    // The wallet the coins go through; none (the default) uses the root object's.
    void SetWallet(WalletAndInventory* wallet) { m_WalletGiven = wallet; }

    // ---- IMainPanelView ----
    void TurnOn(bool bOn) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    IScreenView* GetScreenView() override { return m_MainPanelScreenView; }
    std::optional<std::string> GetButtonPressedName(std::optional<std::string>& buttonText) override;
    void SetBreadCrumb(const std::vector<std::string>& trail, bool backButtonAllowedFlag) override;
    Color GetTintColour() const override;
    void SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds) override;
    void ButtonSettingsEnable(bool enabled) override;
    void ButtonShopEnable(bool enabled) override;
    bool ButtonShopIsEnabled() const override;
    void ButtonTrophyCabinetEnable(bool enabled) override;
    void PlayersNameRefresh(const std::optional<std::string>& overrideName) override;
    void PlayersRankRefresh(bool triggerHighlightEffect) override;
    void TriggerHighlightRing(const Vector3& position) override;
    void TriggerHighlightRing_ChalkBoosts(const Vector3& position) override;
    void CoinsAdd(int coinsToAdd) override;
    void CoinsUpdateFromInventory() override;
    bool CoinsTryMakePurchase(int numCoinsSpent) override;
    void TicketsUpdateFromInventoryIncrease() override;
    void TicketsUpdateFromInventoryDecrease() override;
    Vector3 TicketsGetPosition() const override;
    Transform* TicketsGetTransform() override;
    void ChalkBoostsSetActive(bool activeFlag) override;
    void ChalkBoostsUpdateFromInventoryIncrease() override;
    void ChalkBoostsUpdateFromInventoryDecrease() override;
    Vector3 ChalkBoostsGetPosition() const override;
    Transform* ChalkBoostsGetTransform() override;
    void SetXPPointsCurrent(int points) override;
    void SetXPPointsRequired(int points) override;
    int XPGetCurrent() const override;
    int XPGetRequired() const override;
    void XPAdd(int pointsToAdd, std::function<void()> XPFullCallback, bool useShortVersion,
               float delayInSeconds) override;
    Vector3 XPGetPosition() const override;
    void XPMultiplierChangeState(bool bOnOff) override;

    // ---- State, for the owner and tests ----
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    int GetHilightRingCnt() const { return m_HilightRingCnt; }
    MenuButtonMesh* GetBackButton() const { return m_BackButton.Get(); }
    MenuButtonMesh* GetSettingsButton() const { return m_SettingsButton.Get(); }
    MenuButtonMesh* GetShopButton() const { return m_ShopButton.Get(); }
    MenuButtonMesh* GetTrophyCabinetButton() const { return m_TrophyCabinetButton.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    WalletAndInventory* Wallet() const;
    // The four buttons, from the panel's screen once it has collected its widgets.
    void FindButtons();
    void StartHighlightRing(const Vector3& position, std::function<void()> onEnd);
    // The ring's animator keeps one end callback: a ring started while another runs restarts the
    // animation, so its one end is the end of every ring started since the ring went on.
    void HighlightRingAnimationsEnded();

    Handle<MenuButtonMesh> m_BackButton;
    Handle<MenuButtonMesh> m_SettingsButton;
    Handle<MenuButtonMesh> m_ShopButton;
    Handle<MenuButtonMesh> m_TrophyCabinetButton;
    bool m_ButtonsFound = false;
    IScreenView* m_MainPanelScreenView = nullptr;
    int m_HilightRingCnt = 0;
    // What each running ring does at its end (nothing, or the chalk-boost increase), in start order.
    std::vector<std::function<void()>> m_HighlightRingEndActions;
    PauseController m_PauseController;
    WalletAndInventory* m_WalletGiven = nullptr;
};

}  // namespace zp
