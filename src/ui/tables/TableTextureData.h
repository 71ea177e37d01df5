// The record of one texture field on a displayed table line: shown or not, and the texture and mesh to
// swap in. Built by a concrete table for each line; the displayer applies it to the line object.
#pragma once

#include <memory>
#include <utility>

namespace zp {

class Texture2D;

class TableTextureData {
public:
    TableTextureData() = default;
    TableTextureData(std::shared_ptr<Texture2D> textureToSet, int meshIndex, bool visible)
        : Visible(visible), TextureToSet(std::move(textureToSet)), MeshIndex(meshIndex) {}

    bool Visible = false;
    // None: keep the field's current texture.
    std::shared_ptr<Texture2D> TextureToSet;
    // 0 or more: the mesh to swap in; negative: none.
    int MeshIndex = -1;
};

}  // namespace zp
