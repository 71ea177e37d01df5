// Watches the frame loop from a thread of its own: a frame that has not returned within the
// time-out (5 s, as the platform's not-responding rule) is reported once, with a text saying
// which frame stalled, where, for how long, and the main thread's last steps. The report is made
// on the main thread as soon as the stalled frame returns (the services that send it, HTTP above
// all, are main-thread only). Made over a Runtime and destroyed before it; the report function is
// called on the main thread only.
#pragma once

#include "platform/runtime/Runtime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zp {

class FrameWatchdog {
public:
    static constexpr double d_DefaultTimeoutSeconds = 5.0;
    using Report = std::function<void(const std::string& stackTrace)>;

    FrameWatchdog(Runtime& runtime, Report report, double timeoutSeconds = d_DefaultTimeoutSeconds);
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;
    ~FrameWatchdog();

    // Reports made since the start.
    int GetReportCount() const { return m_ReportCount; }

    // Blocks the calling (main) thread for the given time: a stalled frame on purpose.
    static void Stall(double seconds);

private:
    enum class EStep : int { eBetweenFrames = 0, eInput = 1, eServiceStep = 2, eAnimation = 3, eDraw = 4 };
    static const char* StepName(EStep step);

    void MarkStep(EStep step);
    void FrameReturned();
    void Watch();

    Runtime& m_Runtime;
    Report m_Report;
    std::chrono::steady_clock::duration m_Timeout;
    std::vector<Runtime::HookId> m_Hooks;

    // Written by the main thread, read by the watcher.
    std::atomic<std::int64_t> m_FrameStartTicks{0};
    std::atomic<int> m_FrameNumber{0};
    std::atomic<int> m_Step{0};
    std::atomic<bool> m_InFrame{false};

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    int m_ReportedFrame = -1;
    std::optional<std::string> m_PendingReport;  // made by the watcher, sent by the main thread
    int m_ReportCount = 0;
    std::thread m_Thread;
};

}  // namespace zp
