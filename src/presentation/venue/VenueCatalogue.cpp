/*
 * Turns the venue JSON into typed ball-set and venue records, and opens bundle files as template
 * objects in a world. While parsing, a failure travels as an exception: the small readers throw,
 * as does the JSON library on a missing key or a wrong type, and the public function turns it into
 * nullopt plus a text in error. A parse is therefore all or nothing. Opening a bundle tests the
 * name, then the file, and only then reads it into the world.
 */
#include "presentation/venue/VenueCatalogue.h"

#include "platform/content/ContentError.h"
#include "platform/files/TextFile.h"
#include "platform/scenefiles/SceneFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zp {
namespace {

using Json = nlohmann::json;

// A JSON number is a double: one that rounds beyond the largest float has no float value, so it is
// refused rather than converted. Below the limit (half a float step past the largest float) a number
// rounds to a finite float.
float ReadFloat(const Json& value) {
    // The largest float is 2^128 - 2^104 and the step there is 2^104, so adding half a step,
    // 2^103, gives 2^128 - 2^103, which a double holds exactly.
    static const double ms_Limit =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    const double number = value.get<double>();
    // Strictly below: the limit itself is a tie that rounds away from the largest float, to
    // infinity. Written as a negated test so that a NaN, for which each comparison is false, would
    // be refused too.
    if (!(std::abs(number) < ms_Limit)) {
        throw std::runtime_error("a number beyond the float range");
    }
    return static_cast<float>(number);
}

Vector3 ReadVector3(const Json& value) {
    // get_ref throws when the value is not an array, so an object or a lone number ends the parse
    // here, and the size test below can rely on a real list.
    const auto& v = value.get_ref<const Json::array_t&>();
    if (v.size() != 3) {
        throw std::runtime_error("a vector needs 3 numbers");
    }
    return {ReadFloat(v[0]), ReadFloat(v[1]), ReadFloat(v[2])};
}

Color ReadColour(const Json& value) {
    const auto& v = value.get_ref<const Json::array_t&>();
    // Exactly four: a colour given with three numbers is refused, not filled up with a default.
    if (v.size() != 4) {
        throw std::runtime_error("a colour needs 4 numbers");
    }
    return {ReadFloat(v[0]), ReadFloat(v[1]), ReadFloat(v[2]), ReadFloat(v[3])};
}

}  // namespace

std::optional<VenueCatalogue::EditorData> VenueCatalogue::ParseEditorData(std::string_view jsonText,
                                                                          std::string& error) {
    try {
        const Json root = Json::parse(jsonText);
        EditorData data;
        // at() throws when the key is absent, so both top-level lists must be present even if they
        // are empty.
        for (const Json& entry : root.at("m_BallsetInfo")) {
            data.m_BallsetInfo.push_back({entry.at("m_AssetBundleName").get<std::string>(),
                                          entry.at("m_TemplateNameInAssetBundle").get<std::string>()});
        }
        for (const Json& entry : root.at("m_StadiumInfos")) {
            StadiumInfo info;
            info.m_StadiumTemplateName = entry.at("m_StadiumTemplateName").get<std::string>();
            // The default stands in only for an absent key; a key that is present with null or a
            // number still throws and fails the whole parse.
            info.m_PoolBalls_Cubemap = entry.value("m_PoolBalls_Cubemap", std::string());
            info.m_PopupBGColour = ReadColour(entry.at("m_PopupBGColour"));
            info.m_HudBGColour = ReadColour(entry.at("m_HudBGColour"));
            info.m_HudChalkTopColour = ReadColour(entry.at("m_HudChalkTopColour"));
            info.m_SceneObjectNamesToHideInPlanView =
                entry.value("m_SceneObjectNamesToHideInPlanView", std::vector<std::string>());
            for (const Json& change : entry.value("m_MaterialChanges", Json::array())) {
                MaterialChanges swap;
                swap.m_RenderersToSet = change.at("m_RenderersToSet").get<std::vector<std::string>>();
                const Json& material = change.at("m_MaterialToSet");
                swap.m_MaterialToSet.m_Name = material.at("name").get<std::string>();
                swap.m_MaterialToSet.m_Shader = material.value("shader", std::string("Lit"));
                // Without this key m_Color keeps the value it was constructed with.
                if (material.contains("color")) {
                    swap.m_MaterialToSet.m_Color = ReadColour(material.at("color"));
                }
                info.m_MaterialChanges.push_back(std::move(swap));
            }
            info.m_ConstraintBottomFrontLeft = ReadVector3(entry.at("m_ConstraintBottomFrontLeft"));
            info.m_ConstraintTopBackRight = ReadVector3(entry.at("m_ConstraintTopBackRight"));
            // The venue is moved in only once its last field has been read, and data is local, so
            // an entry that fails midway never reaches the caller.
            data.m_StadiumInfos.push_back(std::move(info));
        }
        return data;
    } catch (const std::exception& e) {
        // Written on failure only; after a successful parse error still holds whatever the caller
        // had in it.
        error = std::string("venue editor data: ") + e.what();
        return std::nullopt;
    }
}

std::optional<VenueCatalogue::EditorData> VenueCatalogue::LoadEditorData(
    const std::filesystem::path& venuesFolder, std::string& error) {
    const std::filesystem::path path = venuesFolder / d_EditorDataFileName;
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return ParseEditorData(*text, error);
}

bool VenueCatalogue::IsPlainBundleName(std::string_view bundleName) {
    if (bundleName.empty()) {
        return false;
    }
    // Dots, slashes and colons fail the test, so "..", "a/b" and "C:x" are all refused, as are the
    // bytes of non-ASCII letters. The empty name needs its own test above, since this loop would
    // let it pass.
    for (const char c : bundleName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::filesystem::path VenueCatalogue::BundlePath(const std::filesystem::path& venuesFolder,
                                                std::string_view bundleName) {
    // For example "table_1" under data/venues becomes data/venues/bundles/table_1.bundle.json. The
    // name is joined unchecked, so IsPlainBundleName has to come first, as in OpenBundle.
    return venuesFolder / d_BundleFolderName / (std::string(bundleName) + d_BundleSuffix);
}

SceneObject* VenueCatalogue::OpenBundle(World& world, const ComponentLoaderRegistry& registry,
                                        const std::filesystem::path& venuesFolder, std::string_view bundleName,
                                        std::string& error) {
    if (!IsPlainBundleName(bundleName)) {
        error = "refused bundle name \"" + std::string(bundleName) + "\"";
        return nullptr;
    }
    const std::filesystem::path path = BundlePath(venuesFolder, bundleName);
    if (!std::filesystem::is_regular_file(path)) {
        error = "cannot open bundle " + path.string();
        return nullptr;
    }
    try {
        // What the templates name beside meshes (effects, controllers) lies in the data folder.
        const SceneFile file(path, venuesFolder.parent_path());
        // The SceneFile is destroyed on this return, while the holder object lives on in the world
        // until the caller destroys it.
        return &file.BuildTemplate(world, registry);
    } catch (const ContentError& e) {
        // The path is not added to this message, as it is for other exceptions below.
        error = std::string("bundle ") + e.what();
    } catch (const std::exception& e) {
        error = "bundle " + path.string() + ": " + e.what();
    }
    return nullptr;
}

}  // namespace zp
