// The JSON-lines output of the commands that print a run as it goes: one line at a time, flushed
// so a reader sees each as soon as it is made, and floats in their shortest exact text.
#pragma once

#include <string>

namespace zp::tool {

class JsonLine {
public:
    // Writes the line and a newline to standard output and flushes it.
    static void Print(const std::string& line);
    // The shortest text that reads back as the same float.
    static std::string Float(float value);
};

}  // namespace zp::tool
