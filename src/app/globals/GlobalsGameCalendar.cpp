// The repeating calendar of GlobalsGame: list dates, and this month's window of the packs and
// competitions whose placeholder date lies in or before 1991, against the server's date.
#include "app/globals/GlobalsGame.h"

#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

namespace zp {

namespace {

using namespace std::chrono;
using DateTime = GlobalsGame::DateTime;

// Flooring rounds towards the earlier day even for times before 1970, where a plain cast to days
// would round towards zero and land a day late.
year_month_day DateOf(DateTime time) {
    return year_month_day{floor<days>(time)};
}

DateTime Midnight(year_month_day date) {
    return DateTime{sys_days{date}};
}

// Month m of year y, day d clamped to the month's length (29 February in a common year is
// the 28th); day 1 stands for the month's first Tuesday.
DateTime PlaceholderDayIn(int year, unsigned month, unsigned day) {
    const year_month ym{std::chrono::year{year}, std::chrono::month{month}};
    if (day == 1) {
        return Midnight(*ZanthUtils::GetDateOfFirstTuesdayInMonth(static_cast<int>(month), year));
    }
    // The clamp keeps the built date valid: day 31 held for a 30-day month becomes the 30th.
    const unsigned lastDay = static_cast<unsigned>((ym / std::chrono::last).day());
    return Midnight(ym / std::chrono::day{std::min(day, lastDay)});
}

// December has no month 13, so it rolls over to January of the following year.
DateTime FirstTuesdayOfNextMonth(int year, unsigned month) {
    return month == 12
               ? Midnight(*ZanthUtils::GetDateOfFirstTuesdayInMonth(1, year + 1))
               : Midnight(*ZanthUtils::GetDateOfFirstTuesdayInMonth(static_cast<int>(month) + 1, year));
}

// Succeeds only when the whole text is consumed, so "1x" or " 1" is refused. A leading minus is
// still accepted, which is why ParseListDate checks the lower bounds itself.
bool ReadNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Pack lines whose window ends before it starts, already reported (main thread only).
std::set<std::pair<std::int64_t, std::int32_t>> s_ReportedBackwardWindows;

void ReportBackwardWindowOnce(DateTime placeholder, std::int32_t sortOrder) {
    // The insertion succeeds only the first time a placeholder and sort order pair is seen, which
    // limits the warning to one per pair however often the window is recalculated.
    if (s_ReportedBackwardWindows.emplace(placeholder.time_since_epoch().count(), sortOrder).second) {
        Log::Warning(
            fmt::format("Calendar: the repeating pack dated {} with sort order {} ends before it starts; "
                        "it is never current",
                        GlobalsGame::FormatRepeatingEndDate(placeholder), sortOrder));
    }
}

}  // namespace

std::optional<DateTime> GlobalsGame::ParseListDate(std::string_view dateText) {
    std::string_view text = dateText;
    // Drops a time of day after the date: "25-12-1990 00:00:00" is read as "25-12-1990".
    if (const std::size_t space = text.find(' '); space != std::string_view::npos && space > 0) {
        text = text.substr(0, space);
    }
    // dd-MM-yyyy, with '/' taken as '-'.
    const auto separator = [](char c) { return c == '-' || c == '/'; };
    int day = 0;
    int month = 0;
    int year = 0;
    // The length test must stay first, since short-circuiting is what keeps the indexing and
    // substrings after it in range.
    const bool shaped = text.size() == 10 && separator(text[2]) && separator(text[5]) &&
                        ReadNumber(text.substr(0, 2), day) && ReadNumber(text.substr(3, 2), month) &&
                        ReadNumber(text.substr(6, 4), year);
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses days the month lacks, such as 31-04 or 29-02 in a common year.
    if (!shaped || day < 1 || month < 1 || !date.ok()) {
        Log::Warning(fmt::format("Calendar: refused the date \"{}\"", dateText.substr(0, 40)));
        return std::nullopt;
    }
    return Midnight(date);
}

bool GlobalsGame::IsRepeatingPlaceholder(DateTime date) {
    return static_cast<int>(DateOf(date).year()) <= d_RepeatingPlaceholderLastYear;
}

bool GlobalsGame::GetPastRepeatingChallengesActivationDate(const std::optional<DateTime>& serverDate) {
    if (!serverDate) {
        return false;
    }
    const year_month_day activation{std::chrono::year{d_RepeatingActivationYear},
                                    std::chrono::month{d_RepeatingActivationMonth},
                                    std::chrono::day{d_RepeatingActivationDay}};
    // Strictly later, by whole days: at any hour of the activation day itself the answer is still
    // false.
    return DateOf(*serverDate) > activation;
}

// Moves a pack's placeholder into the server's year and derives its window. Without a server date
// it returns false and leaves the outputs untouched.
bool GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(DateTime placeholder, std::int32_t sortOrder,
                                                          const std::optional<DateTime>& serverDate,
                                                          DateTime& startDate, DateTime& endDate,
                                                          std::int32_t& sortOrderOut) {
    if (!serverDate) {
        return false;
    }
    const year_month_day server = DateOf(*serverDate);
    const year_month_day held = DateOf(placeholder);
    const unsigned month = static_cast<unsigned>(held.month());
    int year = static_cast<int>(server.year());
    // A window that began in the second half of last year.
    if (static_cast<unsigned>(server.month()) <= 5 && month > 6) {
        --year;
    }
    startDate = PlaceholderDayIn(year, month, static_cast<unsigned>(held.day()));
    // The hundreds of the sort order are a length in weeks and the remainder is the real sort
    // order: 205 runs 14 days from the start and sorts as 5. Below 100 in magnitude, the pack runs
    // to the first Tuesday of the next month.
    if (sortOrder >= 100 || sortOrder <= -100) {
        endDate = startDate + days{7 * (sortOrder / 100)};
        if (endDate < startDate) {
            ReportBackwardWindowOnce(placeholder, sortOrder);
        }
    } else {
        endDate = FirstTuesdayOfNextMonth(year, month);
    }
    sortOrderOut = sortOrder % 100;
    return true;
}

// Both ends are inclusive. Calculated ends fall on midnight, so a pack stops being current just
// after its end day begins. A window that ends before it starts can never match.
bool GlobalsGame::IsRepeatingWindowCurrent(DateTime startDate, DateTime endDate, DateTime serverDate) {
    return startDate <= serverDate && endDate >= serverDate;
}

bool GlobalsGame::RepeatingCompetition_CalcStartAndEndDates(const std::optional<DateTime>& serverDate,
                                                            DateTime startPlaceholder,
                                                            DateTime endPlaceholder, DateTime& startDate,
                                                            DateTime& endDate) {
    if (!serverDate) {
        return false;
    }
    // Taken from the placeholders before the year is replaced, so the competition keeps its
    // original duration.
    const seconds length = endPlaceholder - startPlaceholder;
    const year_month_day server = DateOf(*serverDate);
    const year_month_day held = DateOf(startPlaceholder);
    const unsigned month = static_cast<unsigned>(held.month());
    int year = static_cast<int>(server.year());
    // A January or February competition seen in November or December.
    if (month <= 2 && static_cast<unsigned>(server.month()) > 10) {
        ++year;
    }
    startDate = PlaceholderDayIn(year, month, static_cast<unsigned>(held.day()));
    // A span of one whole day (24 hours up to just under 48) is a marker for running until the
    // first Tuesday of the next month; other spans are used as they are.
    endDate =
        duration_cast<days>(length).count() == 1 ? FirstTuesdayOfNextMonth(year, month) : startDate + length;
    return true;
}

std::optional<DateTime> GlobalsGame::GetDateOfFirstTuesdayInMonth(int month, int year) {
    const std::optional<year_month_day> date = ZanthUtils::GetDateOfFirstTuesdayInMonth(month, year);
    return date ? std::optional<DateTime>(Midnight(*date)) : std::nullopt;
}

// Day, month, then year, the order ParseListDate reads; the time of day is dropped. The width of 2
// is only a minimum, so 1990 prints in full.
std::string GlobalsGame::FormatRepeatingEndDate(DateTime date) {
    const year_month_day ymd = DateOf(date);
    return fmt::format("{:02}-{:02}-{:02}", static_cast<unsigned>(ymd.day()),
                       static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
}

// After this, a backward window that was already reported is logged again the next time it is
// calculated.
void GlobalsGame::ResetCalendarReports() {
    s_ReportedBackwardWindows.clear();
}

}  // namespace zp
