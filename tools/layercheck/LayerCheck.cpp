/*
 * Reads a text table of layers and rooms, then walks the source tree and reports the quoted
 * includes that the including file's room does not list. ParseLayerTable must fill the table
 * before CheckLayers uses it. For each source file the longest matching directory picks the room,
 * and each include line is reduced to a target, either a layer name or "layer/room", which is
 * looked up in that room's list. A header whose first path part is no known layer has an empty
 * target and is passed over, so standard headers and plain neighbours raise nothing.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace zp::layercheck {

namespace {

bool IsSourceFile(const std::filesystem::path& path) {
    static const std::set<std::string> d_Extensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return d_Extensions.count(path.extension().string()) != 0;
}

// The room with the longest directory that holds relative (a path with '/' separators).
const LayerRoom* FindRoom(const LayerTable& table, const std::string& relative) {
    const LayerRoom* best = nullptr;
    for (const LayerRoom& room : table.m_Rooms) {
        const std::string prefix = room.m_Dir + "/";
        // The slash at the end of the prefix keeps "src/ui" from claiming "src/uikit/a.h". With
        // rooms "src/ui" and "src/ui/audio", the file "src/ui/audio/a.h" matches both and goes to
        // the second, whatever their order in the table.
        if (relative.compare(0, prefix.size(), prefix) == 0 &&
            (best == nullptr || room.m_Dir.size() > best->m_Dir.size())) {
            best = &room;
        }
    }
    return best;
}

// The header of a quoted include line ("#  include \"a/b.h\""), or empty.
std::string QuotedInclude(const std::string& line) {
    // For #include "a/b.h" the position moves from 0 (the hash) to 1 (the keyword) to 9 (the
    // opening quote); the closing quote is at 15, so 15 - 9 - 1 = 5 characters are returned. An
    // angle-bracket include stops at the quote test.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return {};
    }
    at = line.find_first_not_of(" \t", at + 1);
    const std::string_view keyword = "include";
    if (at == std::string::npos || line.compare(at, keyword.size(), keyword) != 0) {
        return {};
    }
    at = line.find_first_not_of(" \t", at + keyword.size());
    if (at == std::string::npos || line[at] != '"') {
        return {};
    }
    const std::size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// The layer's room (the longest "layer/room" whose directory holds the header) or else the layer of
// a header path; empty for a header of no layer.
std::string HeaderTarget(const LayerTable& table, const std::string& header) {
    const std::size_t slash = header.find('/');
    if (slash == std::string::npos) {
        return {};
    }
    const std::string layer = header.substr(0, slash);
    if (std::find(table.m_Layers.begin(), table.m_Layers.end(), layer) == table.m_Layers.end()) {
        return {};
    }
    // The layer is the fallback. With a room "ui/audio" in "src/ui/audio", the header
    // "ui/audio/a.h" gives "ui/audio" and "ui/a.h" gives "ui".
    std::string target = layer;
    for (const LayerRoom& room : table.m_Rooms) {
        const std::string prefix = room.m_Name + "/";
        // Only a room whose directory is "src/" plus its name can be a target, so tool and test
        // rooms stay out; the size test keeps the longest match.
        if (room.m_Dir == "src/" + room.m_Name && room.m_Name.size() > target.size() &&
            header.compare(0, prefix.size(), prefix) == 0 &&
            room.m_Name.compare(0, layer.size() + 1, layer + "/") == 0) {
            target = room.m_Name;
        }
    }
    return target;
}

// A listed layer opens all its rooms, but a listed room does not open its layer: "ui" permits
// "ui/audio", while "ui/audio" does not permit "ui". Nothing is implied, so a room must also list
// its own layer to include that layer's headers by this path.
bool Allows(const LayerRoom& room, const std::string& target) {
    const auto allowed = [&room](const std::string& name) {
        return std::find(room.m_Allowed.begin(), room.m_Allowed.end(), name) != room.m_Allowed.end();
    };
    return allowed(target) || allowed(target.substr(0, target.find('/')));
}

void CheckFile(const LayerTable& table, const LayerRoom& room, const std::filesystem::path& path,
               const std::string& relative, std::vector<LayerViolation>& violations) {
    std::ifstream in(path);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string header = QuotedInclude(line);
        const std::string target = HeaderTarget(table, header);
        if (!target.empty() && !Allows(room, target)) {
            violations.push_back({relative, lineNumber, room.m_Name, target, header});
        }
    }
}

}  // namespace

std::string LayerViolation::Describe() const {
    const char* kind = m_Target.find('/') == std::string::npos ? "layer" : "room";
    return m_File + ":" + std::to_string(m_Line) + ": " + m_Room + " includes \"" + m_Header + "\" of " +
           kind + " " + m_Target + ", which " + m_Room + " does not use (cmake/Layers.cmake)";
}

bool ParseLayerTable(const std::string& text, LayerTable& table, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        // Extraction fails on a blank line; when it succeeds the word has at least one character,
        // so kind[0] exists.
        if (!(words >> kind) || kind[0] == '#') {
            continue;
        }
        if (kind == "layer") {
            std::string name;
            if (!(words >> name)) {
                error = "line " + std::to_string(lineNumber) + ": a layer line without a name";
                return false;
            }
            table.m_Layers.push_back(name);
        } else if (kind == "room") {
            LayerRoom room;
            if (!(words >> room.m_Dir >> room.m_Name)) {
                error = "line " + std::to_string(lineNumber) + ": a room line needs a directory and a name";
                return false;
            }
            // The rest of the line is the permitted list. It may be empty, and then any include of
            // a layer's header is a violation.
            for (std::string layer; words >> layer;) {
                room.m_Allowed.push_back(layer);
            }
            table.m_Rooms.push_back(std::move(room));
        } else {
            error = "line " + std::to_string(lineNumber) + ": unknown entry \"" + kind + "\"";
            return false;
        }
    }
    // Without layers no header would have a target, and without rooms no file would be looked at,
    // so either table would pass the check having tested nothing.
    if (table.m_Layers.empty() || table.m_Rooms.empty()) {
        error = "the table names no layer or no room";
        return false;
    }
    return true;
}

std::vector<LayerViolation> CheckLayers(const LayerTable& table, const std::filesystem::path& sourceRoot,
                                        int& checkedFiles) {
    checkedFiles = 0;
    std::set<std::string> tops;
    for (const LayerRoom& room : table.m_Rooms) {
        // The set holds first path parts only, so "src/ui" and "src/app" lead to one walk of "src"
        // and no file is checked twice.
        tops.insert(room.m_Dir.substr(0, room.m_Dir.find('/')));
    }
    std::vector<LayerViolation> violations;
    for (const std::string& top : tops) {
        const std::filesystem::path dir = sourceRoot / top;
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path())) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());  // a stable report
        for (const std::filesystem::path& file : files) {
            // FindRoom compares with '/' separators, hence the generic form on every platform.
            const std::string relative = file.lexically_relative(sourceRoot).generic_string();
            // A file outside all rooms is neither read nor counted.
            if (const LayerRoom* room = FindRoom(table, relative)) {
                ++checkedFiles;
                CheckFile(table, *room, file, relative, violations);
            }
        }
    }
    return violations;
}

}  // namespace zp::layercheck
