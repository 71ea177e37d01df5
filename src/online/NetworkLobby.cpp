#include "online/NetworkLobby.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/routines/RoutineWaits.h"

namespace zp {

std::string NetworkLobby::BuildStatEventString(const std::string& eventName,
                                               const std::vector<EventParameter>* parameters) {
    std::string text = eventName;
    if (parameters != nullptr) {
        for (const EventParameter& parameter : *parameters) {
            text += "$" + parameter.Name + ":" + parameter.Value;
        }
    }
    text += "$Ver:" + std::to_string(GlobalsGame::d_VersionNumber);
    return text;
}

void NetworkLobby::StatsSendHttp(const std::string& eventName, const std::vector<EventParameter>* parameters,
                                 StatSendCallback sentCallback) {
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous)) {
        return;
    }
    ++m_NumStatsUploadsStarted;
    StartRoutine(StatsSendRoutine(BuildStatEventString(eventName, parameters), std::move(sentCallback)));
}

Routine NetworkLobby::StatsSendRoutine(std::string statEventString, StatSendCallback sentCallback) {
    (void)statEventString;  // what the request would carry, enciphered
    // Without an HTTP client the request cannot reach the server: it is not done when first
    // checked and has failed by the next frame.
    co_await WaitForFrame{};
    if (sentCallback) {
        sentCallback(false);
    }
}

}  // namespace zp
