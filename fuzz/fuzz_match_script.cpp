// The match script parser on arbitrary files: it never crashes or throws, a refusal names a line of
// the file (or the script as a whole) with a message, and an accepted script has timed lines whose
// set-up values and delays are within their ranges and whose actions take the values they need.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "MatchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    namespace ms = zp::tool::match_script;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ms::MatchScript script;
    if (const auto error = ms::Parse(in, script)) {
        if (error->m_Line < 0 || error->m_Message.empty()) {
            std::abort();
        }
        return 0;
    }
    if (script.m_Lines.empty() || script.m_Rank < 1 || script.m_Rank > 9 || script.m_Frames < 1 ||
        script.m_Frames > 9) {
        std::abort();
    }
    int previous = 0;
    for (const ms::ScriptLine& line : script.m_Lines) {
        if (line.m_Line <= previous || line.m_Delay < 0.0 || line.m_Delay > ms::d_MaxWaitSeconds ||
            line.m_Action.empty()) {
            std::abort();
        }
        previous = line.m_Line;
        // What the command reads without checking again.
        if (line.m_Action == "press" && (!ms::IndexOf(ms::d_ButtonNames, line.m_Values.at(0)) ||
                                         (line.m_Values.size() == 3 && !ms::Fraction(line.m_Values[2])))) {
            std::abort();
        }
        if (line.m_Action == "slider" &&
            (!ms::Fraction(line.m_Values.at(1)) || !ms::IndexOf(ms::d_GrabNames, line.m_Values.at(2)))) {
            std::abort();
        }
        if ((line.m_Action == "shoot" || line.m_Action == "drag") &&
            (!ms::Fraction(line.m_Values.at(0)) || !ms::Fraction(line.m_Values.at(1)))) {
            std::abort();
        }
    }
    return 0;
}
