/*
 * Collects recent state names and, when a frame stalls, turns them and the stack trace into a
 * single-line report. SceneReport supplies the function the watchdog calls; it finds the handler
 * in the world and passes the trace to ANRWatchDogCallback, which builds and posts the text.
 */
#include "profile/device/ANRHandler.h"

#include "app/root/Engine.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "profile/device/GeneralDateText.h"
#include "profile/device/Stats.h"

namespace zp {

std::string ANRHandler::BuildReport(std::string_view dateText, const std::string& stackTrace) {
    std::string report = "DateTime: " + std::string(dateText);
    for (char c : stackTrace) {
        report += c == '\n' ? '$' : c;
    }
    // With the states Menu and Game this part reads "$$-- StateChanges --$Menu$Game$", oldest
    // first.
    report += "$$-- StateChanges --$";
    for (std::size_t i = 0; i < d_MaxStateChanges && !m_StateChangesQueue.empty(); ++i) {
        report += m_StateChangesQueue.front() + "$";
        m_StateChangesQueue.pop_front();
    }
    report += "$$Time Active:" + NumberText::FormatGeneral(Engine::ms_TimeAppActive);
    return report;
}

void ANRHandler::ANRWatchDogCallback(const std::string& stackTrace) {
    // Tested before BuildReport, which empties the queue: without a lobby the states stay for a
    // later report.
    if (Engine::ms_NetworkLobby == nullptr) {
        return;
    }
    Engine::GetServices().CrashLogSendHttp(BuildReport(GeneralDateText::Now(), stackTrace));
    if (Engine::ms_Stats) {
        Engine::ms_Stats->RecordEvent("ANR", "Device", Engine::GetDeviceTypeNameStr());
    }
}

void ANRHandler::AddStateChange(const std::string& stateName) {
    m_StateChangesQueue.push_back(stateName);
    // Trimmed after the push, so the 101st state drops the oldest and the queue stays at 100.
    if (m_StateChangesQueue.size() > d_MaxStateChanges) {
        m_StateChangesQueue.pop_front();
    }
}

FrameWatchdog::Report ANRHandler::SceneReport(World& world) {
    // The world is captured by reference and must outlive the returned function. The handler is
    // looked up at each report, so none is held between reports.
    return [&world](const std::string& stackTrace) {
        Log::Warning("ANRHandler: " + stackTrace.substr(0, stackTrace.find('\n')));
        if (ANRHandler* handler = world.FindComponent<ANRHandler>(true)) {
            handler->ANRWatchDogCallback(stackTrace);
        }
    };
}

}  // namespace zp
