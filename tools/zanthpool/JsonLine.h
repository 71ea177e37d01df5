// The JSON output of the commands that print a run as it goes: values are built as nlohmann-json
// trees (keys in the order they are set) and written on one line, floats in their shortest text
// that reads back as the same float and strings escaped by the library. Stateless.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zp::tool {

// Numbers with a fraction are floats, as the simulation computes them.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

class JsonLine {
public:
    // The value on one line, without a newline.
    static std::string Text(const Json& value);
    // Writes the value and a newline to standard output and flushes it, so a reader sees each line
    // as soon as it is made.
    static void Print(const Json& value);
};

}  // namespace zp::tool
