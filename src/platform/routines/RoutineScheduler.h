// Runs step routines: each started routine runs at once up to its first wait, then is resumed
// by the frame loop when its wait is met, in two passes per frame: ResumeFramePass (after the
// components' per-frame step) for frame, time, predicate and operation waits, and
// ResumeEndOfFramePass (at the end of the frame) for WaitForEndOfFrame. Routines are resumed
// in the order they were started, each at most once per pass; routines started during a pass
// wait for the next one. Each routine has an owner key (a component) so that all of an
// owner's routines can be stopped together. Stopping frees the coroutine frame at once, or,
// when the routine stops itself while running, as soon as it next suspends.
// Owned by the World; main thread only.
#pragma once

#include "platform/routines/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zp {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine to its first wait. Returns an invalid handle for an empty routine or one
    // that finished without waiting.
    RoutineHandle Start(Routine routine, const void* owner);
    // Returns false when the handle names no live routine.
    bool Stop(RoutineHandle handle);
    void StopAllOwnedBy(const void* owner);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    std::size_t GetCount() const;
    std::size_t GetCountOwnedBy(const void* owner) const;

    void ResumeFramePass();
    void ResumeEndOfFramePass();

private:
    struct Entry {
        std::uint64_t m_Id = 0;
        const void* m_Owner = nullptr;
        Routine m_Routine;
        bool m_Running = false;
        bool m_StopRequested = false;
        bool m_Dead = false;
    };

    enum class EPass { eFrame, eEndOfFrame };

    void ResumePass(EPass pass);
    // Resumes the entry's innermost routine; afterwards frees it if it ended or was stopped.
    void ResumeEntry(Entry& entry);
    bool IsReady(const RoutineWaitState& wait, EPass pass) const;
    void Kill(Entry& entry);
    void Compact();
    Entry* Find(RoutineHandle handle) const;

    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::uint64_t m_NextId = 1;
    int m_PassDepth = 0;
};

}  // namespace zp
