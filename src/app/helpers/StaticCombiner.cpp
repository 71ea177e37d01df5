/*
 * Merges each group under its root in Awake, then turns itself off. One pass saves the renderers'
 * states, switches them on and merges group by group; a second pass restores the states after the
 * last merge. When the component is cloned, RemapReferences passes its handles through the clone
 * map.
 */
#include "app/helpers/StaticCombiner.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatching.h"
#include "platform/scene/SceneObject.h"

namespace zp {

void StaticCombiner::Awake() {
    m_RendererStateStore.clear();
    // Switched-off renderers would be left out of the batch, so every one is on for the merge.
    std::vector<std::vector<MeshRenderer*>> renderers;
    for (const StaticCombinedGroup& group : m_StaticBatchGroups) {
        std::vector<bool>& states = m_RendererStateStore.emplace_back();
        std::vector<MeshRenderer*>& groupRenderers = renderers.emplace_back();
        std::vector<SceneObject*> objects;
        for (const Handle<SceneObject>& handle : group.m_SceneObjectsInGroup) {
            SceneObject* object = handle.Get();
            if (object == nullptr) {
                continue;
            }
            objects.push_back(object);
            if (MeshRenderer* renderer = object->GetComponent<MeshRenderer>()) {
                // Read before the renderer is switched on. State and renderer are pushed together,
                // so index i means the same renderer in both lists during the restore.
                states.push_back(renderer->IsEnabled());
                groupRenderers.push_back(renderer);
                renderer->SetEnabled(true);
            }
        }
        // A group without a live root is not merged, but its renderers are still restored below.
        if (SceneObject* root = group.m_GroupParent.Get()) {
            StaticBatching::Combine(objects, *root);
        }
    }
    for (std::size_t g = 0; g < renderers.size(); ++g) {
        for (std::size_t i = 0; i < renderers[g].size(); ++i) {
            renderers[g][i]->SetEnabled(m_RendererStateStore[g][i]);
        }
    }
    SetEnabled(false);
}

void StaticCombiner::RemapReferences(const CloneMap& map) {
    for (StaticCombinedGroup& group : m_StaticBatchGroups) {
        group.m_GroupParent = map.Map(group.m_GroupParent);
        for (Handle<SceneObject>& object : group.m_SceneObjectsInGroup) {
            object = map.Map(object);
        }
    }
}

}  // namespace zp
