// The layer checker on small trees written to a temporary folder: a tree whose includes point
// down passes; an include planted upward, or across to a layer not used, fails naming the file,
// the line and the two layers.
#include "LayerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zp::layercheck {
namespace {

// Three layers: low, side (beside low), high on low. A test suite of low links low only.
constexpr const char* d_Table = R"(# a fixture table
layer low
layer side
layer high
room src/low low low
room src/side side side
room src/high high low high
room tests/low tests/low low
room tests/low/fakes tests/low/fakes low high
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
        EXPECT_EQ(checked, 5);
        return violations;
    }

    std::filesystem::path m_Root;
    LayerTable m_Table;
};

TEST_F(LayerCheckTest, DownwardIncludesPass) {
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayerCheckTest, PlantedIncludesOfLayersNotUsedFail) {
    struct Case {
        const char* m_File;
        const char* m_Text;
        const char* m_Room;
        const char* m_Layer;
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
    };
    for (const Case& c : cases) {
        Write(c.m_File, c.m_Text);
        const std::vector<LayerViolation> violations = Check();
        ASSERT_EQ(violations.size(), 1u) << c.m_File;
        const LayerViolation& v = violations.front();
        EXPECT_EQ(v.m_File, c.m_File);
        EXPECT_EQ(v.m_Line, c.m_Line);
        EXPECT_EQ(v.m_Room, c.m_Room);
        EXPECT_EQ(v.m_Layer, c.m_Layer);
        EXPECT_EQ(v.Describe(), c.m_Message);
        TearDown();  // a fresh clean tree for the next case
        SetUp();
    }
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
