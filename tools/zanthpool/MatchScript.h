// A match script of `zanthpool match --script FILE`, read and checked: the set-up (game, seed, the
// computer's rank, racks to win, whether the match's own messages are answered) and the timed lines
// the person's side plays. The parser only reads text, so the fuzz build compiles it too; the match
// command runs what it returns. Also the "W,Z" seed text of the match commands.
#pragma once

#include "InputReplayScript.h"
#include "app/utils/RandomSimple.h"
#include "simulation/physics/GameAITypes.h"

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace zp::tool {

// The match command's --seed text "W,Z" (two unsigned 32-bit numbers, digits only); nullopt when
// it is not one.
std::optional<RandomSimple::RandomSimpleSeed> ParseMatchSeedText(const std::string& text);

namespace match_script {

enum class EWhen { eAfterPrevious, eTurn, ePopUp };

struct ScriptLine {
    int m_Line = 0;
    EWhen m_When = EWhen::eAfterPrevious;
    double m_Delay = 0.0;
    std::string m_Action;
    std::vector<std::string> m_Values;
    std::string m_Text;
};

struct MatchScript {
    GameAITypes::EGameTypes m_Game = GameAITypes::EGameTypes::e9Ball;
    RandomSimple::RandomSimpleSeed m_Seed{1u, 2u};
    int m_Rank = 1;
    int m_Frames = 1;
    bool m_AutoOk = true;
    std::vector<ScriptLine> m_Lines;
};

// How long one line may wait for its condition.
constexpr double d_MaxWaitSeconds = 1800.0;

// The display buttons a press names, in the order the command maps them to the display's own.
constexpr std::array<const char*, 6> d_ButtonNames = {"shoot",    "view", "chalk",
                                                      "settings", "push", "handback"};
// The slider grab states a slider line names, in the order of the pop-up's own.
constexpr std::array<const char*, 3> d_GrabNames = {"start", "held", "released"};

// The index of the name in the list, or nullopt.
template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return std::nullopt;
}

// A fraction from 0 to 1, or nullopt.
std::optional<float> Fraction(const std::string& text);

// The script read from the stream, or the first problem with its line (line 0: the script as a
// whole). A script needs at least one timed line: without one the person never plays.
std::optional<input_replay::ParseError> Parse(std::istream& in, MatchScript& script);

}  // namespace match_script
}  // namespace zp::tool
