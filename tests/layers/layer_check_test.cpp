// The layer checker on small trees written to a temporary folder: a tree whose includes point
// down passes; an include planted upward, across to a layer not used, or across to a room of the
// same layer that the including room does not name, fails naming the file, the line and both
// layers or rooms. Last, the tree's own table refuses a platform module's include of a module it
// does not name.
#include "LayerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zp::layercheck {
namespace {

// Four layers: low, side (beside low), high on low, and rooms on low with two rooms: rooms/b
// names rooms/a, rooms/a names nothing, and the folder outside them may use low only. A test
// suite of low links low only; one of rooms links the whole layer.
constexpr const char* d_Table = R"(# a fixture table
layer low
layer side
layer high
layer rooms
room src/low low low
room src/side side side
room src/high high low high
room src/rooms rooms low
room src/rooms/a rooms/a rooms/a low
room src/rooms/b rooms/b rooms/b rooms/a low
room tests/low tests/low low
room tests/low/fakes tests/low/fakes low high
room tests/rooms tests/rooms low rooms
)";

class LayerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        m_Root = std::filesystem::temp_directory_path() / ("zp_layercheck_" + std::to_string(seed()));
        std::filesystem::create_directories(m_Root);
        m_Table = {};
        std::string error;
        ASSERT_TRUE(ParseLayerTable(d_Table, m_Table, error)) << error;
        // The clean tree: every include points down or to a file of no layer.
        Write("src/low/Low.h", "#pragma once\n#include <string>\n");
        Write("src/side/Side.h", "#pragma once\n#include \"side/Other.h\"\n");
        Write("src/high/High.h", "#pragma once\n#include \"low/Low.h\"\n#include \"high/Own.h\"\n");
        Write("tests/low/low_test.cpp", "#include \"low/Low.h\"\n#include \"fixtures/Helper.h\"\n");
        Write("tests/low/fakes/fake.cpp", "#include \"high/High.h\"\n");
        Write("src/high/notes.txt", "#include \"nothing/checked.h\"\n");
        Write("src/rooms/a/A.h", "#pragma once\n#include \"low/Low.h\"\n#include \"rooms/a/Own.h\"\n");
        Write("src/rooms/b/B.h", "#pragma once\n#include \"rooms/a/A.h\"\n#include \"rooms/b/Own.h\"\n");
        Write("src/rooms/Loose.h", "#pragma once\n#include \"low/Low.h\"\n");
        Write("tests/rooms/b/b_test.cpp", "#include \"rooms/b/B.h\"\n#include \"rooms/a/A.h\"\n");
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::vector<LayerViolation> Check() {
        int checked = 0;
        auto violations = CheckLayers(m_Table, m_Root, checked);
        EXPECT_EQ(checked, 9);
        return violations;
    }

    std::filesystem::path m_Root;
    LayerTable m_Table;
};

TEST_F(LayerCheckTest, DownwardIncludesPass) {
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayerCheckTest, PlantedIncludesOfLayersOrRoomsNotUsedFail) {
    struct Case {
        const char* m_File;
        const char* m_Text;
        const char* m_Room;
        const char* m_Target;
        int m_Line;
        const char* m_Message;
    };
    const Case cases[] = {
        {"src/low/Low.h", "#pragma once\n\n  #  include \"high/High.h\" // upward\n", "low", "high", 3,
         "src/low/Low.h:3: low includes \"high/High.h\" of layer high, which low does not use "
         "(cmake/Layers.cmake)"},
        // Beside, not below.
        {"src/side/Side.h", "#include \"low/Low.h\"\n", "side", "low", 1,
         "src/side/Side.h:1: side includes \"low/Low.h\" of layer low, which side does not use "
         "(cmake/Layers.cmake)"},
        {"tests/low/low_test.cpp", "#include \"low/Low.h\"\n#include \"high/High.h\"\n", "tests/low", "high",
         2,
         "tests/low/low_test.cpp:2: tests/low includes \"high/High.h\" of layer high, which tests/low does "
         "not use (cmake/Layers.cmake)"},
        // Across rooms of one layer: a room not named, against the order of the rooms.
        {"src/rooms/a/A.h", "#pragma once\n#include \"rooms/b/B.h\"\n", "rooms/a", "rooms/b", 2,
         "src/rooms/a/A.h:2: rooms/a includes \"rooms/b/B.h\" of room rooms/b, which rooms/a does not use "
         "(cmake/Layers.cmake)"},
        // A header of the layer outside its rooms is no room's to include.
        {"src/rooms/b/B.h", "#include \"rooms/a/A.h\"\n#include \"rooms/Loose.h\"\n", "rooms/b", "rooms", 2,
         "src/rooms/b/B.h:2: rooms/b includes \"rooms/Loose.h\" of layer rooms, which rooms/b does not use "
         "(cmake/Layers.cmake)"},
        // Nor may a file outside the rooms reach into them.
        {"src/rooms/Loose.h", "#pragma once\n#include \"rooms/a/A.h\"\n", "rooms", "rooms/a", 2,
         "src/rooms/Loose.h:2: rooms includes \"rooms/a/A.h\" of room rooms/a, which rooms does not use "
         "(cmake/Layers.cmake)"},
    };
    for (const Case& c : cases) {
        Write(c.m_File, c.m_Text);
        const std::vector<LayerViolation> violations = Check();
        ASSERT_EQ(violations.size(), 1u) << c.m_File;
        const LayerViolation& v = violations.front();
        EXPECT_EQ(v.m_File, c.m_File);
        EXPECT_EQ(v.m_Line, c.m_Line);
        EXPECT_EQ(v.m_Room, c.m_Room);
        EXPECT_EQ(v.m_Target, c.m_Target);
        EXPECT_EQ(v.Describe(), c.m_Message);
        TearDown();  // a fresh clean tree for the next case
        SetUp();
    }
}

// The tree's own table (the one CMake writes from cmake/Layers.cmake): each platform module is a
// room, so a module may include the modules it names and no other. The maths names none, the scene
// graph names the maths.
TEST(TreeLayerTableTest, PlatformModuleIncludingAModuleItDoesNotNameIsRefused) {
    std::ifstream in(ZP_LAYER_TABLE_FILE);
    ASSERT_TRUE(in) << ZP_LAYER_TABLE_FILE;
    std::ostringstream text;
    text << in.rdbuf();
    LayerTable table;
    std::string error;
    ASSERT_TRUE(ParseLayerTable(text.str(), table, error)) << error;

    std::random_device seed;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zp_layercheck_tree_" + std::to_string(seed()));
    const auto write = [&root](const std::string& relative, const std::string& body) {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << body;
    };
    write("src/platform/scene/Planted.h", "#pragma once\n#include \"platform/math/Vector3.h\"\n");
    write("src/platform/math/Planted.h",
          "#pragma once\n#include \"platform/math/Vector3.h\"\n"
          "#include \"platform/scene/Component.h\"\n");
    int checked = 0;
    const std::vector<LayerViolation> violations = CheckLayers(table, root, checked);
    std::filesystem::remove_all(root);

    EXPECT_EQ(checked, 2);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations.front().Describe(),
              "src/platform/math/Planted.h:3: platform/math includes \"platform/scene/Component.h\" of room "
              "platform/scene, which platform/math does not use (cmake/Layers.cmake)");
}

TEST(LayerTableTest, UnreadableTablesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"layer\n", "line 1: a layer line without a name"},
        {"layer a\nroom src/a\n", "line 2: a room line needs a directory and a name"},
        {"layer a\nlevel b\n", "line 2: unknown entry \"level\""},
        {"# nothing\n", "the table names no layer or no room"},
    };
    for (const auto& [text, message] : cases) {
        LayerTable table;
        std::string error;
        EXPECT_FALSE(ParseLayerTable(text, table, error)) << text;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace zp::layercheck
