/*
 * Turns the text fields of a script line into typed values for the step makers. The readers build
 * on each other: the required text comes from the named lookup, and the integer, timeout and
 * "Returns" readers start from the required text. A reader that refuses a field answers null and
 * writes the reason into problem, which the readers leave untouched on success, so a caller tests
 * the result and not the text.
 */
#include "sequencer/SequenceStepKinds.h"

#include "app/utils/ZanthUtils.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <span>

namespace zp {

std::string SequenceStepKinds::Trim(std::string_view text) {
    return std::string(ZanthUtils::Trim(text));
}

std::string SequenceStepKinds::ToLower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

std::optional<int> SequenceStepKinds::ParseInt(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus, so a plus is taken off first: "+5"
    // is read as 5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must end at the text's end: "12s" stops at the "s" and is refused, as is a number
    // too large for an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool SequenceStepKinds::HasNamed(const Fields& fields, std::string_view name) {
    std::string key(name);
    // The "=" belongs to the key, so asking for "Value" does not match a field "ValueIndex=2".
    key += '=';
    return std::any_of(fields.begin(), fields.end(),
                       [&key](const std::string& field) { return Trim(field).starts_with(key); });
}

std::string SequenceStepKinds::GetNamed(const Fields& fields, std::string_view name) {
    return ZanthUtils::GetParameter(name, std::span<const std::string>(fields));
}

std::optional<std::string> SequenceStepKinds::GetNamedRequired(const Fields& fields, std::string_view name,
                                                               std::string& problem) {
    std::string value = GetNamed(fields, name);
    if (value.empty()) {
        problem = "\"" + std::string(name) + "\" is missing";
        return std::nullopt;
    }
    return value;
}

std::optional<int> SequenceStepKinds::GetNamedInt(const Fields& fields, std::string_view name, std::string& problem) {
    const std::optional<std::string> text = GetNamedRequired(fields, name, problem);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<int> value = ParseInt(*text);
    if (!value) {
        problem = "\"" + std::string(name) + "\" is not an integer: \"" + *text + "\"";
    }
    return value;
}

std::optional<float> SequenceStepKinds::GetTimeoutInSeconds(const Fields& fields, std::string_view minutesName,
                                                            std::string_view secondsName, std::string& problem) {
    // A minutes field that is present decides alone: 2 gives 120 seconds, and a malformed one
    // fails without trying the seconds field.
    if (HasNamed(fields, minutesName)) {
        const std::optional<int> minutes = GetNamedInt(fields, minutesName, problem);
        return minutes ? std::optional<float>(static_cast<float>(*minutes) * 60.0f) : std::nullopt;
    }
    const std::optional<int> seconds = GetNamedInt(fields, secondsName, problem);
    return seconds ? std::optional<float>(static_cast<float>(*seconds)) : std::nullopt;
}

std::optional<SequenceStepKinds::Comparison> SequenceStepKinds::GetComparison(const Fields& fields,
                                                                             std::size_t fieldNumber,
                                                                             std::string& problem) {
    // Zero is refused here because the index below subtracts 1 from an unsigned number, which
    // would wrap.
    if (fieldNumber == 0 || fieldNumber > fields.size()) {
        problem = "field " + std::to_string(fieldNumber) + " (a comparison Name=Value) is missing";
        return std::nullopt;
    }
    const std::string& field = fields[fieldNumber - 1];
    const std::size_t equals = field.find('=');
    if (equals == std::string::npos) {
        problem = "field " + std::to_string(fieldNumber) + " is not a comparison Name=Value: \"" + Trim(field) + "\"";
        return std::nullopt;
    }
    // Only the first "=" splits, so "Screen=A=B" compares "Screen" with "A=B".
    return Comparison{Trim(std::string_view(field).substr(0, equals)),
                      Trim(std::string_view(field).substr(equals + 1))};
}

std::optional<std::string> SequenceStepKinds::GetReturns(const Fields& fields, std::string& problem) {
    const std::optional<std::string> text = GetNamedRequired(fields, "Returns", problem);
    if (!text) {
        return std::nullopt;
    }
    std::string value = ToLower(*text);
    if (value != "true" && value != "false") {
        problem = "\"Returns\" is neither true nor false: \"" + *text + "\"";
        return std::nullopt;
    }
    return value;
}

}  // namespace zp
