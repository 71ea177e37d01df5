// The player's trophies and their animated notifier (Engine::ms_Achievements, made by the root
// object, processed once per frame): which trophies are won (per game type for split ones), which
// the player has looked at, and the queue of notifications shown one after the other.
//
// Won and seen flags are profile bools in thread "Engine": n, n + "_Seen", and for a split
// trophy also n + "_" + t and n + "_" + t + "_Seen". A game type beginning "8Ball" folds to
// "8Ball". The notifier is a pooled copy of a template object in the engine's object pool,
// driven through an AchievementNotifierView the composition root installs (the animation and
// the text meshes live in layers this one cannot see). Main thread only.
#pragma once

#include "profile/progress/AchievementNotifierView.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ObjectPool;
class PersistentDataContainer;
class SceneObject;

class Achievements {
public:
    // One achievement definition.
    struct AchievementInfo {
        std::string m_AchievementName;
        // The game types the achievement is won separately for; absent for a single one.
        std::optional<std::vector<std::string>> m_GameTypeNames;
        int m_NotificationMeshIndex = 0;
    };

    // A queued notification.
    struct AchievementAchievedInfo {
        float m_StartTime = 0.0f;  // frame time at which it may be shown
        std::string m_AchievementName1;
        std::optional<std::string> m_GameTypeName;  // folded
        std::string m_NotifierText;
        int m_NotifierIconMeshIndex = 0;
    };

    // Told of every grant request: text, name, folded game type, delay.
    using AchievementAchievedCallback =
        std::function<void(const std::string&, const std::string&, const std::optional<std::string>&, float)>;

    static constexpr std::string_view d_ThreadName = "Engine";
    static constexpr std::string_view d_SeenSuffix = "_Seen";
    static constexpr std::string_view d_8BallPrefix = "8Ball";
    static constexpr std::string_view d_TrophyPrefix = "Trophy_";
    static constexpr std::string_view d_ServerTrophyPrefix = "T_";
    static constexpr std::string_view d_StatsEventName = "Achievement";
    static constexpr std::string_view d_SfxName = "AchievementPing";
    static constexpr std::string_view d_DefinitionsFileName = "achievements.csv";

    // Uses the root object's profile store, object pool, statistics and trophy badge.
    Achievements() = default;
    // Uses the given store instead of the root object's (tools, tests).
    explicit Achievements(PersistentDataContainer& store) : m_Store(&store) {}

    // Keeps the list, registers the stored flags (each key once), builds the unseen list and,
    // when a template is given, makes sure the engine's object pool holds one copy of it. The
    // profile store must have had its start-up check. A second Init replaces the list.
    void Init(std::vector<AchievementInfo> achievements, SceneObject* notifierTemplate = nullptr);
    // Keeps the list and builds the unseen list without writing to the store (tools that only
    // read a profile).
    void InitForReading(std::vector<AchievementInfo> achievements);
    bool IsInitialised() const { return m_Achievements.has_value(); }
    const std::vector<AchievementInfo>& GetAchievements() const;

    // The notifier's presentation and the pool it borrows from (the root object's when none).
    void SetNotifierView(AchievementNotifierView* view) { m_NotifierView = view; }
    void SetObjectPool(ObjectPool* pool) { m_ObjectPool = pool; }

    // Per-frame notifier step.
    void Process();

    // Grants an achievement (split by game type when one is given); true when newly granted.
    // Nothing is granted until the list of achievements exists, or while achievements are off.
    bool RegisterAchievementAchieved(const std::string& notificationText, const std::string& achievementName,
                                     const std::optional<std::string>& gameTypeName,
                                     float delayToStartInSeconds, bool showNotification);

    bool HasAchievementBeenAchieved(std::string_view name,
                                    const std::optional<std::string>& gameTypeName) const;
    bool HasAchievementBeenSeen(std::string_view name, const std::optional<std::string>& gameTypeName) const;
    // Sets the seen flag and takes the name off the unseen list.
    void MarkAchievementAsSeen(std::string_view name, const std::optional<std::string>& gameTypeName);
    // fullName is n or n + "_" + t.
    bool HasAchievementBeenAchievedButNotSeen(std::string_view fullName) const;
    int GetNumAchievementsUnseen() const { return static_cast<int>(m_AchievementsUnseenList.size()); }
    const std::vector<std::string>& GetAchievementsUnseenList() const { return m_AchievementsUnseenList; }
    // Empties the unseen list; the stored flags stay.
    void ClearAchievementsUnseen() { m_AchievementsUnseenList.clear(); }
    // The achieved names for the server: "Trophy_" written "T_", split ones per type, by commas.
    std::string GetAchievementsAchievedCS() const;
    // n + "_" + t for each missing type of a split achievement, else n.
    std::vector<std::string> GetAchievementsNotYetAchieved() const;
    // Every won and seen flag back to false.
    void ClearAllAchievements();

    bool AreNotificationsActive() const { return m_NotificationHandle >= 0; }
    bool IsNotificationActive() const { return AreNotificationsActive(); }
    std::size_t GetNumNotificationsPending() const { return m_NotificationsPending.size(); }

    void SetAchievementAchievedCallback(AchievementAchievedCallback callback) {
        m_AchievementAchievedCallback = std::move(callback);
    }
    // Drops the callback.
    void Release() { m_AchievementAchievedCallback = nullptr; }
    // Plays the one-shot "AchievementPing" (the notifier's clip event).
    void TriggerAchivementSfxAnimationEvent();

    // A game type that begins "8Ball" becomes "8Ball"; others and absent stay as they are.
    static std::optional<std::string> Convert8BallGameTypeName(
        const std::optional<std::string>& gameTypeName);

    // The definitions file: one achievement a line, "name,iconMeshIndex[,type;type;...]"; blank
    // lines and lines starting '#' are skipped. A malformed line is skipped and described in
    // problems. Names and types must be letters, digits and '_' (they become profile keys).
    static std::vector<AchievementInfo> ParseDefinitions(std::string_view text,
                                                         std::vector<std::string>* problems = nullptr);
    // The shipped definitions file (beside the shipped settings), or nothing when not found.
    static std::optional<std::filesystem::path> ShippedDefinitionsFile();
    // Reads and parses a definitions file; nothing when it cannot be read.
    static std::optional<std::vector<AchievementInfo>> LoadDefinitionsFile(
        const std::filesystem::path& path, std::vector<std::string>* problems);

private:
    PersistentDataContainer* Store() const;
    ObjectPool* Pool() const;
    bool GetFlag(const std::string& name) const;
    void SetFlag(const std::string& name, bool value);
    void AddPersistentDataEntry(const std::string& name);
    void ResetPersistentDataEntry(const std::string& name);
    void GetUnseenAchievementNames();
    void RemoveFromUnseenList(const std::string& name);
    static std::string FullName(std::string_view name, const std::optional<std::string>& foldedType);
    const AchievementInfo* FindDefinition(std::string_view name) const;
    void TriggerNotification(const AchievementAchievedInfo& info);
    void TurnOnOffManuallyInternal(bool on);
    void MarkBadgeDirty() const;

    PersistentDataContainer* m_Store = nullptr;
    ObjectPool* m_ObjectPool = nullptr;
    AchievementNotifierView* m_NotifierView = nullptr;
    std::optional<std::vector<AchievementInfo>> m_Achievements;
    std::deque<AchievementAchievedInfo> m_NotificationsPending;
    std::string m_NotifierNameInObjectPool;
    int m_NotificationHandle = -1;
    std::vector<std::string> m_AchievementsUnseenList;
    AchievementAchievedCallback m_AchievementAchievedCallback;
};

}  // namespace zp
