// Reads the venue loader's content from data/venues/: the editor data (ball sets and venues with
// their colours, plan-view hide lists and camera boxes, "venues.json") and the bundles that stand
// in for asset bundles ("bundles/<bundle name>.json": named templates and the objects each holds).
// Stateless; the venue loader calls it as it loads. A file that is missing or malformed reads as
// nothing, with the reason.
#pragma once

#include "presentation/venue/BallSetInfo.h"
#include "presentation/venue/StadiumInfo.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class VenueCatalogue {
public:
    static constexpr const char* d_EditorDataFileName = "venues.json";
    static constexpr const char* d_BundleFolderName = "bundles";

    struct EditorData {
        std::vector<BallSetInfo> m_BallsetInfo;
        std::vector<StadiumInfo> m_StadiumInfos;
    };

    // A bundle: its templates by name, each the names of the objects it is made of, in order.
    struct Bundle {
        std::map<std::string, std::vector<std::string>, std::less<>> m_Templates;
    };

    static std::optional<EditorData> ParseEditorData(std::string_view jsonText, std::string& error);
    static std::optional<EditorData> LoadEditorData(const std::filesystem::path& venuesFolder,
                                                    std::string& error);

    static std::optional<Bundle> ParseBundle(std::string_view jsonText, std::string& error);
    // Only plain names (letters, digits, '_' and '-') are looked up, so a name can never reach
    // outside the bundle folder.
    static std::optional<Bundle> OpenBundle(const std::filesystem::path& venuesFolder,
                                            std::string_view bundleName, std::string& error);
    static bool IsPlainBundleName(std::string_view bundleName);
};

}  // namespace zp
