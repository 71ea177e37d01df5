// The input-replay script parser on arbitrary files: it never crashes or throws, a refusal names a
// line of the file, and an accepted script stays within the frame limit with its frames in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "InputReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    zp::tool::input_replay::ReplayParser parser;
    if (const auto error = parser.Parse(in)) {
        if (error->m_Line < 1 || error->m_Message.empty()) {
            std::abort();
        }
        return 0;
    }
    if (parser.GetLastFrame() < 0 || parser.GetLastFrame() > zp::tool::input_replay::d_MaxFrame) {
        std::abort();
    }
    int previous = 0;
    for (const auto& action : parser.GetActions()) {
        if (action.m_Frame < previous || action.m_Frame > parser.GetLastFrame()) {
            std::abort();
        }
        previous = action.m_Frame;
    }
    return 0;
}
