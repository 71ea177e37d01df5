// A game-server link that claims whatever connection state the test gives it, records the control
// messages sent through it and the disconnects it is asked for, and sends nothing anywhere.
#pragma once

#include "online/link/NetworkBase.h"

#include <string>
#include <vector>

namespace zp::test {

class RecordingLink : public NetworkBase {
public:
    RecordingLink() = default;

    EConnectedStates IsConnectedToServer() const override { return m_State; }
    bool SendControlMessageToServer(const std::vector<std::string>& asMessage) override {
        if (m_State != EConnectedStates::eFullyConnectedWithEncryption || m_RefuseSends) {
            return false;
        }
        m_Sent.push_back(asMessage);
        return true;
    }
    void Disconnect(EDisconnectReasons reason, const std::string& reasonMsg) override {
        m_Disconnects.push_back(std::string(GetDisconnectReasonName(reason)) + ": " + reasonMsg);
        NetworkBase::Disconnect(reason, reasonMsg);
        m_State = EConnectedStates::eNotConnected;
    }

    EConnectedStates m_State = EConnectedStates::eFullyConnectedWithEncryption;
    bool m_RefuseSends = false;
    std::vector<std::vector<std::string>> m_Sent;
    std::vector<std::string> m_Disconnects;
};

}  // namespace zp::test
