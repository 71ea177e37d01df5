// The platform's preference store: named strings, 32-bit integers and floats that survive a
// restart. One value per key; a key holds one type at a time (writing another type replaces it)
// and reading it as another type gives the default. Owned by the root object; the profile is
// built on top of it.
//
// A Batch groups writes so that they commit together or not at all: while a Batch is open, every
// write and delete through the store is staged (and visible to reads through the store); Commit
// applies them in one transaction; a Batch destroyed without Commit drops them. A Batch opened
// while another is open joins it; if the inner one is dropped, the outer Commit fails and drops
// everything. Outside a batch each write is its own transaction.
//
// Writes report failure by returning false and keep the message in LastError. Every operation is
// guarded by one lock; the batch belongs to the store, not to a thread, so this suits one writer.
// Do not call the store from another thread while that writer has a batch open.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class PrefStore {
public:
    // One stored value: its type and the field of that type.
    struct Value {
        enum class EType { eString, eInt, eFloat };

        static Value String(std::string_view text) {
            return Value{EType::eString, std::string(text), 0, 0.0f};
        }
        static Value Int(int32_t number) { return Value{EType::eInt, {}, number, 0.0f}; }
        static Value Float(float number) { return Value{EType::eFloat, {}, 0, number}; }

        EType m_Type = EType::eString;
        std::string m_String;
        int32_t m_Int = 0;
        float m_Float = 0.0f;
    };

    class Batch {
    public:
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&&) = delete;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        // Applies the batch (for a joined inner batch: marks it done). False when the writes could
        // not be stored or an inner batch was dropped; nothing of the batch is stored then.
        [[nodiscard]] bool Commit();
        // Drops the staged writes now (as the destructor would).
        void Rollback();

    private:
        friend class PrefStore;
        explicit Batch(PrefStore* store) : m_Store(store) {}
        PrefStore* m_Store;
    };

    PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    virtual ~PrefStore() = default;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // The stored value of any type.
    std::optional<Value> Get(std::string_view key) const;

    [[nodiscard]] bool SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool SetInt(std::string_view key, int32_t value);
    [[nodiscard]] bool SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    [[nodiscard]] bool DeleteKey(std::string_view key);
    [[nodiscard]] bool DeleteAll();

    // Flushes whatever the backend still holds in memory; committed writes are durable anyway.
    [[nodiscard]] bool Save();

    [[nodiscard]] Batch BeginBatch();
    bool InBatch() const;

    std::string LastError() const;

protected:
    struct Change {
        std::string m_Key;
        std::optional<Value> m_Value;  // empty: delete the key
    };
    // Applied in one transaction: first everything is deleted when clearAll, then the changes.
    struct ChangeSet {
        bool m_ClearAll = false;
        std::vector<Change> m_Changes;
    };

    // The backend's part; called with the store's lock held. Errors go to error.
    virtual std::optional<Value> ReadValue(std::string_view key, std::string& error) const = 0;
    virtual bool ApplyChanges(const ChangeSet& changes, std::string& error) = 0;
    virtual bool Flush(std::string& error) = 0;

private:
    bool Stage(std::string_view key, const Value* value);  // null: delete
    std::optional<Value> ReadLocked(std::string_view key) const;
    bool CommitBatch();
    void EndBatch(bool commit, bool& result);

    mutable std::mutex m_Mutex;
    mutable std::string m_LastError;
    int m_BatchDepth = 0;
    bool m_BatchPoisoned = false;
    bool m_BatchClearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> m_BatchChanges;
};

}  // namespace zp
