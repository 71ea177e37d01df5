#include "JsonLine.h"

#include "platform/codec/NumberText.h"

#include <cstdio>

namespace zp::tool {

namespace {

// The library writes a float as a double would be read ("1.0", "0.0001"); the tools have always
// written the shortest text (std::to_chars: "1", "1e-04"), and readers compare it as text.
void Append(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                out += first ? "" : ",";
                first = false;
                Append(out, Json(key));
                out += ':';
                Append(out, item);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += i > 0 ? "," : "";
                Append(out, value[i]);
            }
            out += ']';
            return;
        }
        case Json::value_t::number_float:
            // JSON has no NaN or infinity: "null".
            out += NumberText::FormatShortest(value.get<float>());
            return;
        default:
            // Text that is not UTF-8 is written with replacement characters, never refused.
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
    }
}

}  // namespace

std::string JsonLine::Text(const Json& value) {
    std::string out;
    Append(out, value);
    return out;
}

void JsonLine::Print(const Json& value) {
    const std::string line = Text(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace zp::tool
