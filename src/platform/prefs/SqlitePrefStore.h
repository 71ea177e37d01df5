// The preference store kept in one SQLite file: WAL journal, synchronous FULL, one transaction
// per batch and per single write, so a committed write survives a killed process and a batch is
// stored whole or not at all. Keys and values only ever reach SQL as bound parameters.
// Created with Open, which reports a failure instead of throwing; owned by the root object.
//
// File layout (user_version 1): table prefs(key TEXT PRIMARY KEY, type INTEGER, value);
// type 1 = text, 2 = 32-bit integer, 3 = float stored as its IEEE-754 bit pattern in an integer
// (exact, NaN included).
#pragma once

#include "platform/prefs/PrefStore.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zp {

class SqlitePrefStore : public PrefStore {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePrefStore> m_Store;  // null on failure
        std::string m_Error;                       // why, when m_Store is null
    };

    // Opens or creates the file (its folder must exist).
    static OpenResult Open(const std::filesystem::path& file);

    ~SqlitePrefStore() override;

    const std::filesystem::path& FilePath() const { return m_Path; }

protected:
    std::optional<Value> ReadValue(std::string_view key, std::string& error) const override;
    bool ApplyChanges(const ChangeSet& changes, std::string& error) override;
    bool Flush(std::string& error) override;

private:
    explicit SqlitePrefStore(std::filesystem::path path) : m_Path(std::move(path)) {}
    bool Initialise(std::string& error);
    bool Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error);
    bool StepDone(sqlite3_stmt* statement, std::string& error);
    std::string ErrorText(const char* what) const;

    std::filesystem::path m_Path;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Select = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
    sqlite3_stmt* m_Begin = nullptr;
    sqlite3_stmt* m_Commit = nullptr;
    sqlite3_stmt* m_Rollback = nullptr;
};

}  // namespace zp
