/*
 * Turns a transform into a pixel rectangle, looks up an object's button and reads dates from text
 * or a second count. A date text passes through up to two parsers: its time is cut off, ParseExact
 * tries the ten-character form, and ParseGeneral then splits it in the order given by the fallback
 * culture's format. Both parsers end in MakeDate, so an impossible day gives no value whichever
 * one read it. The only shared state is the fallback provider, which is created on demand if
 * start-up has not done so.
 */
#include "ui/common/CommonGUI.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zp {

namespace {

using namespace std::chrono;

// The bounds are tested on the plain ints because the chrono month and day types hold only small
// values and may not keep a larger number intact. date.ok() then catches days the month lacks: 31,
// 2, 2012 passes the bounds but gives no value.
std::optional<CommonGUI::DateTime> MakeDate(int day, int month, int yearValue) {
    const year_month_day date{year{yearValue}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (month < 1 || month > 12 || day < 1 || day > 31 || !date.ok()) {
        return std::nullopt;
    }
    return CommonGUI::DateTime{sys_days{date}};
}

// The four-character limit keeps the number far inside an int. from_chars stops at the first
// character it can't use, so the end check is what rejects "1a", which would otherwise read as 1.
std::optional<int> ReadNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CommonGUI::CustomProvider::CustomProvider(std::string cultureNameIn) : cultureName(std::move(cultureNameIn)) {
    // Only the cultures the fallback is made with are known; others read day-month-year too.
    if (cultureName == "en-US") {
        m_DateTimeFormatInfo = {EDateOrders::eMonthDayYear, "M/d/yyyy"};
    } else {
        m_DateTimeFormatInfo = {EDateOrders::eDayMonthYear, "dd/MM/yyyy"};
    }
}

// The pointer leads into this provider, so it is valid only as long as the provider lives.
const CommonGUI::DateTimeFormatInfo* CommonGUI::CustomProvider::GetFormat(EFormatTypes formatType) const {
    return formatType == EFormatTypes::eDateTimeFormat ? &m_DateTimeFormatInfo : nullptr;
}

// Another call replaces the provider and destroys the old one, along with the format pointers
// taken from it.
void CommonGUI::OnceOnlyInit() {
    ms_SQLDateCustomProviderGB = std::make_unique<CustomProvider>(d_FallbackCulture);
}

// The screen is 2 world units high and 2 * aspect wide, centred on d_MenuCentreX and y 0. At
// 1920x1080 with aspect 16/9, scale 0.5 by 0.5 at the centre gives 540 by 540 pixels, with left
// 960 - 270 = 690 and bottom 540 - 270 = 270.
Rect CommonGUI::CalcClickableRect(const Transform& trans) {
    const Vector3 position = trans.GetPosition();
    const Vector3 scale = trans.GetLossyScale();
    const auto screenWidth = static_cast<float>(Engine::GetScreenWidth());
    const auto screenHeight = static_cast<float>(Engine::GetScreenHeight());
    const float aspect = Engine::GetAspectRatioActual();
    const float width = scale.x * screenWidth / aspect;
    const float height = scale.y * screenHeight;
    const float left = screenWidth * 0.5f + (position.x - d_MenuCentreX) / aspect * (screenWidth * 0.5f) - width * 0.5f;
    const float bottom = position.y * 0.5f * screenHeight + screenHeight * 0.5f - height * 0.5f;
    return Rect(left, bottom, width, height);
}

IButtonView* CommonGUI::GetMenuButtonViewInterface(const SceneObject* sceneObject) {
    return sceneObject == nullptr ? nullptr : sceneObject->GetComponent<IButtonView>();
}

std::optional<CommonGUI::DateTime> CommonGUI::GetDateTimeFromString(std::string_view dateString) {
    // A time after the date is not used.
    const std::size_t space = dateString.find(' ');
    // A leading space leaves the text uncut, and both parsers then refuse it.
    if (space != std::string_view::npos && space > 0) {
        dateString = dateString.substr(0, space);
    }
    std::string dashed(dateString);
    std::replace(dashed.begin(), dashed.end(), '/', '-');
    // "05/03/2012 10:20" becomes "05-03-2012" and is read here as 5 March; "5/3/12" is too short
    // and goes on to the fallback.
    if (auto exact = ParseExact(dashed)) {
        return exact;
    }
    if (!IsInitialised()) {
        OnceOnlyInit();
    }
    const DateTimeFormatInfo* format = ms_SQLDateCustomProviderGB->GetFormat(EFormatTypes::eDateTimeFormat);
    return ParseGeneral(dateString, *format);
}

CommonGUI::DateTime CommonGUI::EpochToDateTime(std::int32_t epoch) {
    return DateTime{sys_days{year{2010} / January / 1}} + seconds{epoch};
}

std::optional<CommonGUI::DateTime> CommonGUI::ParseExact(std::string_view text) {
    // The length is tested first so that the fixed positions below exist.
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') {
        return std::nullopt;
    }
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view day = text.substr(0, 2);
    const std::string_view month = text.substr(3, 2);
    const std::string_view yearText = text.substr(6, 4);
    // Digits only, since from_chars would accept a minus sign. This also guarantees that each
    // ReadNumber below has a value to dereference.
    if (!allDigits(day) || !allDigits(month) || !allDigits(yearText)) {
        return std::nullopt;
    }
    return MakeDate(*ReadNumber(day), *ReadNumber(month), *ReadNumber(yearText));
}

std::optional<CommonGUI::DateTime> CommonGUI::ParseGeneral(std::string_view text, const DateTimeFormatInfo& format) {
    // Three numbers with "-", "/" or "." between them, in the culture's order.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // part. "1/2/" therefore gives three parts, the last one empty, which ReadNumber refuses.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-' || text[i] == '/' || text[i] == '.') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    std::size_t dayIndex = 0;
    std::size_t monthIndex = 1;
    std::size_t yearIndex = 2;
    if (format.m_DateOrder == EDateOrders::eMonthDayYear) {
        dayIndex = 1;
        monthIndex = 0;
    } else if (format.m_DateOrder == EDateOrders::eYearMonthDay) {
        yearIndex = 0;
        dayIndex = 2;
    }
    const auto day = ReadNumber(parts[dayIndex]);
    const auto month = ReadNumber(parts[monthIndex]);
    const auto yearNumber = ReadNumber(parts[yearIndex]);
    if (!day || !month || !yearNumber || parts[dayIndex].size() > 2 || parts[monthIndex].size() > 2) {
        return std::nullopt;
    }
    int fullYear = *yearNumber;
    // The length of the text decides, not the value: "12" becomes 2012, while "0012" stays year
    // 12.
    const std::size_t yearDigits = parts[yearIndex].size();
    if (yearDigits == 2) {
        // Two-digit years as the culture reads them: up to 29 this century, from 30 the last.
        fullYear += fullYear < 30 ? 2000 : 1900;
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    return MakeDate(*day, *month, fullYear);
}

}  // namespace zp
