// A new-content counter: how many items of one kind (built-in or downloaded challenge packs,
// online competitions, trophies) the player has not looked at yet, for the badge on a menu
// button. The global settings make the four counters once and keep them for the whole run.
//
// Built so far: the counter's kind, its dirty state and the built-in pack list it counts from.
// Counting needs the items' seen flags in the profile, the downloaded lists of the data cache,
// the server's date and the trophies, none of which this counter can reach yet; until the
// new-content badge work completes it, every count answers -1 ("not counted yet", no badge),
// never a made-up number, and the counter stays dirty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zp {

class ButtonDotSystem {
public:
    enum class EDotCountTypes : std::int32_t {
        eChallengesLocalUnseen = 0,
        eChallengesServerUnseen = 1,
        eOnlineServerUnseen = 2,
        eAchievementsUnseen = 3,
    };

    static constexpr int d_DotCountDirty = -1;

    // A dirty counter. The pack list is kept only for eChallengesLocalUnseen.
    ButtonDotSystem(EDotCountTypes dotCountType, const std::string& challPackListLocal);

    // Marks the counter for counting again.
    void DotCountTrigger();
    bool isDirty() const { return m_DotCount < 0; }
    // The number of new items, or -1 while what is needed to count them is not there.
    int DotCountTryGet(const std::optional<std::string>& gameTypeFilter = std::nullopt);

    EDotCountTypes GetDotCountType() const { return m_DotCountType; }
    const std::string& GetChallPackListLocal() const { return m_ChallPackListLocal; }

private:
    EDotCountTypes m_DotCountType;
    int m_DotCount = d_DotCountDirty;
    std::string m_ChallPackListLocal;
};

}  // namespace zp
