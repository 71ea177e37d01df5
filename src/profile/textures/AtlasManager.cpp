/*
 * Builds two flat lists from JSON descriptions: the atlas textures, and the tiles of all atlases
 * one after another. A tile refers to its texture by index, and a tile's own index is the handle
 * that callers use. FindTile turns a name into a handle, which GetTexture and GetUVs then accept.
 * Both constructors end in Load, which goes through the descriptions in order and stops at the
 * first one that fails.
 */
#include "profile/textures/AtlasManager.h"

#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "platform/render/TextureResources.h"
#include "platform/resources/ResourceFolders.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace zp {

namespace {

// The tiles in the order the file lists them.
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 1> d_DescriptionExtensions{".json"};

// A rectangle member read as text and parsed as a 32-bit integer.
std::optional<std::int32_t> ReadInt(const Json& frame, const char* key) {
    auto it = frame.find(key);
    if (it == frame.end()) {
        return std::nullopt;
    }
    // Accepts both 12 and "12", since a value that is not a string is dumped to text first.
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: 12.5 stops at the point and is refused, as is a number
    // beyond 32 bits. Negative numbers pass.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// All texts are read before any is parsed, so one unreadable file leaves the manager without
// atlases. A bad description found later in Load keeps the atlases before it.
AtlasManager::AtlasManager() {
    std::vector<std::pair<std::string, std::string>> descriptions;
    for (const std::string& path : ResourceFolders::List(d_AtlasFolder, d_DescriptionExtensions)) {
        auto file = ResourceFolders::FindFile(path, d_DescriptionExtensions);
        std::optional<std::string> text = file ? ResourceFolders::ReadText(*file) : std::nullopt;
        if (!text) {
            m_LoadError = "cannot read " + path;
            Log::Error("AtlasManager: " + *m_LoadError);
            return;
        }
        descriptions.emplace_back(path, std::move(*text));
    }
    Load(descriptions);
}

AtlasManager::AtlasManager(const std::vector<std::pair<std::string, std::string>>& descriptions) {
    Load(descriptions);
}

AtlasManager& AtlasManager::GetInstance() {
    static AtlasManager instance;
    return instance;
}

void AtlasManager::Load(const std::vector<std::pair<std::string, std::string>>& descriptions) {
    for (const auto& [name, json] : descriptions) {
        if (!AddDescription(name, json)) {
            // The error can be dereferenced here because AddDescription returns false only through
            // its fail helper, which sets it.
            Log::Error("AtlasManager: " + *m_LoadError);
            return;
        }
    }
}

bool AtlasManager::AddDescription(const std::string& name, const std::string& json) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested below.
    const Json root = Json::parse(json, nullptr, false);
    const auto fail = [&](const std::string& why) {
        m_LoadError = name + ": " + why;
        return false;
    };
    if (root.is_discarded() || !root.is_object()) {
        return fail("not a JSON object");
    }
    auto meta = root.find("meta");
    auto frames = root.find("frames");
    if (meta == root.end() || !meta->is_object() || frames == root.end() || !frames->is_object()) {
        return fail("\"meta\" and \"frames\" must be objects");
    }
    auto image = meta->find("image");
    if (image == meta->end() || !image->is_string()) {
        return fail("\"meta\" names no image");
    }
    // Textures are requested by name without extension: an image "sheet.png" is loaded as
    // "Atlases/sheet".
    const std::string imageName = ZanthUtils::RemoveExtension(image->get<std::string>());
    std::shared_ptr<Texture> texture = TextureResources::Load(std::string(d_AtlasFolder) + "/" + imageName);
    if (texture == nullptr) {
        return fail("cannot load the image \"" + imageName + "\"");
    }
    // Taken before the push, so it is the index the new texture is about to get. The texture is
    // added before its tiles are read; if a tile then fails, the texture and the tiles before it
    // stay, and their indices remain valid.
    const int textureIndex = static_cast<int>(m_AtlasTextures.size());
    m_AtlasTextures.push_back(
        AtlasTextureEntry{imageName, texture, texture->GetWidth(), texture->GetHeight()});
    for (const auto& [fileName, tile] : frames->items()) {
        auto frame = tile.find("frame");
        if (frame == tile.end() || !frame->is_object()) {
            return fail("tile \"" + fileName + "\" has no frame");
        }
        const auto x = ReadInt(*frame, "x");
        const auto y = ReadInt(*frame, "y");
        const auto w = ReadInt(*frame, "w");
        const auto h = ReadInt(*frame, "h");
        if (!x || !y || !w || !h) {
            return fail("tile \"" + fileName + "\" has no whole rectangle");
        }
        // The extension is dropped here as well, so a tile listed as "red.png" is found as "red".
        m_AtlasTileEntries.push_back(AtlasTileEntry{textureIndex, ZanthUtils::RemoveExtension(fileName),
                                                    Rect(static_cast<float>(*x), static_cast<float>(*y),
                                                         static_cast<float>(*w), static_cast<float>(*h))});
    }
    return true;
}

// Searches from the front, so when two atlases hold a tile of the same name, the one loaded first
// wins. The cost grows with the total number of tiles, so callers that draw often should keep the
// handle.
int AtlasManager::FindTile(std::string_view tileName) const {
    for (std::size_t i = 0; i < m_AtlasTileEntries.size(); ++i) {
        if (m_AtlasTileEntries[i].tileName == tileName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<Texture> AtlasManager::GetTexture(int handle) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_AtlasTileEntries.size()) {
        return nullptr;
    }
    // The texture index needs no range check: it is set only in AddDescription, from a texture
    // that was stored just before.
    return m_AtlasTextures[static_cast<std::size_t>(
                               m_AtlasTileEntries[static_cast<std::size_t>(handle)].textureIndex)]
        .texture;
}

std::array<Vector2, 4> AtlasManager::GetUVs(int handle) const {
    std::array<Vector2, 4> uvs{};
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_AtlasTileEntries.size()) {
        return uvs;
    }
    const AtlasTileEntry& tile = m_AtlasTileEntries[static_cast<std::size_t>(handle)];
    const AtlasTextureEntry& atlas = m_AtlasTextures[static_cast<std::size_t>(tile.textureIndex)];
    // Keeps the divisions below from dividing by zero.
    if (atlas.widthInPixels <= 0 || atlas.heightInPixels <= 0) {
        Log::Warning("AtlasManager: atlas \"" + atlas.textureName + "\" has no pixels; tile \"" +
                     tile.tileName + "\" has no coordinates");
        return uvs;
    }
    const float w = static_cast<float>(atlas.widthInPixels);
    const float h = static_cast<float>(atlas.heightInPixels);
    const Rect& r = tile.dimensions;
    // Pixel rows count down from the top while texture coordinates count up from the bottom, hence
    // the 1 minus. For a 200 by 100 atlas and a tile at x 50, y 20, 100 wide and 30 high, u runs
    // from 0.25 to 0.75 and v from 1 - 50/100 = 0.5 to 1 - 20/100 = 0.8.
    uvs[0] = Vector2(r.x / w, 1.0f - (r.y + r.height) / h);
    uvs[1] = Vector2((r.x + r.width) / w, 1.0f - (r.y + r.height) / h);
    uvs[2] = Vector2(r.x / w, 1.0f - r.y / h);
    uvs[3] = Vector2((r.x + r.width) / w, 1.0f - r.y / h);
    return uvs;
}

}  // namespace zp
