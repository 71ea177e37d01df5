// Counts of events per key within a sliding window of time (requests per source an hour, wrong PINs
// per name an hour, name checks per connection a second): the lobby asks whether a key is still
// under its limit and records the events it lets through. Kept in memory, so a restart forgets
// them. A plain value owned by LobbyService.
#pragma once

#include <deque>
#include <map>
#include <string>

namespace zp {

class LobbyRateWindow {
public:
    // The events of the key within the last windowSeconds.
    std::size_t Count(const std::string& key, double windowSeconds, double now);
    bool IsUnder(const std::string& key, std::size_t limit, double windowSeconds, double now) {
        return Count(key, windowSeconds, now) < limit;
    }
    void Add(const std::string& key, double now) { m_Events[key].push_back(now); }
    // Records an event when the key is under its limit; false (nothing recorded) otherwise.
    bool Take(const std::string& key, std::size_t limit, double windowSeconds, double now);
    void Forget(const std::string& key) { m_Events.erase(key); }
    // Drops every event older than windowSeconds, and the keys left without any.
    void Prune(double windowSeconds, double now);
    std::size_t GetNumKeys() const { return m_Events.size(); }

private:
    std::map<std::string, std::deque<double>> m_Events;
};

}  // namespace zp
