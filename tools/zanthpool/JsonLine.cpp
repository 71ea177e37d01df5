#include "JsonLine.h"

#include "platform/codec/NumberText.h"

#include <cstdio>

namespace zp::tool {

void JsonLine::Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string JsonLine::Float(float value) {
    return NumberText::FormatShortest(value);
}

}  // namespace zp::tool
