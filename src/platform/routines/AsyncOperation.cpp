#include "platform/routines/AsyncOperation.h"

#include <cmath>

namespace zp {

void AsyncOperation::AddCompletedCallback(CompletedCallback callback) {
    if (!callback) {
        return;
    }
    if (m_Done) {
        callback(*this);
        return;
    }
    m_Callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (m_Done || !std::isfinite(progress)) {
        return;
    }
    progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    if (progress > m_Progress) {
        m_Progress = progress;
    }
}

void AsyncOperation::Complete() {
    if (m_Done) {
        return;
    }
    m_Done = true;
    m_Progress = 1.0f;
    // Callbacks may add callbacks or drop the last reference elsewhere; work on our own list.
    std::vector<CompletedCallback> callbacks;
    callbacks.swap(m_Callbacks);
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

}  // namespace zp
