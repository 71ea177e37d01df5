// The menu scene "FrontEnd" as content: the scene file data/scenes/FrontEnd.scene.json (written by
// scripts/make_frontend_scene.py) read through the scene-file loaders and built once a run into the
// template store; every entry into the scene takes a copy of its objects. The built tree stays, so a
// copied keyboard keeps the key templates it points at. Each copy gets the help pages' block templates
// in the scene's pool and its cameras registered for touches and clicks. Owned by the composition
// root's scene list, one per registration of the game's scenes.
#pragma once

#include "platform/scene/Handle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp {

class SceneObject;
class World;

class FrontEndSceneContent {
public:
    // The scene file, inside the data folder.
    static constexpr const char* d_SceneFile = "scenes/FrontEnd.scene.json";
    // Copies of each page block a help screen may hold at once.
    static constexpr int d_BlocksPerTemplate = 24;

    explicit FrontEndSceneContent(std::filesystem::path dataFolder);

    // Adds the menu's objects to the world's active scene (after its start-up component). A file that
    // cannot be used adds nothing and logs one error naming the file and the JSON path, so the scene
    // keeps only its start-up component; false then, with the problem kept.
    bool Build(World& world);
    const std::string& GetProblem() const { return m_Problem; }

private:
    bool BuildTemplates(World& world);

    std::filesystem::path m_DataFolder;
    Handle<SceneObject> m_Scene;
    std::vector<Handle<SceneObject>> m_BlockTemplates;
    std::string m_Problem;
};

}  // namespace zp
