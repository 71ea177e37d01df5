/*
 * Keeps the started routines in a list and resumes the innermost routine of each entry whose wait
 * is met. Ending and stopping both go through Kill, which frees the frame or, for a running entry,
 * leaves a request that ResumeEntry carries out. Compact erases dead entries, but only once
 * m_PassDepth is back at 0, so indexes and Entry references stay good while routines and
 * destructors call back into the scheduler.
 */
#include "platform/routines/RoutineScheduler.h"

#include "platform/routines/RoutineWaits.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace zp {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.IsValid() || routine.IsDone()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->m_Id = m_NextId++;
    entry->m_Owner = owner;
    entry->m_Routine = std::move(routine);
    // The entry is on the heap, so this reference survives m_Entries growing when the routine
    // starts others.
    Entry& added = *entry;
    m_Entries.push_back(std::move(entry));
    RoutineHandle handle{added.m_Id};
    ++m_PassDepth;  // the routine may start or stop others: keep entries in place meanwhile
    ResumeEntry(added);
    --m_PassDepth;
    // Read before Compact, which may delete the entry.
    bool alive = !added.m_Dead;
    if (m_PassDepth == 0) {
        Compact();
    }
    return alive ? handle : RoutineHandle{};
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr) {
        return false;
    }
    Kill(*entry);
    if (m_PassDepth == 0) {
        Compact();
    }
    return true;
}

void RoutineScheduler::StopAllOwnedBy(const void* owner) {
    if (m_Entries.empty()) {
        return;  // the common case: every deactivation and destruction asks
    }
    ++m_PassDepth;
    // The size is read afresh each turn, so a routine that a destructor starts for this owner
    // meanwhile is stopped too.
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& entry = *m_Entries[i];
        if (!entry.m_Dead && entry.m_Owner == owner) {
            Kill(entry);
        }
    }
    --m_PassDepth;
    if (m_PassDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll() {
    ++m_PassDepth;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (!m_Entries[i]->m_Dead) {
            Kill(*m_Entries[i]);
        }
    }
    --m_PassDepth;
    if (m_PassDepth == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    // A routine stopped while running counts as ended from that moment, although Find still
    // returns its entry.
    return entry != nullptr && !entry->m_StopRequested;
}

std::size_t RoutineScheduler::GetCount() const {
    return static_cast<std::size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& entry) {
        return !entry->m_Dead && !entry->m_StopRequested;
    }));
}

std::size_t RoutineScheduler::GetCountOwnedBy(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [owner](const auto& entry) {
            return !entry->m_Dead && !entry->m_StopRequested && entry->m_Owner == owner;
        }));
}

void RoutineScheduler::ResumeFramePass() {
    ResumePass(EPass::eFrame);
}

void RoutineScheduler::ResumeEndOfFramePass() {
    ResumePass(EPass::eEndOfFrame);
}

void RoutineScheduler::ResumePass(EPass pass) {
    ++m_PassDepth;
    // Only the routines that exist now, each once: one that waits again (even for the end of
    // this frame while in the end-of-frame pass) is looked at in the next pass. Waits are
    // checked when their turn comes, so a predicate sees what the routines before it did.
    std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *m_Entries[i];
        if (!entry.m_Dead && !entry.m_StopRequested &&
            IsReady(entry.m_Routine.GetLeaf().promise().m_Wait, pass)) {
            ResumeEntry(entry);
        }
    }
    --m_PassDepth;
    if (m_PassDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::ResumeEntry(Entry& entry) {
    Routine::Handle leaf = entry.m_Routine.GetLeaf();
    // Drops the old predicate and operation; the next co_await arms a state anew.
    leaf.promise().m_Wait = RoutineWaitState{};
    entry.m_Running = true;
    leaf.resume();
    entry.m_Running = false;
    // A leaf that ends goes on into its parent within resume(), so the outermost routine is the
    // one asked here.
    if (entry.m_StopRequested || entry.m_Routine.IsDone()) {
        Kill(entry);
    }
}

bool RoutineScheduler::IsReady(const RoutineWaitState& wait, EPass pass) const {
    using EKind = RoutineWaitState::EKind;
    int frame = Time::GetFrameCount();
    if (wait.m_Kind == EKind::eEndOfFrame) {
        return pass == EPass::eEndOfFrame;
    }
    // A wait armed in frame 10 is first checked in frame 11, so even a wait of 0 seconds skips to
    // the next frame.
    if (pass != EPass::eFrame || frame <= wait.m_FrameArmed) {
        return false;
    }
    switch (wait.m_Kind) {
        case EKind::eNone:
        case EKind::eNextFrame:
            return true;
        case EKind::eGameTime:
            // If the clock adds up ten steps of 0.1, a double holds 0.9999999999999999; without
            // the tolerance a wait of 1 second would take an eleventh step.
            return Time::GetTimeAsDouble() + d_TimeTolerance >= wait.m_Target;
        case EKind::eRealTime:
            return Time::GetRealtimeSinceStartupAsDouble() + d_TimeTolerance >= wait.m_Target;
        case EKind::ePredicate:
            // An empty predicate counts as met, since calling an empty std::function throws.
            return !wait.m_Predicate || wait.m_Predicate() == wait.m_ResumeWhen;
        case EKind::eOperation:
            return !wait.m_Operation || wait.m_Operation->IsDone();
        case EKind::eEndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::Kill(Entry& entry) {
    if (entry.m_Dead) {
        return;
    }
    // A coroutine frame must not be destroyed while its code is executing, so the stop is only
    // noted here.
    if (entry.m_Running) {
        entry.m_StopRequested = true;
        return;
    }
    entry.m_Dead = true;
    // Freeing the frame runs the locals' destructors, which may start or stop routines: the
    // entry is already dead, and entries stay in place until the outermost call compacts.
    ++m_PassDepth;
    // Moved out first, so the entry holds no handle while destructors run. Freeing the outer frame
    // also frees an awaited sub-routine, which the awaiter inside that frame owns.
    Routine doomed = std::move(entry.m_Routine);
    doomed = Routine{};
    --m_PassDepth;
}

void RoutineScheduler::Compact() {
    std::erase_if(m_Entries, [](const auto& entry) { return entry->m_Dead; });
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle.IsValid()) {
        return nullptr;
    }
    for (const auto& entry : m_Entries) {
        if (entry->m_Id == handle.m_Id && !entry->m_Dead) {
            return entry.get();
        }
    }
    return nullptr;
}

}  // namespace zp
