// The scene-file loaders of the scrolling text pages: "MenuTextScroller" (its buttons, page count,
// automatic scroll, wrap width, title and main elements and their text assets) and
// "MenuTextScrollerTemplates" (its buttons, page count, automatic scroll, template parent and one
// text per language in "m_LocalizationInfos", indexed as the languages are). A text asset is named
// as a file "text/<...>.txt" of the data folder and read whole when the file is read. The
// composition root calls Register once.
#pragma once

#include <cstddef>
#include <memory>

namespace zp {

class ComponentLoaderRegistry;
class ContentNode;
struct TextAsset;

class TextScrollerContentLoaders {
public:
    static constexpr const char* d_TextFolder = "text";
    static constexpr const char* d_TextSuffix = ".txt";
    // A shipped text is small; a larger file is refused rather than kept.
    static constexpr std::size_t d_MaxTextBytes = 1u << 20;

    static void Register(ComponentLoaderRegistry& registry);
    // The text asset a node names, read whole; an error naming the node when it cannot be.
    static std::shared_ptr<const TextAsset> ReadTextAsset(const ContentNode& node);
};

}  // namespace zp
