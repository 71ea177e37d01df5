// The state of one link's pairing with an opponent: who hosts, the competition, this player and the
// opponent as the server paired them, the chain server, the seed pair of the match's shared random
// generator, and the queue of messages relayed from the paired player until the match reads them.
// One per link (NetworkBase), made with it; main thread only. A step asked from the wrong status is
// refused (false, nothing changed): the pairing controller's time-outs end such a pairing.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "app/utils/RandomSimple.h"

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
    // The opponent's details until the server names one.
    static constexpr const char* d_UndefinedText = "Undefined";

    // A new pairing: this player, the competition, the seed and the chain server; the opponent is
    // "Undefined" with rank 1, flag false and no text; status eNotPaired. The virtual-client flag
    // keeps its value until the next pending step sets it; the queue is left as it is.
    void SetPairingStart(const std::string& uniqueIDUs, const std::string& displayNameUs,
                         const std::string& competitionName, RandomSimple::RandomSimpleSeed randomSeed,
                         const std::string& chainServerIP, int chainServerPort);
    // eNotPaired -> eHostWaitingForPairing.
    bool SetPairedAsHostWaitingForPairing();
    // eHostWaitingForPairing -> eHostPending, with the opponent, the seed and the virtual-client flag.
    bool SetPairedAsHostPending(const std::string& uniqueIDThem, const std::string& displayNameThem, int rankThem,
                                bool gameSpecficBoolThem, const std::string& gameSpecficStringThem,
                                RandomSimple::RandomSimpleSeed randomSeedFromClient, bool pairedAsHostUseCPUClient);
    // eHostPending (or any status when forced) -> eHostConfirmed.
    bool SetPairedAsHostConfirmed(bool force);
    // eNotPaired or eHumanClientWaitingForHostToArrive -> eHumanClientPending, with the opponent and
    // the host's competition and chain server; the opponent is never a virtual client.
    bool SetPairedAsClientPending(const std::string& uniqueIDThem, const std::string& competitionNameFromHost,
                                  const std::string& displayNameThem, int rankThem, bool gameSpecificBoolThem,
                                  const std::string& gameSpecificStringThem, const std::string& chainServerIP,
                                  int chainServerPort);
    // eHumanClientPending (or any status when forced) -> eHumanClientConfirmed.
    bool SetPairedAsClientConfirmed(bool force);
    // From any status.
    void SetAsClientWaitingForHostToArrive() {
        m_GamePairStatus = EGamePairStatus::eHumanClientWaitingForHostToArrive;
    }
    void SetPairingAborted() { m_GamePairStatus = EGamePairStatus::eNotPaired; }
    // Empties the queue; a swap to a chain server keeps the status.
    void SetAsDisconnected(bool swappingToChainServer);

    EGamePairStatus GetGamePairStatus() const { return m_GamePairStatus; }
    void SetGamePairStatus(EGamePairStatus status) { m_GamePairStatus = status; }
    bool IsPaired() const { return IsHostConfirmed() || IsClientConfirmed(); }
    bool IsHostConfirmed() const { return m_GamePairStatus == EGamePairStatus::eHostConfirmed; }
    bool IsClientConfirmed() const { return m_GamePairStatus == EGamePairStatus::eHumanClientConfirmed; }
    bool isPlayingVirtualNetworkClient() const { return m_PairedAsHostUseCPUClient; }
    void SetPairedAsHostUseCPUClient(bool useCPUClient) { m_PairedAsHostUseCPUClient = useCPUClient; }

    const std::string& GetCompetitionName() const { return m_CompetitionName; }
    void SetCompetitionName(std::string name) { m_CompetitionName = std::move(name); }
    const std::string& GetUniqueIDUs() const { return m_UniqueIDUs; }
    void SetUniqueIDUs(std::string id) { m_UniqueIDUs = std::move(id); }
    const std::string& GetDisplayNameUs() const { return m_DisplayNameUs; }
    void SetDisplayNameUs(std::string name) { m_DisplayNameUs = std::move(name); }
    const std::string& GetUniqueIDThem() const { return m_UniqueIDThem; }
    void SetUniqueIDThem(std::string id) { m_UniqueIDThem = std::move(id); }
    const std::string& GetDisplayNameThem() const { return m_DisplayNameThem; }
    void SetDisplayNameThem(std::string name) { m_DisplayNameThem = std::move(name); }
    std::int32_t GetRankThem() const { return m_RankThem; }
    void SetRankThem(std::int32_t rank) { m_RankThem = rank; }
    bool GetGameSpecificBoolThem() const { return m_GameSpecificBoolThem; }
    void SetGameSpecificBoolThem(bool flag) { m_GameSpecificBoolThem = flag; }
    const std::string& GetGameSpecificStringThem() const { return m_GameSpecificStringThem; }
    void SetGameSpecificStringThem(std::string text) { m_GameSpecificStringThem = std::move(text); }
    void SetChainServerIP(std::string ip) { m_ChainServerIP = std::move(ip); }
    void SetChainServerPort(std::int32_t port) { m_ChainServerPort = port; }
    // Read by tests and the log; the pairing controller reads the root object's chain server.
    const std::string& GetChainServerIP() const { return m_ChainServerIP; }
    std::int32_t GetChainServerPort() const { return m_ChainServerPort; }
    RandomSimple::RandomSimpleSeed GetRandomSeedOnClientOnInitialPairing() const {
        return m_RandomSeedOnClientOnInitialPairing;
    }
    void SetRandomSeedOnClientOnInitialPairing(RandomSimple::RandomSimpleSeed seed) {
        m_RandomSeedOnClientOnInitialPairing = seed;
    }

    // Only while paired: appends the text and answers true.
    bool MessageFromPairedAddToQueue(std::string message);
    // False with nothing when the queue is empty. Else the oldest text is taken off the queue and
    // given (true), unless it is a sync-point message and canTakeSyncFlag is clear: it then stays,
    // nothing is given and the answer is false.
    bool GetNextMessageFromQueueWithErrorReturn(bool canTakeSyncFlag, std::optional<std::string>& messageFromQueue);
    // The same, as one optional.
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
    std::string m_CompetitionName;
    std::string m_UniqueIDUs;
    std::string m_DisplayNameUs;
    std::string m_UniqueIDThem;
    std::string m_DisplayNameThem;
    std::int32_t m_RankThem = 1;
    bool m_PairedAsHostUseCPUClient = false;
    bool m_GameSpecificBoolThem = false;
    std::string m_GameSpecificStringThem;
    std::string m_ChainServerIP;
    std::int32_t m_ChainServerPort = 0;
    RandomSimple::RandomSimpleSeed m_RandomSeedOnClientOnInitialPairing;
    std::deque<std::string> m_MessagesReceivedFromPaired;
};

}  // namespace zp
