/*
 * Keeps preferences in a SQLite table of key, type tag and value, through one connection and a set
 * of statements prepared once and reused. Open runs Initialise, which must succeed before a read
 * or write since it prepares those statements. ReadValue steps the select, while ApplyChanges
 * wraps a whole change set in one transaction and rolls it back on failure. Connection and
 * statements are shared with no lock here, so calls rely on the base store's lock.
 */
#include "platform/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>

namespace zp {

namespace {

constexpr int d_SchemaVersion = 1;
// These tags are stored in each row; renumbering them would make existing rows read as another
// type or as unknown.
constexpr int d_TypeText = 1;
constexpr int d_TypeInt = 2;
constexpr int d_TypeFloat = 3;
constexpr int d_BusyTimeoutMs = 5000;

// An empty view may have a null pointer, which SQLite would bind as NULL rather than "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
    // step. StatementReset drops the binding before the caller's text goes.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// Resets and unbinds a statement when leaving scope, whatever the path.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~StatementReset() {
        // A select left standing on a row would keep its read transaction open, so the reset
        // matters for reads as well as for reuse.
        sqlite3_reset(m_Statement);
        sqlite3_clear_bindings(m_Statement);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* m_Statement;
};

}  // namespace

SqlitePrefStore::OpenResult SqlitePrefStore::Open(const std::filesystem::path& file) {
    OpenResult result;
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(file));
    if (!store->Initialise(result.m_Error)) {
        result.m_Error = "cannot open preference store " + file.string() + ": " + result.m_Error;
        // The half-opened store is destroyed on this return, which releases whatever Initialise
        // had got as far as opening.
        return result;
    }
    result.m_Store = std::move(store);
    return result;
}

SqlitePrefStore::~SqlitePrefStore() {
    for (sqlite3_stmt* statement :
         {m_Select, m_Upsert, m_Delete, m_DeleteAll, m_Begin, m_Commit, m_Rollback}) {
        // Finalizing a null statement does nothing. Statements go before the connection, because
        // sqlite3_close refuses to close while one remains.
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_Db);
}

std::string SqlitePrefStore::ErrorText(const char* what) const {
    std::string text(what);
    text += ": ";
    // SQLite leaves the handle null when it cannot allocate the connection, and then there is no
    // connection to ask for a message.
    text += m_Db != nullptr ? sqlite3_errmsg(m_Db) : "out of memory";
    return text;
}

bool SqlitePrefStore::Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error) {
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText("prepare");
        return false;
    }
    return true;
}

bool SqlitePrefStore::Initialise(std::string& error) {
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own lock on the connection, so two threads must not
    // use it at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(m_Path.c_str(), &m_Db, flags, nullptr) != SQLITE_OK) {
        error = ErrorText("open");
        return false;
    }
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, d_BusyTimeoutMs);

    // journal_mode answers with the mode in force; anything but "wal" means WAL is unavailable.
    sqlite3_stmt* statement = nullptr;
    if (!Prepare("PRAGMA journal_mode=WAL", statement, error)) {
        return false;
    }
    const int step = sqlite3_step(statement);
    const unsigned char* mode = step == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    const bool wal = mode != nullptr && std::strcmp(reinterpret_cast<const char*>(mode), "wal") == 0;
    if (!wal) {
        error = step == SQLITE_ROW ? "WAL journal not available" : ErrorText("journal mode");
    }
    sqlite3_finalize(statement);
    if (!wal) {
        return false;
    }

    if (!Prepare("PRAGMA user_version", statement, error)) {
        return false;
    }
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    // A new database reports 0 and goes on to create the table; 1 is current and skips that; 2 is
    // refused before anything is set up.
    if (version < 0 || version > d_SchemaVersion) {
        error = version < 0 ? ErrorText("read version") : "written by a newer version of the program";
        return false;
    }

    char* message = nullptr;
    // Only a new store is written to: opening one of the current version writes nothing, so a full
    // disk or a busy writer does not stop the game starting.
    const char* setup =
        version == d_SchemaVersion
            ? "PRAGMA synchronous=FULL;"
            : "PRAGMA synchronous=FULL;"
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
              "NULL, value NOT NULL) WITHOUT ROWID;"
              "PRAGMA user_version=1;";
    // The version is set last and each statement commits by itself, so a setup cut short leaves
    // version 0 and the next open runs it again; IF NOT EXISTS lets it pass a table already made.
    // The message is SQLite's memory and goes back through sqlite3_free.
    if (sqlite3_exec(m_Db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error = std::string("set up: ") + (message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }

    // Comes after the setup because preparing a statement that names a missing table fails.
    return Prepare("SELECT type, value FROM prefs WHERE key = ?1", m_Select, error) &&
           Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", m_Upsert, error) &&
           Prepare("DELETE FROM prefs WHERE key = ?1", m_Delete, error) &&
           Prepare("DELETE FROM prefs", m_DeleteAll, error) && Prepare("BEGIN IMMEDIATE", m_Begin, error) &&
           Prepare("COMMIT", m_Commit, error) && Prepare("ROLLBACK", m_Rollback, error);
}

bool SqlitePrefStore::StepDone(sqlite3_stmt* statement, std::string& error) {
    StatementReset reset(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        // The text is fetched before the reset at scope exit, while the connection still holds
        // this step's error.
        error = ErrorText("write");
        return false;
    }
    return true;
}

std::optional<PrefStore::Value> SqlitePrefStore::ReadValue(std::string_view key, std::string& error) const {
    StatementReset reset(m_Select);
    BindText(m_Select, 1, key);
    const int step = sqlite3_step(m_Select);
    if (step == SQLITE_DONE) {
        return std::nullopt;
    }
    if (step != SQLITE_ROW) {
        error = ErrorText("read");
        return std::nullopt;
    }
    switch (sqlite3_column_int(m_Select, 0)) {
        case d_TypeText: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Select, 1));
            const int size = sqlite3_column_bytes(m_Select, 1);
            // The text belongs to SQLite until the statement is reset, so it is copied into the
            // Value before this scope ends.
            return Value::String(
                std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(size)));
        }
        case d_TypeInt:
            return Value::Int(static_cast<int32_t>(sqlite3_column_int64(m_Select, 1)));
        case d_TypeFloat:
            return Value::Float(
                std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(m_Select, 1))));
        default:
            // The base store logs this error, and the key then reads as absent.
            error = "unknown value type under key " + std::string(key);
            return std::nullopt;
    }
}

bool SqlitePrefStore::ApplyChanges(const ChangeSet& changes, std::string& error) {
    // BEGIN IMMEDIATE takes the write lock up front, so another writer is met here, before any
    // change, rather than midway.
    if (!StepDone(m_Begin, error)) {
        return false;
    }
    bool ok = true;
    if (changes.m_ClearAll) {
        ok = StepDone(m_DeleteAll, error);
    }
    for (const Change& change : changes.m_Changes) {
        if (!ok) {
            break;
        }
        if (!change.m_Value) {
            BindText(m_Delete, 1, change.m_Key);
            ok = StepDone(m_Delete, error);
            continue;
        }
        BindText(m_Upsert, 1, change.m_Key);
        const Value& value = *change.m_Value;
        switch (value.m_Type) {
            case Value::EType::eString:
                sqlite3_bind_int(m_Upsert, 2, d_TypeText);
                BindText(m_Upsert, 3, value.m_String);
                break;
            case Value::EType::eInt:
                sqlite3_bind_int(m_Upsert, 2, d_TypeInt);
                sqlite3_bind_int64(m_Upsert, 3, value.m_Int);
                break;
            case Value::EType::eFloat:
                sqlite3_bind_int(m_Upsert, 2, d_TypeFloat);
                // A float is stored as its bit pattern in an integer, so it comes back bit for
                // bit: 1.5f is 0x3FC00000, stored as 1069547520. It also keeps NaN, which SQLite
                // would turn into NULL and the NOT NULL column would reject.
                sqlite3_bind_int64(m_Upsert, 3, std::bit_cast<uint32_t>(value.m_Float));
                break;
        }
        ok = StepDone(m_Upsert, error);
    }
    if (ok && StepDone(m_Commit, error)) {
        return true;
    }
    // A failed COMMIT may leave the transaction open; roll it back so nothing of it is stored.
    if (sqlite3_get_autocommit(m_Db) == 0) {
        // A separate string keeps a rollback error from replacing the one that caused it.
        std::string ignored;
        StepDone(m_Rollback, ignored);
    }
    return false;
}

bool SqlitePrefStore::Flush(std::string& error) {
    // A passive checkpoint copies what it can from the WAL into the database file without waiting
    // for readers or writers, so success does not mean the WAL is empty.
    if (sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
        error = ErrorText("checkpoint");
        return false;
    }
    return true;
}

}  // namespace zp
