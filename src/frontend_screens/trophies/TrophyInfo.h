// One trophy of the trophy cabinet, as the cabinet's scene gives it: the lit trophy, its outline,
// and for a trophy won separately per game type the per-type objects with their outlines. A plain
// record held by TrophyCabinet.
#pragma once

#include "platform/scene/Handle.h"

#include <vector>

namespace zp {

class TextureText2D3D;

struct TrophyInfo {
    // Its object's name is the achievement's name ("Trophy_...").
    Handle<TextureText2D3D> m_TrophyTT;
    // Shown while the trophy is not won.
    Handle<TextureText2D3D> m_TrophyIndentTT;
    // Per game type: "<trophy>_<type>" and its outline "<trophy>_<type>_Indent"; empty for a trophy
    // won once for all types.
    std::vector<Handle<TextureText2D3D>> m_GameTypeTTs;
    int m_NotificationIconMeshIndex = 0;
};

}  // namespace zp
