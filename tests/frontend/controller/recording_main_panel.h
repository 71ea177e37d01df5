// The top panel as the menu controller's tests see it: every call recorded in order, the pauses by
// requester, the button states, breadcrumb, tint and shown name kept, and one press handed out when
// the test queues it. Nothing is drawn.
#pragma once

#include "app/root/Engine.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// Implements IMainPanelView by writing what the controller passes in into public fields, which
// tests read and set directly. Only the on/off, pause, name, rank and required points calls are
// appended to m_Calls; the rest overwrite the last value or do nothing, so a test comparing the
// whole list depends on that choice. Input goes the other way through m_PendingPress, and the
// callback of an experience award waits in m_XPFullCallback until a test calls it. Coins, tickets
// and chalk boosts keep no state here.
class RecordingMainPanel : public CloneableComponent<RecordingMainPanel>, public IMainPanelView {
public:
    void TurnOn(bool bOn) override {
        m_On = bOn;
        m_Calls.push_back(bOn ? "TurnOn 1" : "TurnOn 0");
    }
    void Pause(const std::string& requestersName, bool pauseFlag) override {
        m_Calls.push_back("Pause " + requestersName + (pauseFlag ? " 1" : " 0"));
        // The last flag for a requester wins and pauses are not counted: two Pause("A", true) and
        // one Pause("A", false) leave A unpaused, with three entries in m_Calls.
        m_Pauses[requestersName] = pauseFlag;
    }
    IScreenView* GetScreenView() override { return nullptr; }
    std::optional<std::string> GetButtonPressedName(std::optional<std::string>& buttonText) override {
        std::optional<std::string> pressed = std::move(m_PendingPress);
        // Moving out of an optional leaves it engaged, so without the reset every later poll would
        // report a press again.
        m_PendingPress.reset();
        if (pressed) {
            // Written only on a press; otherwise the caller's text keeps its value.
            buttonText = pressed;
        }
        return pressed;
    }
    void SetBreadCrumb(const std::vector<std::string>& trail, bool backButtonAllowedFlag) override {
        m_Trail = trail;
        m_BackAllowed = backButtonAllowedFlag;
    }
    Color GetTintColour() const override { return m_Tint; }
    void SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds) override {
        // The new tint counts at once, with no fade, so GetTintColour returns the target colour
        // right after the call.
        m_Tint = newTintColour;
        m_BrightenFrac = brightenFrac;
        m_TintChangeTime = changeTimeInSeconds;
    }
    void ButtonSettingsEnable(bool enabled) override { m_SettingsEnabled = enabled; }
    void ButtonShopEnable(bool enabled) override { m_ShopEnabled = enabled; }
    bool ButtonShopIsEnabled() const override { return m_ShopEnabled; }
    void ButtonTrophyCabinetEnable(bool enabled) override { m_TrophyCabinetEnabled = enabled; }
    void PlayersNameRefresh(const std::optional<std::string>& overrideName) override {
        // Only nullopt falls back to the engine's name; an empty override is kept as an empty
        // name.
        m_ShownName = overrideName.value_or(Engine::GetPlayerName());
        m_Calls.push_back("PlayersNameRefresh");
    }
    void PlayersRankRefresh(bool triggerHighlightEffect) override {
        m_Calls.push_back(triggerHighlightEffect ? "PlayersRankRefresh 1" : "PlayersRankRefresh 0");
    }
    void TriggerHighlightRing(const Vector3& position) override { (void)position; }
    void TriggerHighlightRing_ChalkBoosts(const Vector3& position) override { (void)position; }
    void CoinsAdd(int coinsToAdd) override { (void)coinsToAdd; }
    void CoinsUpdateFromInventory() override {}
    bool CoinsTryMakePurchase(int numCoinsSpent) override {
        (void)numCoinsSpent;
        return false;
    }
    void TicketsUpdateFromInventoryIncrease() override {}
    void TicketsUpdateFromInventoryDecrease() override {}
    Vector3 TicketsGetPosition() const override { return Vector3::Zero(); }
    Transform* TicketsGetTransform() override { return nullptr; }
    void ChalkBoostsSetActive(bool activeFlag) override { (void)activeFlag; }
    void ChalkBoostsUpdateFromInventoryIncrease() override {}
    void ChalkBoostsUpdateFromInventoryDecrease() override {}
    Vector3 ChalkBoostsGetPosition() const override { return Vector3::Zero(); }
    Transform* ChalkBoostsGetTransform() override { return nullptr; }
    void SetXPPointsCurrent(int points) override { m_XPCurrent = points; }
    void SetXPPointsRequired(int points) override {
        m_XPRequired = points;
        m_Calls.push_back("SetXPPointsRequired " + std::to_string(points));
    }
    int XPGetCurrent() const override { return m_XPCurrent; }
    int XPGetRequired() const override { return m_XPRequired; }
    // Kept, with the callback the bar would call each time it fills (the test calls it).
    void XPAdd(int pointsToAdd, std::function<void()> XPFullCallback, bool useShortVersion,
               float delayInSeconds) override {
        m_XPAwards.push_back({pointsToAdd, useShortVersion, delayInSeconds});
        // Only the latest callback is kept, so a second award replaces the first one's.
        // m_XPCurrent is not raised here.
        m_XPFullCallback = std::move(XPFullCallback);
    }
    Vector3 XPGetPosition() const override { return Vector3::Zero(); }
    void XPMultiplierChangeState(bool bOnOff) override { (void)bOnOff; }

    struct XPAward {
        int m_Points = 0;
        bool m_Short = false;
        float m_Delay = 0.0f;
        // Lets tests compare whole award lists; the delay is compared exactly, with no tolerance.
        bool operator==(const XPAward&) const = default;
    };

    bool IsPausedBy(const std::string& requester) const {
        // Unlike operator[], find works on a const map and adds no entry; a requester never seen
        // counts as not paused.
        const auto found = m_Pauses.find(requester);
        return found != m_Pauses.end() && found->second;
    }

    std::vector<std::string> m_Calls;
    std::map<std::string, bool> m_Pauses;
    std::optional<std::string> m_PendingPress;
    bool m_On = false;
    std::vector<std::string> m_Trail;
    bool m_BackAllowed = false;
    Color m_Tint{0.0f, 0.0f, 0.0f, 1.0f};
    float m_BrightenFrac = -1.0f;
    float m_TintChangeTime = -1.0f;
    bool m_ShopEnabled = true;
    bool m_SettingsEnabled = true;
    bool m_TrophyCabinetEnabled = true;
    std::string m_ShownName;
    int m_XPCurrent = 0;
    int m_XPRequired = 500;
    std::vector<XPAward> m_XPAwards;
    // Empty until the first XPAdd; calling it then would throw std::bad_function_call.
    std::function<void()> m_XPFullCallback;
};

}  // namespace zp::test
