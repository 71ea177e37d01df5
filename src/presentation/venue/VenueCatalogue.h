// Reads the venue loader's content from data/venues/: the editor data (ball sets and venues with
// their colours, plan-view hide lists, material swaps and camera boxes, "venues.json") and the
// bundles that stand in for asset bundles ("bundles/<bundle name>.bundle.json": a scene file whose
// roots are the bundle's named templates, read through the scene-file loaders). Stateless; the
// venue loader calls it as it loads. A file that is missing or malformed reads as nothing, with
// the reason.
#pragma once

#include "presentation/venue/BallSetInfo.h"
#include "presentation/venue/StadiumInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ComponentLoaderRegistry;
class SceneObject;
class World;

class VenueCatalogue {
public:
    static constexpr const char* d_EditorDataFileName = "venues.json";
    static constexpr const char* d_BundleFolderName = "bundles";

    struct EditorData {
        std::vector<BallSetInfo> m_BallsetInfo;
        std::vector<StadiumInfo> m_StadiumInfos;
    };

    static constexpr const char* d_BundleSuffix = ".bundle.json";

    static std::optional<EditorData> ParseEditorData(std::string_view jsonText, std::string& error);
    static std::optional<EditorData> LoadEditorData(const std::filesystem::path& venuesFolder,
                                                    std::string& error);

    // Only plain names (letters, digits, '_' and '-') are looked up, so a name can never reach
    // outside the bundle folder.
    static std::filesystem::path BundlePath(const std::filesystem::path& venuesFolder, std::string_view bundleName);
    // Opens the bundle: its templates built in the world's template store as the children of one
    // holder object, which the caller destroys once it has its copies ("closing" the bundle). Null,
    // with the reason, when the name is refused or the file is missing or broken.
    static SceneObject* OpenBundle(World& world, const ComponentLoaderRegistry& registry,
                                   const std::filesystem::path& venuesFolder, std::string_view bundleName,
                                   std::string& error);
    static bool IsPlainBundleName(std::string_view bundleName);
};

}  // namespace zp
