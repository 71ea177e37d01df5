/*
 * Converts numbers to text and back without consulting the locale. The general and G9 formatters
 * let std::to_chars choose the digits, split its scientific output into DecimalDigits and lay
 * those digits out again in LayoutGeneral; the shortest formatters return the to_chars text as it
 * is. The parsers trim blanks, take off the sign and check the grammar themselves before
 * std::from_chars converts, because that function accepts other forms and stops quietly at
 * trailing text.
 */
#include "platform/codec/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zp {

namespace {

// Lowest limits for plain notation in FormatGeneral. They do not round, since the digits are
// already the fewest that round-trip.
constexpr int d_FloatGeneralPrecision = 9;
constexpr int d_DoubleGeneralPrecision = 15;

// Decimal digits without leading or trailing zeros and the exponent of the first digit:
// value = 0.d1d2d3... x 10^(exponent + 1).
struct DecimalDigits {
    std::string m_Digits;
    int m_Exponent = 0;
};

// Splits to_chars' scientific output ("-1.2345e-05") into digits and exponent.
DecimalDigits SplitScientific(std::string_view text) {
    DecimalDigits result;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        ++pos;
    }
    for (; pos < text.size() && text[pos] != 'e'; ++pos) {
        if (text[pos] != '.') {
            result.m_Digits.push_back(text[pos]);
        }
    }
    if (pos < text.size()) {
        int exponent = 0;
        std::string_view rest = text.substr(pos + 1);
        // from_chars accepts a leading '-' but not '+', so "e+09" would otherwise leave the
        // exponent at 0.
        if (!rest.empty() && rest.front() == '+') {
            rest.remove_prefix(1);
        }
        std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        result.m_Exponent = exponent;
    }
    // Output with a fixed precision carries padding zeros, as in 1.50000000. One digit stays
    // because LayoutGeneral reads digits[0].
    while (result.m_Digits.size() > 1 && result.m_Digits.back() == '0') {
        result.m_Digits.pop_back();
    }
    return result;
}

template <typename T>
std::string NonFinite(T value) {
    // NaN goes first because it can carry a sign bit, which must not show.
    if (std::isnan(value)) {
        return "NaN";
    }
    return std::signbit(value) ? "-Infinity" : "Infinity";
}

// The general layout: plain digits while the exponent lies in [-4, maxDigits - 1],
// otherwise one digit, the rest after the point and "E+XX" / "E-XX".
std::string LayoutGeneral(bool negative, const DecimalDigits& number, int maxDigits) {
    std::string out;
    if (negative) {
        out.push_back('-');
    }
    const std::string& digits = number.m_Digits;
    const int count = static_cast<int>(digits.size());
    // The number of digits before the point: 123.45 has digits 12345 and exponent 2, so scale is
    // 3. Zero or less means the value is below 1.
    const int scale = number.m_Exponent + 1;
    // With maxDigits 9, 1e9 has scale 10 and takes the exponent form; 1e-05 has scale -4 and does
    // too, while 0.0001 has scale -3 and stays plain.
    if (scale > maxDigits || scale < -3) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        const int exponent = number.m_Exponent;
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        out.append(fmt::format("{:02d}", exponent < 0 ? -exponent : exponent));
        return out;
    }
    if (scale <= 0) {
        out.append("0.");
        // 0.0001 has digits "1" and scale -3, giving "0.", "000" and "1".
        out.append(static_cast<std::size_t>(-scale), '0');
        out.append(digits);
        return out;
    }
    // No fraction is left: 60 has digits "6" and scale 2, so one zero fills the units place.
    if (scale >= count) {
        out.append(digits);
        out.append(static_cast<std::size_t>(scale - count), '0');
        return out;
    }
    out.append(digits, 0, static_cast<std::size_t>(scale));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
    return out;
}

template <typename T>
std::string FormatGeneralImpl(T value, int precision) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    if (value == T(0)) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same value. A
    // double needs at most 24 characters this way, so the buffer cannot run out.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const DecimalDigits number = SplitScientific(std::string_view(buffer, result.ptr - buffer));
    // Short values stay in plain form up to the type's precision ("-60", not "-6E+01").
    const int maxDigits = std::max(static_cast<int>(number.m_Digits.size()), precision);
    return LayoutGeneral(std::signbit(value), number, maxDigits);
}

bool IsBlank(char c) {
    // The range '\t' to '\r' is the five codes 9 to 13; std::isspace would consult the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

template <typename T>
std::optional<T> ParseIntegerImpl(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Checked after one sign is gone, so a second sign, an inner blank or a lone "-" is a miss.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    // Parse the magnitude with the sign in place so the most negative value fits.
    std::string signedText;
    signedText.reserve(text.size() + 1);
    // Only '-' goes back, since from_chars refuses '+'. For int32_t, "-2147483648" converts, while
    // 2147483648 alone would be out of range.
    if (negative) {
        signedText.push_back('-');
    }
    signedText.append(text);
    T value{};
    const auto result = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (result.ec != std::errc{} || result.ptr != signedText.data() + signedText.size()) {
        return std::nullopt;
    }
    return value;
}

// digits [ '.' digits ] [ ('e'|'E') [sign] digits ], at least one mantissa digit.
bool IsPlainDecimal(std::string_view text) {
    std::size_t pos = 0;
    std::size_t mantissaDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++mantissaDigits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        std::size_t exponentDigits = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return pos == text.size();
}

// For a plain decimal text with a non-zero mantissa: whether its value is below 1 in magnitude,
// from the place of the first non-zero digit and the exponent (no conversion needed).
bool IsBelowOne(std::string_view text) {
    const std::size_t ePos = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, ePos);
    int64_t exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view rest = text.substr(ePos + 1);
        bool negative = false;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            negative = rest.front() == '-';
            rest.remove_prefix(1);
        }
        for (char c : rest) {
            // The cap stops a long exponent from overflowing and still lies far beyond the range
            // of float or double. The subtraction relies on IsPlainDecimal having admitted digits
            // only.
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    // Without a '.', the point sits just after the last digit.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return true;  // zero
    }
    // The power of ten of the first non-zero digit: "250" gives 3 - 0 - 1 = 2. "0.00123e2" gives
    // -(4 - 1) = -3, and adding the exponent 2 makes -1, so it is below one.
    const int64_t magnitude =
        first < point ? static_cast<int64_t>(point - first - 1) : -static_cast<int64_t>(first - point);
    return magnitude + exponent < 0;
}

template <typename T>
std::optional<T> ParseFloatingImpl(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The words must be matched before IsPlainDecimal, which would refuse them.
    if (EqualsIgnoreCase(text, "infinity")) {
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (EqualsIgnoreCase(text, "nan")) {
        return std::numeric_limits<T>::quiet_NaN();
    }
    if (!IsPlainDecimal(text)) {
        return std::nullopt;
    }
    T value{};
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    // On a range error from_chars leaves value untouched, so the direction is worked out from the
    // text: for double, "1e400" is refused and "1e-400" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is a miss; too small for the type reads as zero.
        if (!IsBelowOne(text)) {
            return std::nullopt;
        }
        value = T(0);
    } else if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    // Only the word may yield an infinity, so one reached from digits is a miss.
    if (std::isinf(value)) {
        return std::nullopt;
    }
    // Negating last gives "-0" and an underflowing negative number a negative zero.
    return negative ? -value : value;
}

}  // namespace

std::string NumberText::FormatGeneral(float value) {
    return FormatGeneralImpl(value, d_FloatGeneralPrecision);
}

std::string NumberText::FormatGeneral(double value) {
    return FormatGeneralImpl(value, d_DoubleGeneralPrecision);
}

std::string NumberText::FormatG9(float value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    if (value == 0.0f) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buffer[64];
    // Precision 8 counts digits after the point, so nine are kept in all: 0.1f gives
    // 1.00000001e-01 and then "0.100000001".
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 8);
    const DecimalDigits number = SplitScientific(std::string_view(buffer, result.ptr - buffer));
    return LayoutGeneral(std::signbit(value), number, 9);
}

std::string NumberText::FormatF4(double value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return fmt::format("{:.4f}", value);
}

std::string NumberText::FormatD2(int32_t value) {
    // Widening first lets the most negative int32_t be negated, as 2147483648 does not fit in 32
    // signed bits.
    const int64_t wide = value;
    if (wide < 0) {
        // The sign is written apart because a width of 2 would count it and turn -5 into "-5".
        return fmt::format("-{:02d}", -wide);
    }
    return fmt::format("{:02d}", wide);
}

std::string NumberText::FormatShortest(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    // This overload picks the shorter of fixed and scientific notation, and fixed on a tie: 100
    // stays "100" but 100000 becomes "1e+05". No terminator is written, so result.ptr marks the
    // end.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string NumberText::FormatShortest(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::optional<int32_t> NumberText::ParseInt(std::string_view text) {
    return ParseIntegerImpl<int32_t>(text);
}

std::optional<int64_t> NumberText::ParseInt64(std::string_view text) {
    return ParseIntegerImpl<int64_t>(text);
}

std::optional<int64_t> NumberText::ParseDigits(std::string_view text, std::size_t maxDigits) {
    // ParseIntegerImpl would accept blanks and a sign, so the whole text is checked here first.
    // Eighteen digits stay below 10^18 and so fit an int64_t; a maxDigits of 0 refuses everything.
    if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 18) ||
        !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    return ParseIntegerImpl<int64_t>(text);
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseFloatingImpl<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseFloatingImpl<double>(text);
}

}  // namespace zp
