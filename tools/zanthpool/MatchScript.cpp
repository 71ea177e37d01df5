/*
 * Reads a match script into a MatchScript: set-up lines first (game, seed, rank, frames, autook),
 * then timed lines that each pair a moment with an action. Parse feeds the text line by line to a
 * ScriptParser, which sorts each line into one of the two kinds, checks it in full and stores it.
 * A problem comes back as text and is reported with its line number. The caller's script is
 * written only once the whole text has passed.
 */
#include "MatchScript.h"

#include "cmd_sim_shot_judge.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace zp::tool {

// Reads "W,Z" as the two halves of a seed: "12,34" gives 12 and 34, while "12" and "12,34,56" are
// refused for their field count.
std::optional<RandomSimple::RandomSimpleSeed> ParseMatchSeedText(const std::string& text) {
    const auto fields = TextSplit::Split(text, ',');
    if (fields.size() != 2) {
        return std::nullopt;
    }
    const auto digits = [](std::string_view field) {
        return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto w = NumberText::ParseInt64(fields[0]);
    const auto z = NumberText::ParseInt64(fields[1]);
    // The digits test refuses a sign or a space whatever the number parser accepts, so only the
    // upper bound is left to check: 4294967295 passes and 4294967296 does not.
    if (!w || !z || !digits(fields[0]) || !digits(fields[1]) || *w > 0xFFFFFFFFll || *z > 0xFFFFFFFFll) {
        return std::nullopt;
    }
    return RandomSimple::RandomSimpleSeed(static_cast<std::uint32_t>(*w), static_cast<std::uint32_t>(*z));
}

namespace match_script {

// Both ends count as fractions. A NaN fails both comparisons and so comes back as nothing.
std::optional<float> Fraction(const std::string& text) {
    const std::optional<float> value = input_replay::ParseFloat(text);
    return value && *value >= 0.0f && *value <= 1.0f ? value : std::nullopt;
}

namespace {

// One action a timed line may name. Both value counts are inclusive, and the usage text completes
// the message "NAME takes ...".
struct ActionRow {
    const char* m_Name;
    int m_MinValues;
    int m_MaxValues;
    const char* m_Usage;
};

// These counts are checked before CheckValues runs, and it indexes values by position on the
// strength of them. Lowering a minimum here means guarding the matching branch there.
constexpr ActionRow d_Actions[] = {
    {"hud", 2, 2, "KEY VALUE"},
    {"press", 1, 3, "shoot|view|chalk|settings|push|handback [X Y]"},
    {"shoot", 3, 3, "POWER TIPX TIPY"},
    {"rack", 1, 1, "N"},
    {"pocket", 1, 1, "FootLeft|FootRight|MiddleLeft|MiddleRight|HeadLeft|HeadRight"},
    {"fanout", 1, 1, "ButtonSFXVol|ButtonMusicVol|ButtonExit"},
    {"popup", 1, 1, "BUTTON"},
    {"slider", 3, 3, "NAME FRAC start|held|released"},
    {"grab", 0, 0, "(no values)"},
    {"drag", 2, 2, "XF ZF"},
};

// Puts single spaces between the words, so a stored line's text may differ in spacing from the one
// in the script.
std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

class ScriptParser {
public:
    std::optional<input_replay::ParseError> Parse(std::istream& in) {
        return input_replay::ForEachScriptLine(in, [this](int number, const std::vector<std::string>& words) {
            // Noted before the line is parsed, because ParseTimed copies it into the ScriptLine.
            m_Line = number;
            return ParseLine(words);
        });
    }
    MatchScript& Script() { return m_Script; }
    int LastLine() const { return m_Line; }

private:
    std::optional<std::string> ParseLine(const std::vector<std::string>& words) {
        if (IsSetup(words[0])) {
            // The first stored timed line closes the set-up part, so a "seed" line after a "turn
            // shoot ..." line is refused.
            if (!m_Script.m_Lines.empty()) {
                return fmt::format("\"{}\" is a set-up line: it must come before the first timed line",
                                   words[0]);
            }
            return ParseSetup(words);
        }
        return ParseTimed(words);
    }

    // Any other first word goes to ParseTimed, so a misspelled set-up word is reported as neither
    // a set-up item nor a time.
    static bool IsSetup(const std::string& word) {
        return word == "game" || word == "seed" || word == "rank" || word == "frames" || word == "autook";
    }

    // Each item overwrites its field, so when one is given twice the later line wins; an item left
    // out keeps the default of MatchScript.
    std::optional<std::string> ParseSetup(const std::vector<std::string>& words) {
        if (words.size() != 2) {
            return fmt::format("{} takes one value", words[0]);
        }
        const std::string& value = words[1];
        if (words[0] == "game") {
            const auto game = SimShotJudge::GameTypeFromString(value);
            if (!game) {
                return fmt::format("unknown game \"{}\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)",
                                   value);
            }
            m_Script.m_Game = *game;
        } else if (words[0] == "seed") {
            const std::optional<RandomSimple::RandomSimpleSeed> seed = ParseMatchSeedText(value);
            if (!seed) {
                return fmt::format("seed expects two unsigned 32-bit numbers W,Z, got \"{}\"", value);
            }
            m_Script.m_Seed = *seed;
        } else if (words[0] == "rank" || words[0] == "frames") {
            const std::optional<int> n = input_replay::ParseInt(value);
            if (!n || *n < 1 || *n > 9) {
                return fmt::format("{} is a whole number from 1 to 9, got \"{}\"", words[0], value);
            }
            (words[0] == "rank" ? m_Script.m_Rank : m_Script.m_Frames) = *n;
        } else {
            // Only "autook" is left at this point. A word added to IsSetup needs a branch of its
            // own above, or it would be read as on or off.
            if (value != "on" && value != "off") {
                return fmt::format("autook is on or off, got \"{}\"", value);
            }
            m_Script.m_AutoOk = value == "on";
        }
        return std::nullopt;
    }

    // Splits the first word into a moment and a delay, then checks the action against its table
    // row. For "turn+1.5 shoot 0.8 0.5 0.5" the moment is eTurn, the delay text is "+1.5", and
    // three values go to CheckValues.
    std::optional<std::string> ParseTimed(const std::vector<std::string>& words) {
        ScriptLine line;
        line.m_Line = m_Line;
        line.m_Text = Join(words);
        std::string when = words[0];
        std::string delay;
        if (when.rfind("turn", 0) == 0) {
            line.m_When = EWhen::eTurn;
            delay = when.substr(4);
        } else if (when.rfind("popup", 0) == 0) {
            line.m_When = EWhen::ePopUp;
            delay = when.substr(5);
        } else if (when.rfind('+', 0) == 0) {
            // The plus sign stays in the text, so all three forms go through the same delay check
            // below.
            delay = when;
        } else {
            return fmt::format("\"{}\" is neither a set-up item nor a time (+S, turn+S or popup+S)", when);
        }
        // A bare "turn" or "popup" leaves the text empty and the line's default delay in place.
        // "turning" leaves "ing", which has no plus sign and is refused.
        if (!delay.empty()) {
            const std::optional<float> seconds =
                delay.front() == '+' ? input_replay::ParseFloat(delay.substr(1)) : std::nullopt;
            if (!seconds || *seconds < 0.0f || *seconds > d_MaxWaitSeconds) {
                return fmt::format("\"{}\": the delay is +S with S seconds from 0 to {}", when,
                                   d_MaxWaitSeconds);
            }
            line.m_Delay = *seconds;
        }
        // Must come before the action is read: both words[1] and the start of the value range need
        // at least two words.
        if (words.size() < 2) {
            return "a timed line needs an action after its time";
        }
        line.m_Action = words[1];
        line.m_Values.assign(words.begin() + 2, words.end());
        const ActionRow* row = nullptr;
        for (const ActionRow& candidate : d_Actions) {
            if (line.m_Action == candidate.m_Name) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            return fmt::format(
                "unknown action \"{}\" (use hud, press, shoot, rack, pocket, fanout, popup, "
                "slider, grab or drag)",
                line.m_Action);
        }
        const auto count = static_cast<int>(line.m_Values.size());
        if (count < row->m_MinValues || count > row->m_MaxValues) {
            return fmt::format("{} takes {}", row->m_Name, row->m_Usage);
        }
        if (std::optional<std::string> problem = CheckValues(line)) {
            return problem;
        }
        // Reached only when every check has passed, so the list holds accepted lines alone, in
        // script order.
        m_Script.m_Lines.push_back(std::move(line));
        return std::nullopt;
    }

    // Checks what the values say, once their number is known to fit the action's row. An action
    // without a branch here has no further demands on its values.
    static std::optional<std::string> CheckValues(const ScriptLine& line) {
        const std::vector<std::string>& v = line.m_Values;
        const std::string& a = line.m_Action;
        if (a == "press") {
            if (!IndexOf(d_ButtonNames, v[0])) {
                return fmt::format(
                    "unknown button \"{}\" (use shoot, view, chalk, settings, push or handback)", v[0]);
            }
            // The table can only give a range, 1 to 3, so the count of two inside it is refused
            // here.
            if (v.size() == 2) {
                return "press takes X and Y together, or neither";
            }
            if (v.size() == 3 && (!Fraction(v[1]) || !Fraction(v[2]))) {
                return "press: X and Y are fractions from 0 to 1";
            }
        } else if (a == "shoot") {
            for (const std::string& value : v) {
                if (!Fraction(value)) {
                    return fmt::format("shoot: \"{}\" is not a fraction from 0 to 1", value);
                }
            }
            // The loop has shown that every value is a fraction, so this one can be read without a
            // test. Zero is refused for the power only: "0.5 0 0" passes, "0 0.5 0.5" does not.
            if (*Fraction(v[0]) <= 0.0f) {
                return "shoot: the power must be above 0";
            }
        } else if (a == "rack") {
            const std::optional<int> n = input_replay::ParseInt(v[0]);
            if (!n || *n < 1 || *n > 15) {
                return fmt::format("rack: \"{}\" is not a slot from 1 to 15", v[0]);
            }
        } else if (a == "fanout") {
            if (v[0] != "ButtonSFXVol" && v[0] != "ButtonMusicVol" && v[0] != "ButtonExit") {
                return fmt::format("fanout: unknown button \"{}\"", v[0]);
            }
        } else if (a == "slider") {
            if (!Fraction(v[1])) {
                return fmt::format("slider: \"{}\" is not a fraction from 0 to 1", v[1]);
            }
            if (!IndexOf(d_GrabNames, v[2])) {
                return fmt::format("slider: \"{}\" is not start, held or released", v[2]);
            }
        } else if (a == "drag") {
            if (!Fraction(v[0]) || !Fraction(v[1])) {
                return "drag: XF and ZF are fractions from 0 to 1";
            }
        }
        return std::nullopt;
    }

    MatchScript m_Script;
    int m_Line = 0;
};

}  // namespace

// On an error the caller's script is left as it was, since lines are gathered in the parser's own
// copy and moved out at the end.
std::optional<input_replay::ParseError> Parse(std::istream& in, MatchScript& script) {
    ScriptParser parser;
    if (std::optional<input_replay::ParseError> error = parser.Parse(in)) {
        return error;
    }
    // Without a timed line the match would wait for the person's first shot until the run's cap.
    if (parser.Script().m_Lines.empty()) {
        return input_replay::ParseError{0, "the script has no timed line: the person would never play"};
    }
    script = std::move(parser.Script());
    return std::nullopt;
}

}  // namespace match_script
}  // namespace zp::tool
