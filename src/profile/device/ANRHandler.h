// Turns a not-responding report of the platform's frame watchdog into one report text (date,
// stack trace, recent state changes, time active), posts it through the lobby's crash-log upload
// and records the statistics event "ANR". A scene component on the engine object, where the
// watchdog finds it (SceneReport); it has no per-frame work. Main thread only.
#pragma once

#include "platform/runtime/FrameWatchdog.h"
#include "platform/scene/Component.h"

#include <deque>
#include <string>
#include <string_view>

namespace zp {

class World;

class ANRHandler : public CloneableComponent<ANRHandler> {
public:
    static constexpr std::size_t d_MaxStateChanges = 100;

    ANRHandler() = default;
    ANRHandler(const ANRHandler& other) : CloneableComponent<ANRHandler>(other) {}

    // Builds and posts the report; nothing without a lobby. The states written leave the ring.
    void ANRWatchDogCallback(const std::string& stackTrace);
    void AddStateChange(const std::string& stateName);
    // Provokes a not-responding state for testing: on Android the activity plug-in does it; here
    // nothing (a test stalls a frame with FrameWatchdog::Stall).
    void ForceANR() {}

    // The report text; takes the states out of the ring.
    std::string BuildReport(std::string_view dateText, const std::string& stackTrace);
    const std::deque<std::string>& GetStateChanges() const { return m_StateChangesQueue; }

    // The watchdog's report function for a world: the first ANRHandler of the world gets it.
    static FrameWatchdog::Report SceneReport(World& world);

protected:
    void Awake() override { SetEnabled(false); }

private:
    std::deque<std::string> m_StateChangesQueue;
};

}  // namespace zp
