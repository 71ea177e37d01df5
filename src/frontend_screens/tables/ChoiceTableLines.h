// What the choice tables share in building their lines: the pictures by name from the current
// scene's texture cache (a name the cache lacks gives no picture, so the line shows without it),
// the game-type line's button, whole numbers read from stored fields, and the auto-scroll data
// ("<line>", "Speed<N>") that the name-part and host lists hand their displayer. Static helpers only.
#pragma once

#include "ui/tables/TableButtonData.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ITableDisplayerView;
class Texture2D;

class ChoiceTableLines {
public:
    static constexpr std::string_view d_SpeedPrefix = "Speed";

    // The drawable picture of that name in Engine::GetTextureCacheScene(), or null (no cache, no such
    // picture). One drawable copy per cached picture, made the first time it is asked for.
    static std::shared_ptr<Texture2D> FindTexture(const std::string& textureName);
    // A texture part with the defaults every choice line uses: material 0, no colour or material table,
    // no offset, scale reset.
    static TableButtonData::SetTextureDesc TexturePart(std::shared_ptr<Texture2D> texture, int textureIndex,
                                                       int meshIndex, bool visible);
    // The game-type line: the button named after the game type, its badge (or mesh) on part 1, the
    // completed mark on part 2, the display name on text 0.
    static TableButtonData GameTypeButton(const std::string& gameTypeName, std::shared_ptr<Texture2D> badge,
                                          int badgeMeshIndex, bool markVisible, const std::string& displayName,
                                          int dotCount);
    // The number a field holds, 0 when it holds none (stored lists are ours, but a hand-edited one
    // must not stop the menu).
    static int ReadInt(std::string_view text);
    // {line index, speed number} from ("<line>", "Speed<N>"); none for anything shorter or not numeric.
    static std::optional<std::array<int, 2>> ReadAutoScrollData(const std::vector<std::string>& data);
    // Hands {line index, speed number} read from the data to the displayer (nothing for other data).
    static void PassAutoScroll(ITableDisplayerView* displayer, const std::vector<std::string>& data);
};

}  // namespace zp
