#include "profile/device/Stats.h"

#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "platform/log/Log.h"

#include <utility>

namespace zp {

void Stats::SetEnabledStatus(EStatsStatus status) {
    m_StatsStatusCurrent = status;
    if (status == EStatsStatus::eDisabled) {
        ClearPendingStats();
    }
}

void Stats::SetDisableOverride(EStatsDisableOverrides_BitsField bit, bool setFlag) {
    // Switching statistics off drops what waits; switching back on keeps what was queued since,
    // so a consent change recorded just before it is cleared still goes out.
    if (setFlag) {
        // The bit first, so that no event recorded on another thread slips in after the clear.
        m_StatsDisableOverride_BitField |= bit;
        ClearPendingStats();
    } else {
        m_StatsDisableOverride_BitField &= ~static_cast<std::int32_t>(bit);
    }
}

bool Stats::GetStatsDisabled() const {
    return m_StatsStatusCurrent != EStatsStatus::eEnabled || m_StatsDisableOverride_BitField != 0;
}

void Stats::ClearPendingStats() {
    const std::lock_guard<std::mutex> lock(m_PendingMutex);
    m_StatEventsPending.reset();
    m_OverflowReported = false;
}

bool Stats::GetClearToSendToServer() const {
    return m_StatsStarted && Engine::AreWeOnTheMainThread() &&
           Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous);
}

bool Stats::RecordEvent(const std::string& eventName, const std::string& parameterKey,
                        const std::string& parameterValue, StatSendCallback callback) {
    if (GetStatsDisabled()) {
        return false;
    }
    std::vector<StatEventParameter> parameters{StatEventParameter(parameterKey, parameterValue)};
    return Record(eventName, std::move(parameters), std::move(callback));
}

bool Stats::RecordEvent(const std::string& eventName, StatSendCallback callback) {
    if (GetStatsDisabled()) {
        return false;
    }
    return Record(eventName, std::nullopt, std::move(callback));
}

bool Stats::RecordEvent(const std::string& eventName, std::span<const std::string> parameterKeys,
                        std::span<const std::string> parameterValues, StatSendCallback callback) {
    if (GetStatsDisabled()) {
        return false;
    }
    std::vector<StatEventParameter> parameters;
    const std::size_t count = std::min(parameterKeys.size(), parameterValues.size());
    parameters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        parameters.emplace_back(parameterKeys[i], parameterValues[i]);
    }
    return Record(eventName, std::move(parameters), std::move(callback));
}

bool Stats::Record(const std::string& eventName, std::optional<std::vector<StatEventParameter>> parameters,
                   StatSendCallback callback) {
    // Without a lobby there is nobody to send through, so the event waits like an offline one.
    if (Engine::ms_NetworkLobby != nullptr && GetClearToSendToServer()) {
        Send(StatEvents{eventName, std::move(parameters), std::move(callback)});
        return true;
    }
    return AddToStatEventsPending(eventName, std::move(parameters), std::move(callback));
}

bool Stats::AddToStatEventsPending(const std::string& eventName,
                                   std::optional<std::vector<StatEventParameter>> parameters,
                                   StatSendCallback callback) {
    bool firstDrop = false;
    {
        const std::lock_guard<std::mutex> lock(m_PendingMutex);
        if (!m_StatEventsPending) {
            m_StatEventsPending.emplace();
        }
        if (m_StatEventsPending->size() < d_MaxPendingEvents) {
            m_StatEventsPending->push_back(StatEvents{eventName, std::move(parameters), std::move(callback)});
            return true;
        }
        firstDrop = !m_OverflowReported;
        m_OverflowReported = true;
    }
    if (firstDrop) {
        Log::Warning(
            "Stats: " + std::to_string(d_MaxPendingEvents) +
            " events wait to be sent; dropping new events until the queue drains (first dropped: \"" +
            eventName + "\")");
    }
    return false;
}

void Stats::Tick() {
    if (m_StatsStatusCurrent != EStatsStatus::eEnabled || m_StatsDisableOverride_BitField != 0 ||
        GetNumPending() == 0 || Engine::ms_NetworkLobby == nullptr) {
        return;
    }
    const float now = Engine::ms_TimeUpdateStartTimeReal;
    if (!(now > m_StatPendingNextSendTimeReal)) {
        return;
    }
    m_StatPendingNextSendTimeReal = now + d_PendingSendGapInSeconds;
    if (!GetClearToSendToServer()) {
        return;
    }
    std::optional<StatEvents> event;
    {
        const std::lock_guard<std::mutex> lock(m_PendingMutex);
        // Another thread may have cleared the queue since the check above.
        if (!m_StatEventsPending || m_StatEventsPending->empty()) {
            return;
        }
        event.emplace(std::move(m_StatEventsPending->front()));
        m_StatEventsPending->pop_front();
        m_OverflowReported = false;
    }
    // Sent outside the lock: the upload may call back into the recorder.
    Send(*event);
}

std::size_t Stats::GetNumPending() const {
    const std::lock_guard<std::mutex> lock(m_PendingMutex);
    return m_StatEventsPending ? m_StatEventsPending->size() : 0;
}

bool Stats::HasPendingQueue() const {
    const std::lock_guard<std::mutex> lock(m_PendingMutex);
    return m_StatEventsPending.has_value();
}

void Stats::Send(const StatEvents& event) {
    // An upload that did not arrive goes back into the queue of the one recorder, to be sent again; its
    // sender hears false only when the event cannot wait there.
    StatSendCallback requeueOnFailure = [event](bool sent) {
        if (sent) {
            if (event.m_SentCallback) {
                event.m_SentCallback(true);
            }
            return;
        }
        const bool queued = Engine::ms_Stats && !Engine::ms_Stats->GetStatsDisabled() &&
                            Engine::ms_Stats->AddToStatEventsPending(
                                event.m_EventName, event.m_EventParameters, event.m_SentCallback);
        if (!queued && event.m_SentCallback) {
            event.m_SentCallback(false);
        }
    };
    Engine::GetServices().StatsSendHttp(
        event.m_EventName, event.m_EventParameters ? &*event.m_EventParameters : nullptr, requeueOnFailure);
}

}  // namespace zp
