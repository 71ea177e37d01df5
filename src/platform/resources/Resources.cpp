/*
 * Maps paths to handles on template objects and resolves the handle at each load, so no raw
 * pointer is kept between calls.
 */
#include "platform/resources/Resources.h"

#include "platform/scene/SceneObject.h"

#include <map>

namespace zp {

namespace {

std::map<std::string, Handle<SceneObject>, std::less<>>& Registry() {
    static std::map<std::string, Handle<SceneObject>, std::less<>> s_Registry;
    return s_Registry;
}

}  // namespace

void Resources::Register(std::string path, SceneObject& sceneObjectTemplate) {
    Registry()[std::move(path)] = Handle<SceneObject>(sceneObjectTemplate);
}

SceneObject* Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    // The entry of a destroyed template stays until its path is registered again or Clear runs.
    return it == Registry().end() ? nullptr : it->second.Get();
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace zp
