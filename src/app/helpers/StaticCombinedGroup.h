// One group of objects that never move, merged for drawing under its root when the scene starts.
// A plain record of scene data, held by StaticCombiner.
#pragma once

#include "platform/scene/Handle.h"

#include <vector>

namespace zp {

class SceneObject;

struct StaticCombinedGroup {
    Handle<SceneObject> m_GroupParent;
    std::vector<Handle<SceneObject>> m_SceneObjectsInGroup;
};

}  // namespace zp
