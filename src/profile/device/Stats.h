// The statistics recorder: named events with optional key/value parameters, sent at once through
// the lobby's upload when sending is clear, else queued (at most 100) and drained one every 2 s.
// The root object owns the one instance (Engine::ms_Stats), enables it at start-up and ticks it
// first in its service step. Main thread; an event recorded on another thread is only queued,
// so the queue (and its overflow note) is guarded by a lock.
#pragma once

#include "app/utils/StatEventParameter.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zp {

class Stats {
public:
    enum class EStatsStatus { eNotSet = 0, eEnabled = 1, eDisabled = 2 };
    enum EStatsDisableOverrides_BitsField : std::int32_t {
        eDisabledByLobbyServer = 1,
        eDisabledByConsentSettings = 2,
    };

    // One queued event. No parameters is an empty optional (the upload gets no array at all).
    struct StatEvents {
        std::string m_EventName;
        std::optional<std::vector<StatEventParameter>> m_EventParameters;
        StatSendCallback m_SentCallback;
    };

    static constexpr std::size_t d_MaxPendingEvents = 100;
    static constexpr float d_PendingSendGapInSeconds = 2.0f;

    Stats() = default;
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    void SetEnabledStatus(EStatsStatus status);
    void SetDisableOverride(EStatsDisableOverrides_BitsField bit, bool setFlag);
    void StartStats() { m_StatsStarted = true; }
    bool GetStatsDisabled() const;
    void ClearPendingStats();
    bool GetClearToSendToServer() const;

    // Each returns true when the event was sent or queued, false when statistics are off or the
    // queue was full and the event was dropped (the first drop of a full spell is also logged).
    bool RecordEvent(const std::string& eventName, const std::string& parameterKey,
                     const std::string& parameterValue, StatSendCallback callback = {});
    bool RecordEvent(const std::string& eventName, StatSendCallback callback = {});
    // One parameter per key, paired by index; keys without a value are not sent.
    bool RecordEvent(const std::string& eventName, std::span<const std::string> parameterKeys,
                     std::span<const std::string> parameterValues, StatSendCallback callback = {});

    // Queues the event; false when the queue already held 100 and the event was dropped.
    bool AddToStatEventsPending(const std::string& eventName,
                                std::optional<std::vector<StatEventParameter>> parameters,
                                StatSendCallback callback);

    // Once per frame: sends the oldest queued event when 2 s have passed since the last attempt.
    void Tick();

    EStatsStatus GetEnabledStatus() const { return m_StatsStatusCurrent; }
    std::int32_t GetDisableOverrideBits() const { return m_StatsDisableOverride_BitField; }
    // Queued events, oldest first; empty when there is no queue.
    std::size_t GetNumPending() const;
    bool HasPendingQueue() const;
    float GetNextSendTimeReal() const { return m_StatPendingNextSendTimeReal; }

private:
    bool Record(const std::string& eventName, std::optional<std::vector<StatEventParameter>> parameters,
                StatSendCallback callback);
    static void Send(const StatEvents& event);

    // Read by recording threads too, hence atomic.
    std::atomic<bool> m_StatsStarted = false;
    std::atomic<EStatsStatus> m_StatsStatusCurrent = EStatsStatus::eNotSet;
    std::atomic<std::int32_t> m_StatsDisableOverride_BitField = 0;
    mutable std::mutex m_PendingMutex;  // guards m_StatEventsPending and m_OverflowReported
    std::optional<std::deque<StatEvents>> m_StatEventsPending;
    float m_StatPendingNextSendTimeReal = 0.0f;
    bool m_OverflowReported = false;
};

}  // namespace zp
