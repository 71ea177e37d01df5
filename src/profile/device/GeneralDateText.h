// The local date and time in the en-US general pattern ("12/27/2026 7:45:54 PM") that crash logs,
// not-responding reports and log files carry. Static; safe on any thread.
#pragma once

#include <chrono>
#include <string>

namespace zp {

class GeneralDateText {
public:
    static std::string Now();
    static std::string Format(std::chrono::system_clock::time_point time);
};

}  // namespace zp
