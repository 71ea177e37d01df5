/*
 * Records groups of renderers in a process-wide list that grows with each Combine until Clear
 * empties it.
 */
#include "platform/render/StaticBatching.h"

#include "platform/scene/SceneObject.h"

namespace zp {

namespace {

std::vector<StaticBatching::Batch>& Batches() {
    static std::vector<StaticBatching::Batch> batches;
    return batches;
}

}  // namespace

void StaticBatching::Combine(std::span<SceneObject* const> objects, SceneObject& root) {
    Batch batch;
    batch.m_Root = &root;
    for (SceneObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        // Only the object's own renderer is looked up, and its enabled state is read now;
        // switching it later does not alter the batch.
        if (renderer != nullptr && renderer->IsEnabled()) {
            batch.m_Renderers.emplace_back(renderer);
        }
    }
    // A batch is stored even when no renderer qualified.
    Batches().push_back(std::move(batch));
}

const std::vector<StaticBatching::Batch>& StaticBatching::GetBatches() {
    return Batches();
}

void StaticBatching::Clear() {
    Batches().clear();
}

}  // namespace zp
