// Merges groups of objects that never move into static batches when the scene starts, with every
// renderer switched on for the merge and set back afterwards. The groups are scene data. Owned by
// its scene object; it has no per-frame work.
#pragma once

#include "app/helpers/StaticCombinedGroup.h"
#include "platform/scene/Component.h"

#include <vector>

namespace zp {

class StaticCombiner : public CloneableComponent<StaticCombiner> {
public:
    StaticCombiner() = default;
    StaticCombiner(const StaticCombiner& other) = default;

    std::vector<StaticCombinedGroup> m_StaticBatchGroups;
    // Per group, per object with a renderer: whether its renderer was on.
    std::vector<std::vector<bool>> m_RendererStateStore;

protected:
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace zp
