// First-in first-out queue of input events waiting for the next input update. The input system
// owns one; producers push, the update drains it in order. Main thread only.
#pragma once

#include "platform/input/InputEvent.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace zp {

class InputEventQueue {
public:
    void Push(InputEvent event) { m_Events.push_back(std::move(event)); }
    std::optional<InputEvent> Pop() {
        if (m_Events.empty()) {
            return std::nullopt;
        }
        InputEvent front = std::move(m_Events.front());
        m_Events.pop_front();
        return front;
    }
    std::size_t Size() const { return m_Events.size(); }
    bool IsEmpty() const { return m_Events.empty(); }
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent> m_Events;
};

}  // namespace zp
