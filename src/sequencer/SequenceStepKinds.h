// Makes the step kinds from a script line: the keyword (matched exactly) picks the kind, the
// line's fields give its parameters. The kinds live in three groups, each in its own source: the
// general ones (ending, variables, random values, stored values, files, waits on the scene), the
// front-end ones (presses, checks of screens, states and texts, profile values shown on the main
// panel), and the online ones (moderation, pairing, the waiting-player message, the link). The
// field readers below are the script format's, shared by all three.
#pragma once

#include "sequencer/SequenceStep.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

class SequenceStepKinds {
public:
    using Fields = std::vector<std::string>;

    // Each answers whether the keyword is one of its group; when it is, step holds the new step,
    // or stays null with the reason in problem (a required field missing or malformed).
    static bool MakeGeneral(const std::string& keyword, float preDelayInMS, const Fields& fields,
                            std::unique_ptr<SequenceStep>& step, std::string& problem);
    static bool MakeFrontEnd(const std::string& keyword, float preDelayInMS, const Fields& fields,
                             std::unique_ptr<SequenceStep>& step, std::string& problem);
    static bool MakeOnline(const std::string& keyword, float preDelayInMS, const Fields& fields,
                           std::unique_ptr<SequenceStep>& step, std::string& problem);

    // A table line's "Value": one that starts with "$" must be exactly
    // "$WaitForSomeoneToPlay_CompName" and becomes the competition name of the lobby's last
    // waiting-player message; null with the reason in problem otherwise (any other "$" value, or no
    // such message yet). Other values are returned as they are.
    static std::optional<std::string> ResolveTableLineValue(const std::string& value, std::string& problem);

    // ---- Field readers ----
    // Whether a field's trimmed text starts with name followed by "=".
    static bool HasNamed(const Fields& fields, std::string_view name);
    // The trimmed text after the first "=" of the first such field (U+0002 read back as a comma);
    // the empty text when there is none.
    static std::string GetNamed(const Fields& fields, std::string_view name);
    // A present, non-empty field holding a decimal 32-bit integer; null otherwise, with the reason
    // in problem ("missing" or "not an integer").
    static std::optional<int> GetNamedInt(const Fields& fields, std::string_view name, std::string& problem);
    // A present, non-empty field; null with the reason in problem otherwise.
    static std::optional<std::string> GetNamedRequired(const Fields& fields, std::string_view name,
                                                       std::string& problem);
    // A timeout pair: minutes x 60 when the minutes field is present (it must be an integer), else
    // the seconds field, which must be present and an integer.
    static std::optional<float> GetTimeoutInSeconds(const Fields& fields, std::string_view minutesName,
                                                    std::string_view secondsName, std::string& problem);
    // The positional comparison of field number fieldNumber (1-based): "Name=Value", both sides
    // trimmed; null with the reason in problem when the field is missing or holds no "=".
    struct Comparison {
        std::string m_WhatToCheck;
        std::string m_ValueToCheckFor;
    };
    static std::optional<Comparison> GetComparison(const Fields& fields, std::size_t fieldNumber,
                                                   std::string& problem);
    // A "Returns" value, lower-cased; it must be "true" or "false".
    static std::optional<std::string> GetReturns(const Fields& fields, std::string& problem);

    // ---- Making ----
    // Fills step with a new Kind made from the arguments; true (the keyword is known).
    template <class Kind, class... Args>
    static bool Make(std::unique_ptr<SequenceStep>& step, Args&&... args) {
        step = std::make_unique<Kind>(std::forward<Args>(args)...);
        return true;
    }
    // A Kind made from the pre-delay and a timeout pair, or no step with the reason in problem;
    // true (the keyword is known).
    template <class Kind>
    static bool MakeTimed(float preDelayInMS, const Fields& fields, std::string_view minutesName,
                          std::string_view secondsName, std::unique_ptr<SequenceStep>& step, std::string& problem) {
        const std::optional<float> seconds = GetTimeoutInSeconds(fields, minutesName, secondsName, problem);
        if (seconds) {
            step = std::make_unique<Kind>(preDelayInMS, *seconds);
        }
        return true;
    }

    // ---- Texts ----
    static std::string Trim(std::string_view text);
    static std::string ToLower(std::string_view text);
    // A whole decimal 32-bit integer (a sign allowed, nothing else around it).
    static std::optional<int> ParseInt(std::string_view text);
};

}  // namespace zp
