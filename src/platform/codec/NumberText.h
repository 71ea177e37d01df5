// Locale-free number text in the en-US form the system writes to peers, records and the profile:
// general ("R"-like shortest round trip), G9, F4 and D2 formatting and strict decimal parsing.
// Static, stateless, thread-safe; the process locale never changes a result.
//
// Formatting follows the modern managed-runtime rules: general and G9 switch to "d.dddE+XX"
// when the decimal exponent is below -4 or at least the precision (9 for float, 15 for double
// in general form); at least two exponent digits; "-0" keeps its sign; non-finite values are
// "NaN", "Infinity" and "-Infinity". Fixed formats round the exact binary value to nearest, ties
// to even.
//
// Parsing accepts what the runtime's invariant parse accepts in its default styles, minus group
// separators: optional ASCII white space (space, tab, CR, LF, VT, FF) at both ends, one optional
// leading '+' or '-', then decimal digits (integers), or digits with an optional '.' and an
// optional exponent (floats; "Infinity" and "NaN" in any case too). Anything else, and any value
// out of the type's range, is a miss (std::nullopt). A float too small to represent reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class NumberText {
public:
    // Shortest text that reads back to the same value: 1.5f -> "1.5", 2.0f -> "2",
    // 1e-05f -> "1E-05", 1e9f -> "1E+09", 0.0001f -> "0.0001".
    static std::string FormatGeneral(float value);
    static std::string FormatGeneral(double value);
    // Nine significant digits, trailing zeros dropped: 0.1f -> "0.100000001".
    static std::string FormatG9(float value);
    // Four decimal places: 0.12345 -> "0.1235", 2.0 -> "2.0000".
    static std::string FormatF4(double value);
    // At least two digits, the sign outside them: 5 -> "05", -5 -> "-05", 123 -> "123".
    static std::string FormatD2(int32_t value);
    // Shortest round-trip text for JSON output ("1.5", "1e-05", "100"); non-finite values,
    // which JSON cannot hold, give "null".
    static std::string FormatShortest(float value);
    static std::string FormatShortest(double value);

    static std::optional<int32_t> ParseInt(std::string_view text);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    // 1 to maxDigits (at most 18) ASCII digits and nothing else (no sign, no blanks), as a wire
    // field's decimal id or count must be.
    static std::optional<int64_t> ParseDigits(std::string_view text, std::size_t maxDigits);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace zp
