// The general step kinds: ending and asserting, plain waits and decisions, the named integer
// variables, random values, stored profile values, result files, and the waits on the scene (a
// match starting and ending) and the product name.
#include "sequencer/SequenceStepKinds.h"

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/log/Log.h"
#include "platform/runtime/ApplicationInfo.h"
#include "profile/device/FilePaths.h"
#include "profile/store/PersistentDataContainer.h"
#include "sequencer/SequenceStepDeadline.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zp {

namespace {

using Fields = SequenceStepKinds::Fields;
using EStepResult = SequenceStep::EStepResult;

// Turns a plain condition into the two decision results, so that each testing step in these kinds
// reports its branch through the same pair of values.
EStepResult Decide(bool decision) {
    return decision ? EStepResult::eStepped_Decision_True : EStepResult::eStepped_Decision_False;
}

// Wraps a text in double quotes for messages, which makes an empty name or a stray space visible.
// Quotes inside the text are not escaped, so the result is for reading and not for parsing.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// ---- Ending and plain steps ----

class SequenceStep_Assert final : public SequenceStep {
public:
    // The message may be empty. The step then fails with the plain word "Assert", so the failure
    // still has a text.
    SequenceStep_Assert(float preDelayInMS, std::string message)
        : SequenceStep(preDelayInMS), m_Message(std::move(message)) {}
    EStepResult PerformStepAction() override { return Failure(m_Message.empty() ? "Assert" : m_Message); }

private:
    std::string m_Message;
};

// Succeeds and ends the sequence in one result, unlike the other steps here, whose plain success
// carries no request to end.
class SequenceStep_End final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    EStepResult PerformStepAction() override { return EStepResult::eStepped_SuccessAndEnd; }
};

// Does nothing when it acts. Its whole effect is the delay handed to the base class, which makes
// it the way to write a pure wait.
class SequenceStep_WaitNOP final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    EStepResult PerformStepAction() override { return EStepResult::eStepped_Success; }
};

// Reports a decision and not a success, so it gives an unconditional jump wherever a script needs
// a step that chooses a branch.
class SequenceStep_Test_AlwaysTrue final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    EStepResult PerformStepAction() override { return EStepResult::eStepped_Decision_True; }
};

// ---- Variables ----

class SequenceStep_VarIntDec final : public SequenceStep {
public:
    SequenceStep_VarIntDec(float preDelayInMS, std::string varName)
        : SequenceStep(preDelayInMS), m_VarName(std::move(varName)) {}
    // Counts a named variable down by one. With VarIntSet and VarIntGreaterThanZero it makes a
    // counted loop: set to 3 and decremented at the end of each pass, the variable tests true at 2
    // and at 1 and false at 0, so the body runs three times.
    EStepResult PerformStepAction() override {
        // Looks the name up with find and not with operator[], which would create a missing
        // variable at 0 and hide a misspelt name or a forgotten VarIntSet.
        const auto found = ms_VarInts.find(m_VarName);
        if (found == ms_VarInts.end()) {
            return Failure("the variable " + Quoted(m_VarName) + " was never set");
        }
        --found->second;
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_VarName;
};

class SequenceStep_VarIntGreaterThanZero final : public SequenceStep {
public:
    SequenceStep_VarIntGreaterThanZero(float preDelayInMS, std::string varName)
        : SequenceStep(preDelayInMS), m_VarName(std::move(varName)) {}
    // Fails, and takes neither branch, when the variable was never set. Zero and negative values
    // both decide false, so a counter that has gone below zero still ends a loop.
    EStepResult PerformStepAction() override {
        const auto found = ms_VarInts.find(m_VarName);
        if (found == ms_VarInts.end()) {
            return Failure("the variable " + Quoted(m_VarName) + " was never set");
        }
        return Decide(found->second > 0);
    }

private:
    std::string m_VarName;
};

class SequenceStep_VarIntSet final : public SequenceStep {
public:
    SequenceStep_VarIntSet(float preDelayInMS, std::string varName, int valueToSet)
        : SequenceStep(preDelayInMS), m_VarName(std::move(varName)), m_ValueToSet(valueToSet) {}
    // Creates the variable or overwrites its old value, so a repeated set restarts a counter. This
    // is the one step here that can bring a variable into being; the other two fail without it.
    EStepResult PerformStepAction() override {
        ms_VarInts[m_VarName] = m_ValueToSet;
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_VarName;
    int m_ValueToSet;
};

// ---- Random values ----

// The last value "Set_RandomSetAndTest" drew, shared by every step.
int ms_SequenceStep_RandomSetAndTest_RandomValue = 0;

// Shared by the two steps that draw, so both report a missing generator in the same words.
constexpr const char* d_NoRandomGenerator = "the shared random generator does not exist";

class SequenceStep_Set_RandomSetAndTest final : public SequenceStep {
public:
    SequenceStep_Set_RandomSetAndTest(float preDelayInMS, int min, int max)
        : SequenceStep(preDelayInMS), m_Min(min), m_Max(max) {}
    // Draws once and keeps the value outside the step, so that many Test_RandomSetAndTest steps
    // can branch on a single draw. Drawing again replaces the value for all of them.
    EStepResult PerformStepAction() override {
        if (!Engine::ms_Random) {
            return Failure(d_NoRandomGenerator);
        }
        ms_SequenceStep_RandomSetAndTest_RandomValue = Engine::ms_Random->GetNextIntInRange(m_Min, m_Max);
        // The log line is the record of which way a random script went, since the later tests
        // report their branch and not the number.
        Log::Info("sequencer: random value " + std::to_string(ms_SequenceStep_RandomSetAndTest_RandomValue));
        return EStepResult::eStepped_Success;
    }

private:
    int m_Min;
    int m_Max;
};

class SequenceStep_Test_RandomSetAndTest final : public SequenceStep {
public:
    SequenceStep_Test_RandomSetAndTest(float preDelayInMS, int rangeMinInclusive, int rangeMaxInclusive)
        : SequenceStep(preDelayInMS), m_RangeMinInclusive(rangeMinInclusive), m_RangeMaxInclusive(rangeMaxInclusive) {}
    EStepResult PerformStepAction() override {
        // Both ends count, as the names say: a draw of the maximum is in the range.
        const int value = ms_SequenceStep_RandomSetAndTest_RandomValue;
        // After a draw of 5, the ranges 1 to 5 and 5 to 9 both decide true, so ranges meant to
        // exclude each other must not share an end. Before the first draw the value is 0 and is
        // tested like any other. A minimum above the maximum decides false for every value.
        return Decide(value >= m_RangeMinInclusive && value <= m_RangeMaxInclusive);
    }

private:
    int m_RangeMinInclusive;
    int m_RangeMaxInclusive;
};

// Makes its own draw at each action and leaves the value shared by the Set and Test pair
// untouched, so it can stand between them without changing their outcome.
class SequenceStep_Test_RandomTrueFalse final : public SequenceStep {
public:
    SequenceStep_Test_RandomTrueFalse(float preDelayInMS, int percentageChanceOfTrue)
        : SequenceStep(preDelayInMS), m_PercentageChanceOfTrue(percentageChanceOfTrue) {}
    EStepResult PerformStepAction() override {
        if (!Engine::ms_Random) {
            return Failure(d_NoRandomGenerator);
        }
        const float draw = Engine::ms_Random->GetNextFloat();
        // The cast drops the fraction, which gives whole percents from 0 to 99 for a draw from 0
        // up to but not including 1. With a chance of 25, a draw of 0.245 becomes 24 and decides
        // true, while 0.25 becomes 25 and decides false. A chance of 0 is then never true and a
        // chance of 100 is always true, which is why the comparison is strict.
        return Decide(static_cast<int>(draw * 100.0f) < m_PercentageChanceOfTrue);
    }

private:
    int m_PercentageChanceOfTrue;
};

// ---- Names ----

class SequenceStep_CheckDisplayName final : public SequenceStep {
public:
    SequenceStep_CheckDisplayName(float preDelayInMS, std::string displayName)
        : SequenceStep(preDelayInMS), m_DisplayName(std::move(displayName)) {}
    EStepResult PerformStepAction() override {
        // Expanded at the action and not in the constructor, so the special parts of the field
        // take the values they have when the step runs. The failure message below shows the
        // expanded text as well.
        const std::string expected = ExpandSpecialInField(m_DisplayName);
        const std::string stored = Engine::GetPlayerName();
        // Both sides are lowered, so a difference in letter case alone does not fail the step.
        if (SequenceStepKinds::ToLower(expected) == SequenceStepKinds::ToLower(stored)) {
            return EStepResult::eStepped_Success;
        }
        return Failure("the player name is " + Quoted(stored) + ", not " + Quoted(expected));
    }

private:
    std::string m_DisplayName;
};

class SequenceStep_Test_ProductName final : public SequenceStep {
public:
    SequenceStep_Test_ProductName(float preDelayInMS, std::string productName)
        : SequenceStep(preDelayInMS), m_ProductName(std::move(productName)) {}
    // Compares exactly, letter case included, unlike the player name check above. A different
    // product is a false decision and not a failure, so one script can branch by product.
    EStepResult PerformStepAction() override { return Decide(ApplicationInfo::GetProductName() == m_ProductName); }

private:
    std::string m_ProductName;
};

// ---- Stored profile values ----

// One stored value of a profile key, as a script names it.
struct PersistentKey {
    std::string m_ThreadName;
    std::string m_Name;
    int m_PlayerNum = -1;
    std::string m_Type;
    std::string m_Value;

    // Names the key for failure messages, in the form "thread/name" (player 0). The value is left
    // out because the callers that need it add it themselves.
    std::string Describe() const {
        return Quoted(m_ThreadName + "/" + m_Name) + " (player " + std::to_string(m_PlayerNum) + ")";
    }
};

// Reads a whole text as a signed 64-bit decimal number, or gives nothing. No spaces, trailing
// characters or out-of-range values are accepted.
std::optional<std::int64_t> ParseLong(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off here and
    // "+15" reads as 15. A lone "+" becomes empty and is refused below.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer has to reach the end of the text, because from_chars stops without an error
    // at the first character it cannot use: "12x" would otherwise pass as 12. The error code
    // catches overflow, such as 9223372036854775808, which is one above the largest value.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Accepts "true" and "false" in any letter case and nothing else. "1", "0" and the empty text give
// no value, which lets callers tell a bad field from a false one.
std::optional<bool> ParseBool(const std::string& text) {
    const std::string lower = SequenceStepKinds::ToLower(text);
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

// Reads the key's fields; the value need not be given (a text may be empty) but its field must stand.
std::optional<PersistentKey> ReadPersistentKey(const Fields& fields, std::string& problem) {
    // Each read below runs only if the one before it succeeded, so the problem text describes the
    // first bad field and is not overwritten by a later one.
    PersistentKey key;
    const std::optional<std::string> thread = SequenceStepKinds::GetNamedRequired(fields, "ThreadName", problem);
    const std::optional<std::string> name = thread ? SequenceStepKinds::GetNamedRequired(fields, "Name", problem)
                                                   : std::nullopt;
    const std::optional<int> playerNum = name ? SequenceStepKinds::GetNamedInt(fields, "PlayerNum", problem)
                                              : std::nullopt;
    const std::optional<std::string> type = playerNum ? SequenceStepKinds::GetNamedRequired(fields, "Type", problem)
                                                      : std::nullopt;
    // One test is enough for all four fields: the type is read only when the player number was,
    // that only when the name was, and so on back to the thread name. The dereferences below rely
    // on this chain.
    if (!type) {
        return std::nullopt;
    }
    // Tested for presence because an empty value and a missing one would look alike once read. An
    // empty value can suit a String key; for a Long or Bool key the parse refuses it when the step
    // acts.
    if (!SequenceStepKinds::HasNamed(fields, "Value")) {
        problem = "\"Value\" is missing";
        return std::nullopt;
    }
    key.m_ThreadName = *thread;
    key.m_Name = *name;
    key.m_PlayerNum = *playerNum;
    key.m_Type = *type;
    key.m_Value = SequenceStepKinds::GetNamed(fields, "Value");
    return key;
}

// Compares one stored value with the text from the script. The type named by the script picks both
// the getter and the way the text is parsed, and each branch leaves the stored value as text for
// the message at the end. A new type needs a branch both here and in
// SequenceStep_SetPersistentData.
class SequenceStep_CheckPersistentData final : public SequenceStep {
public:
    SequenceStep_CheckPersistentData(float preDelayInMS, PersistentKey key)
        : SequenceStep(preDelayInMS), m_Key(std::move(key)) {}
    EStepResult PerformStepAction() override {
        // Fetched at each action and not kept from the constructor, so the step does not hold on
        // to a store that was absent or different when the script loaded.
        const PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
        if (store == nullptr) {
            return Failure("the profile store does not exist");
        }
        const PersistentKey& k = m_Key;
        // Asked first so that a missing key is reported as missing. The locals below start as
        // empty, 0 or false, and without this test an absent key could be mistaken for one that
        // holds such a value.
        if (!store->DoesPreferenceKeyExist(k.m_ThreadName, k.m_Name, k.m_PlayerNum)) {
            return Failure("the profile holds no key " + k.Describe());
        }
        std::string stored;
        bool equal = false;
        if (k.m_Type == PersistentDataCheckSumEntry::d_TypeString) {
            store->TryGetString(k.m_ThreadName, k.m_Name, k.m_PlayerNum, stored);
            // Text is compared character by character, so letter case and spaces count here,
            // unlike in the Bool branch.
            equal = stored == k.m_Value;
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeInt) {
            const std::optional<int> expected = SequenceStepKinds::ParseInt(k.m_Value);
            if (!expected) {
                return Failure("\"Value\" is not an integer: " + Quoted(k.m_Value));
            }
            std::int32_t value = 0;
            store->TryGetInt(k.m_ThreadName, k.m_Name, k.m_PlayerNum, value);
            stored = std::to_string(value);
            equal = value == *expected;
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeLong) {
            // The comparison is between numbers and not texts: an expected "+7" or "007" matches a
            // stored 7. A text that does not parse is reported as a fault of the script and not as
            // a mismatch.
            const std::optional<std::int64_t> expected = ParseLong(k.m_Value);
            if (!expected) {
                return Failure("\"Value\" is not a 64-bit integer: " + Quoted(k.m_Value));
            }
            std::int64_t value = 0;
            store->TryGetLong(k.m_ThreadName, k.m_Name, k.m_PlayerNum, value);
            stored = std::to_string(value);
            equal = value == *expected;
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeBool) {
            const std::optional<bool> expected = ParseBool(k.m_Value);
            if (!expected) {
                return Failure("\"Value\" is neither True nor False: " + Quoted(k.m_Value));
            }
            bool value = false;
            store->TryGetBool(k.m_ThreadName, k.m_Name, k.m_PlayerNum, value);
            // Written as "True" or "False" for the message only; the comparison uses the parsed
            // values, so a script may write "TRUE".
            stored = value ? "True" : "False";
            equal = value == *expected;
        } else {
            return Failure("\"Type\" is not String, Int, Long or Bool: " + Quoted(k.m_Type));
        }
        if (equal) {
            return EStepResult::eStepped_Success;
        }
        return Failure(k.Describe() + " holds " + Quoted(stored) + ", not " + Quoted(k.m_Value));
    }

private:
    PersistentKey m_Key;
};

// Works in two stages: the constructor makes sure the key exists, and the action writes the value.
// The value itself is parsed only at the action, so a malformed one lets the script load and fails
// when the step is reached.
class SequenceStep_SetPersistentData final : public SequenceStep {
public:
    SequenceStep_SetPersistentData(float preDelayInMS, PersistentKey key, const std::string& defaultValue)
        : SequenceStep(preDelayInMS), m_Key(std::move(key)) {
        // A key the game does not register (a test's own) is registered while the script loads,
        // so that it exists, with its default, by the time the step acts.
        PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
        // A key that already exists is left alone, so loading a script does not reset a stored
        // value to the default. An unknown type or an absent store skips the registration without
        // a message here, and the action then reports the failure.
        if (store != nullptr && PersistentDataCheckSumEntry::ParseType(m_Key.m_Type) &&
            !store->DoesPreferenceKeyExist(m_Key.m_ThreadName, m_Key.m_Name, m_Key.m_PlayerNum)) {
            store->SetPersistentDataFieldPostInit(
                PersistentDataCheckSumEntry(m_Key.m_ThreadName, m_Key.m_Name, m_Key.m_Type, defaultValue, false));
        }
    }
    EStepResult PerformStepAction() override {
        PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
        if (store == nullptr) {
            return Failure("the profile store does not exist");
        }
        const PersistentKey& k = m_Key;
        // Tested again although the constructor may have registered the key, since the
        // registration is skipped when there was no store or the type was not recognised.
        if (!store->DoesPreferenceKeyExist(k.m_ThreadName, k.m_Name, k.m_PlayerNum)) {
            return Failure("the profile holds no key " + k.Describe());
        }
        // Each branch puts the setter's answer here, so a refused write fails the step in one
        // place instead of passing as a success.
        bool stored = false;
        if (k.m_Type == PersistentDataCheckSumEntry::d_TypeString) {
            stored = store->SetString(k.m_ThreadName, k.m_Name, k.m_PlayerNum, k.m_Value);
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeInt) {
            const std::optional<int> value = SequenceStepKinds::ParseInt(k.m_Value);
            if (!value) {
                return Failure("\"Value\" is not an integer: " + Quoted(k.m_Value));
            }
            stored = store->SetInt(k.m_ThreadName, k.m_Name, k.m_PlayerNum, *value);
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeLong) {
            const std::optional<std::int64_t> value = ParseLong(k.m_Value);
            if (!value) {
                return Failure("\"Value\" is not a 64-bit integer: " + Quoted(k.m_Value));
            }
            stored = store->SetLong(k.m_ThreadName, k.m_Name, k.m_PlayerNum, *value);
        } else if (k.m_Type == PersistentDataCheckSumEntry::d_TypeBool) {
            const std::optional<bool> value = ParseBool(k.m_Value);
            if (!value) {
                return Failure("\"Value\" is neither True nor False: " + Quoted(k.m_Value));
            }
            stored = store->SetBool(k.m_ThreadName, k.m_Name, k.m_PlayerNum, *value, true);
        } else {
            return Failure("\"Type\" is not String, Int, Long or Bool: " + Quoted(k.m_Type));
        }
        if (!stored) {
            return Failure("the profile store refused to write " + k.Describe());
        }
        return EStepResult::eStepped_Success;
    }

private:
    PersistentKey m_Key;
};

// ---- Result files ----

class SequenceStep_WriteToFile final : public SequenceStep {
public:
    SequenceStep_WriteToFile(float preDelayInMS, std::string filename, std::string whatToWrite)
        : SequenceStep(preDelayInMS), m_Filename(std::move(filename)), m_WhatToWrite(std::move(whatToWrite)) {}

    // Maps the script's word to the text to write, reading the engine at the time of the action.
    // An unknown word does not fail the step: the returned notice goes into the file as its line,
    // where a reader of the results will find it.
    static std::string GetWhatToWrite(const std::string& what) {
        if (what == "UniqueID") {
            return Engine::GetOnlineUniqueID();
        }
        if (what == "DisplayName") {
            return Engine::GetPlayerName();
        }
        // The restore PIN, which the player is shown too: a test of two devices hands it to the second.
        if (what == "OnlinePIN") {
            return Engine::GetOnlineRestorePIN();
        }
        return "Unknown WhatToWrite value:" + what;
    }

    // The file under the results folder, or null with the reason: a script names files of its
    // own results, never a path elsewhere.
    static std::optional<std::filesystem::path> ResolveUnderResultsFolder(const std::string& filename,
                                                                          std::string& problem) {
        // Judges the path by its form alone, without touching the disk, so it can run before any
        // folder is made.
        const std::filesystem::path relative(filename);
        if (filename.empty()) {
            problem = "\"Filename\" is empty";
            return std::nullopt;
        }
        // The three tests are not the same on Windows: "C:notes.txt" has a root name and
        // "\notes.txt" a root directory, yet neither is absolute. Joining such a path with
        // operator/ could replace part or all of the results folder instead of extending it.
        if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
            problem = "\"Filename\" must name a file in the results folder, not the path " + Quoted(filename);
            return std::nullopt;
        }
        // Refuses ".." as a whole path element wherever it stands, so "a/../b.txt" is refused
        // although it would stay inside. A name that merely contains two dots, such as "a..b.txt",
        // passes.
        for (const std::filesystem::path& part : relative) {
            if (part == "..") {
                problem = "\"Filename\" must not leave the results folder: " + Quoted(filename);
                return std::nullopt;
            }
        }
        // Catches a trailing separator: "run1/" has no file name part, while "run1/ids.txt" does
        // and gets its folder made by the action.
        if (!relative.has_filename()) {
            problem = "\"Filename\" names a folder, not a file: " + Quoted(filename);
            return std::nullopt;
        }
        // The folder name is joined to the documents path as plain text, so that path has to end
        // with its own separator.
        return std::filesystem::path(FilePaths::GetDocumentsPath() + "SmokeTests/") / relative;
    }

    EStepResult PerformStepAction() override {
        std::string problem;
        const std::optional<std::filesystem::path> path = ResolveUnderResultsFolder(m_Filename, problem);
        if (!path) {
            return Failure(problem);
        }
        std::error_code error;
        // Makes every missing level, and a folder that already exists is not an error. The
        // overload with an error code is used so that a disk problem becomes a step failure and
        // not an exception.
        std::filesystem::create_directories(path->parent_path(), error);
        if (error) {
            return Failure("the folder of " + Quoted(path->string()) + " cannot be made: " + error.message());
        }
        // Appending keeps the lines of earlier steps and earlier runs, so several steps can build
        // up one file. Binary mode keeps the line end a single '\n' on every platform.
        std::ofstream file(*path, std::ios::app | std::ios::binary);
        file << GetWhatToWrite(m_WhatToWrite) << '\n';
        // Closed before the test below because the stream buffers: a full disk may show only when
        // the data is flushed, and close sets the fail state then. The same test also covers a
        // file that could not be opened.
        file.close();
        if (!file) {
            return Failure("cannot write to " + Quoted(path->string()));
        }
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_Filename;
    std::string m_WhatToWrite;
};

// ---- Waits on the scene ----

class SequenceStep_Test_GameEnded final : public SequenceStep {
public:
    SequenceStep_Test_GameEnded(float preDelayInMS, std::string returns, float timeoutInSeconds)
        : SequenceStep(preDelayInMS), m_Returns(std::move(returns)), m_Timeout(timeoutInSeconds) {}
    EStepResult PerformStepAction() override {
        // Every action decides, so the limit starts afresh at each one.
        m_Timeout.ArmIfNeeded();
        m_Timeout.ReArm();
        if (m_Timeout.HasPassed()) {
            return Failure("timed out");
        }
        // Only the current mode is looked at, so the answer is also "ended" before any match has
        // begun. With Returns set to "false", a running match decides true and any other mode
        // decides false.
        const bool ended = GetGameMode() != EGameModes::eGame;
        return Decide((ended ? "true" : "false") == m_Returns);
    }

private:
    std::string m_Returns;
    SequenceStepDeadline m_Timeout;
};

// Waits in two phases, first until a match has been seen and then until the mode is no longer the
// game. Without the first phase the step would succeed at once when it is reached before the match
// starts.
class SequenceStep_WaitForGameEnd final : public SequenceStep {
public:
    SequenceStep_WaitForGameEnd(float preDelayInMS, float timeoutInSeconds)
        : SequenceStep(preDelayInMS), m_Timeout(timeoutInSeconds) {}
    EStepResult PerformStepAction() override {
        // Has to be asked before ArmIfNeeded, because a deadline that still needs resetting marks
        // the first action of a run. The baseline count and the flag are taken only then; taking
        // them at each action would hide the change they are there to detect.
        if (m_Timeout.NeedsResetting()) {
            m_GameSceneRequestCountAtStart = Engine::GetGameSceneRequestCount();
            m_GameRunning = false;
        }
        m_Timeout.ArmIfNeeded();
        // A match counts once its scene was asked for since the first action, so one that began
        // and ended between two actions is not missed.
        if (GetGameMode() == EGameModes::eGame ||
            Engine::GetGameSceneRequestCount() != m_GameSceneRequestCountAtStart) {
            // The flag stays set for the rest of the run. If the count was 4 at the first action
            // and is 5 now, a match was asked for in between; should the mode already have left
            // the game, the next test succeeds in this same action. A match already running at the
            // first action is caught by the mode instead.
            m_GameRunning = true;
        }
        if (!m_GameRunning) {
            return EStepResult::eWaiting;
        }
        // Tested before the limit, so a match found over at the same action in which the time runs
        // out still counts as a success.
        if (GetGameMode() != EGameModes::eGame) {
            // Done on both ways out, success and timeout, so that a script that loops back to this
            // step begins a new run with its own limit and count.
            m_Timeout.ReArm();
            return EStepResult::eStepped_Success;
        }
        if (m_Timeout.HasPassed()) {
            m_Timeout.ReArm();
            return Failure("the game did not end within " + std::to_string(static_cast<int>(m_Timeout.GetSeconds())) +
                           " s");
        }
        return EStepResult::eWaiting;
    }

private:
    bool m_GameRunning = false;
    SequenceStepDeadline m_Timeout;
    int m_GameSceneRequestCountAtStart = 0;
};

// Hands the condition to the deadline object, which turns it into a result, so this step keeps no
// state of its own beyond that deadline.
class SequenceStep_WaitForGameStartOrGiveUp final : public SequenceStep {
public:
    SequenceStep_WaitForGameStartOrGiveUp(float preDelayInMS, float giveUpTimeInSeconds)
        : SequenceStep(preDelayInMS), m_GiveUpTime(giveUpTimeInSeconds) {}
    EStepResult PerformStepAction() override {
        // Matches the beginning of the scene name, so a scene whose name adds a suffix to the game
        // scene's name counts too.
        return m_GiveUpTime.DecideOrGiveUp(Engine::Scene_GetSceneName().starts_with(Engine::d_GameSceneName));
    }

private:
    SequenceStepDeadline m_GiveUpTime;
};

}  // namespace

// Tries the keyword against the general kinds and builds the matching step. The result says
// whether the keyword belongs here and not whether a step was made: the branches that read their
// fields directly return true with the step untouched and the reason in the problem text. A caller
// therefore has to look at both, and false means that another group may know the keyword.
bool SequenceStepKinds::MakeGeneral(const std::string& keyword, float preDelayInMS, const Fields& fields,
                                    std::unique_ptr<SequenceStep>& step, std::string& problem) {
    if (keyword == "Assert") {
        return Make<SequenceStep_Assert>(step, preDelayInMS, GetNamed(fields, "Message"));
    }
    if (keyword == "End") {
        return Make<SequenceStep_End>(step, preDelayInMS);
    }
    if (keyword == "WaitNOP") {
        return Make<SequenceStep_WaitNOP>(step, preDelayInMS);
    }
    if (keyword == "Test_AlwaysTrue") {
        return Make<SequenceStep_Test_AlwaysTrue>(step, preDelayInMS);
    }
    if (keyword == "VarIntDec") {
        return MakeWithText<SequenceStep_VarIntDec>(preDelayInMS, fields, "VarName", step, problem);
    }
    if (keyword == "VarIntGreaterThanZero") {
        return MakeWithText<SequenceStep_VarIntGreaterThanZero>(preDelayInMS, fields, "VarName", step, problem);
    }
    if (keyword == "VarIntSet") {
        // The second field is read only if the first was good, which keeps the first problem text.
        // The branches below with several required fields follow the same pattern, so testing the
        // last value covers them all.
        const std::optional<std::string> varName = GetNamedRequired(fields, "VarName", problem);
        const std::optional<int> value = varName ? GetNamedInt(fields, "ValueToSet", problem) : std::nullopt;
        if (value) {
            Make<SequenceStep_VarIntSet>(step, preDelayInMS, *varName, *value);
        }
        return true;
    }
    if (keyword == "Set_RandomSetAndTest") {
        const std::optional<int> min = GetNamedInt(fields, "Min", problem);
        const std::optional<int> max = min ? GetNamedInt(fields, "Max", problem) : std::nullopt;
        if (max) {
            Make<SequenceStep_Set_RandomSetAndTest>(step, preDelayInMS, *min, *max);
        }
        return true;
    }
    if (keyword == "Test_RandomSetAndTest") {
        const std::optional<int> min = GetNamedInt(fields, "RangeMinInclusive", problem);
        const std::optional<int> max = min ? GetNamedInt(fields, "RangeMaxInclusive", problem) : std::nullopt;
        if (max) {
            Make<SequenceStep_Test_RandomSetAndTest>(step, preDelayInMS, *min, *max);
        }
        return true;
    }
    if (keyword == "Test_RandomTrueFalse") {
        const std::optional<int> percentage = GetNamedInt(fields, "PercentageChanceOfTrue", problem);
        if (percentage) {
            Make<SequenceStep_Test_RandomTrueFalse>(step, preDelayInMS, *percentage);
        }
        return true;
    }
    if (keyword == "CheckDisplayName") {
        return MakeWithText<SequenceStep_CheckDisplayName>(preDelayInMS, fields, "DisplayName", step, problem);
    }
    if (keyword == "Test_ProductName") {
        return MakeWithText<SequenceStep_Test_ProductName>(preDelayInMS, fields, "ProductName", step, problem);
    }
    if (keyword == "CheckPersistentData") {
        std::optional<PersistentKey> key = ReadPersistentKey(fields, problem);
        if (key) {
            Make<SequenceStep_CheckPersistentData>(step, preDelayInMS, std::move(*key));
        }
        return true;
    }
    if (keyword == "PersistentData_SetValue") {
        std::optional<PersistentKey> key = ReadPersistentKey(fields, problem);
        if (!key) {
            return true;
        }
        // Stays empty for a String key with no "Default" field. Int and Long need "0" and Bool
        // "False", since an empty text is no value of those types.
        std::string defaultValue;
        if (HasNamed(fields, "Default")) {
            defaultValue = GetNamed(fields, "Default");
        } else if (key->m_Type == PersistentDataCheckSumEntry::d_TypeInt ||
                   key->m_Type == PersistentDataCheckSumEntry::d_TypeLong) {
            defaultValue = "0";
        } else if (key->m_Type == PersistentDataCheckSumEntry::d_TypeBool) {
            defaultValue = "False";
        }
        // The key is moved into the step, so its type has to be examined before this call, as the
        // choice of default above does.
        Make<SequenceStep_SetPersistentData>(step, preDelayInMS, std::move(*key), defaultValue);
        return true;
    }
    if (keyword == "WriteToFile") {
        // Only the presence of the two fields is settled while the script loads. Whether the name
        // stays in the results folder is judged when the step acts, and a bad one fails there.
        const std::optional<std::string> filename = GetNamedRequired(fields, "Filename", problem);
        const std::optional<std::string> what = filename ? GetNamedRequired(fields, "WhatToWrite", problem)
                                                         : std::nullopt;
        if (what) {
            Make<SequenceStep_WriteToFile>(step, preDelayInMS, *filename, *what);
        }
        return true;
    }
    if (keyword == "Test_GameEnded") {
        const std::optional<std::string> returns = GetReturns(fields, problem);
        const std::optional<float> timeout =
            returns ? GetTimeoutInSeconds(fields, "TimeoutInMinutes", "TimeoutInSeconds", problem) : std::nullopt;
        if (timeout) {
            Make<SequenceStep_Test_GameEnded>(step, preDelayInMS, *returns, *timeout);
        }
        return true;
    }
    if (keyword == "WaitForGameEnd") {
        return MakeTimed<SequenceStep_WaitForGameEnd>(preDelayInMS, fields, "TimeoutInMinutes", "TimeoutInSeconds",
                                                      step, problem);
    }
    if (keyword == "WaitForGameStartOrGiveUp") {
        return MakeTimed<SequenceStep_WaitForGameStartOrGiveUp>(preDelayInMS, fields, "GiveUpTimeInMinutes",
                                                                "GiveUpTimeInSeconds", step, problem);
    }
    // Reached only when no keyword above matched. It leaves the step and the problem text
    // untouched, so the caller can go on to another group of kinds.
    return false;
}

}  // namespace zp
