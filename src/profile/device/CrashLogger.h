// Significant events (lobby table requests, network messages in and out) kept per kind, the last
// 101 of each, and posted line by line to the server's crash-log page on demand. Held by the root
// object as Engine::ms_CrashLogger, made only while crash logging is switched on; its history is
// never cleared. Secrets never enter the history: a field holding the player's password hash,
// salt or restore PIN, a field after a secret's name, or one shaped like a key, hash or token is
// stored as "<redacted>". Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

class CrashLogger {
public:
    // A queue already holding more than this drops its oldest line before the next is added.
    static constexpr std::size_t d_MaxLinesBeforeAdding = 100;
    static constexpr std::string_view d_NoFields = "NONE";
    static constexpr std::string_view d_Redacted = "<redacted>";

    CrashLogger() = default;

    // Appends one line to the kind's queue: no fields store "NONE"; a maximum of 0 or more keeps
    // only that many leading fields (a negative maximum keeps all).
    void AddSignificantEvent(const std::string& kindName, const std::string& informationText,
                             std::span<const std::string> fields, int maxFieldsToStore);
    // Posts every kept line, kinds in the order they first appeared, oldest line first; nothing
    // without a lobby. The history stays.
    void SendCrashLogToServer(const std::string& uniqueId, const std::string& crashReason);

    // "{info}${milliseconds}$Dev:{device}$" and the fields joined by "$".
    static std::string BuildEntryLine(std::string_view informationText, std::int64_t millisecondsSince2024,
                                      std::string_view deviceKind, std::span<const std::string> fields);
    static std::string BuildUploadText(std::string_view dateText, std::string_view uniqueId,
                                       std::string_view crashReason, std::string_view kindName,
                                       std::string_view line);
    // The field as it may be stored: secrets are replaced. previousField names what it holds, if
    // the message names its fields.
    static std::string RedactSecret(std::string_view field, std::string_view previousField);

    const std::vector<std::pair<std::string, std::deque<std::string>>>& GetHistory() const {
        return m_TypeToFieldsQueueLookupTable;
    }

private:
    std::vector<std::pair<std::string, std::deque<std::string>>> m_TypeToFieldsQueueLookupTable;
};

}  // namespace zp
