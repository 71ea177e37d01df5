#include "online/link/GamePairInfo.h"

#include <string_view>
#include <utility>

#include "online/link/NetworkMessageFrame.h"

namespace zp {

void GamePairInfo::SetAsDisconnected(bool swappingToChainServer) {
    m_MessagesReceivedFromPaired.clear();
    if (!swappingToChainServer) {
        m_GamePairStatus = EGamePairStatus::eNotPaired;
    }
}

bool GamePairInfo::MessageFromPairedAddToQueue(std::string message) {
    if (!IsPaired()) {
        return false;
    }
    m_MessagesReceivedFromPaired.push_back(std::move(message));
    return true;
}

std::optional<std::string> GamePairInfo::GetNextMessageFromQueue(bool canTakeSyncFlag) {
    if (m_MessagesReceivedFromPaired.empty()) {
        return std::nullopt;
    }
    if (!canTakeSyncFlag && IsSyncMessage(m_MessagesReceivedFromPaired.front())) {
        return std::nullopt;
    }
    std::string message = std::move(m_MessagesReceivedFromPaired.front());
    m_MessagesReceivedFromPaired.pop_front();
    return message;
}

bool GamePairInfo::IsSyncMessage(const std::string& message) {
    const std::string_view type =
        std::string_view(message).substr(0, message.find(NetworkMessageFrame::d_SplitChar));
    return type == d_SyncMessageType;
}

}  // namespace zp
