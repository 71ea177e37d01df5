// The lobby component on the engine object (Engine::ms_NetworkLobby): lobby requests over the
// game-server link and the HTTP uploads. Built so far: the statistics upload StatsSendHttp. There
// is no HTTP client yet, so an upload started while the device is online fails one frame later,
// as a request to an unreachable server does, and its callback hears false. The online issue
// completes the HTTP client, the enciphered query, the lobby requests and the other uploads.
#pragma once

#include "app/utils/StatEventParameter.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace zp {

class NetworkLobby : public CloneableComponent<NetworkLobby> {
public:
    using EventParameter = StatEventParameter;
    using StatSendCallback = zp::StatSendCallback;

    static constexpr int d_StatsWaitFrames = 120;

    NetworkLobby() = default;
    NetworkLobby(const NetworkLobby& other) : CloneableComponent<NetworkLobby>(other) {}

    // Does nothing (no request, no callback) when the instantaneous internet check fails;
    // otherwise starts the upload of the event text.
    void StatsSendHttp(const std::string& eventName, const std::vector<EventParameter>* parameters,
                       StatSendCallback sentCallback);

    // The event text: the name, "$" + name + ":" + value per parameter, then "$Ver:" and the
    // version number.
    static std::string BuildStatEventString(const std::string& eventName,
                                            const std::vector<EventParameter>* parameters);

    int GetNumStatsUploadsStarted() const { return m_NumStatsUploadsStarted; }

private:
    Routine StatsSendRoutine(std::string statEventString, StatSendCallback sentCallback);

    int m_NumStatsUploadsStarted = 0;
};

}  // namespace zp
