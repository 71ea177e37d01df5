// The preference store: typed values, batches that commit whole or not at all, keys that are
// only ever data, and durability of the SQLite file across a killed process.
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include "platform/base_TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace zp {
namespace {

// Makes a store of each kind; the SQLite one can be reopened on the same file.
class MemoryStoreMaker {
public:
    // Has the same shape as the SQLite maker's, so the fixture template below can use either.
    std::unique_ptr<PrefStore> Make() { return std::make_unique<MemoryPrefStore>(); }
};

// Owns the folder that holds the file, so it must outlive the stores it makes.
class SqliteStoreMaker {
public:
    std::unique_ptr<PrefStore> Make() {
        auto result = SqlitePrefStore::Open(m_Dir.Path() / "prefs.sqlite");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function has to return one. SetUp stops the test when the pointer is null.
        EXPECT_TRUE(result.m_Store) << result.m_Error;
        // A member of a local is not moved on return by itself, and a unique_ptr cannot be copied,
        // so the move is spelled out.
        return std::move(result.m_Store);
    }

private:
    test::ScopedTempDir m_Dir;
};

// One fixture for both kinds of store: each test below runs once for each maker, so the in-memory
// store and the file store are held to the same behaviour.
template <typename Maker>
class PrefStoreTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so the tests can dereference m_Store without
    // checking it.
    void SetUp() override {
        m_Store = m_Maker.Make();
        ASSERT_TRUE(m_Store);
    }

    // Declared before the store and so destroyed after it: the database is closed before the
    // folder object goes.
    Maker m_Maker;
    std::unique_ptr<PrefStore> m_Store;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(PrefStoreTest, StoreMakers);

TYPED_TEST(PrefStoreTest, StoresEachTypeExactly) {
    // The base class depends on the template parameter, so its members are found only through
    // this.
    PrefStore& store = *this->m_Store;
    // The length of 33 is given because the literal contains a NUL, at which a plain char pointer
    // would end. The 5000 further characters make the value 5033 bytes long.
    const std::string text =
        std::string("quote ' \" and NUL \0 inside, caf\xC3\xA9", 33) + std::string(5000, 'x');
    EXPECT_TRUE(store.SetString("Text", text));
    EXPECT_TRUE(store.SetString("Empty", ""));
    EXPECT_TRUE(store.SetInt("Min", std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(store.SetInt("Max", std::numeric_limits<int32_t>::max()));
    EXPECT_TRUE(store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(store.SetFloat("NegZero", -0.0f));
    EXPECT_TRUE(store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN()));

    EXPECT_EQ(store.GetString("Text"), text);
    EXPECT_TRUE(store.HasKey("Empty"));
    // A stored empty string is a value, not a missing key, so the default must not come back.
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("Max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    // -0.0 compares equal to 0.0, so the bits are compared: just the sign bit is set.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("NegZero", 1.0f)), 0x80000000u);
    // NaN is not equal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(store.GetFloat("NaN")));

    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("Missing", -3), -3);
    EXPECT_EQ(store.GetFloat("Missing", 2.5f), 2.5f);
}

TYPED_TEST(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PrefStore& store = *this->m_Store;
    ASSERT_TRUE(store.SetInt("Coins", 5));
    // The integer 5 is neither turned into text nor into a float; a mismatched type reads like a
    // missing key, although HasKey still finds it.
    EXPECT_EQ(store.GetString("Coins", "none"), "none");
    EXPECT_EQ(store.GetFloat("Coins", 1.5f), 1.5f);
    EXPECT_TRUE(store.HasKey("Coins"));

    // Writing another type replaces the value and its type.
    ASSERT_TRUE(store.SetString("Coins", "12"));
    // Text that looks like a number is not parsed.
    EXPECT_EQ(store.GetInt("Coins", 7), 7);
    EXPECT_EQ(store.GetString("Coins"), "12");
    ASSERT_TRUE(store.SetFloat("Coins", 0.25f));
    EXPECT_EQ(store.GetString("Coins", "none"), "none");
    EXPECT_EQ(store.GetFloat("Coins"), 0.25f);
}

TYPED_TEST(PrefStoreTest, KeysAreOnlyData) {
    PrefStore& store = *this->m_Store;
    const std::string keys[] = {
        "PDC_Global_VersionNum",
        "a'b",
        "x'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB1",
        std::string("nul\0key", 7),
        std::string("nul\0kex", 7),
    };
    // Each key gets its own number, and reading starts after the last write, so two keys treated
    // as one would show up as a wrong value. The last two differ only after a NUL byte: a store
    // that cut keys there would give 109 for both.
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_TRUE(store.SetInt(keys[i], static_cast<int32_t>(i) + 100)) << keys[i];
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 100) << keys[i];
    }
    // In an SQL LIKE pattern, % matches any text and _ any single character. A delete by pattern
    // would take the other keys with it.
    ASSERT_TRUE(store.DeleteKey("%"));
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("_"));
    EXPECT_TRUE(store.HasKey("a'b"));
    EXPECT_EQ(store.GetInt(std::string("nul\0kex", 7)), 109);
}

TYPED_TEST(PrefStoreTest, DeletesOneKeyOrAll) {
    PrefStore& store = *this->m_Store;
    ASSERT_TRUE(store.SetInt("A", 1));
    ASSERT_TRUE(store.SetString("B", "two"));
    ASSERT_TRUE(store.DeleteKey("A"));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store.DeleteKey("NeverThere"));
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_TRUE(store.HasKey("B"));
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_TRUE(store.Save());
}

TYPED_TEST(PrefStoreTest, CommittedBatchStoresEverything) {
    PrefStore& store = *this->m_Store;
    ASSERT_TRUE(store.SetInt("Old", 1));
    {
        // The inner block ends the batch's life before the checks after it, so those read what was
        // really stored.
        PrefStore::Batch batch = store.BeginBatch();
        EXPECT_TRUE(store.InBatch());
        EXPECT_TRUE(store.SetInt("PDC_Global_Coins", 250));
        EXPECT_TRUE(store.SetInt("PDC_Global_Coins_C", 17));
        EXPECT_TRUE(store.SetString("Name", "first"));
        // The later of two writes to one key wins.
        EXPECT_TRUE(store.SetString("Name", "second"));
        EXPECT_TRUE(store.DeleteKey("Old"));
        // The batch's own writes are visible to reads while it is open.
        EXPECT_EQ(store.GetInt("PDC_Global_Coins"), 250);
        EXPECT_EQ(store.GetString("Name"), "second");
        EXPECT_FALSE(store.HasKey("Old"));
        EXPECT_TRUE(batch.Commit());
        EXPECT_FALSE(batch.Commit());  // a batch commits once
    }
    EXPECT_FALSE(store.InBatch());
    EXPECT_EQ(store.GetInt("PDC_Global_Coins"), 250);
    EXPECT_EQ(store.GetInt("PDC_Global_Coins_C"), 17);
    EXPECT_EQ(store.GetString("Name"), "second");
    EXPECT_FALSE(store.HasKey("Old"));
}

TYPED_TEST(PrefStoreTest, AbandonedBatchStoresNothing) {
    PrefStore& store = *this->m_Store;
    ASSERT_TRUE(store.SetInt("PDC_Global_Coins", 10));
    ASSERT_TRUE(store.SetInt("PDC_Global_Coins_C", 3));
    {
        PrefStore::Batch batch = store.BeginBatch();
        // Inside a batch a write returns true before anything is final; that result says nothing
        // about whether it will be kept.
        EXPECT_TRUE(store.SetInt("PDC_Global_Coins_C", 99));  // the checksum is written first...
        EXPECT_TRUE(store.SetString("New", "value"));
        EXPECT_TRUE(store.DeleteKey("PDC_Global_Coins"));
    }  // ...and the batch is dropped before the value: neither may be stored.
    EXPECT_EQ(store.GetInt("PDC_Global_Coins"), 10);
    EXPECT_EQ(store.GetInt("PDC_Global_Coins_C"), 3);
    EXPECT_FALSE(store.HasKey("New"));

    // Ends the batch by a call instead of by leaving a block; Rollback closes it, so the Commit
    // after it has nothing to store and reports false.
    PrefStore::Batch explicitRollback = store.BeginBatch();
    EXPECT_TRUE(store.DeleteAll());
    // Reads during the batch already see everything as deleted.
    EXPECT_FALSE(store.HasKey("PDC_Global_Coins"));
    explicitRollback.Rollback();
    EXPECT_FALSE(explicitRollback.Commit());
    EXPECT_EQ(store.GetInt("PDC_Global_Coins"), 10);
}

TYPED_TEST(PrefStoreTest, DeleteAllInsideABatchKeepsLaterWrites) {
    PrefStore& store = *this->m_Store;
    ASSERT_TRUE(store.SetInt("A", 1));
    ASSERT_TRUE(store.SetInt("B", 2));
    PrefStore::Batch batch = store.BeginBatch();
    // Written before DeleteAll, so it must vanish with the older keys, while B, written after,
    // must survive with 20 rather than 2. The batch therefore has to keep the order of its
    // operations.
    EXPECT_TRUE(store.SetInt("C", 3));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.SetInt("B", 20));
    EXPECT_FALSE(store.HasKey("A"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_FALSE(store.HasKey("C"));
    EXPECT_EQ(store.GetInt("B"), 20);
}

TYPED_TEST(PrefStoreTest, NestedBatchesCommitOrDropTogether) {
    PrefStore& store = *this->m_Store;
    {
        PrefStore::Batch outer = store.BeginBatch();
        EXPECT_TRUE(store.SetInt("Outer", 1));
        {
            PrefStore::Batch inner = store.BeginBatch();
            EXPECT_TRUE(store.SetInt("Inner", 2));
            // Returns true, but the values become final only with the outer batch.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store.GetInt("Inner"), 2);
    EXPECT_EQ(store.GetInt("Outer"), 1);

    {
        PrefStore::Batch outer = store.BeginBatch();
        EXPECT_TRUE(store.SetInt("Outer", 10));
        {
            PrefStore::Batch inner = store.BeginBatch();
            EXPECT_TRUE(store.SetInt("Inner", 20));
        }  // dropped: the whole outer batch must fail
        // Writes are still accepted after the inner batch was dropped; the failure is reported by
        // the outer Commit.
        EXPECT_TRUE(store.SetInt("Late", 30));
        EXPECT_FALSE(outer.Commit());
    }
    // These are the values from the first half of the test; neither 10 nor 20 got through.
    EXPECT_EQ(store.GetInt("Outer"), 1);
    EXPECT_EQ(store.GetInt("Inner"), 2);
    EXPECT_FALSE(store.HasKey("Late"));
    EXPECT_FALSE(store.LastError().empty());
}

// Covers what concerns the file alone: reopening, locking, a killed process, a commit that fails
// halfway and files that cannot be opened.
class SqlitePrefStoreTest : public ::testing::Test {
protected:
    // The same path on each call, so a second Open finds what the first one stored.
    std::filesystem::path File() const { return m_Dir.Path() / "prefs.sqlite"; }

    std::unique_ptr<SqlitePrefStore> Open() {
        auto result = SqlitePrefStore::Open(File());
        EXPECT_TRUE(result.m_Store) << result.m_Error;
        return std::move(result.m_Store);
    }

    // Runs work(ready) in a child process. The work calls ready() with its store and batches still
    // open; ready() tells the parent and never returns, and the parent kills the child with
    // SIGKILL, so nothing is closed, rolled back or flushed on the way out.
    template <typename Work>
    void RunInChildAndKill(Work work) {
        // Index 0 is the end to read from and index 1 the end to write to.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child only writes, so it gives up its copy of the reading end.
            close(ready[0]);
            const int writeEnd = ready[1];
            work([writeEnd] {
                const char done = 1;
                if (write(writeEnd, &done, 1) != 1) {
                    // _exit leaves without running destructors or exit handlers, which belong to
                    // the parent's test run. No byte has been sent, so the parent sees the
                    // failure.
                    _exit(2);
                }
                // pause() returns once a signal has been handled, so it is called again until the
                // kill arrives.
                for (;;) {
                    pause();
                }
            });
            _exit(5);  // the work returned without calling ready()
        }
        // The parent must give up its own writing end: read reports end of file only when no
        // writer is left. Without this, a child that died early would leave the parent waiting
        // forever.
        close(ready[1]);
        char done = 0;
        // Waits for the byte; 0 means that the child ended without sending it.
        const ssize_t got = read(ready[0], &done, 1);
        close(ready[0]);
        // The kill and the wait come before the assertions, since a failing ASSERT returns at once
        // and would leave the child behind.
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns the child is gone and its file locks are released, so the test can
        // reopen the store.
        waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "the child did not finish its work";
        // Confirms that the child was ended by the signal and had not exited by itself.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    test::ScopedTempDir m_Dir;
};

TEST_F(SqlitePrefStoreTest, KeepsValuesAcrossReopen) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetString("PDC_Online_PlayerName", "Ada"));
        EXPECT_TRUE(store->SetFloat("Volume", 0.75f));
        // Checked while the store is open, because SQLite normally removes this file when the last
        // connection closes.
        EXPECT_TRUE(std::filesystem::exists(File().string() + "-wal"));  // the journal is a WAL
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("PDC_Online_PlayerName"), "Ada");
    EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
}

TEST_F(SqlitePrefStoreTest, OpeningAnUpToDateStoreWritesNothing) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("Coins", 5));
    }
    // Another connection holds the write lock for the whole open, as a busy writer would: an open
    // that wrote (the schema version) would wait for it and fail.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. In WAL mode
    // readers are not blocked by it.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('Busy', 1, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        auto result = SqlitePrefStore::Open(File());
        ASSERT_TRUE(result.m_Store) << result.m_Error;
        // The read sees the last committed state while the other connection's transaction is still
        // open.
        EXPECT_EQ(result.m_Store->GetInt("Coins"), 5);
    }
    EXPECT_EQ(sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
}

TEST_F(SqlitePrefStoreTest, CommittedWritesSurviveAKilledProcess) {
    {
        // Closed again before the fork below, as an SQLite connection must not be carried into a
        // child process.
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("Existing", 1));
    }
    // Runs in the child, which has its own copy of the fixture but opens the same path.
    RunInChildAndKill([this](auto ready) {
        auto result = SqlitePrefStore::Open(File());
        // An ASSERT would merely return from this function; _exit ends the child without the ready
        // byte, which the parent reports.
        if (!result.m_Store) {
            _exit(3);
        }
        PrefStore& store = *result.m_Store;
        // Outside a batch, a write is committed by itself before the call returns.
        EXPECT_TRUE(store.SetInt("Single", 42));
        PrefStore::Batch committed = store.BeginBatch();
        EXPECT_TRUE(store.SetInt("Value", 7));
        EXPECT_TRUE(store.SetInt("Value_C", 8));
        if (!committed.Commit()) {
            _exit(4);
        }
        // Left open when the process dies: none of this may appear.
        PrefStore::Batch open = store.BeginBatch();
        EXPECT_TRUE(store.SetInt("Value", 1000));
        EXPECT_TRUE(store.SetInt("Uncommitted", 1));
        EXPECT_TRUE(store.DeleteKey("Existing"));
        // Does not return, so the open batch is never destroyed and no rollback runs.
        ready();
    });
    // The killed process did not close the database, so this open has to recover the committed
    // writes from the files it left.
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Single"), 42);
    EXPECT_EQ(store->GetInt("Value"), 7);
    EXPECT_EQ(store->GetInt("Value_C"), 8);
    EXPECT_FALSE(store->HasKey("Uncommitted"));
    EXPECT_EQ(store->GetInt("Existing"), 1);
}

TEST_F(SqlitePrefStoreTest, BatchFailingPartWayStoresNothing) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("A", 1));
    // A trigger that rejects one key makes the commit fail after earlier rows were written.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // RAISE(ABORT) undoes just the failing INSERT and leaves the transaction open. Rows written
    // earlier in the batch disappear only if the store rolls back.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER reject BEFORE INSERT ON prefs WHEN NEW.key = 'M' "
                           "BEGIN SELECT RAISE(ABORT, 'rejected'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The trigger is part of the file's schema, so it stays in force for the store's own
    // connection after this one closes.
    sqlite3_close(db);

    PrefStore::Batch batch = store->BeginBatch();
    EXPECT_TRUE(store->SetInt("A", 2));  // applied before "M"
    EXPECT_TRUE(store->SetInt("B", 3));
    // Still true: the trigger is not met until Commit writes the rows.
    EXPECT_TRUE(store->SetInt("M", 4));
    EXPECT_TRUE(store->SetInt("Z", 5));  // applied after "M"
    EXPECT_FALSE(batch.Commit());
    // The trigger's own message has to come through in LastError.
    EXPECT_NE(store->LastError().find("rejected"), std::string::npos) << store->LastError();
    EXPECT_EQ(store->GetInt("A"), 1);
    EXPECT_FALSE(store->HasKey("B"));
    EXPECT_FALSE(store->HasKey("Z"));

    // A single write that fails reports it too, and the store goes on working.
    EXPECT_FALSE(store->SetInt("M", 1));
    // Succeeds only if the failures before it left no lock or half-finished transaction in the
    // way.
    EXPECT_TRUE(store->SetInt("B", 6));
    EXPECT_EQ(store->GetInt("B"), 6);
}

TEST_F(SqlitePrefStoreTest, ReportsFilesItCannotOpen) {
    // Missing parent folders are not created; the open fails with an error text.
    const auto missingFolder = SqlitePrefStore::Open(m_Dir.Path() / "no" / "such" / "prefs.sqlite");
    EXPECT_FALSE(missingFolder.m_Store);
    EXPECT_FALSE(missingFolder.m_Error.empty());

    {
        // The block closes the stream, so the bytes are on file before the store opens it.
        std::ofstream garbage(File(), std::ios::binary);
        // These bytes lack the header with which an SQLite database begins.
        garbage << std::string(4096, '\x5A');
    }
    const auto notADatabase = SqlitePrefStore::Open(File());
    EXPECT_FALSE(notADatabase.m_Store);
    // The message has to name the file, so that a failed open can be traced to it.
    EXPECT_NE(notADatabase.m_Error.find("prefs.sqlite"), std::string::npos) << notADatabase.m_Error;
}

}  // namespace
}  // namespace zp
