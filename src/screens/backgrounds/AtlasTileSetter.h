// Shows one named tile of the texture atlases on its object's mesh: when made, the renderer's
// material takes the atlas texture holding the tile and the mesh's texture coordinates are moved
// into the tile's rectangle. A name no atlas has leaves the object as it was. A component on the
// mesh's object, acting only when made.
#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace zp {

class AtlasManager;

class AtlasTileSetter : public CloneableComponent<AtlasTileSetter> {
public:
    AtlasTileSetter() = default;
    AtlasTileSetter(const AtlasTileSetter& other) = default;

    // ---- Editor data ----
    std::string m_TileName;

    // The atlases tiles are looked up in (the shared atlas manager unless a test gives its own).
    static void SetAtlasManager(const AtlasManager* atlasManager) { ms_AtlasManager = atlasManager; }

protected:
    void Awake() override;

private:
    static const AtlasManager* ms_AtlasManager;
};

}  // namespace zp
