// Helpers shared by the menus and the widgets that lay out by screen position: the pixel
// rectangle a GUI object covers (touch areas), the button view of an object, and the dates of the
// downloaded lists ("dd-MM-yyyy" texts with an "en-GB" day-month-year fallback, and second counts
// from 2010-01-01). Static; OnceOnlyInit runs once in the root object's start-up. Main thread.
#pragma once

#include "platform/math/Rect.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class IButtonView;
class SceneObject;
class Transform;

class CommonGUI {
public:
    // A date and time without a time zone, to the second.
    using DateTime = std::chrono::sys_seconds;

    enum class EFormatTypes { eDateTimeFormat = 0, eNumberFormat = 1 };
    enum class EDateOrders { eDayMonthYear = 0, eMonthDayYear = 1, eYearMonthDay = 2 };

    // How a culture writes a date.
    struct DateTimeFormatInfo {
        EDateOrders m_DateOrder = EDateOrders::eDayMonthYear;
        std::string m_ShortDatePattern;
    };

    // The format provider of the fallback date parse: date formats of the named culture.
    class CustomProvider {
    public:
        explicit CustomProvider(std::string cultureName);
        // The culture's date format for eDateTimeFormat; nullptr for any other kind of format.
        const DateTimeFormatInfo* GetFormat(EFormatTypes formatType) const;
        const std::string& GetCultureName() const { return cultureName; }

    private:
        std::string cultureName;
        DateTimeFormatInfo m_DateTimeFormatInfo;
    };

    static constexpr const char* d_ExactDateForm = "dd-MM-yyyy";
    static constexpr const char* d_FallbackCulture = "en-GB";
    // The menu cameras look at this world x.
    static constexpr float d_MenuCentreX = 1000.0f;

    static void OnceOnlyInit();
    static bool IsInitialised() { return ms_SQLDateCustomProviderGB != nullptr; }
    static const CustomProvider* GetCustomProviderGB() { return ms_SQLDateCustomProviderGB.get(); }

    // The screen rectangle in pixels (origin bottom left) that a GUI object's -1..+1 mesh covers.
    static Rect CalcClickableRect(const Transform& trans);
    // The object's button view; nullptr for no object or one without a button.
    static IButtonView* GetMenuButtonViewInterface(const SceneObject* sceneObject);
    // The date of a downloaded text at 00:00; no value when neither the exact form nor the
    // fallback reads it (a broken line of outside data: callers skip it).
    static std::optional<DateTime> GetDateTimeFromString(std::string_view dateString);
    // 2010-01-01 00:00:00 plus the seconds (the server's 32-bit count; negative is before 2010).
    static DateTime EpochToDateTime(std::int32_t epoch);

private:
    static std::optional<DateTime> ParseExact(std::string_view text);
    static std::optional<DateTime> ParseGeneral(std::string_view text, const DateTimeFormatInfo& format);

    static inline std::unique_ptr<CustomProvider> ms_SQLDateCustomProviderGB;
};

}  // namespace zp
