// The recorded results of online matches over SQLite (a table of its own in the lobby's database
// file): one row per pairing, with the result kind, the winner's and loser's ids (0 when the kind
// names none) and the time it was recorded. A second result for the same pairing is not recorded.
// Statements are prepared with bound parameters. Shared by the game server's and the chain
// servers' cores, each on its own thread: thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace zp {

class MatchResultStore {
public:
    using AccountId = std::int64_t;

    struct Result {
        std::string m_Pairing;
        std::string m_Kind;
        AccountId m_Winner = 0;
        AccountId m_Loser = 0;
        // Seconds since 1970 (UTC).
        std::int64_t m_Time = 0;
    };

    // Opens (creating when absent) the database; nothing, with the reason in error, when it cannot.
    static std::unique_ptr<MatchResultStore> Open(const std::string& path, std::string& error);
    ~MatchResultStore();
    MatchResultStore(const MatchResultStore&) = delete;
    MatchResultStore& operator=(const MatchResultStore&) = delete;

    // False when the pairing already has a result or the database fails.
    bool Record(const Result& result);
    // Every result, oldest first.
    std::vector<Result> List();

private:
    MatchResultStore() = default;

    std::mutex m_Mutex;
    sqlite3* m_Db = nullptr;
};

}  // namespace zp
