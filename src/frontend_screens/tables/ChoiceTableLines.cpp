/*
 * Turns names and stored text into the parts that choice-table lines are made of. ParseInt is the
 * one number parser: ReadInt turns its failure into 0, while ReadAutoScrollData turns it into no
 * result, which PassAutoScroll then does not hand on. FindTexture keeps its drawable copies in a
 * static map that lasts between calls; the other helpers keep no state.
 */
#include "frontend_screens/tables/ChoiceTableLines.h"

#include "app/root/Engine.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "profile/textures/TextureCache.h"
#include "ui/tables/ITableDisplayerView.h"

#include <charconv>
#include <map>
#include <utility>

namespace zp {

namespace {

bool ParseInt(std::string_view text, int& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    // from_chars takes no leading plus sign and reports overflow as an error. The end test refuses
    // leftovers, so " 12 " gives 12 but "12x" fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::shared_ptr<Texture2D> ChoiceTableLines::FindTexture(const std::string& textureName) {
    TextureCache* cache = Engine::GetTextureCacheScene();
    if (cache == nullptr || !cache->IsInitialised()) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture = cache->GetTexture(textureName);
    if (!texture) {
        return nullptr;
    }
    // Keyed by the cached object, so a scene's new cache (or a replaced picture) gets a fresh copy.
    static std::map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Texture2D>>> copies;
    auto& slot = copies[texture.get()];
    // The weak pointer tells a live picture from a new one at a freed one's address: the old entry
    // no longer locks, so the copy is made again. A null copy is also tried again on the next
    // call.
    if (slot.first.lock() != texture || !slot.second) {
        slot = {texture, Texture2D::CopyOf(*texture)};
    }
    return slot.second;
}

TableButtonData::SetTextureDesc ChoiceTableLines::TexturePart(std::shared_ptr<Texture2D> texture, int textureIndex,
                                                              int meshIndex, bool visible) {
    return TableButtonData::SetTextureDesc(std::move(texture), textureIndex, 0, meshIndex, -1, -1, visible,
                                           std::nullopt, -1.0f);
}

TableButtonData ChoiceTableLines::GameTypeButton(const std::string& gameTypeName, std::shared_ptr<Texture2D> badge,
                                                 int badgeMeshIndex, bool markVisible,
                                                 const std::string& displayName, int dotCount) {
    // The badge takes its mesh index from the caller, while the mark passes no picture and mesh
    // -1, so only its visibility varies.
    std::vector<TableButtonData::SetTextureDesc> textures{TexturePart(std::move(badge), 1, badgeMeshIndex, true),
                                                          TexturePart(nullptr, 2, -1, markVisible)};
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(displayName, 0, true)};
    return TableButtonData(gameTypeName, std::move(textures), std::move(texts), true, true, -1.0f, dotCount);
}

int ChoiceTableLines::ReadInt(std::string_view text) {
    int value = 0;
    return ParseInt(text, value) ? value : 0;
}

std::optional<std::array<int, 2>> ChoiceTableLines::ReadAutoScrollData(const std::vector<std::string>& data) {
    // "Speed" alone is refused, as nothing would be left after its five letters; {"4", "Speed12"}
    // gives {4, 12}.
    if (data.size() < 2 || data[1].size() <= d_SpeedPrefix.size()) {
        return std::nullopt;
    }
    int line = 0;
    int speed = 0;
    if (!ParseInt(data[0], line) || !ParseInt(std::string_view(data[1]).substr(d_SpeedPrefix.size()), speed)) {
        return std::nullopt;
    }
    return std::array<int, 2>{line, speed};
}

void ChoiceTableLines::PassAutoScroll(ITableDisplayerView* displayer, const std::vector<std::string>& data) {
    if (displayer == nullptr) {
        return;
    }
    if (std::optional<std::array<int, 2>> scroll = ReadAutoScrollData(data)) {
        displayer->PassTableSpecficData(*scroll);
    }
}

}  // namespace zp
