#include "BallLayoutFile.h"

#include <array>
#include <cmath>
#include <fstream>

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"

namespace zp::tool {

namespace {

// A layout is a few lines; anything this long is not one.
constexpr std::size_t d_MaxLayoutBytes = 1 << 20;

constexpr std::array<std::string_view, 16> d_BallNames = {
    "CueBall",    "OneBall",      "TwoBall",      "ThreeBall",  "FourBall", "FiveBall",
    "SixBall",    "SevenBall",    "EightBall",    "NineBall",   "TenBall",  "ElevenBall",
    "TwelveBall", "ThirteenBall", "FourteenBall", "FifteenBall"};

}  // namespace

bool IsBallName(std::string_view name) {
    for (std::string_view known : d_BallNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

std::optional<float> ParseFiniteFloat(std::string_view text) {
    if (!IsOneToken(text)) {
        return std::nullopt;
    }
    const std::optional<float> value = NumberText::ParseFloat(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

bool IsOneToken(std::string_view text) {
    constexpr std::string_view d_ParserBlanks = " \t\r\n\v\f";
    return !text.empty() && d_ParserBlanks.find(text.front()) == std::string_view::npos &&
           d_ParserBlanks.find(text.back()) == std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

BallSpec ParseBallSpec(const std::string& where, std::string_view text) {
    std::vector<std::string_view> parts = TextSplit::Split(text, ':');
    if (parts.size() != 3) {
        throw ArgumentError(where + ": expects NAME:X:Z, got \"" + std::string(text) + "\"");
    }
    for (std::string_view& part : parts) {
        part = TrimBlanks(part);
    }
    BallSpec spec;
    spec.name = std::string(parts[0]);
    if (!IsBallName(spec.name)) {
        throw ArgumentError(where + ": unknown ball name \"" + spec.name +
                            "\" (use CueBall or OneBall .. FifteenBall)");
    }
    const auto x = ParseFiniteFloat(parts[1]);
    const auto z = ParseFiniteFloat(parts[2]);
    if (!x || !z) {
        throw ArgumentError(where + ": the position in \"" + std::string(text) +
                            "\" is not two finite numbers");
    }
    spec.x = *x;
    spec.z = *z;
    return spec;
}

std::vector<BallSpec> ReadBallLayout(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ArgumentError("--layout: cannot read \"" + path + "\"");
    }
    std::string text;
    std::array<char, 4096> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > d_MaxLayoutBytes) {
            throw ArgumentError("--layout: \"" + path + "\" is too long for a layout");
        }
    }
    std::vector<BallSpec> specs;
    int lineNumber = 0;
    for (std::string_view line : TextSplit::Split(text, '\n')) {
        ++lineNumber;
        const std::string_view content = TrimBlanks(line.substr(0, line.find('#')));
        if (!content.empty()) {
            specs.push_back(ParseBallSpec(path + ":" + std::to_string(lineNumber), content));
        }
    }
    return specs;
}

}  // namespace zp::tool
