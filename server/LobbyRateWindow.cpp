/*
 * Keeps the times of past events per key and counts those still inside a window. Times must be
 * added in rising order, because Take and Prune discard expired ones from the front and stop at
 * the first that is still inside.
 */
#include "LobbyRateWindow.h"

namespace zp {

std::size_t LobbyRateWindow::Count(const std::string& key, double windowSeconds, double now) {
    const auto found = m_Events.find(key);
    if (found == m_Events.end()) {
        return 0;
    }
    std::size_t count = 0;
    for (const double at : found->second) {
        // An event exactly windowSeconds old is out: with a window of 3600, one at 0 stops
        // counting at 3600.
        count += now - at < windowSeconds ? 1 : 0;
    }
    return count;
}

bool LobbyRateWindow::Take(const std::string& key, std::size_t limit, double windowSeconds, double now) {
    if (!IsUnder(key, limit, windowSeconds, now)) {
        return false;
    }
    std::deque<double>& events = m_Events[key];
    // Events are added in time order: those that have left this window go first.
    while (!events.empty() && now - events.front() >= windowSeconds) {
        events.pop_front();
    }
    events.push_back(now);
    return true;
}

// Pass the longest window in use, or events still needed for it are lost.
void LobbyRateWindow::Prune(double windowSeconds, double now) {
    for (auto it = m_Events.begin(); it != m_Events.end();) {
        std::deque<double>& events = it->second;
        while (!events.empty() && now - events.front() >= windowSeconds) {
            events.pop_front();
        }
        it = events.empty() ? m_Events.erase(it) : std::next(it);
    }
}

}  // namespace zp
