#include "app/globals/ButtonDotSystem.h"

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
    // Nothing can be counted yet (see the header): no badge, and the counter stays dirty.
    return d_DotCountDirty;
}

}  // namespace zp
