// The layer test's checker: reads the layer table CMake writes from cmake/Layers.cmake and finds
// every quoted include of a layer's header ("layer/..." or "layer/room/...") that the including
// file's room may not use. Used by the zp_layercheck program and by its own test; no state beyond
// one call.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zp::layercheck {

// One room of the table: the files under m_Dir (relative to the source root) belong to m_Name and
// may include the headers of m_Allowed only: a whole layer, or one room of a layer ("layer/room",
// whose directory is src/layer/room).
struct LayerRoom {
    std::string m_Dir;
    std::string m_Name;
    std::vector<std::string> m_Allowed;
};

struct LayerTable {
    std::vector<std::string> m_Layers;  // lowest first
    std::vector<LayerRoom> m_Rooms;
};

struct LayerViolation {
    std::string m_File;  // relative to the source root
    int m_Line = 0;
    std::string m_Room;    // the room (a layer, a layer's room, a tool or a test suite) of the file
    std::string m_Target;  // the layer, or the layer's room, of the included header
    std::string m_Header;

    // "FILE:LINE: ROOM includes "HEADER" of layer TARGET, which ROOM does not use (cmake/Layers.cmake)",
    // "of room TARGET" when the header lies in a layer's room.
    std::string Describe() const;
};

// Parses the table's text; false with a message for a line it cannot read.
bool ParseLayerTable(const std::string& text, LayerTable& table, std::string& error);

// Checks every source file (.h, .hpp, .cpp, .cc, .inl) under the table's rooms in sourceRoot; a
// file belongs to the room with the longest matching directory. checkedFiles counts the files read.
std::vector<LayerViolation> CheckLayers(const LayerTable& table, const std::filesystem::path& sourceRoot,
                                        int& checkedFiles);

}  // namespace zp::layercheck
