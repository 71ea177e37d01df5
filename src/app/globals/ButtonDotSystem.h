// A new-content counter: how many items of one kind (built-in or downloaded challenge packs,
// online competitions, trophies) the player has not looked at yet, for the badge on a menu
// button. The global settings make the four counters once and keep them for the whole run.
//
// An item stops being new once its seen flag is set in the profile ("Chall_" + pack key +
// "_Seen" in "SinglePlayer", "Comp_" + id + "_" + online id + "_Seen" in "Online"). This layer
// reaches the profile, the data cache's downloaded lists, the server's date and the trophies
// through GlobalsGameServices, which the composition root installs. A count that lacks its data
// (no download, no server date, no trophies) is -1, "not counted yet" (no badge), never a
// made-up number, and the counter stays dirty. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class ButtonDotSystem {
public:
    enum class EDotCountTypes : std::int32_t {
        eChallengesLocalUnseen = 0,
        eChallengesServerUnseen = 1,
        eOnlineServerUnseen = 2,
        eAchievementsUnseen = 3,
    };
    using DateTime = std::chrono::sys_seconds;

    static constexpr int d_DotCountDirty = -1;
    static constexpr const char* d_ChallPacksListDataName = "ChallPacksList";
    static constexpr const char* d_OnlineCompsListDataName = "OnlineCompsList";
    static constexpr int d_DataMaxAgeInSeconds = 60;
    static constexpr std::string_view d_SeenSuffix = "_Seen";
    static constexpr std::string_view d_NoEndDate = "None";

    // A dirty counter. The pack list is kept only for eChallengesLocalUnseen.
    ButtonDotSystem(EDotCountTypes dotCountType, const std::string& challPackListLocal);

    // Marks the counter for counting again; the downloaded kinds also ask for fresh data.
    void DotCountTrigger();
    bool isDirty() const { return m_DotCount < 0; }
    // The number of new items, or -1 while what is needed to count them is not there. A filter
    // (a game type, online competitions only) is never cached.
    int DotCountTryGet(const std::optional<std::string>& gameTypeFilter = std::nullopt);

    EDotCountTypes GetDotCountType() const { return m_DotCountType; }
    const std::string& GetChallPackListLocal() const { return m_ChallPackListLocal; }

    // Whether one item is new: its seen flag (registered once) is clear and its end date text
    // ("None" for never) is after the server date.
    static bool IsNew(std::string_view threadName, const std::string& name, std::string_view endDateText,
                      const std::optional<DateTime>& serverDate);

private:
    std::optional<int> CountLocalPacks() const;
    std::optional<int> CountServerPacks() const;
    std::optional<int> CountOnlineCompetitions(const std::optional<std::string>& gameTypeFilter) const;

    EDotCountTypes m_DotCountType;
    int m_DotCount = d_DotCountDirty;
    std::string m_ChallPackListLocal;
};

}  // namespace zp
