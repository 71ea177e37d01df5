/*
 * Turns typed reads and writes into single-key lookups and change sets for a backend. Setters and
 * DeleteKey go through Stage, which records the change in an open batch or hands it straight to
 * ApplyChanges; typed getters go through Get to ReadLocked, which looks at staged changes before
 * the backend. The batch state is shared under one non-recursive mutex, so code that runs with it
 * held must not call a public method that locks it again.
 */
#include "platform/prefs/PrefStore.h"

#include "platform/log/Log.h"

#include <utility>

namespace zp {

// The moved-from handle is left null, so its destructor does nothing and the depth counted by
// BeginBatch is given back once.
PrefStore::Batch::Batch(Batch&& other) noexcept : m_Store(std::exchange(other.m_Store, nullptr)) {}

PrefStore::Batch::~Batch() {
    Rollback();
}

bool PrefStore::Batch::Commit() {
    if (m_Store == nullptr) {
        return false;
    }
    bool result = false;
    // The handle is cleared before EndBatch runs, so the destructor's Rollback or a second Commit
    // finds null and cannot lower the depth twice.
    std::exchange(m_Store, nullptr)->EndBatch(true, result);
    return result;
}

void PrefStore::Batch::Rollback() {
    if (m_Store == nullptr) {
        return;
    }
    bool result = false;
    std::exchange(m_Store, nullptr)->EndBatch(false, result);
}

PrefStore::Batch PrefStore::BeginBatch() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_BatchDepth;
    return Batch(this);
}

bool PrefStore::InBatch() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_BatchDepth > 0;
}

// Closes one level of nesting. With an outer and an inner batch open the depth is 2; dropping the
// inner one poisons the batch and leaves 1, so the outer Commit reaches 0, skips CommitBatch, sets
// the error and gives false.
void PrefStore::EndBatch(bool commit, bool& result) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!commit) {
        m_BatchPoisoned = true;
    }
    --m_BatchDepth;
    if (m_BatchDepth > 0) {
        // For a joined batch, true means only that nothing has been dropped so far; the backend
        // has not been asked yet.
        result = commit && !m_BatchPoisoned;
        return;
    }
    result = false;
    if (commit && !m_BatchPoisoned) {
        result = CommitBatch();
    } else if (commit) {
        m_LastError = "batch dropped: a joined batch was not committed";
    }
    // Cleared whether or not the commit worked: after a failure the staged changes are gone and
    // must be made again.
    m_BatchChanges.clear();
    m_BatchClearAll = false;
    m_BatchPoisoned = false;
}

bool PrefStore::CommitBatch() {
    if (!m_BatchClearAll && m_BatchChanges.empty()) {
        return true;
    }
    ChangeSet changes;
    changes.m_ClearAll = m_BatchClearAll;
    changes.m_Changes.reserve(m_BatchChanges.size());
    for (const auto& [key, value] : m_BatchChanges) {
        changes.m_Changes.emplace_back();
        changes.m_Changes.back().m_Key = key;
        if (value) {
            changes.m_Changes.back().m_Value.emplace(*value);
        }
    }
    std::string error;
    if (!ApplyChanges(changes, error)) {
        m_LastError = std::move(error);
        Log::Warning("PrefStore: batch not stored: " + m_LastError);
        return false;
    }
    return true;
}

bool PrefStore::Stage(std::string_view key, const Value* value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_BatchDepth > 0) {
        auto it = m_BatchChanges.find(key);
        if (it == m_BatchChanges.end()) {
            // An entry without a value is a staged delete, which ReadLocked must tell from a key
            // that has no entry.
            it = m_BatchChanges.emplace(std::string(key), std::nullopt).first;
        }
        if (value != nullptr) {
            it->second.emplace(*value);
        } else {
            it->second.reset();
        }
        // True means staged; a backend failure shows only at the outermost Commit.
        return true;
    }
    ChangeSet changes;
    changes.m_Changes.emplace_back();
    changes.m_Changes.back().m_Key = std::string(key);
    if (value != nullptr) {
        changes.m_Changes.back().m_Value.emplace(*value);
    }
    std::string error;
    if (!ApplyChanges(changes, error)) {
        m_LastError = std::move(error);
        Log::Warning("PrefStore: write not stored: " + m_LastError);
        return false;
    }
    return true;
}

// Needs m_Mutex held. A staged entry wins, then a staged clear hides the backend: after DeleteAll
// and SetInt("a", 3) in a batch, "a" reads 3 and a key not set since reads as absent.
std::optional<PrefStore::Value> PrefStore::ReadLocked(std::string_view key) const {
    if (m_BatchDepth > 0) {
        auto it = m_BatchChanges.find(key);
        if (it != m_BatchChanges.end()) {
            return it->second;
        }
        if (m_BatchClearAll) {
            return std::nullopt;
        }
    }
    std::string error;
    std::optional<Value> value = ReadValue(key, error);
    if (!error.empty()) {
        m_LastError = std::move(error);
        Log::Warning("PrefStore: read failed: " + m_LastError);
    }
    return value;
}

std::optional<PrefStore::Value> PrefStore::Get(std::string_view key) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return ReadLocked(key);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value && value->m_Type == Value::EType::eString) {
        return value->m_String;
    }
    return std::string(defaultValue);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value && value->m_Type == Value::EType::eInt) {
        return value->m_Int;
    }
    return defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<Value> value = Get(key);
    if (value && value->m_Type == Value::EType::eFloat) {
        return value->m_Float;
    }
    return defaultValue;
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    const Value stored = Value::String(value);
    return Stage(key, &stored);
}

bool PrefStore::SetInt(std::string_view key, int32_t value) {
    const Value stored = Value::Int(value);
    return Stage(key, &stored);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    const Value stored = Value::Float(value);
    return Stage(key, &stored);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Get(key).has_value();
}

bool PrefStore::DeleteKey(std::string_view key) {
    return Stage(key, nullptr);
}

bool PrefStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_BatchDepth > 0) {
        // Earlier staged changes are moot once everything goes; later ones are staged on top of
        // the clear.
        m_BatchChanges.clear();
        m_BatchClearAll = true;
        return true;
    }
    ChangeSet changes;
    changes.m_ClearAll = true;
    std::string error;
    if (!ApplyChanges(changes, error)) {
        m_LastError = std::move(error);
        Log::Warning("PrefStore: delete all failed: " + m_LastError);
        return false;
    }
    return true;
}

// Changes staged in an open batch are not part of this; they reach the backend on Commit.
bool PrefStore::Save() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::string error;
    if (!Flush(error)) {
        m_LastError = std::move(error);
        return false;
    }
    return true;
}

std::string PrefStore::LastError() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The latest failure stays here after later successes, so a non-empty text does not mean the
    // last call failed.
    return m_LastError;
}

}  // namespace zp
