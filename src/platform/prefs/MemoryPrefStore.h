// A preference store held in memory only, for unit tests and headless runs that must leave no
// file behind. Same semantics as the file-backed store, including batches; it never fails.
#pragma once

#include "platform/prefs/PrefStore.h"

#include <map>

namespace zp {

class MemoryPrefStore : public PrefStore {
public:
    MemoryPrefStore() = default;
    ~MemoryPrefStore() override = default;

    std::size_t Size() const;

protected:
    std::optional<Value> ReadValue(std::string_view key, std::string& error) const override;
    bool ApplyChanges(const ChangeSet& changes, std::string& error) override;
    bool Flush(std::string& error) override;

private:
    mutable std::mutex m_ValuesMutex;
    std::map<std::string, Value, std::less<>> m_Values;
};

}  // namespace zp
