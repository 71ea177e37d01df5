// Texture atlases: the descriptions shipped in the resource folder "Atlases" (JSON naming one atlas
// image and the pixel rectangles of its tiles), so a mesh can show one tile by name with the right
// texture coordinates. Reads every atlas once, when made, and never changes afterwards. One shared
// instance is made on first use (GetInstance); tests make their own. Main thread only.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AtlasManager {
public:
    struct AtlasTextureEntry {
        std::string textureName;
        std::shared_ptr<Texture> texture;
        int widthInPixels = 0;
        int heightInPixels = 0;
    };
    struct AtlasTileEntry {
        int textureIndex = 0;
        std::string tileName;
        Rect dimensions;  // pixels, y counted from the top of the image
    };

    static constexpr std::string_view d_AtlasFolder = "Atlases";

    // Loads every description of the "Atlases" resource folder. A description that is not an
    // object with "meta" and "frames" objects, a tile without a whole rectangle, or an image that
    // cannot be loaded stops the loading: GetLoadError says why; what was read before it stays.
    AtlasManager();
    // The same from given description texts (name, JSON), in order.
    explicit AtlasManager(const std::vector<std::pair<std::string, std::string>>& descriptions);

    static AtlasManager& GetInstance();

    // Handle of the first tile of that name, or -1.
    int FindTile(std::string_view tileName) const;
    // The atlas texture holding the tile, or nullptr for a handle that names no tile.
    std::shared_ptr<Texture> GetTexture(int handle) const;
    // Bottom-left, bottom-right, top-left, top-right texture coordinates of the tile. All zero for a
    // handle that names no tile or an atlas without pixels, whose coordinates have no meaning.
    std::array<Vector2, 4> GetUVs(int handle) const;

    const std::vector<AtlasTextureEntry>& GetAtlasTextures() const { return m_AtlasTextures; }
    const std::vector<AtlasTileEntry>& GetAtlasTiles() const { return m_AtlasTileEntries; }
    const std::optional<std::string>& GetLoadError() const { return m_LoadError; }

private:
    void Load(const std::vector<std::pair<std::string, std::string>>& descriptions);
    // False (with the error recorded) when the description cannot be used.
    bool AddDescription(const std::string& name, const std::string& json);

    std::vector<AtlasTextureEntry> m_AtlasTextures;
    std::vector<AtlasTileEntry> m_AtlasTileEntries;
    std::optional<std::string> m_LoadError;
};

}  // namespace zp
