// What the front-end controller and the scripted sequencer drive the menus' top panel through:
// showing and pausing it, its button presses, the breadcrumb's Back state, the background tint,
// and every change of the wallet, experience points, rank and name that it must show.
// Implemented by MenuMainPanel; the controller holds it without owning it (tests give a fake).
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class IScreenView;
class Transform;

class IMainPanelView {
public:
    virtual ~IMainPanelView() = default;

    // ---- Showing, pausing, presses ----
    virtual void TurnOn(bool bOn) = 0;
    virtual void Pause(const std::string& requestersName, bool pauseFlag) = 0;
    virtual IScreenView* GetScreenView() = 0;
    // One press per call: the pressed panel button's name, its text 0 in buttonText; null when none.
    virtual std::optional<std::string> GetButtonPressedName(std::optional<std::string>& buttonText) = 0;

    // ---- Breadcrumb, tint, buttons ----
    virtual void SetBreadCrumb(const std::vector<std::string>& trail, bool backButtonAllowedFlag) = 0;
    virtual Color GetTintColour() const = 0;
    virtual void SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds) = 0;
    virtual void ButtonSettingsEnable(bool enabled) = 0;
    virtual void ButtonShopEnable(bool enabled) = 0;
    virtual bool ButtonShopIsEnabled() const = 0;
    virtual void ButtonTrophyCabinetEnable(bool enabled) = 0;

    // ---- Name and rank ----
    virtual void PlayersNameRefresh(const std::optional<std::string>& overrideName) = 0;
    virtual void PlayersRankRefresh(bool triggerHighlightEffect) = 0;

    // ---- Highlight ring ----
    virtual void TriggerHighlightRing(const Vector3& position) = 0;
    virtual void TriggerHighlightRing_ChalkBoosts(const Vector3& position) = 0;

    // ---- Coins, tickets, chalk boosts ----
    virtual void CoinsAdd(int coinsToAdd) = 0;
    virtual void CoinsUpdateFromInventory() = 0;
    virtual bool CoinsTryMakePurchase(int numCoinsSpent) = 0;
    virtual void TicketsUpdateFromInventoryIncrease() = 0;
    virtual void TicketsUpdateFromInventoryDecrease() = 0;
    virtual Vector3 TicketsGetPosition() const = 0;
    virtual Transform* TicketsGetTransform() = 0;
    virtual void ChalkBoostsSetActive(bool activeFlag) = 0;
    virtual void ChalkBoostsUpdateFromInventoryIncrease() = 0;
    virtual void ChalkBoostsUpdateFromInventoryDecrease() = 0;
    virtual Vector3 ChalkBoostsGetPosition() const = 0;
    virtual Transform* ChalkBoostsGetTransform() = 0;

    // ---- Experience ----
    virtual void SetXPPointsCurrent(int points) = 0;
    virtual void SetXPPointsRequired(int points) = 0;
    virtual int XPGetCurrent() const = 0;
    virtual int XPGetRequired() const = 0;
    virtual void XPAdd(int pointsToAdd, std::function<void()> XPFullCallback, bool useShortVersion,
                       float delayInSeconds) = 0;
    virtual Vector3 XPGetPosition() const = 0;
    virtual void XPMultiplierChangeState(bool bOnOff) = 0;
};

}  // namespace zp
