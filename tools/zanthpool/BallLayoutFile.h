// Ball layouts for the `sim` commands: one NAME:X:Z a line (feet from the table centre, x to the right,
// z towards the foot), '#' to the end of a line is a comment. Shared by `sim shot` and `sim aim`.
#pragma once

#include "platform/codec/PrintableText.h"
#include "simulation/physics/Table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::tool {

// A bad argument or layout line; the command prints the message and exits with 2. The message is
// made printable and cut here, as it may quote any argument or line.
class ArgumentError {
public:
    explicit ArgumentError(std::string message) : m_Message(PrintableText::Of(message, 300)) {}
    const std::string& Message() const { return m_Message; }

private:
    std::string m_Message;
};

struct BallSpec {
    std::string name;
    float x = 0.0f;
    float z = 0.0f;
};

// "CueBall", "OneBall" .. "FifteenBall".
bool IsBallName(std::string_view name);
// Locale-free; the whole text must be one finite number (a leading '+' is allowed).
std::optional<float> ParseFiniteFloat(std::string_view text);
// Whether a number argument is one token: not empty and without the blanks that NumberText would
// skip at either end, which a command line argument never carries.
bool IsOneToken(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
// NAME:X:Z; `where` names the source in messages ("--ball", "FILE:LINE"). Throws ArgumentError.
BallSpec ParseBallSpec(const std::string& where, std::string_view text);
// The balls of a layout file, in file order. Throws ArgumentError naming FILE:LINE.
std::vector<BallSpec> ReadBallLayout(const std::string& path);
// The balls of a layout's text; name stands for the file in messages.
std::vector<BallSpec> ParseBallLayout(const std::string& name, std::string_view text);
// Refuses a ball whose centre lies in a pocket's mouth or beyond a cushion's nose (off the bed or
// inside the cushion), and two balls that overlap. Throws ArgumentError naming the ball.
void CheckPlacement(const Table& table, const std::vector<BallSpec>& specs);

}  // namespace zp::tool
