/*
 * Keeps match results in one SQLite table, with the pairing as primary key so that the first
 * result for a pairing stands. Open creates the file and table when needed and hands back a ready
 * store, or nothing with the reason in error. Record and List share one connection and take the
 * same mutex for their whole run.
 */
#include "MatchResultStore.h"

#include <sqlite3.h>

namespace zp {
namespace {

// How long SQLite keeps retrying a locked database before a call fails as busy.
constexpr int d_BusyTimeoutMs = 5000;
constexpr const char* d_Schema =
    "CREATE TABLE IF NOT EXISTS match_results ("
    " pairing TEXT PRIMARY KEY,"
    " kind TEXT NOT NULL,"
    " winner INTEGER NOT NULL,"
    " loser INTEGER NOT NULL,"
    " recorded_at INTEGER NOT NULL);";

}  // namespace

std::unique_ptr<MatchResultStore> MatchResultStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<MatchResultStore> store(new MatchResultStore());
    // Each server thread goes through the store's own lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open can still leave a handle, which supplies the message here and is closed by the
    // store's destructor on return; it is null only when memory ran out.
    if (sqlite3_open_v2(path.c_str(), &store->m_Db, flags, nullptr) != SQLITE_OK) {
        error = std::string("cannot open the results database: ") +
                (store->m_Db != nullptr ? sqlite3_errmsg(store->m_Db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(store->m_Db, d_BusyTimeoutMs);
    if (sqlite3_exec(store->m_Db, d_Schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare the results table: ") + sqlite3_errmsg(store->m_Db);
        return nullptr;
    }
    return store;
}

MatchResultStore::~MatchResultStore() {
    // Closing needs every statement finalized, which Record and List do before they return. A null
    // handle is a harmless no-op.
    sqlite3_close(m_Db);
}

// True only when a new row was written; a pairing that already has a result gives false, as does a
// database error.
bool MatchResultStore::Record(const Result& result) {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Db,
                           "INSERT OR IGNORE INTO match_results (pairing, kind, winner, loser, recorded_at) "
                           "VALUES (?, ?, ?, ?, ?);",
                           -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool bound =
        sqlite3_bind_text(statement, 1, result.m_Pairing.data(), static_cast<int>(result.m_Pairing.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_text(statement, 2, result.m_Kind.data(), static_cast<int>(result.m_Kind.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 3, result.m_Winner) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 4, result.m_Loser) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 5, result.m_Time) == SQLITE_OK;
    // A failed bind skips the step, but the statement is still finalized below.
    const bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    // An ignored duplicate also ends in SQLITE_DONE, so the change count tells the two apart: 1
    // for a new row, 0 for a duplicate. The count belongs to the connection, so it must be read
    // under the lock.
    return done && sqlite3_changes(m_Db) == 1;
}

// Returns rows in the order they were inserted, or an empty list when the query cannot be
// prepared.
std::vector<MatchResultStore::Result> MatchResultStore::List() {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<Result> results;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Db,
                           "SELECT pairing, kind, winner, loser, recorded_at FROM match_results "
                           "ORDER BY rowid;",
                           -1, &statement, nullptr) != SQLITE_OK) {
        return results;
    }
    // Copies the text at once, because SQLite's pointer is valid only until the next step or
    // finalize; NULL becomes an empty string.
    const auto text = [statement](int column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        results.push_back({text(0), text(1), sqlite3_column_int64(statement, 2),
                           sqlite3_column_int64(statement, 3), sqlite3_column_int64(statement, 4)});
    }
    sqlite3_finalize(statement);
    return results;
}

}  // namespace zp
