/*
 * Builds the date text by hand from local calendar fields, so its form does not follow the process
 * locale.
 */
#include "profile/device/GeneralDateText.h"

#include <fmt/format.h>

#include <ctime>

namespace zp {

std::string GeneralDateText::Now() {
    return Format(std::chrono::system_clock::now());
}

std::string GeneralDateText::Format(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Hours 0 and 12 both show as 12: 0 gives 12 AM, 12 gives 12 PM, 19 gives 7 PM.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                       hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
}

}  // namespace zp
