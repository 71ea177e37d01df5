// How the galleries' controllers bring a menu screen kept as a shipped template file
// (data/templates/<name>.tpl.json) into their scene: the field that names the file (a plain name,
// since it becomes a file name) and the copy, built from the file with the game's loaders. The
// controller keeps the built template and destroys it with itself.
#pragma once

#include "platform/content/FieldTable.h"
#include "platform/scene/Handle.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zp {

class SceneObject;
class World;

class ScreenTemplateCopy {
public:
    // Reads the template's name, refusing anything but letters, digits and '_'.
    static std::string ReadName(const ContentNode& node);
    template <class T>
    static void NameField(FieldTable<T>& table, std::string fieldName, std::string T::*member) {
        table.Custom(std::move(fieldName), "string", true,
                     [member](const ContentNode& node, T& record) { record.*member = ReadName(node); });
    }

    // Builds the template and puts a copy of its root, under the root's name, into the world;
    // builtTemplate is set to the template. Null, logged under the owner's name, when the file
    // cannot be read.
    static SceneObject* Copy(World& world, const std::filesystem::path& dataFolder, const std::string& name,
                             Handle<SceneObject>& builtTemplate, std::string_view owner);
};

}  // namespace zp
