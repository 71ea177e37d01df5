/*
 * Turns NAME:X:Z text into ball positions and refuses a layout that the table cannot hold.
 * ReadBallLayout loads a file and gives its text to ParseBallLayout, which strips comments and
 * hands each line with content to ParseBallSpec. Any problem leaves as a thrown ArgumentError, so
 * a returned value has passed the checks of its step. Parsing knows nothing of the table: pockets,
 * cushions and overlaps are tested only when the finished list goes through CheckPlacement.
 */
#include "BallLayoutFile.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/files/TextFile.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallPhysics.h"

namespace zp::tool {

namespace {

// A layout is a few lines; anything this long is not one.
constexpr std::size_t d_MaxLayoutBytes = 1 << 20;

}  // namespace

bool IsBallName(std::string_view name) {
    return BallNames::IsPoolBallName(name);
}

std::optional<float> ParseFiniteFloat(std::string_view text) {
    if (!IsOneToken(text)) {
        return std::nullopt;
    }
    const std::optional<float> value = NumberText::ParseFloat(text);
    // A NaN must stop here: it makes every comparison in CheckPlacement false, so such a ball
    // would pass all the tests there.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

bool IsOneToken(std::string_view text) {
    constexpr std::string_view d_ParserBlanks = " \t\r\n\v\f";
    // Only the two ends are looked at; a blank in the middle is left to the number parser.
    return !text.empty() && d_ParserBlanks.find(text.front()) == std::string_view::npos &&
           d_ParserBlanks.find(text.back()) == std::string_view::npos;
}

// Returns a view into the caller's text, which must outlive it. The carriage return is included so
// that lines with Windows endings parse alike.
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
    // Blanks around the colons are dropped, so "CueBall : 0 : 1.5" reads like "CueBall:0:1.5".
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
    const TextFile::Result file = TextFile::ReadWhole(path, d_MaxLayoutBytes);
    switch (file.m_Problem) {
        case TextFile::EProblem::eNone:
            break;
        case TextFile::EProblem::eMissing:
        case TextFile::EProblem::eUnreadable:
            throw ArgumentError("--layout: cannot read \"" + path + "\" (" + file.m_Detail + ")");
        case TextFile::EProblem::eTooLarge:
            throw ArgumentError("--layout: \"" + path + "\" is too long for a layout");
        case TextFile::EProblem::eNotRegularFile:
            throw ArgumentError("--layout: \"" + path + "\" " + file.Describe());
    }
    // Each problem case above throws, so the text is dereferenced only after a successful read.
    return ParseBallLayout(path, *file.m_Text);
}

std::vector<BallSpec> ParseBallLayout(const std::string& name, std::string_view text) {
    std::vector<BallSpec> specs;
    int lineNumber = 0;
    for (std::string_view line : TextSplit::Split(text, '\n')) {
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines
        // still raise the line number, so messages match what an editor shows.
        const std::string_view content = TrimBlanks(line.substr(0, line.find('#')));
        if (!content.empty()) {
            specs.push_back(ParseBallSpec(name + ":" + std::to_string(lineNumber), content));
        }
    }
    return specs;
}

void CheckPlacement(const Table& table, const std::vector<BallSpec>& specs) {
    struct Mouth {
        const char* name;
        const Vector3& left;
        const Vector3& right;
    };
    const Mouth mouths[] = {
        {"foot left", table.footPocketLeftEntranceLeftBH(), table.footPocketLeftEntranceRightBH()},
        {"foot right", table.footPocketRightEntranceLeftBH(), table.footPocketRightEntranceRightBH()},
        {"middle left", table.middlePocketLeftEntranceLeftBH(), table.middlePocketLeftEntranceRightBH()},
        {"middle right", table.middlePocketRightEntranceLeftBH(), table.middlePocketRightEntranceRightBH()},
        {"head left", table.headPocketLeftEntranceLeftBH(), table.headPocketLeftEntranceRightBH()},
        {"head right", table.headPocketRightEntranceLeftBH(), table.headPocketRightEntranceRightBH()},
    };
    const Vector3& centre = table.centrePositionInFeetBH();
    for (const BallSpec& spec : specs) {
        const float x = spec.x - centre.x;
        const float z = spec.z - centre.z;
        const std::string where = fmt::format("{} at {:g}:{:g}", spec.name, spec.x, spec.z);
        // The outer edges are compared with the position as given; the tests below use x and z
        // taken from the centre.
        if (spec.x < table.outsideEdgeLeftX() || spec.x > table.outsideEdgeRightX() ||
            spec.z < table.outsideEdgeHeadZ() || spec.z > table.outsideEdgeFootZ()) {
            throw ArgumentError(where + " lies off the table");
        }
        for (const Mouth& mouth : mouths) {
            // Beyond the line across the mouth, seen from the table centre, and between its ends.
            const float ax = mouth.left.x - centre.x;
            const float az = mouth.left.z - centre.z;
            const float tx = mouth.right.x - mouth.left.x;
            const float tz = mouth.right.z - mouth.left.z;
            // The sign of this cross product tells the side of the mouth's line. For a mouth from
            // (-1, 5) to (1, 5) and a ball at (0, 6), side is 2 * 1 = 2 and centreSide is 2 * -5 =
            // -10: opposite signs, so the ball is beyond the line. along is 2 * 1 / 4 = 0.5,
            // between the ends, and the ball is refused.
            const float side = tx * (z - az) - tz * (x - ax);
            const float centreSide = tx * (0.0f - az) - tz * (0.0f - ax);
            const float along = (tx * (x - ax) + tz * (z - az)) / (tx * tx + tz * tz);
            // Tested before the cushion limits, so a ball beyond a mouth is reported by its
            // pocket's name and not as off the bed.
            if (side * centreSide < 0.0f && along >= 0.0f && along <= 1.0f) {
                throw ArgumentError(where + " lies in the " + mouth.name + " pocket");
            }
        }
        // A centre on a cushion's nose is allowed (the ball touches it); beyond it the ball is inside
        // the cushion or off the bed.
        if (std::fabs(x) > table.halfWidthInFeet() || std::fabs(z) > table.halfLengthInFeet()) {
            throw ArgumentError(where + " lies off the bed or inside a cushion");
        }
    }
    // Slightly less than two radii, so a rack written to a few decimals still counts as touching.
    constexpr float d_MinGap = 2.0f * BallPhysics::d_BallRadiusInFeet - 1e-4f;
    // Taking j below i visits each pair once and never a ball with itself. Squared distances are
    // compared, which needs no root.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const float dx = specs[i].x - specs[j].x;
            const float dz = specs[i].z - specs[j].z;
            if (dx * dx + dz * dz < d_MinGap * d_MinGap) {
                throw ArgumentError(specs[j].name + " and " + specs[i].name + " overlap");
            }
        }
    }
}

}  // namespace zp::tool
