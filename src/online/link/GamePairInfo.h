// The state of one link's pairing with an opponent: who hosts, whether the opponent is a virtual
// network client, and the queue of messages relayed from the paired player until the match reads
// them. One per link (NetworkBase), made with it. Built so far: the status, the virtual-client flag
// and the queue with its sync-point rule; the pairing steps and the opponent's details come with
// the pairing controller.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace zp {

class GamePairInfo {
public:
    enum class EGamePairStatus : std::int32_t {
        eNotPaired = 0,
        eHostWaitingForPairing = 1,
        eHostPending = 2,
        eHostConfirmed = 3,
        eHumanClientPending = 4,
        eHumanClientConfirmed = 5,
        eHumanClientWaitingForHostToArrive = 6,
    };

    // The type of the sync-point message, which only the sync point may take off the queue.
    static constexpr const char* d_SyncMessageType = "SYNC";

    EGamePairStatus GetGamePairStatus() const { return m_GamePairStatus; }
    bool IsPaired() const { return IsHostConfirmed() || IsClientConfirmed(); }
    bool IsHostConfirmed() const { return m_GamePairStatus == EGamePairStatus::eHostConfirmed; }
    bool IsClientConfirmed() const { return m_GamePairStatus == EGamePairStatus::eHumanClientConfirmed; }
    bool isPlayingVirtualNetworkClient() const { return m_PairedAsHostUseCPUClient; }
    void SetPairedAsHostUseCPUClient(bool useCPUClient) { m_PairedAsHostUseCPUClient = useCPUClient; }

    // From any status, as when forced by the pairing steps.
    void SetPairedAsHostConfirmed() { m_GamePairStatus = EGamePairStatus::eHostConfirmed; }
    void SetPairedAsClientConfirmed() { m_GamePairStatus = EGamePairStatus::eHumanClientConfirmed; }
    void SetPairingAborted() { m_GamePairStatus = EGamePairStatus::eNotPaired; }
    // Empties the queue; a swap to a chain server keeps the status.
    void SetAsDisconnected(bool swappingToChainServer);

    // Only while paired: appends the text and answers true.
    bool MessageFromPairedAddToQueue(std::string message);
    // The oldest text, taken off the queue, unless it is a sync-point message and canTakeSyncFlag is
    // clear (it then stays). Nothing when the queue is empty or the head stays.
    std::optional<std::string> GetNextMessageFromQueue(bool canTakeSyncFlag);
    // The oldest text, left in place.
    const std::string* PeekNextMessage() const {
        return m_MessagesReceivedFromPaired.empty() ? nullptr : &m_MessagesReceivedFromPaired.front();
    }
    std::size_t GetNumMessagesQueued() const { return m_MessagesReceivedFromPaired.size(); }

    // Field 0 of the text is "SYNC".
    static bool IsSyncMessage(const std::string& message);

private:
    EGamePairStatus m_GamePairStatus = EGamePairStatus::eNotPaired;
    bool m_PairedAsHostUseCPUClient = false;
    std::deque<std::string> m_MessagesReceivedFromPaired;
};

}  // namespace zp
