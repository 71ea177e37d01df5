// The GUI helpers: the dates of downloaded lists (the exact "dd-MM-yyyy" form, the "en-GB"
// fallback and texts neither reads), the server's second counts from 2010, the pixel rectangle a
// GUI object covers and the button view of an object.
#include "ui/common/CommonGUI.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "ui/buttons/MenuButtonMesh.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zp {
namespace {

using namespace std::chrono;

CommonGUI::DateTime Date(int y, unsigned m, unsigned d) {
    return CommonGUI::DateTime{sys_days{year{y} / month{m} / day{d}}};
}

struct DateCase {
    const char* m_Text;
    std::optional<CommonGUI::DateTime> m_Expected;
};

TEST(CommonGUIDates, TextsGiveTheirDayOrNone) {
    CommonGUI::OnceOnlyInit();
    const DateCase cases[] = {
        {"05/03/2025", Date(2025, 3, 5)},
        {"05-03-2025", Date(2025, 3, 5)},
        // The time part is dropped.
        {"05-03-2025 12:30:00", Date(2025, 3, 5)},
        // Not the exact form: read by the day-month-year fallback.
        {"5-3-2025", Date(2025, 3, 5)},
        {"5/3/2025", Date(2025, 3, 5)},
        {"29.02.2024", Date(2024, 2, 29)},
        {"31-12-99", Date(1999, 12, 31)},
        // Downloaded data that is no date reads as none, so callers can skip the line.
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"31-02-2025", std::nullopt},
        {"29-02-2025", std::nullopt},
        {"05-13-2025", std::nullopt},
        {"00-01-2025", std::nullopt},
        {"05-03", std::nullopt},
        {"05-03-2025-01", std::nullopt},
        {"05-03-20256", std::nullopt},
        {"-5-03-2025", std::nullopt},
        {" 05-03-2025", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(CommonGUI::GetDateTimeFromString(c.m_Text), c.m_Expected) << '"' << c.m_Text << '"';
    }
}

TEST(CommonGUIDates, ProviderGivesDateFormatsOnly) {
    CommonGUI::OnceOnlyInit();
    const CommonGUI::CustomProvider* provider = CommonGUI::GetCustomProviderGB();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetCultureName(), "en-GB");
    const CommonGUI::DateTimeFormatInfo* format = provider->GetFormat(CommonGUI::EFormatTypes::eDateTimeFormat);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_DateOrder, CommonGUI::EDateOrders::eDayMonthYear);
    EXPECT_EQ(provider->GetFormat(CommonGUI::EFormatTypes::eNumberFormat), nullptr);
}

TEST(CommonGUIDates, EpochCountsFrom2010) {
    EXPECT_EQ(CommonGUI::EpochToDateTime(0), Date(2010, 1, 1));
    EXPECT_EQ(CommonGUI::EpochToDateTime(86400), Date(2010, 1, 2));
    EXPECT_EQ(CommonGUI::EpochToDateTime(-86400), Date(2009, 12, 31));
    // The largest 32-bit count stays a date in 2078, not a wrapped one.
    EXPECT_EQ(floor<days>(CommonGUI::EpochToDateTime(2147483647)), sys_days{year{2078} / 1 / 19});
    // How long a competition has left: a downloaded end date less the server's time.
    EXPECT_EQ(*CommonGUI::GetDateTimeFromString("03-01-2010") - CommonGUI::EpochToDateTime(86400), hours{24});
}

class CommonGUIScreen : public ::testing::Test {
protected:
    // The root object's screen size is set once per run.
    CommonGUIScreen() {
        Engine::ResetClassState();
        Engine::SetScreenSize(1920, 1080);
    }
    ~CommonGUIScreen() override { Engine::ResetClassState(); }
};

TEST_F(CommonGUIScreen, ClickableRectAndButtonView) {
    World world;
    SceneObject& object = world.CreateObject("Area");
    object.GetTransform().SetPosition({1000.0f, 0.0f, 0.0f});
    object.GetTransform().SetLocalScale({0.5f, 0.25f, 1.0f});
    const Rect rect = CommonGUI::CalcClickableRect(object.GetTransform());
    EXPECT_NEAR(rect.width, 540.0f, 1e-2f);
    EXPECT_NEAR(rect.height, 270.0f, 1e-2f);
    EXPECT_NEAR(rect.x, 960.0f - 270.0f, 1e-2f);
    EXPECT_NEAR(rect.y, 540.0f - 135.0f, 1e-2f);
    // Half a screen height up and right of the centre.
    object.GetTransform().SetPosition({1000.5f, 0.5f, 0.0f});
    const Rect moved = CommonGUI::CalcClickableRect(object.GetTransform());
    EXPECT_NEAR(moved.x + moved.width * 0.5f, 960.0f + 270.0f, 1e-2f);
    EXPECT_NEAR(moved.y + moved.height * 0.5f, 810.0f, 1e-2f);

    EXPECT_EQ(CommonGUI::GetMenuButtonViewInterface(nullptr), nullptr);
    EXPECT_EQ(CommonGUI::GetMenuButtonViewInterface(&object), nullptr);
    SceneObject& buttonObject = world.CreateObject("Button");
    buttonObject.SetActive(false);
    auto& button = buttonObject.AddComponent<MenuButtonMesh>();
    EXPECT_EQ(CommonGUI::GetMenuButtonViewInterface(&buttonObject), static_cast<IButtonView*>(&button));
}

}  // namespace
}  // namespace zp
