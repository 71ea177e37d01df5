// An operation that completes over several frames (a scene load, a release of unused assets):
// polled for progress and done, awaited by routines (co_await), or given a completion
// callback. The producer drives it with SetProgress and Complete. Shared between producer and
// waiters through std::shared_ptr; main thread only.
#pragma once

#include <functional>
#include <vector>

namespace zp {

class AsyncOperation {
public:
    using CompletedCallback = std::function<void(AsyncOperation&)>;

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    // 0 to 1; 1 once done.
    float GetProgress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }

    // Called once when the operation completes; at once when it is already done.
    void AddCompletedCallback(CompletedCallback callback);

    // Producer side. Progress is clamped to [0, 1] and never moves backwards.
    void SetProgress(float progress);
    // Marks the operation done (progress 1) and calls the completion callbacks, once.
    void Complete();

private:
    float m_Progress = 0.0f;
    bool m_Done = false;
    std::vector<CompletedCallback> m_Callbacks;
};

}  // namespace zp
