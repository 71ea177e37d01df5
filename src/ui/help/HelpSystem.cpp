/*
 * Schedules help messages by name, one at a time. Init loads the table and the showings left, and
 * until it has run every request is ignored because no name is known. Trigger either shows a help
 * at once or queues it, and Tick later shows queued ones when their time has come. Both go through
 * Show, which calls the help's handler and, on success, marks it active and spends one showing.
 * HelpEndedCallback closes the cycle by freeing the slot and starting the gap.
 */
#include "ui/help/HelpSystem.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "profile/store/PersistentDataContainer.h"

#include <algorithm>
#include <utility>

namespace zp {

HelpSystem::HelpMessageInfo::HelpMessageInfo(std::string messageTypeName, int repeatCount,
                                             float triggerDelayInSeconds, HelpHandler specialisedHandler)
    : MessageTypeName(std::move(messageTypeName)),
      RepeatCount(repeatCount),
      TriggerDelayInSeconds(triggerDelayInSeconds),
      SpecialisedHandler(std::move(specialisedHandler)) {}

// The delay becomes a fixed point in time on the clock that Now reads: asked for at 10.0 with a
// delay of 0.5, the request falls due after 10.5.
HelpSystem::HelpMessagePendingInfo::HelpMessagePendingInfo(int helpMessageDataIndex,
                                                           std::string triggerSpecificDataStr, float delayInSeconds)
    : HelpMessageDataIndex(helpMessageDataIndex),
      HelpMessageTriggerSpecificDataStr(std::move(triggerSpecificDataStr)),
      TriggerTime(Engine::ms_TimeUpdateStartTime + delayInSeconds) {}

float HelpSystem::Now() {
    return Engine::ms_TimeUpdateStartTime;
}

void HelpSystem::Init() {
    m_HelpMessages_Counts.clear();
    m_HelpMessages_PendingList.clear();
    m_HelpMessageInfos = GetHelpMessageInfos();
    m_HelpCurrentlyActive = false;
    m_HelpCurrentlyActiveTypeStr.clear();
    m_TriggerEnabledFlag = true;
    // Trigger and Tick both need a time strictly later than this, so nothing shows while the clock
    // still reads the same value.
    m_HelpNextAvailableTriggerTime = Now();
    PersistentDataContainer* profile = Engine::ms_PersistentDataContainer.get();
    for (const HelpMessageInfo& info : m_HelpMessageInfos) {
        // Without a profile the count stays 0, so only forced requests get through.
        int count = 0;
        if (profile != nullptr) {
            profile->SetPersistentDataFieldPostInit(PersistentDataContainer::PersistentDataCheckSumEntry(
                d_PersistentDataThread, info.MessageTypeName,
                std::string(PersistentDataContainer::PersistentDataCheckSumEntry::d_TypeInt),
                std::to_string(info.RepeatCount), false));
            // Uses the same thread, name and -1 as the SetInt call in HelpRepeatCountDecrement, so
            // the count stored there is the one read here.
            count = profile->GetInt(d_PersistentDataThread, info.MessageTypeName, -1);
        }
        m_HelpMessages_Counts.emplace(info.MessageTypeName, count);
    }
    m_Initialised = true;
}

void HelpSystem::Clear() {
    m_HelpMessages_PendingList.clear();
    m_HelpCurrentlyActive = false;
    m_HelpNextAvailableTriggerTime = Now();
}

void HelpSystem::Trigger(const std::string& helpMessageTypeStr, const std::string& triggerSpecificDataStr,
                         bool forceFlag) {
    // The active name is not erased when a help ends, so it counts only together with the active
    // flag.
    if (!m_TriggerEnabledFlag || (m_HelpCurrentlyActive && m_HelpCurrentlyActiveTypeStr == helpMessageTypeStr)) {
        return;
    }
    const auto count = m_HelpMessages_Counts.find(helpMessageTypeStr);
    // Forcing gets past a used-up count but not past an unknown name.
    if (count == m_HelpMessages_Counts.end() || (count->second <= 0 && !forceFlag)) {
        return;
    }
    const auto sameName = [this, &helpMessageTypeStr](const HelpMessagePendingInfo& pending) {
        return m_HelpMessageInfos[static_cast<std::size_t>(pending.HelpMessageDataIndex)].MessageTypeName ==
               helpMessageTypeStr;
    };
    if (std::any_of(m_HelpMessages_PendingList.begin(), m_HelpMessages_PendingList.end(), sameName)) {
        return;
    }
    const auto info = std::find_if(m_HelpMessageInfos.begin(), m_HelpMessageInfos.end(),
                                   [&helpMessageTypeStr](const HelpMessageInfo& i) {
                                       return i.MessageTypeName == helpMessageTypeStr;
                                   });
    if (info == m_HelpMessageInfos.end()) {
        return;
    }
    const int index = static_cast<int>(info - m_HelpMessageInfos.begin());
    // Shown at once, a request never enters the list; if its handler refuses, it is dropped and
    // not tried again. A help without delay that is blocked by another help or the gap is queued
    // below, due as soon as the clock moves on.
    if (info->TriggerDelayInSeconds <= 0.0f && !m_HelpCurrentlyActive && Now() > m_HelpNextAvailableTriggerTime) {
        Show(index, triggerSpecificDataStr);
        return;
    }
    m_HelpMessages_PendingList.emplace_back(index, triggerSpecificDataStr, info->TriggerDelayInSeconds);
}

void HelpSystem::Tick() {
    const float now = Now();
    // Runs from the back, so erasing an entry does not shift those still to be visited. The test
    // comes before the decrement, which lets an empty list end the loop at once.
    for (std::size_t i = m_HelpMessages_PendingList.size(); i-- > 0;) {
        const HelpMessagePendingInfo& pending = m_HelpMessages_PendingList[i];
        // Checked anew for each entry: once one help shows, the active flag holds back the rest,
        // while a refused one lets the next older request have its turn.
        if (pending.TriggerTime >= now || m_HelpCurrentlyActive || now <= m_HelpNextAvailableTriggerTime) {
            continue;
        }
        // Taken out first: the handler may ask for helps and so change the list.
        const HelpMessagePendingInfo due = pending;
        m_HelpMessages_PendingList.erase(m_HelpMessages_PendingList.begin() + static_cast<std::ptrdiff_t>(i));
        Show(due.HelpMessageDataIndex, due.HelpMessageTriggerSpecificDataStr);
        // The handler may have shortened the list, for instance through Clear. With three entries
        // and i at 2, the erase leaves two, i stays 2 and the next pass reads entry 1; with an
        // emptied list i becomes 0 and the loop ends.
        i = std::min(i, m_HelpMessages_PendingList.size());
    }
}

void HelpSystem::Show(int helpIndex, const std::string& triggerSpecificDataStr) {
    const HelpMessageInfo& info = m_HelpMessageInfos[static_cast<std::size_t>(helpIndex)];
    // A missing handler or a refusal leaves the count and the active flag untouched. The callback
    // captures this object, which must outlive the help on the screen.
    if (!info.SpecialisedHandler ||
        !info.SpecialisedHandler(info, triggerSpecificDataStr, [this] { HelpEndedCallback(); })) {
        return;
    }
    // Set only after the handler has returned, so the ended callback has to come later than that.
    m_HelpCurrentlyActive = true;
    m_HelpCurrentlyActiveTypeStr = info.MessageTypeName;
    HelpRepeatCountDecrement(info.MessageTypeName);
}

void HelpSystem::HelpEndedCallback() {
    m_HelpCurrentlyActive = false;
    // Dismissed at 10.0, the next help can start once the clock is past 12.0; queued requests wait
    // in the list.
    m_HelpNextAvailableTriggerTime = Now() + d_GapAfterHelpInSeconds;
}

void HelpSystem::HelpRepeatCountDecrement(const std::string& helpMessageTypeStr) {
    const auto count = m_HelpMessages_Counts.find(helpMessageTypeStr);
    // A forced help with nothing left stays at 0 and is not written to the profile.
    if (count == m_HelpMessages_Counts.end() || count->second <= 0) {
        return;
    }
    --count->second;
    if (PersistentDataContainer* profile = Engine::ms_PersistentDataContainer.get()) {
        // A failed write is only logged; the lower count in the map still holds for this run.
        if (!profile->SetInt(d_PersistentDataThread, helpMessageTypeStr, -1, count->second)) {
            Log::Warning("HelpSystem: the showings left of " + helpMessageTypeStr + " were not stored");
        }
    }
}

int HelpSystem::GetRepeatCount(const std::string& helpMessageTypeStr) const {
    const auto count = m_HelpMessages_Counts.find(helpMessageTypeStr);
    return count == m_HelpMessages_Counts.end() ? -1 : count->second;
}

}  // namespace zp
