/*
 * Keeps the state of one pairing with another player and queues the messages that player sends.
 * SetPairingStart resets the pairing; a host then goes through waiting, pending and confirmed, a
 * client through pending and confirmed. The steps check the current status, and a refused step
 * returns false and changes nothing. Messages are queued only while paired and are taken out in
 * order of arrival.
 */
#include "online/link/GamePairInfo.h"

#include <string_view>
#include <utility>

#include "online/link/NetworkMessageFrame.h"

namespace zp {

// Can be called in any status. It puts placeholders in the other player's fields until a pending
// step fills them; queued messages are not touched here but cleared in SetAsDisconnected.
void GamePairInfo::SetPairingStart(const std::string& uniqueIDUs, const std::string& displayNameUs,
                                   const std::string& competitionName, RandomSimple::RandomSimpleSeed randomSeed,
                                   const std::string& chainServerIP, int chainServerPort) {
    m_UniqueIDUs = uniqueIDUs;
    m_DisplayNameUs = displayNameUs;
    m_CompetitionName = competitionName;
    m_RandomSeedOnClientOnInitialPairing = randomSeed;
    m_ChainServerIP = chainServerIP;
    m_ChainServerPort = chainServerPort;
    m_UniqueIDThem = d_UndefinedText;
    m_DisplayNameThem = d_UndefinedText;
    m_RankThem = 1;
    m_GameSpecificBoolThem = false;
    m_GameSpecificStringThem.clear();
    m_GamePairStatus = EGamePairStatus::eNotPaired;
}

bool GamePairInfo::SetPairedAsHostWaitingForPairing() {
    if (m_GamePairStatus != EGamePairStatus::eNotPaired) {
        return false;
    }
    m_GamePairStatus = EGamePairStatus::eHostWaitingForPairing;
    return true;
}

bool GamePairInfo::SetPairedAsHostPending(const std::string& uniqueIDThem, const std::string& displayNameThem,
                                          int rankThem, bool gameSpecficBoolThem,
                                          const std::string& gameSpecficStringThem,
                                          RandomSimple::RandomSimpleSeed randomSeedFromClient,
                                          bool pairedAsHostUseCPUClient) {
    if (m_GamePairStatus != EGamePairStatus::eHostWaitingForPairing) {
        return false;
    }
    m_UniqueIDThem = uniqueIDThem;
    m_DisplayNameThem = displayNameThem;
    m_RankThem = rankThem;
    m_GameSpecificBoolThem = gameSpecficBoolThem;
    m_GameSpecificStringThem = gameSpecficStringThem;
    // The host gives up its own seed for the client's. The client keeps the one from its
    // SetPairingStart, so both sides can work from the same seed.
    m_RandomSeedOnClientOnInitialPairing = randomSeedFromClient;
    m_PairedAsHostUseCPUClient = pairedAsHostUseCPUClient;
    m_GamePairStatus = EGamePairStatus::eHostPending;
    return true;
}

// With force the status check is skipped, so the pairing can be confirmed from any status, even if
// no pending step has filled in the other player's details.
bool GamePairInfo::SetPairedAsHostConfirmed(bool force) {
    if (!force && m_GamePairStatus != EGamePairStatus::eHostPending) {
        return false;
    }
    m_GamePairStatus = EGamePairStatus::eHostConfirmed;
    return true;
}

bool GamePairInfo::SetPairedAsClientPending(const std::string& uniqueIDThem, const std::string& competitionNameFromHost,
                                            const std::string& displayNameThem, int rankThem,
                                            bool gameSpecificBoolThem, const std::string& gameSpecificStringThem,
                                            const std::string& chainServerIP, int chainServerPort) {
    // A client may come straight from the start or from waiting for its host; a repeated call
    // while pending is refused.
    if (m_GamePairStatus != EGamePairStatus::eNotPaired &&
        m_GamePairStatus != EGamePairStatus::eHumanClientWaitingForHostToArrive) {
        return false;
    }
    m_UniqueIDThem = uniqueIDThem;
    // The host's competition name and chain server replace the values from SetPairingStart, so
    // both sides use the same ones.
    m_CompetitionName = competitionNameFromHost;
    m_DisplayNameThem = displayNameThem;
    m_RankThem = rankThem;
    m_GameSpecificBoolThem = gameSpecificBoolThem;
    m_GameSpecificStringThem = gameSpecificStringThem;
    m_ChainServerIP = chainServerIP;
    m_ChainServerPort = chainServerPort;
    // Clears a value that an earlier pairing as host may have left behind.
    m_PairedAsHostUseCPUClient = false;
    m_GamePairStatus = EGamePairStatus::eHumanClientPending;
    return true;
}

bool GamePairInfo::SetPairedAsClientConfirmed(bool force) {
    if (!force && m_GamePairStatus != EGamePairStatus::eHumanClientPending) {
        return false;
    }
    m_GamePairStatus = EGamePairStatus::eHumanClientConfirmed;
    return true;
}

// Moving to the chain server drops queued messages but keeps the status, so the pairing carries
// on; a real disconnect also returns to eNotPaired. The other player's details stay in both cases.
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

bool GamePairInfo::GetNextMessageFromQueueWithErrorReturn(bool canTakeSyncFlag,
                                                          std::optional<std::string>& messageFromQueue) {
    // The output is overwritten even on failure, so no earlier message is left in it.
    messageFromQueue = GetNextMessageFromQueue(canTakeSyncFlag);
    return messageFromQueue.has_value();
}

std::optional<std::string> GamePairInfo::GetNextMessageFromQueue(bool canTakeSyncFlag) {
    if (m_MessagesReceivedFromPaired.empty()) {
        return std::nullopt;
    }
    // A sync message at the front also holds back those behind it, which keeps the order. An empty
    // result therefore does not prove that the queue is empty.
    if (!canTakeSyncFlag && IsSyncMessage(m_MessagesReceivedFromPaired.front())) {
        return std::nullopt;
    }
    // The text must be moved out first, since pop_front destroys the element.
    std::string message = std::move(m_MessagesReceivedFromPaired.front());
    m_MessagesReceivedFromPaired.pop_front();
    return message;
}

bool GamePairInfo::IsSyncMessage(const std::string& message) {
    // The type is the text before the first split character. Without one, find gives npos and the
    // whole message is compared, so a bare type also matches, while a longer word that merely
    // begins with it does not.
    const std::string_view type =
        std::string_view(message).substr(0, message.find(NetworkMessageFrame::d_SplitChar));
    return type == d_SyncMessageType;
}

}  // namespace zp
