// Static batching: objects whose meshes never move again are merged for drawing under a group
// root. Headless runs draw nothing, so a batch is recorded (its root and renderers) for the
// drawing backend and for checks. Process-wide, main thread.
#pragma once

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Handle.h"

#include <span>
#include <vector>

namespace zp {

class SceneObject;

class StaticBatching {
public:
    struct Batch {
        Handle<SceneObject> m_Root;
        std::vector<Handle<MeshRenderer>> m_Renderers;  // the switched-on renderers merged, in order
    };

    // Merges the switched-on renderers of the objects under root; objects without one are skipped.
    static void Combine(std::span<SceneObject* const> objects, SceneObject& root);
    static const std::vector<Batch>& GetBatches();
    static void Clear();
};

}  // namespace zp
