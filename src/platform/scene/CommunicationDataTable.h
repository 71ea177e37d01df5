// A one-shot command table: a component posts requests and events under text keys in its own
// step, and its owner's controller polls them key by key with a read that clears. Owned by the
// component that posts (the head-up display, the match camera, the computer opponent's search).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class CommunicationDataTable {
public:
    // Inserts or overwrites: within one step the last write wins.
    void Set(const std::string& key, std::string value);
    // The value posted under key, or nullopt when nothing was posted or it was already read. The
    // key stays in the table with no value, so a second read gives nullopt until it is set again.
    std::optional<std::string> GetOneShot(std::string_view key);
    // Looks without clearing (tests and logs).
    std::optional<std::string> Peek(std::string_view key) const;
    // Withdraws what was posted under key, unread.
    void Erase(std::string_view key);
    void Clear() { m_Table.clear(); }
    bool HasAnyValue() const;

private:
    std::map<std::string, std::optional<std::string>, std::less<>> m_Table;
};

}  // namespace zp
