// One venue of the venue loader's editor data: its template name (also the name of its object),
// the reflection map its balls show, its colours, the objects hidden in the plan view, its material
// swaps and the box the match camera must stay in. Plain data, one per venue.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "presentation/venue/MaterialChanges.h"

#include <string>
#include <vector>

namespace zp {

struct StadiumInfo {
    std::string m_StadiumTemplateName;
    std::string m_PoolBalls_Cubemap;
    Color m_PopupBGColour;
    Color m_HudBGColour;
    Color m_HudChalkTopColour;
    std::vector<std::string> m_SceneObjectNamesToHideInPlanView;
    std::vector<MaterialChanges> m_MaterialChanges;
    Vector3 m_ConstraintBottomFrontLeft;
    Vector3 m_ConstraintTopBackRight;
};

}  // namespace zp
