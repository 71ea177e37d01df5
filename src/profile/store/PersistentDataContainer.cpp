/*
 * Keeps typed profile values in a preference store, each beside a checksum made from its key and
 * value, and a registry of keys with their defaults. Fixed keys are registered before Init, which
 * adds the keys remembered from earlier runs, checks the stored values and fills in missing ones.
 * Keys registered later are also saved as a text list for the next Init. Writes compare the old
 * value with its checksum and raise a flag on a mismatch, while reads do not check. Related writes
 * share a batch, so they are stored or dropped together.
 */
#include "profile/store/PersistentDataContainer.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/codec/Utf16.h"
#include "platform/log/Log.h"
#include "profile/device/Stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

namespace zp {

namespace {

// What an empty "String" value is checksummed as, so that it still adds three entries.
constexpr std::string_view d_EmptyStringPlaceholder = "NoText";
// The entries of "Bool" values and of an empty "Long".
constexpr std::size_t d_BoolTrueEntry = 13;
// These indexes are part of the stored format: with another one, checksums already stored for such
// values can fail at the next start.
constexpr std::size_t d_BoolFalseEntry = 6;
// Three indexes, as many as a Long with text adds.
constexpr std::array<std::size_t, 3> d_EmptyLongEntries = {2, 9, 14};

// The mask keeps the low four bits, so any code unit gives an index from 0 to 15: 'A' (65) gives
// 1, and the digits '0' to '9' give 0 to 9.
int32_t Entry(char16_t codeUnit) {
    return PersistentDataContainer::m_CheckSumLookupTable[static_cast<std::size_t>(codeUnit) & 15u];
}

// Two entries picked from the value key: its middle and its last code unit.
int32_t KeyPart(std::string_view valueKey) {
    const std::u16string key = Utf16::ToUtf16(valueKey);
    if (key.empty()) {
        return 0;
    }
    // A key of 5 units gives units 2 and 4; a key of one unit gives the same one twice. The last
    // unit of a per-player key is a digit of the player number, so players 0 and 1 use entries 0
    // and 1 there.
    const std::size_t n = key.size();
    return Entry(key[n / 2]) + Entry(key[n - 1]);
}

bool HoldsPostInitSeparator(std::string_view text) {
    return text.find(PersistentDataContainer::d_PostInitRecordSeparator) != std::string_view::npos ||
           text.find(PersistentDataContainer::d_PostInitFieldSeparator) != std::string_view::npos;
}

}  // namespace

PersistentDataContainer::PersistentDataContainer(PrefStore& store, EventRecorder eventRecorder)
    : m_Store(store) {
    // Both functions go through their setters, which put a default in place of an empty one, so
    // the calls elsewhere need no test.
    SetEventRecorder(std::move(eventRecorder));
    SetVersionConverter({});
}

void PersistentDataContainer::SetEventRecorder(EventRecorder eventRecorder) {
    if (!eventRecorder) {
        // The root object's statistics, looked up at each event: they are made after the profile.
        eventRecorder = [](std::string_view eventName, std::string_view key, std::string_view value) {
            Log::Warning("Profile: " + std::string(eventName) + " " + std::string(key) + "=" +
                         std::string(value));
            if (Engine::ms_Stats) {
                Engine::ms_Stats->RecordEvent(std::string(eventName), std::string(key), std::string(value));
            }
        };
    }
    m_EventRecorder = std::move(eventRecorder);
}

void PersistentDataContainer::SetVersionConverter(VersionConverter converter) {
    if (!converter) {
        // The converter belongs to the front end, which the composition root installs; without
        // one no layout change is known, so the stored profile is kept as it is.
        converter = [](int, int) { return true; };
    }
    m_VersionConverter = std::move(converter);
}

// --- Registration ---

void PersistentDataContainer::SetPersistentDataFields(std::span<const PersistentDataCheckSumEntry> entries) {
    for (const PersistentDataCheckSumEntry& entry : entries) {
        SetPersistentDataField(entry);
    }
}

void PersistentDataContainer::SetPersistentDataField(const PersistentDataCheckSumEntry& entry) {
    // The first registration of a thread, name and count wins, and a later one is ignored even
    // when its type or defaults differ.
    if (FindEntry(entry.m_ThreadName, entry.m_Name, entry.m_MaxNumPlayers) == nullptr) {
        m_AllEntries.push_back(entry);
    }
}

bool PersistentDataContainer::Init() {
    m_InitialisedFlag = true;
    // The writes below open batches of their own; this outer one ties them together, so the
    // start-up check is stored as a whole or not at all.
    PrefStore::Batch batch = m_Store.BeginBatch();

    // Read before anything is written, since the version is overwritten further down. A profile
    // without a version reads as 0.
    const int32_t storedVersion = GetInt(d_VersionThread, d_VersionName, -1);

    // The remembered keys must join the registry before the loop, or their values would go
    // unchecked. They must also be read before any reset, which deletes the stored list.
    m_PostInit_Entries = ParsePostInitList(m_Store.GetString(d_PostInitKey));
    SetPersistentDataFields(m_PostInit_Entries);

    const bool firstRun = !m_Store.HasKey(d_InitDoneKey);
    if (firstRun) {
        SetAllDataToDefaultValues();
    }
    bool written = true;  // every write of the check staged; else the whole check is dropped

    bool checkSumsPassed = true;
    for (std::size_t i = 0; i < m_AllEntries.size(); ++i) {
        // A copy: writing defaults never changes the registry, but keep the loop safe anyway.
        const PersistentDataCheckSumEntry entry = m_AllEntries[i];
        // The check comes before the defaults are written, because a write renews the checksum and
        // would hide the damage.
        if (!CheckEntryCheckSums(entry)) {
            Log::Warning("Profile: damaged value under " +
                         MakeValueKey(entry.m_ThreadName, entry.m_Name, entry.m_MaxNumPlayers > 0 ? 0 : -1));
            checkSumsPassed = false;
            // One damaged value already means that everything is reset below, so the rest need no
            // look.
            break;
        }
        // A per-player entry with one value missing gets defaults for all its players: with three
        // of four values stored, those three are overwritten too.
        if (entry.m_ForceSetToDefault || !AllValuesStored(entry)) {
            // The call stands before "&& written" so that an earlier failure does not skip this
            // write. The same order is used wherever results are gathered.
            written = WriteDefaults(entry) && written;
        }
    }

    bool succeeded = checkSumsPassed;
    // A version below 1 means that none was stored, so there is no old layout to convert from.
    if (storedVersion < 1 || storedVersion == GlobalsGame::d_VersionNumber) {
        written = SetInt(d_VersionThread, d_VersionName, GlobalsGame::d_VersionNumber) && written;
    } else {
        // The converter runs even when a checksum failed. Its result can only add a reason for the
        // reset, never cancel one.
        const bool converted = ConvertDataToNewVersion(storedVersion, GlobalsGame::d_VersionNumber);
        written = SetInt(d_VersionThread, d_VersionName, GlobalsGame::d_VersionNumber) && written;
        succeeded = succeeded && converted;
    }

    if (!succeeded) {
        SetAllDataToDefaultValues();
        RecordEvent(d_ErrorResetAtStartUp);
    }

    // The mark belongs to the same batch as the defaults. If the batch is dropped on a first run,
    // the next start is a first run again.
    written = m_Store.SetInt(d_InitDoneKey, 1) && written;
    CommitOrWarn(batch, "start-up check", written);
    // This tells whether the mark was absent at the start, not whether the check passed or was
    // stored.
    return firstRun;
}

// Adds a key after Init and records it for later starts. True means that the registry did not hold
// the key in this type and size; it does not tell whether the store took the writes, since a
// failed commit is only logged. False covers a known key, a refused text and a reset.
bool PersistentDataContainer::SetPersistentDataFieldPostInit(const PersistentDataCheckSumEntry& entry) {
    // The list has no way to escape its separators. One inside a text would split the record in
    // the wrong place when the next start reads it.
    bool unsafe = HoldsPostInitSeparator(entry.m_ThreadName) || HoldsPostInitSeparator(entry.m_Name) ||
                  HoldsPostInitSeparator(entry.m_Type);
    for (const std::string& text : entry.m_DefaultValues) {
        unsafe = unsafe || HoldsPostInitSeparator(text);
    }
    if (unsafe) {
        Log::Warning("Profile: key " + MakeValueKey(entry.m_ThreadName, entry.m_Name, -1) +
                     " not registered: its texts hold a list separator");
        return false;
    }

    PrefStore::Batch batch = m_Store.BeginBatch();
    bool result = true;
    if (DoesKeyExist(entry.m_ThreadName, entry.m_Name, entry.m_Type, entry.m_MaxNumPlayers)) {
        if (AllValuesStored(entry)) {
            // A known key keeps its value unless the force flag is set. The time stamps of
            // DataCache come this way: the second stamp of a name rewrites the value with the new
            // time and returns false.
            const bool written = !entry.m_ForceSetToDefault || WriteDefaults(entry);
            CommitOrWarn(batch, "registration", written);
            return false;
        }
        // A registered key whose value has gone from the store is treated as damage, and it leads
        // to the full reset below.
        result = false;
    }

    const auto sameKey = [&entry](const PersistentDataCheckSumEntry& other) {
        return other.SameThreadAndName(entry.m_ThreadName, entry.m_Name);
    };
    // Any entry of this thread and name goes, whatever its size. FindEntry compares the size too,
    // so an old entry of another size would otherwise stay beside the new one. The argument must
    // not be an element of either list, because it is still read after the erase.
    std::erase_if(m_AllEntries, sameKey);
    m_AllEntries.push_back(entry);
    // One record per key: a key registered again with another type or size replaces its record
    // instead of adding one at every start.
    std::erase_if(m_PostInit_Entries, sameKey);
    m_PostInit_Entries.push_back(entry);
    bool written = m_Store.SetString(d_PostInitKey, FormatPostInitList(m_PostInit_Entries));

    if (result) {
        written = WriteDefaults(entry) && written;
    } else {
        // The new key is already in both lists, so the reset writes its defaults as well.
        SetAllDataToDefaultValues();
        RecordEvent(d_ErrorResetAtRegistration);
    }
    CommitOrWarn(batch, "registration", written);
    return result;
}

void PersistentDataContainer::SetAllDataToDefaultValues() {
    PrefStore::Batch batch = m_Store.BeginBatch();
    bool written = true;
    for (std::size_t i = 0; i < m_AllEntries.size(); ++i) {
        written = WriteDefaults(m_AllEntries[i]) && written;
    }
    // Only the stored text goes. m_PostInit_Entries stays in memory, and the next registration
    // that adds a key writes the whole list again.
    written = m_Store.DeleteKey(d_PostInitKey) && written;
    // This loop runs after the registry's, so where both lists hold a key, the default of the
    // later record is the one left.
    for (std::size_t i = 0; i < m_PostInit_Entries.size(); ++i) {
        written = WriteDefaults(m_PostInit_Entries[i]) && written;
    }
    CommitOrWarn(batch, "reset to defaults", written);
}

bool PersistentDataContainer::DoesKeyExist(std::string_view threadName, std::string_view name,
                                           std::string_view type, int maxPlayers) const {
    // Asks the registry and not the store, so it can be true for a key without a value. The type
    // must match as well as the size.
    const PersistentDataCheckSumEntry* entry = FindEntry(threadName, name, maxPlayers);
    return entry != nullptr && entry->m_Type == type;
}

bool PersistentDataContainer::DoesPreferenceKeyExist(std::string_view threadName, std::string_view name,
                                                     int playerNum) const {
    // Asks the store and not the registry, so it also finds values under keys that were never
    // registered.
    return m_Store.HasKey(MakeValueKey(threadName, name, playerNum));
}

// --- Writes ---

bool PersistentDataContainer::SetInt(std::string_view threadName, std::string_view name, int32_t value) {
    return SetInt(threadName, name, -1, value);
}

bool PersistentDataContainer::SetInt(std::string_view threadName, std::string_view name, int playerNum,
                                     int32_t value) {
    // The registry is not consulted: any key can be written, but Init checks and the resets
    // restore only registered ones.
    return WriteWithCheckSum(MakeValueKey(threadName, name, playerNum),
                             TypedValue{EValueType::eInt, value, {}});
}

bool PersistentDataContainer::SetBool(std::string_view threadName, std::string_view name, bool value,
                                      bool allowCreation) {
    return SetBool(threadName, name, -1, value, allowCreation);
}

bool PersistentDataContainer::SetBool(std::string_view threadName, std::string_view name, int playerNum,
                                      bool value, bool allowCreation) {
    (void)allowCreation;
    // A bool is stored as the integer 1 or 0, and TryGetBool relies on exactly that 1.
    return WriteWithCheckSum(MakeValueKey(threadName, name, playerNum),
                             TypedValue{EValueType::eBool, value ? 1 : 0, {}});
}

bool PersistentDataContainer::SetString(std::string_view threadName, std::string_view name,
                                        std::string_view text) {
    return SetString(threadName, name, -1, text);
}

bool PersistentDataContainer::SetString(std::string_view threadName, std::string_view name, int playerNum,
                                        std::string_view text) {
    return WriteWithCheckSum(MakeValueKey(threadName, name, playerNum),
                             TypedValue{EValueType::eString, 0, std::string(text)});
}

bool PersistentDataContainer::SetLong(std::string_view threadName, std::string_view name, int playerNum,
                                      int64_t value) {
    // A Long is stored as its decimal text, and that same text is what its checksum samples.
    return WriteWithCheckSum(MakeValueKey(threadName, name, playerNum),
                             TypedValue{EValueType::eLong, 0, std::to_string(value)});
}

int32_t PersistentDataContainer::AddToInt(std::string_view threadName, std::string_view name, int playerNum,
                                          int32_t amount) {
    // The sum is made in 64 bits and then clamped, so 2147483647 plus 1 stays 2147483647 instead
    // of wrapping. A missing value counts as 0.
    const int64_t sum = static_cast<int64_t>(GetInt(threadName, name, playerNum)) + amount;
    const int32_t value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (!SetInt(threadName, name, playerNum, value)) {
        Log::Warning(fmt::format("Profile: {}_{} could not be stored", threadName, name));
    }
    // The new value is returned even when it could not be stored.
    return value;
}

// --- Reads ---

bool PersistentDataContainer::TryGetInt(std::string_view threadName, std::string_view name, int playerNum,
                                        int32_t& value) const {
    const std::string key = MakeValueKey(threadName, name, playerNum);
    const bool present = m_Store.HasKey(key);
    // The value is set in either case: a missing key gives 0 along with false, so the caller's old
    // content does not survive.
    value = m_Store.GetInt(key, 0);
    return present;
}

bool PersistentDataContainer::TryGetBool(std::string_view threadName, std::string_view name, int playerNum,
                                         bool& value) const {
    int32_t stored = 0;
    const bool present = TryGetInt(threadName, name, playerNum, stored);
    // Only the 1 a bool write stores counts as true here; GetBool is the lenient reader.
    value = stored == 1;
    return present;
}

bool PersistentDataContainer::TryGetLong(std::string_view threadName, std::string_view name, int playerNum,
                                         int64_t& value) const {
    std::string text;
    const bool present = TryGetString(threadName, name, playerNum, text);
    // Missing text and text that is not a number both give 0. The result tells only whether the
    // key exists, so true with 0 is possible for unreadable text.
    value = NumberText::ParseInt64(text).value_or(0);
    return present;
}

bool PersistentDataContainer::TryGetString(std::string_view threadName, std::string_view name, int playerNum,
                                           std::string& text) const {
    const std::string key = MakeValueKey(threadName, name, playerNum);
    const bool present = m_Store.HasKey(key);
    text = m_Store.GetString(key);
    return present;
}

int32_t PersistentDataContainer::GetInt(std::string_view threadName, std::string_view name,
                                        int playerNum) const {
    return m_Store.GetInt(MakeValueKey(threadName, name, playerNum), 0);
}

bool PersistentDataContainer::GetBool(std::string_view threadName, std::string_view name,
                                      int playerNum) const {
    return GetInt(threadName, name, playerNum) != 0;
}

int64_t PersistentDataContainer::GetLong(std::string_view threadName, std::string_view name,
                                         int playerNum) const {
    return NumberText::ParseInt64(GetString(threadName, name, playerNum)).value_or(0);
}

std::string PersistentDataContainer::GetString(std::string_view threadName, std::string_view name,
                                               int playerNum) const {
    return m_Store.GetString(MakeValueKey(threadName, name, playerNum));
}

std::vector<std::string> PersistentDataContainer::GetStringCS(std::string_view threadName,
                                                              std::string_view name, int playerNum,
                                                              bool chopOffTrailingComma) const {
    return ZanthUtils::CSStringToArray(GetString(threadName, name, playerNum), chopOffTrailingComma);
}

// --- Damage report and state ---

bool PersistentDataContainer::GetInvalidChecksumDetectedAndReset() {
    // The flag is read and cleared in one step, so a mismatch is reported once; a later one raises
    // it again.
    return std::exchange(m_CheckSumMismatchDetected, false);
}

bool PersistentDataContainer::ConvertDataToNewVersion(int oldVersionNum, int newVersionNum) {
    // A false result makes Init reset the registered values to their defaults.
    return m_VersionConverter(oldVersionNum, newVersionNum);
}

bool PersistentDataContainer::DeleteAllPreferences() {
    // The lists of registered keys in memory are not touched.
    return m_Store.DeleteAll();
}

// --- The stored format ---

std::string PersistentDataContainer::MakeValueKey(std::string_view threadName, std::string_view name,
                                                  int playerNum) {
    std::string key;
    // The reserve is only a size hint; a longer suffix still fits, at the cost of another
    // allocation.
    key.reserve(d_KeyPrefix.size() + threadName.size() + 1 + name.size() + 6);
    key += d_KeyPrefix;
    key += threadName;
    key += '_';
    key += name;
    // Player 0 gets a suffix and -1 gets none, so a single value and the value of player 0 live
    // under different keys.
    if (playerNum >= 0) {
        key += d_PlayerSuffix;
        key += std::to_string(playerNum);
    }
    return key;
}

std::string PersistentDataContainer::MakeCheckSumKey(std::string_view valueKey) {
    std::string key(valueKey);
    key += d_CheckSumSuffix;
    return key;
}

int32_t PersistentDataContainer::CheckSumInt(std::string_view valueKey, int32_t value) {
    // Only the low four bits of the value choose the entry: 18 uses entry 2. The cast to unsigned
    // gives negative numbers an index as well, so -1 uses entry 15.
    return KeyPart(valueKey) + m_CheckSumLookupTable[static_cast<uint32_t>(value) & 15u];
}

int32_t PersistentDataContainer::CheckSumBool(std::string_view valueKey, bool value) {
    return KeyPart(valueKey) + m_CheckSumLookupTable[value ? d_BoolTrueEntry : d_BoolFalseEntry];
}

int32_t PersistentDataContainer::CheckSumString(std::string_view valueKey, std::string_view text) {
    const std::u16string units = Utf16::ToUtf16(text.empty() ? d_EmptyStringPlaceholder : text);
    const std::size_t n = units.size();
    // Units at a quarter, half and three quarters are sampled: 2, 4 and 6 for a text of 8 units,
    // and 0 three times for a single unit. The last index stays below n. The placeholder for empty
    // text has 6 units, so it gives units 1, 3 and 4, which are 'o', 'e' and 'x' (entries 15, 5
    // and 8).
    return KeyPart(valueKey) + Entry(units[n / 4]) + Entry(units[n / 2]) + Entry(units[(3 * n) / 4]);
}

int32_t PersistentDataContainer::CheckSumLong(std::string_view valueKey, std::string_view decimalText) {
    int32_t sum = KeyPart(valueKey);
    // An empty text has no units to sample, and units[n - 1] would reach outside it.
    if (decimalText.empty()) {
        for (std::size_t index : d_EmptyLongEntries) {
            sum += m_CheckSumLookupTable[index];
        }
        return sum;
    }
    const std::u16string units = Utf16::ToUtf16(decimalText);
    const std::size_t n = units.size();
    // The first, middle and last unit are sampled: "1700000000" gives units 0, 5 and 9, so entries
    // 1, 0 and 0. A leading minus sign (45) gives entry 13.
    return sum + Entry(units[0]) + Entry(units[n / 2]) + Entry(units[n - 1]);
}

std::string PersistentDataContainer::FormatPostInitList(
    std::span<const PersistentDataCheckSumEntry> entries) {
    std::string text;
    // Separators go between records and between fields, with none at the end. The field order must
    // match ParsePostInitList, and the force flag is not written.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PersistentDataCheckSumEntry& entry = entries[i];
        if (i > 0) {
            text += d_PostInitRecordSeparator;
        }
        text += entry.m_ThreadName;
        text += d_PostInitFieldSeparator;
        text += entry.m_Name;
        text += d_PostInitFieldSeparator;
        text += entry.m_MaxNumPlayersStr;
        text += d_PostInitFieldSeparator;
        text += entry.m_Type;
        for (const std::string& defaultValue : entry.m_DefaultValues) {
            text += d_PostInitFieldSeparator;
            text += defaultValue;
        }
    }
    return text;
}

std::vector<PersistentDataCheckSumEntry> PersistentDataContainer::ParsePostInitList(std::string_view text) {
    std::vector<PersistentDataCheckSumEntry> entries;
    // No list is the normal state before the first late registration, so it ends here without a
    // warning.
    if (text.empty()) {
        return entries;
    }
    for (std::string_view record : TextSplit::Split(text, d_PostInitRecordSeparator)) {
        const std::vector<std::string_view> fields = TextSplit::Split(record, d_PostInitFieldSeparator);
        const std::optional<int32_t> count =
            fields.size() >= 5 ? NumberText::ParseInt(fields[2]) : std::nullopt;
        // Four fields come before the defaults, so a single value needs 5 fields and a
        // three-player key 7. The size test keeps the unsigned subtraction from wrapping.
        const std::size_t numDefaults = fields.size() >= 5 ? fields.size() - 4 : 0;
        // A well-formed record holds one default per value: one for a single value, n for n players.
        const bool wellFormed = count && PersistentDataCheckSumEntry::ParseType(fields[3]) &&
                                ((*count == -1 && numDefaults == 1) ||
                                 (*count > 0 && numDefaults == static_cast<std::size_t>(*count)));
        if (!wellFormed) {
            Log::Warning("Profile: skipped a damaged record of the keys registered after start-up");
            // Only this record is dropped. Its values stay in the store, but the key is
            // unregistered until it is registered again.
            continue;
        }
        std::vector<std::string> defaults(fields.begin() + 4, fields.end());
        // The force flag is off for remembered keys, so a start does not overwrite their stored
        // values. Otherwise a time stamp would return to its first default at every start.
        entries.emplace_back(std::string(fields[0]), std::string(fields[1]), *count, std::string(fields[3]),
                             std::move(defaults), false);
    }
    return entries;
}

// --- Internals ---

PersistentDataContainer::TypedValue PersistentDataContainer::ParseDefault(EValueType type,
                                                                          const std::string& text) {
    switch (type) {
        case EValueType::eInt:
            // A default that is not a number becomes 0 without a warning.
            return TypedValue{type, NumberText::ParseInt(text).value_or(0), {}};
        case EValueType::eBool: {
            std::string lower = text;
            // "True" and "true" both give 1, and any other text, "1" included, gives 0. The
            // parameter is unsigned because std::tolower is undefined for negative values other
            // than EOF.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return TypedValue{type, lower == "true" ? 1 : 0, {}};
        }
        case EValueType::eString:
        case EValueType::eLong:
            break;
    }
    // The text of a Long is kept as it is and not parsed, so an empty default stays empty and
    // takes the fixed entries in CheckSumLong.
    return TypedValue{type, 0, text};
}

int32_t PersistentDataContainer::CheckSumOf(std::string_view valueKey, const TypedValue& value) {
    // Int and bool values are taken from m_Int and the others from m_Text. ParseDefault and
    // ReadStored fill the same fields, so a value has the same checksum before it is written and
    // after it is read back.
    switch (value.m_Type) {
        case EValueType::eInt:
            return CheckSumInt(valueKey, value.m_Int);
        case EValueType::eBool:
            return CheckSumBool(valueKey, value.m_Int != 0);
        case EValueType::eLong:
            return CheckSumLong(valueKey, value.m_Text);
        case EValueType::eString:
            break;
    }
    return CheckSumString(valueKey, value.m_Text);
}

PersistentDataContainer::TypedValue PersistentDataContainer::ReadStored(std::string_view valueKey,
                                                                        EValueType type) const {
    switch (type) {
        case EValueType::eInt:
            return TypedValue{type, m_Store.GetInt(valueKey, 0), {}};
        case EValueType::eBool:
            // Any stored number other than 0 becomes 1, in line with CheckSumBool, which knows
            // only two cases. A missing value reads as false.
            return TypedValue{type, m_Store.GetInt(valueKey, 0) != 0 ? 1 : 0, {}};
        case EValueType::eString:
        case EValueType::eLong:
            break;
    }
    return TypedValue{type, 0, m_Store.GetString(valueKey)};
}

bool PersistentDataContainer::WriteWithCheckSum(const std::string& valueKey, const TypedValue& value) {
    const std::string checkSumKey = MakeCheckSumKey(valueKey);
    // The value and its checksum share a batch. If only one of them were stored, the next start
    // would take the pair for damaged.
    PrefStore::Batch batch = m_Store.BeginBatch();
    // The old value is checked before it is overwritten, since the new checksum would hide the
    // damage. A mismatch raises the flag but does not stop the write, and a key without a checksum
    // is not checked.
    if (m_Store.HasKey(checkSumKey) &&
        CheckSumOf(valueKey, ReadStored(valueKey, value.m_Type)) != m_Store.GetInt(checkSumKey, 0)) {
        m_CheckSumMismatchDetected = true;
    }
    bool staged = m_Store.SetInt(checkSumKey, CheckSumOf(valueKey, value));
    switch (value.m_Type) {
        case EValueType::eInt:
        case EValueType::eBool:
            staged = m_Store.SetInt(valueKey, value.m_Int) && staged;
            break;
        case EValueType::eString:
        case EValueType::eLong:
            staged = m_Store.SetString(valueKey, value.m_Text) && staged;
            break;
    }
    // Nothing is logged here; the false result leaves that to the caller, as in AddToInt.
    if (!staged) {
        batch.Rollback();
        return false;
    }
    if (!batch.Commit()) {
        Log::Warning("Profile: value not stored under " + valueKey + ": " + m_Store.LastError());
        return false;
    }
    return true;
}

bool PersistentDataContainer::WriteDefaults(const PersistentDataCheckSumEntry& entry) {
    const EValueType type = entry.GetValueType();
    bool written = true;
    // The loop goes on after a failed write, and the result is true only when each player's value
    // was written.
    for (int player : entry.PlayerNumbers()) {
        written = WriteWithCheckSum(MakeValueKey(entry.m_ThreadName, entry.m_Name, player),
                                    ParseDefault(type, entry.DefaultFor(player))) &&
                  written;
    }
    return written;
}

bool PersistentDataContainer::CheckEntryCheckSums(const PersistentDataCheckSumEntry& entry) {
    const EValueType type = entry.GetValueType();
    bool passed = true;
    for (int player : entry.PlayerNumbers()) {
        const std::string valueKey = MakeValueKey(entry.m_ThreadName, entry.m_Name, player);
        const std::string checkSumKey = MakeCheckSumKey(valueKey);
        // A value without a checksum passes here; missing values are found by AllValuesStored. A
        // checksum whose value has gone is compared with 0 or the empty text.
        if (m_Store.HasKey(checkSumKey) &&
            CheckSumOf(valueKey, ReadStored(valueKey, type)) != m_Store.GetInt(checkSumKey, 0)) {
            passed = false;
            break;
        }
    }
    // Init acts on the returned result, so a mismatch flagged by earlier writes is dropped here
    // instead of being reported again later.
    m_CheckSumMismatchDetected = false;
    return passed;
}

bool PersistentDataContainer::AllValuesStored(const PersistentDataCheckSumEntry& entry) const {
    for (int player : entry.PlayerNumbers()) {
        // Only the value keys are looked up; a missing checksum does not count as a missing value.
        if (!m_Store.HasKey(MakeValueKey(entry.m_ThreadName, entry.m_Name, player))) {
            return false;
        }
    }
    return true;
}

const PersistentDataCheckSumEntry* PersistentDataContainer::FindEntry(std::string_view threadName,
                                                                      std::string_view name,
                                                                      int maxPlayers) const {
    for (const PersistentDataCheckSumEntry& entry : m_AllEntries) {
        // The number of values is part of the match, so a single value (-1) and a one-player entry
        // (1) are different. The pointer leads into the vector and must not be kept across a
        // registration.
        if (entry.m_MaxNumPlayers == maxPlayers && entry.SameThreadAndName(threadName, name)) {
            return &entry;
        }
    }
    return nullptr;
}

void PersistentDataContainer::RecordEvent(std::string_view value) const {
    m_EventRecorder(d_ErrorEventName, d_ErrorEventKey, value);
}

// Ends the batch of a larger step. A failure is logged under the name of that step and not
// returned, so callers cannot pass it on.
void PersistentDataContainer::CommitOrWarn(PrefStore::Batch& batch, std::string_view what,
                                           bool written) const {
    if (!written) {
        batch.Rollback();
        Log::Warning("Profile: " + std::string(what) + " not stored: a write failed: " + m_Store.LastError());
        return;
    }
    if (!batch.Commit()) {
        Log::Warning("Profile: " + std::string(what) + " not stored: " + m_Store.LastError());
    }
}

}  // namespace zp
