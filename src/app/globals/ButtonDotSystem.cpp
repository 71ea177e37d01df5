#include "app/globals/ButtonDotSystem.h"

#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"

namespace zp {

ButtonDotSystem::ButtonDotSystem(EDotCountTypes dotCountType, const std::string& challPackListLocal)
    : m_DotCountType(dotCountType),
      m_ChallPackListLocal(dotCountType == EDotCountTypes::eChallengesLocalUnseen ? challPackListLocal
                                                                                  : std::string()) {}

void ButtonDotSystem::DotCountTrigger() {
    // The downloaded kinds will also ask the data cache and the lobby for fresh data here.
    m_DotCount = d_DotCountDirty;
}

int ButtonDotSystem::DotCountTryGet(const std::optional<std::string>& gameTypeFilter) {
    if (!gameTypeFilter && m_DotCount >= 0) {
        return m_DotCount;
    }
    std::optional<int> count;
    switch (m_DotCountType) {
        case EDotCountTypes::eAchievementsUnseen:
            count = GlobalsGame::GetServices().GetNumAchievementsUnseen();
            break;
        case EDotCountTypes::eChallengesLocalUnseen:
        case EDotCountTypes::eChallengesServerUnseen:
        case EDotCountTypes::eOnlineServerUnseen:
            break;
    }
    if (!count) {
        // What is needed is not there yet: no badge, and the counter stays dirty.
        return d_DotCountDirty;
    }
    // A filtered count is never cached.
    if (!gameTypeFilter) {
        m_DotCount = *count;
    }
    return *count;
}

}  // namespace zp
