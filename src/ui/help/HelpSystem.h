// Decides when a context help message may show: each help has a name, a number of showings left
// (kept in the profile, so a help stops once seen often enough), a delay after it is asked for and
// a handler that shows it. One help at a time, a 2 s gap after each, requests that cannot show yet
// wait in a pending list worked through every frame. Abstract: the concrete help set supplies the
// table; the global settings own the one instance and tick it. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zp {

class HelpSystem {
public:
    static constexpr float d_GapAfterHelpInSeconds = 2.0f;
    // The profile thread of the showings left, one single Int per help name.
    static constexpr const char* d_PersistentDataThread = "Global";

    class HelpMessageInfo;
    // Shows the help: (its info, the request's own text, the callback to run once dismissed); false
    // when it cannot show it now.
    using EndedCallback = std::function<void()>;
    using HelpHandler = std::function<bool(const HelpMessageInfo&, const std::string&, EndedCallback)>;

    class HelpMessageInfo {
    public:
        HelpMessageInfo(std::string messageTypeName, int repeatCount, float triggerDelayInSeconds,
                        HelpHandler specialisedHandler);

        std::string MessageTypeName;
        int RepeatCount = 0;
        float TriggerDelayInSeconds = 0.0f;
        HelpHandler SpecialisedHandler;
    };

    struct HelpMessagePendingInfo {
        HelpMessagePendingInfo(int helpMessageDataIndex, std::string triggerSpecificDataStr, float delayInSeconds);

        int HelpMessageDataIndex = 0;
        std::string HelpMessageTriggerSpecificDataStr;
        float TriggerTime = 0.0f;
    };

    HelpSystem() = default;
    HelpSystem(const HelpSystem&) = delete;
    HelpSystem& operator=(const HelpSystem&) = delete;
    virtual ~HelpSystem() = default;

    // The table from GetHelpMessageInfos; each help's showings left registered in the profile
    // (default its repeat count) and read back.
    void Init();
    // Forgets pending requests and lets a help start from the next frame; a help on the screen
    // stays until dismissed.
    void Clear();
    void TriggerEnabled(bool enabledFlag) { m_TriggerEnabledFlag = enabledFlag; }
    // Asks for a help by name; ignored when triggering is off, the help is the one showing, it is
    // unknown, used up (unless forced) or already pending.
    void Trigger(const std::string& helpMessageTypeStr, const std::string& triggerSpecificDataStr, bool forceFlag);
    // Shows the due pending requests, the one asked for last first.
    void Tick();
    // The shown help was dismissed: nothing starts for the next 2 s.
    void HelpEndedCallback();
    // One showing fewer, in the map and in the profile.
    void HelpRepeatCountDecrement(const std::string& helpMessageTypeStr);

    bool IsInitialised() const { return m_Initialised; }
    bool IsHelpActive() const { return m_HelpCurrentlyActive; }
    bool GetTriggerEnabled() const { return m_TriggerEnabledFlag; }
    const std::string& GetHelpCurrentlyActiveTypeStr() const { return m_HelpCurrentlyActiveTypeStr; }
    const std::vector<HelpMessagePendingInfo>& GetPendingList() const { return m_HelpMessages_PendingList; }
    // Showings left; -1 for a name not in the table.
    int GetRepeatCount(const std::string& helpMessageTypeStr) const;

protected:
    virtual std::vector<HelpMessageInfo> GetHelpMessageInfos() = 0;

private:
    void Show(int helpIndex, const std::string& triggerSpecificDataStr);
    static float Now();

    bool m_Initialised = false;
    bool m_TriggerEnabledFlag = false;
    std::map<std::string, int, std::less<>> m_HelpMessages_Counts;
    std::vector<HelpMessagePendingInfo> m_HelpMessages_PendingList;
    std::vector<HelpMessageInfo> m_HelpMessageInfos;
    bool m_HelpCurrentlyActive = false;
    std::string m_HelpCurrentlyActiveTypeStr;
    float m_HelpNextAvailableTriggerTime = 0.0f;
};

}  // namespace zp
