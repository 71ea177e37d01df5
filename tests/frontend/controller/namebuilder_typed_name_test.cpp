// The typed online name: trimmed first, then refused when it still holds more than two spaces.
#include "frontend/controller/GUIController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zp {
namespace {

TEST(NameBuilderTypedName, AtMostTwoSpacesAreAllowedOnceTheEndsAreTrimmed) {
    struct Case {
        const char* m_Typed;
        std::optional<std::string> m_Kept;
    };
    const Case cases[] = {
        {"Big Red rocket", "Big Red rocket"},
        {"   Big Red rocket  ", "Big Red rocket"},
        {"Big Red rocket man", std::nullopt},
        {"Big  Red rocket", std::nullopt},
        {"Ace", "Ace"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUIController::EnterName_TrimmedIfAllowed(c.m_Typed), c.m_Kept) << "\"" << c.m_Typed << "\"";
    }
}

}  // namespace
}  // namespace zp
