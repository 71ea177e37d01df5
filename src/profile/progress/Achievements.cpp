/*
 * Keeps trophies as pairs of stored flags, achieved and seen, under a full name made of the
 * trophy's name and an optional game type. Registering a trophy sets its flags, adds it to the
 * in-memory unseen list that the badge counts, queues a notification and records a statistic.
 * Process then works through that queue, one notification at a time, on a single copy borrowed
 * from the object pool. The definitions that drive all of this come from a small text file parsed
 * at the end; the list has to be set through Init or InitForReading before a trophy can be
 * registered.
 */
#include "profile/progress/Achievements.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/codec/TextSplit.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "profile/device/Stats.h"
#include "profile/store/PersistentDataContainer.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace zp {

namespace {

// Names and game types become parts of profile keys: keep them to a plain alphabet.
bool IsKeyWord(std::string_view text) {
    // Compares plain character ranges instead of using isalnum, so the result does not depend on
    // the locale. Empty text is refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Returns a narrower view of the same characters; text of blanks alone becomes an empty view.
// Dropping '\r' lets files with CRLF line ends parse like those with LF.
std::string_view Trim(std::string_view text) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r'; };
    while (!text.empty() && !notSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && !notSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The parts are views into the text, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts = TextSplit::Split(text, separator);
    for (std::string_view& part : parts) {
        part = Trim(part);
    }
    return parts;
}

}  // namespace

// A store set on this object wins over the engine's. The engine's is looked up on each call and
// may be null, so callers test the result.
PersistentDataContainer* Achievements::Store() const {
    return m_Store != nullptr ? m_Store : Engine::ms_PersistentDataContainer.get();
}

ObjectPool* Achievements::Pool() const {
    return m_ObjectPool != nullptr ? m_ObjectPool : Engine::ms_ObjectPoolEngine;
}

// Before a list is set this gives a shared empty one, so the loops over definitions need no test
// of their own.
const std::vector<Achievements::AchievementInfo>& Achievements::GetAchievements() const {
    static const std::vector<AchievementInfo> none;
    return m_Achievements ? *m_Achievements : none;
}

// Folds each type that starts with the prefix to the prefix itself, so all such variants share one
// flag. Other types, and no type, pass through unchanged.
std::optional<std::string> Achievements::Convert8BallGameTypeName(
    const std::optional<std::string>& gameTypeName) {
    if (gameTypeName && gameTypeName->starts_with(d_8BallPrefix)) {
        return std::string(d_8BallPrefix);
    }
    return gameTypeName;
}

// Joins the key used for flags and the unseen list: "Win" with type "Snooker" gives "Win_Snooker",
// and without a type stays "Win". The type must already be folded, or the key will not match the
// one written when the trophy was registered.
std::string Achievements::FullName(std::string_view name, const std::optional<std::string>& foldedType) {
    std::string full(name);
    if (foldedType) {
        full += "_" + *foldedType;
    }
    return full;
}

// Without a store each flag reads as false, so trophies then count as not achieved.
bool Achievements::GetFlag(const std::string& name) const {
    const PersistentDataContainer* store = Store();
    return store != nullptr && store->GetBool(d_ThreadName, name);
}

// A failed write is only logged and the caller carries on, so the rest of a registration still
// happens.
void Achievements::SetFlag(const std::string& name, bool value) {
    PersistentDataContainer* store = Store();
    if (store == nullptr || !store->SetBool(d_ThreadName, name, value)) {
        Log::Warning("Achievements: flag " + name + " could not be stored");
    }
}

// Registers two keys that start as false: the name itself for achieved, and the name plus the seen
// suffix.
void Achievements::AddPersistentDataEntry(const std::string& name) {
    PersistentDataContainer* store = Store();
    if (store == nullptr) {
        return;
    }
    const std::string seenName = name + std::string(d_SeenSuffix);
    for (const std::string* key : {&name, &seenName}) {
        // Registered once: a key the store already knows is left alone, so a restart or a second
        // Init does not append to the store's list of late keys.
        if (!store->DoesKeyExist(d_ThreadName, *key, PersistentDataCheckSumEntry::d_TypeBool, -1)) {
            store->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
                std::string(d_ThreadName), *key, std::string(PersistentDataCheckSumEntry::d_TypeBool),
                "False", false));
        }
    }
}

// Writes false to both flags rather than removing the keys, so they stay registered.
void Achievements::ResetPersistentDataEntry(const std::string& name) {
    SetFlag(name, false);
    SetFlag(name + std::string(d_SeenSuffix), false);
}

void Achievements::Init(std::vector<AchievementInfo> achievements, SceneObject* notifierTemplate) {
    m_Achievements = std::move(achievements);
    if (notifierTemplate != nullptr) {
        if (ObjectPool* pool = Pool()) {
            pool->AddToPoolIfLessThen(*notifierTemplate, 1, false);
        }
        // TriggerNotification borrows by this name. Without a template here it is not set, and if
        // still empty, notifications are logged and dropped.
        m_NotifierNameInObjectPool = notifierTemplate->GetName();
    }
    for (const AchievementInfo& info : *m_Achievements) {
        // The bare name is registered even when the definition has types, because a typed
        // achievement sets the bare flag as well. Types are used as written, without folding, so a
        // definition must list the folded form to match.
        AddPersistentDataEntry(info.m_AchievementName);
        if (info.m_GameTypeNames) {
            for (const std::string& type : *info.m_GameTypeNames) {
                AddPersistentDataEntry(info.m_AchievementName + "_" + type);
            }
        }
    }
    // Comes last because it reads the flags whose keys were registered above.
    GetUnseenAchievementNames();
}

// Sets the list and reads the flags, but registers no keys and sets up no notifier.
void Achievements::InitForReading(std::vector<AchievementInfo> achievements) {
    m_Achievements = std::move(achievements);
    GetUnseenAchievementNames();
}

// Rebuilds the list from the stored flags in definition order, clearing it first so a second call
// adds no duplicates. A definition with types contributes one entry for each matching type and not
// its bare name.
void Achievements::GetUnseenAchievementNames() {
    m_AchievementsUnseenList.clear();
    for (const AchievementInfo& info : GetAchievements()) {
        if (info.m_GameTypeNames) {
            for (const std::string& type : *info.m_GameTypeNames) {
                const std::string full = info.m_AchievementName + "_" + type;
                if (HasAchievementBeenAchievedButNotSeen(full)) {
                    m_AchievementsUnseenList.push_back(full);
                }
            }
        } else if (HasAchievementBeenAchievedButNotSeen(info.m_AchievementName)) {
            m_AchievementsUnseenList.push_back(info.m_AchievementName);
        }
    }
}

// The pointer leads into the definitions list and is valid only until that list is replaced. Names
// must match exactly; null means the name is not defined.
const Achievements::AchievementInfo* Achievements::FindDefinition(std::string_view name) const {
    for (const AchievementInfo& info : GetAchievements()) {
        if (info.m_AchievementName == name) {
            return &info;
        }
    }
    return nullptr;
}

// Returns true only when this call newly achieved something. The order matters: the callback hears
// of the attempt first, then unknown and already held trophies are turned away before any flag,
// list or queue changes.
bool Achievements::RegisterAchievementAchieved(const std::string& notificationText,
                                               const std::string& achievementName,
                                               const std::optional<std::string>& gameTypeName,
                                               float delayToStartInSeconds, bool showNotification) {
    if (!m_Achievements || !Engine::ms_AchivementsActive) {
        return false;
    }
    const std::optional<std::string> type = Convert8BallGameTypeName(gameTypeName);
    // Runs before the two checks below, so the receiver is also told of undefined names and of
    // trophies already held. It gets the folded type.
    if (m_AchievementAchievedCallback) {
        m_AchievementAchievedCallback(notificationText, achievementName, type, delayToStartInSeconds);
    }
    // Looked up after the callback, so the pointer is fresh whatever the callback did to the list.
    const AchievementInfo* info = FindDefinition(achievementName);
    if (info == nullptr) {
        return false;
    }
    const std::string fullName = FullName(achievementName, type);
    // With a type, both flags must be set for the trophy to count as held. If "Win" was achieved
    // with "Snooker", a later "Win" with "Pool" finds the bare flag set but "Win_Pool" clear, and
    // so goes on as a new achievement.
    if (GetFlag(achievementName) && (!type || GetFlag(fullName))) {
        return false;
    }
    SetFlag(achievementName, true);
    if (type) {
        SetFlag(fullName, true);
    }
    // The badge counts this list, so a name already in it is not added again.
    if (std::find(m_AchievementsUnseenList.begin(), m_AchievementsUnseenList.end(), fullName) ==
        m_AchievementsUnseenList.end()) {
        m_AchievementsUnseenList.push_back(fullName);
    }
    if (showNotification) {
        // The start time is fixed here: registering at 10.0 with a delay of 1.5 gives 11.5. Text
        // and icon are copied into the entry, so it does not depend on the definition afterwards.
        m_NotificationsPending.push_back({Engine::ms_TimeUpdateStartTime + delayToStartInSeconds,
                                          achievementName, type, notificationText,
                                          info->m_NotificationMeshIndex});
    }
    MarkBadgeDirty();
    if (Engine::ms_Stats) {
        // Keys and values are paired by index, so "Type" and its value are added together or not
        // at all.
        std::vector<std::string> keys = {"Name"};
        std::vector<std::string> values = {achievementName};
        if (type) {
            keys.emplace_back("Type");
            values.push_back(*type);
        }
        Engine::ms_Stats->RecordEvent(std::string(d_StatsEventName), keys, values);
    }
    return true;
}

void Achievements::MarkBadgeDirty() const {
    if (GlobalsGame::ms_ButtonDotSystem_Achievements) {
        GlobalsGame::ms_ButtonDotSystem_Achievements->DotCountTrigger();
    }
}

// With a type this asks about that type's flag alone; without one it asks about the bare flag,
// which is set by an achievement in whichever type.
bool Achievements::HasAchievementBeenAchieved(std::string_view name,
                                              const std::optional<std::string>& gameTypeName) const {
    return GetFlag(FullName(name, Convert8BallGameTypeName(gameTypeName)));
}

bool Achievements::HasAchievementBeenSeen(std::string_view name,
                                          const std::optional<std::string>& gameTypeName) const {
    return GetFlag(FullName(name, Convert8BallGameTypeName(gameTypeName)) + std::string(d_SeenSuffix));
}

void Achievements::MarkAchievementAsSeen(std::string_view name,
                                         const std::optional<std::string>& gameTypeName) {
    const std::string fullName = FullName(name, Convert8BallGameTypeName(gameTypeName));
    SetFlag(fullName + std::string(d_SeenSuffix), true);
    // A trophy looked at is no longer new: the badge counts this list, so it must shrink too.
    RemoveFromUnseenList(fullName);
}

// The badge is only told to recount when a name was really removed, so marking a trophy as seen
// twice triggers it once.
void Achievements::RemoveFromUnseenList(const std::string& name) {
    if (std::erase(m_AchievementsUnseenList, name) > 0) {
        MarkBadgeDirty();
    }
}

// Expects a finished full name, since it does no folding or joining itself.
bool Achievements::HasAchievementBeenAchievedButNotSeen(std::string_view fullName) const {
    const std::string name(fullName);
    return GetFlag(name) && !GetFlag(name + std::string(d_SeenSuffix));
}

// Joins the achieved trophies with commas, in definition order, and gives empty text when there
// are none. For a definition with types only the typed flags are reported, so its bare flag adds
// no entry.
std::string Achievements::GetAchievementsAchievedCS() const {
    std::string text;
    const auto append = [&text](const std::string& part) {
        if (!text.empty()) {
            text += ",";
        }
        text += part;
    };
    for (const AchievementInfo& info : GetAchievements()) {
        std::string serverName = info.m_AchievementName;
        // Swaps the local prefix for the server's in the reported name only; the flags below are
        // still looked up under the local name.
        if (serverName.starts_with(d_TrophyPrefix)) {
            serverName = std::string(d_ServerTrophyPrefix) + serverName.substr(d_TrophyPrefix.size());
        }
        if (info.m_GameTypeNames) {
            for (const std::string& type : *info.m_GameTypeNames) {
                if (GetFlag(info.m_AchievementName + "_" + type)) {
                    append(serverName + "_" + type);
                }
            }
        } else if (GetFlag(info.m_AchievementName)) {
            append(serverName);
        }
    }
    return text;
}

// Counts each type separately: a trophy with types "A" and "B" of which only "A" is achieved still
// yields its "_B" name.
std::vector<std::string> Achievements::GetAchievementsNotYetAchieved() const {
    std::vector<std::string> names;
    for (const AchievementInfo& info : GetAchievements()) {
        if (info.m_GameTypeNames) {
            for (const std::string& type : *info.m_GameTypeNames) {
                const std::string full = info.m_AchievementName + "_" + type;
                if (!GetFlag(full)) {
                    names.push_back(full);
                }
            }
        } else if (!GetFlag(info.m_AchievementName)) {
            names.push_back(info.m_AchievementName);
        }
    }
    return names;
}

// Resets the achieved and seen flags of the bare name and of each type, so a definition with two
// types has six flags written.
void Achievements::ClearAllAchievements() {
    for (const AchievementInfo& info : GetAchievements()) {
        ResetPersistentDataEntry(info.m_AchievementName);
        if (info.m_GameTypeNames) {
            for (const std::string& type : *info.m_GameTypeNames) {
                ResetPersistentDataEntry(info.m_AchievementName + "_" + type);
            }
        }
    }
}

// --- The notifier ---

void Achievements::Process() {
    // Does at most one thing a call: wait for the current slide, show the next notification that
    // is due, or hand the idle copy back.
    ObjectPool* pool = Pool();
    SceneObject* notifier =
        (pool != nullptr && m_NotificationHandle >= 0) ? pool->GetSceneObject(m_NotificationHandle) : nullptr;
    // Nothing new starts while a slide plays, which keeps notifications from cutting each other
    // off.
    if (notifier != nullptr && m_NotifierView != nullptr && m_NotifierView->IsPlaying(*notifier)) {
        return;
    }
    if (!m_NotificationsPending.empty()) {
        const AchievementAchievedInfo& next = m_NotificationsPending.front();
        // Only the front entry is tested, so one with a shorter delay waits behind it. The
        // comparison is strict: a start time of 11.5 is shown on the first call after the clock
        // has passed 11.5.
        if (next.m_StartTime < Engine::ms_TimeUpdateStartTime) {
            // A copy, because pop_front destroys the entry that next refers to.
            const AchievementAchievedInfo info = next;
            m_NotificationsPending.pop_front();
            TriggerNotification(info);
        }
        // Returns even when the front entry is not due yet, so a borrowed copy is kept for as long
        // as something is queued.
        return;
    }
    if (m_NotificationHandle >= 0) {
        // Must come before the release, since it finds the copy through the handle. Afterwards -1
        // marks that nothing is borrowed, and the next notification borrows again.
        TurnOnOffManuallyInternal(false);
        if (pool != nullptr) {
            pool->ReleaseBackToPool(m_NotificationHandle);
        }
        m_NotificationHandle = -1;
    }
}

// The entry has already left the queue, so a notification that cannot be shown here is not tried
// again.
void Achievements::TriggerNotification(const AchievementAchievedInfo& info) {
    ObjectPool* pool = Pool();
    if (pool == nullptr || m_NotifierNameInObjectPool.empty()) {
        Log::Warning("Achievements: no notifier to show \"" + info.m_NotifierText + "\"");
        return;
    }
    // Borrows and binds only when no copy is held; a following notification reuses the same copy
    // without a second Bind. The bound callback captures this, so this object must outlive any
    // ping the view may still send.
    if (m_NotificationHandle < 0) {
        m_NotificationHandle = pool->GetFromPool(m_NotifierNameInObjectPool);
        if (m_NotificationHandle < 0) {
            Log::Warning("Achievements: the object pool has no " + m_NotifierNameInObjectPool);
            return;
        }
        if (SceneObject* notifier = pool->GetSceneObject(m_NotificationHandle); notifier && m_NotifierView) {
            m_NotifierView->Bind(*notifier, [this] { TriggerAchivementSfxAnimationEvent(); });
        }
    }
    SceneObject* notifier = pool->GetSceneObject(m_NotificationHandle);
    if (notifier != nullptr && m_NotifierView != nullptr) {
        m_NotifierView->Show(*notifier, info.m_NotifierText, info.m_NotifierIconMeshIndex);
    }
}

// Only switching off has an effect here; the meshes are switched on by the view's Show.
void Achievements::TurnOnOffManuallyInternal(bool on) {
    ObjectPool* pool = Pool();
    SceneObject* notifier =
        (pool != nullptr && m_NotificationHandle >= 0) ? pool->GetSceneObject(m_NotificationHandle) : nullptr;
    if (notifier != nullptr && m_NotifierView != nullptr && !on) {
        m_NotifierView->SwitchOff(*notifier);
    }
}

// Reached through the callback given to Bind, so the sound follows the clip's ping time and not
// the start of the notification.
void Achievements::TriggerAchivementSfxAnimationEvent() {
    if (m_NotifierView != nullptr) {
        m_NotifierView->PlaySfxOneShot(d_SfxName);
    }
}

// --- The definitions file ---

std::vector<Achievements::AchievementInfo> Achievements::ParseDefinitions(
    std::string_view text, std::vector<std::string>* problems) {
    // A line such as "Win, 4, Snooker;Pool" gives the name "Win", icon 4 and two types. A bad line
    // is reported, if the caller passed a list for problems, and skipped whole, while the lines
    // after it are still read.
    std::vector<AchievementInfo> definitions;
    const auto problem = [problems](int lineNumber, const std::string& what) {
        if (problems != nullptr) {
            problems->push_back("line " + std::to_string(lineNumber) + ": " + what);
        }
    };
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before blank and '#' lines are skipped, so reported numbers match the file as
        // seen in an editor, starting at 1.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> fields = Split(line, ',');
        if (fields.size() < 2 || fields.size() > 3) {
            problem(lineNumber, "expected name,icon[,types]");
            continue;
        }
        AchievementInfo info;
        if (!IsKeyWord(fields[0])) {
            problem(lineNumber, "the name must be letters, digits and '_'");
            continue;
        }
        info.m_AchievementName = std::string(fields[0]);
        const std::string_view icon = fields[1];
        const auto parsed =
            std::from_chars(icon.data(), icon.data() + icon.size(), info.m_NotificationMeshIndex);
        // from_chars stops at the first character that is no digit, so the end pointer must be
        // checked too: "4x" parses as 4 but leaves the "x" and is refused. "-1" parses in full and
        // fails the last test, and a number too large for the field sets the error code.
        if (icon.empty() || parsed.ec != std::errc() || parsed.ptr != icon.data() + icon.size() ||
            info.m_NotificationMeshIndex < 0) {
            problem(lineNumber, "the icon must be a whole number of 0 or more");
            continue;
        }
        // An empty third field, as in "Win,4,", means no types, just like a missing one.
        if (fields.size() == 3 && !fields[2].empty()) {
            std::vector<std::string> types;
            bool typesValid = true;
            for (std::string_view type : Split(fields[2], ';')) {
                // One bad type rejects the whole line. That includes an empty one, so "Snooker;"
                // with its trailing separator is refused.
                typesValid = typesValid && IsKeyWord(type);
                types.emplace_back(type);
            }
            if (!typesValid) {
                problem(lineNumber, "game types must be letters, digits and '_', separated by ';'");
                continue;
            }
            info.m_GameTypeNames = std::move(types);
        }
        // The first definition of a name wins. Names must be unique because they are the flag keys
        // and FindDefinition stops at the first match.
        if (std::any_of(definitions.begin(), definitions.end(), [&info](const AchievementInfo& other) {
                return other.m_AchievementName == info.m_AchievementName;
            })) {
            problem(lineNumber, "the name " + info.m_AchievementName + " is already defined");
            continue;
        }
        definitions.push_back(std::move(info));
    }
    return definitions;
}

std::optional<std::filesystem::path> Achievements::ShippedDefinitionsFile() {
    std::filesystem::path file = GameSettings::ShippedDataFolder() / d_DefinitionsFileName;
    std::error_code error;
    // The overload with an error code does not throw, so a missing or unreachable file ends as
    // nullopt.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::vector<Achievements::AchievementInfo>> Achievements::LoadDefinitionsFile(
    const std::filesystem::path& path, std::vector<std::string>* problems) {
    const std::optional<std::string> text = TextFile::Read(path);
    // Nullopt means the file could not be read; a file that was read but holds no valid line gives
    // an empty list instead.
    if (!text) {
        return std::nullopt;
    }
    return ParseDefinitions(*text, problems);
}

}  // namespace zp
