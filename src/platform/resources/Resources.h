// The application's built-in resources: templates that can be loaded by path (such as
// "Prefabs/" + a template name) without being placed in any scene. The scene data registers them
// into the template store at start-up; a load by a path nobody registered finds nothing.
// Process-wide, main thread. A registered template that has since been destroyed finds nothing.
#pragma once

#include "platform/scene/Handle.h"

#include <string>
#include <string_view>

namespace zp {

class SceneObject;

class Resources {
public:
    static void Register(std::string path, SceneObject& sceneObjectTemplate);
    // The template at the path, or nullptr.
    static SceneObject* Load(std::string_view path);
    static void Clear();
};

}  // namespace zp
