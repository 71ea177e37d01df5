/*
 * Hooks on the main thread record the frame's number, start time and current step in atomics, and
 * a second thread polls them. When a frame runs past the time-out, that thread leaves a text in
 * m_PendingReport under the mutex. FrameReturned, back on the main thread, takes the text and
 * passes it to the report function.
 */
#include "platform/runtime/FrameWatchdog.h"

#include "platform/time/Time.h"

#include <fmt/format.h>

namespace zp {

namespace {

std::int64_t NowTicks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

FrameWatchdog::FrameWatchdog(Runtime& runtime, Report report, double timeoutSeconds)
    : m_Runtime(runtime),
      m_Report(std::move(report)),
      m_Timeout(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(timeoutSeconds))) {
    // The frame starts with the input step and has returned after drawing; a report waiting from
    // the last frame goes out at the next frame's start at the latest.
    m_Hooks.push_back(m_Runtime.AddHook(Runtime::EHook::eInput, [this] {
        FrameReturned();
        m_FrameNumber.store(Time::GetFrameCount());
        m_FrameStartTicks.store(NowTicks());
        // Set after the number and start time, so a watcher that sees this store also sees this
        // frame's values.
        m_InFrame.store(true);
        MarkStep(EStep::eInput);
    }));
    m_Hooks.push_back(
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [this] { MarkStep(EStep::eServiceStep); }));
    m_Hooks.push_back(m_Runtime.AddHook(Runtime::EHook::eAnimation, [this] { MarkStep(EStep::eAnimation); }));
    m_Hooks.push_back(m_Runtime.AddHook(Runtime::EHook::eDraw, [this] {
        MarkStep(EStep::eDraw);
        // The frame is no longer timed from here, so the pacing sleep at its end does not count as
        // a stall.
        m_InFrame.store(false);
        FrameReturned();
    }));
    m_Thread = std::thread([this] { Watch(); });
}

FrameWatchdog::~FrameWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    // Joined before the members go, because Watch uses them until it returns.
    m_Thread.join();
    for (Runtime::HookId id : m_Hooks) {
        m_Runtime.RemoveHook(id);
    }
}

void FrameWatchdog::Stall(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A mark stays until the next hook sets another, so each text names the work between two marks,
// not just the hook itself.
const char* FrameWatchdog::StepName(EStep step) {
    switch (step) {
        case EStep::eBetweenFrames:
            return "between frames";
        case EStep::eInput:
            return "input, scene loads or the root object's service step";
        case EStep::eServiceStep:
            return "the components' update, routines or animation";
        case EStep::eAnimation:
            return "the late step, destruction or drawing";
        case EStep::eDraw:
            return "end-of-frame routines";
    }
    return "unknown";
}

void FrameWatchdog::MarkStep(EStep step) {
    m_Step.store(static_cast<int>(step));
}

void FrameWatchdog::FrameReturned() {
    std::optional<std::string> report;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Taken out under the lock but reported after it is released, so a slow report function
        // does not hold up the watcher.
        report.swap(m_PendingReport);
    }
    if (report) {
        ++m_ReportCount;
        if (m_Report) {
            m_Report(*report);
        }
    }
}

void FrameWatchdog::Watch() {
    // A tenth of the time-out, at least 1 ms: 5 s gives a check about every 500 ms.
    const auto poll =
        std::max(m_Timeout / 10, std::chrono::steady_clock::duration(std::chrono::milliseconds(1)));
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stopping) {
        // Waiting releases the mutex, which lets FrameReturned and the destructor in. An early
        // wake-up is harmless, as everything is checked again.
        m_Wake.wait_for(lock, poll);
        if (m_Stopping || !m_InFrame.load()) {
            continue;
        }
        const int frame = m_FrameNumber.load();
        const auto stalled = std::chrono::steady_clock::duration(NowTicks() - m_FrameStartTicks.load());
        if (stalled < m_Timeout || frame == m_ReportedFrame) {
            continue;
        }
        m_ReportedFrame = frame;
        // Measured at detection, while the frame is still stuck: with a 5 s time-out, a 20 s stall
        // reads as roughly 5000 to 5500 ms.
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(stalled).count();
        m_PendingReport = fmt::format(
            "Application not responding: frame {} did not return within {} ms\n"
            "main thread: in {}\n"
            "stalled for: {} ms",
            frame, std::chrono::duration_cast<std::chrono::milliseconds>(m_Timeout).count(),
            StepName(static_cast<EStep>(m_Step.load())), millis);
    }
}

}  // namespace zp
