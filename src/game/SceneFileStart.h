// A scene file run in place of the start-up scenes (`zanthpool run --scene`): the scene it
// registers carries the start-up component first, so the root object and the controllers come up
// (every service exists), and then the file's objects. The file is read and checked whole before
// anything runs. Used by the program's run command and its tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zp {

class SceneFile;
class SceneManager;

class SceneFileStart {
public:
    // Reads and checks the file against the game's registry; null with the problem (the file and the
    // JSON path) when it cannot be used.
    static std::shared_ptr<const SceneFile> Read(const std::filesystem::path& path, std::string& problem);
    // Registers the scene under the file's name after the game's scenes (RegisterGameScenes first);
    // false when that name is taken by one of them.
    static bool Register(SceneManager& scenes, std::shared_ptr<const SceneFile> file, std::string& problem);
};

}  // namespace zp
