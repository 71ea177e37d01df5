// The stored profile as fuzz input, shared by the profile store target and the seed writer: one value
// a line, "KEY<TAB>TYPE<TAB>VALUE" with TYPE s (text), i (integer) or f (float), read into a memory
// store; and the keys a fuzzed profile registers, some of each type and size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/store/PersistentDataContainer.h"

namespace zp::fuzz {

inline std::vector<PersistentDataCheckSumEntry> ProfileEntries() {
    return {
        {"Global", "Coins", "Int", "100", false},
        {"Global", "Sound", "Bool", "True", false},
        {"Global", "Name", "String", "Player", false},
        {"Global", "Played", "Long", "0", false},
        {"Global", "Forced", "Int", "7", true},
        {"Stats", "Wins", 4, "Int", {"0", "0", "0", "0"}, false},
        {"Stats", "Names", 2, "String", {"a,b", ""}, false},
    };
}

// Every line that parses is stored (in one batch); the others are skipped.
inline void FillStore(PrefStore& store, std::string_view text) {
    PrefStore::Batch batch = store.BeginBatch();
    for (std::string_view line : TextSplit::Split(text, '\n')) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, '\t');
        if (fields.size() != 3 || fields[1].size() != 1) {
            continue;
        }
        bool stored = true;
        if (fields[1] == "s") {
            stored = store.SetString(fields[0], fields[2]);
        } else if (fields[1] == "i") {
            const auto value = NumberText::ParseInt(fields[2]);
            stored = value && store.SetInt(fields[0], *value);
        } else if (fields[1] == "f") {
            const auto value = NumberText::ParseFloat(fields[2]);
            stored = value && store.SetFloat(fields[0], *value);
        }
        (void)stored;  // a refused line is as good as a skipped one
    }
    (void)batch.Commit();
}

// The text FillStore reads back as the given keys of the store.
inline std::string DumpStore(const PrefStore& store, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        const auto value = store.Get(key);
        if (!value) {
            continue;
        }
        switch (value->m_Type) {
            case PrefStore::Value::EType::eString:
                text += key + "\ts\t" + value->m_String + "\n";
                break;
            case PrefStore::Value::EType::eInt:
                text += key + "\ti\t" + std::to_string(value->m_Int) + "\n";
                break;
            case PrefStore::Value::EType::eFloat:
                text += key + "\tf\t" + std::to_string(value->m_Float) + "\n";
                break;
        }
    }
    return text;
}

// The keys of the registered entries with their checksums, and the container's own.
inline std::vector<std::string> ProfileKeys(const std::vector<PersistentDataCheckSumEntry>& entries) {
    std::vector<std::string> keys = {std::string(PersistentDataContainer::d_InitDoneKey),
                                     std::string(PersistentDataContainer::d_PostInitKey)};
    std::vector<PersistentDataCheckSumEntry> all = entries;
    all.emplace_back(std::string(PersistentDataContainer::d_VersionThread),
                     std::string(PersistentDataContainer::d_VersionName), "Int", "0", false);
    for (const PersistentDataCheckSumEntry& entry : all) {
        for (int player : entry.PlayerNumbers()) {
            const std::string key =
                PersistentDataContainer::MakeValueKey(entry.m_ThreadName, entry.m_Name, player);
            keys.push_back(key);
            keys.push_back(PersistentDataContainer::MakeCheckSumKey(key));
        }
    }
    return keys;
}

}  // namespace zp::fuzz
