// The product name the platform reports is the one the program is installed under.
#include "platform/runtime/ApplicationInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zp {
namespace {

TEST(ApplicationInfoTest, TheProductNameIsTheDesktopEntrysName) {
    std::ifstream desktop(std::filesystem::path(ZP_SOURCE_DIR) / "data" / "zanthpool.desktop");
    ASSERT_TRUE(desktop.is_open());
    std::string name;
    for (std::string line; std::getline(desktop, line);) {
        if (line.starts_with("Name=")) {
            name = line.substr(5);
            break;
        }
    }
    EXPECT_EQ(ApplicationInfo::GetProductName(), name);
    EXPECT_EQ(ApplicationInfo::GetProductName(), "Zanth Pool");
}

}  // namespace
}  // namespace zp
