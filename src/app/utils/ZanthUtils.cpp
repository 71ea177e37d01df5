#include "app/utils/ZanthUtils.h"

#include <algorithm>
#include <limits>

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/codec/Utf16.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"

namespace zp {

namespace {

constexpr char d_NewLine = '\n';

// A fixed ASCII set rather than the locale's idea of a space, so bytes of a multi-byte character
// do not match and trimming cannot cut one in half.
bool IsTrimmedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's text and must not outlive it. A text of blanks alone is
// emptied by the first loop.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsTrimmedSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmedSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename Range>
std::string Join(const Range& pieces, std::string_view separator) {
    std::string joined;
    // A flag rather than a test for an empty result: an empty first piece still needs its
    // separator, so "" and "a" joined with "," give ",a".
    bool first = true;
    for (const auto& piece : pieces) {
        if (!first) {
            joined += separator;
        }
        joined += piece;
        first = false;
    }
    return joined;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of ASCII digits as a 32-bit signed number; an overflowing or empty run is a miss, never a wrapped
// value.
std::optional<int32_t> ParseDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    return NumberText::ParseInt(digits);
}

char16_t ToUpperAscii(char16_t c) {
    // Characters outside a-z come back unchanged, accented letters included.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

std::string_view ZanthUtils::Trim(std::string_view text) {
    return TrimSpaces(text);
}

// ---- Parameter strings ----

void ZanthUtils::AddParameter(std::string_view parameterName, std::string_view parameterString,
                              GameSpecificParameterString& commaSeperatedGameSpecificParameterString) {
    // Just the value is escaped. The name is written as it stands, so it must hold neither a comma
    // nor an equals sign, or the field could not be found again.
    std::string value(parameterString);
    std::replace(value.begin(), value.end(), ',', d_ParameterCommaStandIn);
    std::string field;
    field.reserve(parameterName.size() + 1 + value.size());
    field.append(parameterName).append("=").append(value);
    // The first field gets no leading comma: adding a=1 and then b with the value "x,y" gives
    // "a=1,b=x", U+0002, "y".
    if (commaSeperatedGameSpecificParameterString.empty()) {
        commaSeperatedGameSpecificParameterString = std::move(field);
    } else {
        commaSeperatedGameSpecificParameterString.append(",").append(field);
    }
}

namespace {

template <typename Fields>
std::string FindParameter(std::string_view parameterName, const Fields& fields) {
    // The equals sign is part of the key, so looking for "Lev" does not match "Level=3".
    std::string key(parameterName);
    key += '=';
    for (const auto& rawField : fields) {
        const std::string_view field = TrimSpaces(rawField);
        if (field.starts_with(key)) {
            std::string value(TrimSpaces(field.substr(field.find('=') + 1)));
            std::replace(value.begin(), value.end(), ZanthUtils::d_ParameterCommaStandIn, ',');
            return value;
        }
    }
    return {};
}

}  // namespace

std::string ZanthUtils::GetParameter(std::string_view parameterName,
                                     std::string_view commaSeperatedGameSpecificParameterString) {
    return FindParameter(parameterName, TextSplit::Split(commaSeperatedGameSpecificParameterString, ','));
}

std::string ZanthUtils::GetParameter(std::string_view parameterName, std::span<const std::string> fields) {
    // Lets a caller that reads several parameters split the string once.
    return FindParameter(parameterName, fields);
}

// ---- Separated fields ----

std::vector<std::string> ZanthUtils::CSStringToArray(std::string_view CSString, bool chopOffTrailingComma) {
    // At most one comma goes, and it must be the very last character: "a,b,," is split as "a,b,",
    // and a comma followed by a blank stays.
    if (chopOffTrailingComma && CSString.ends_with(',')) {
        CSString.remove_suffix(1);
    }
    std::vector<std::string> fields;
    for (const std::string_view piece : TextSplit::Split(CSString, ',')) {
        fields.emplace_back(TrimSpaces(piece));
    }
    return fields;
}

std::string ZanthUtils::MakeSeperatedString(std::span<const std::string> fields, char splitChar) {
    return Join(fields, std::string_view(&splitChar, 1));
}

std::optional<std::vector<std::string>> ZanthUtils::ConvertSeperatedStringToSeperatedLines(
    std::string_view data, int fieldsPerLine, char seperatorCharIn, char seperatorCharOut, int startOffset) {
    // A zero group size would divide by zero below, and a negative number would become a huge one
    // when cast to an unsigned size.
    if (data.empty() || fieldsPerLine < 1 || startOffset < 0) {
        return std::nullopt;
    }
    // A closing separator ends the last field rather than starting another, so "a,b,c,d," is
    // treated as "a,b,c,d". The check above makes back() valid here.
    if (data.back() == seperatorCharIn) {
        data.remove_suffix(1);
    }
    const std::vector<std::string_view> fields = TextSplit::Split(data, seperatorCharIn);
    const auto perLine = static_cast<std::size_t>(fieldsPerLine);
    // The whole count must divide; the offset is not subtracted first. Six fields in pairs with
    // offset 1 pass, and give the second and third, the fourth and fifth, then the sixth alone.
    if (fields.size() % perLine != 0) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    const auto offset = static_cast<std::size_t>(startOffset);
    // An offset past the last field is not an error: the result is an empty list, which callers
    // can tell from the nothing returned for bad input.
    if (data.empty() || offset >= fields.size()) {
        return lines;
    }
    const std::string_view separatorOut(&seperatorCharOut, 1);
    // An offset that leaves a partial last group gives a shorter last line rather than reading past the end.
    for (std::size_t first = offset; first < fields.size(); first += perLine) {
        const std::size_t last = std::min(first + perLine, fields.size());
        std::string line;
        for (std::size_t i = first; i < last; ++i) {
            if (i != first) {
                line += separatorOut;
            }
            line += TrimSpaces(fields[i]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::vector<std::string>> ZanthUtils::StringListToNetworkData(
    std::span<const std::string> stringList, int fieldsPerLine) {
    if (fieldsPerLine < 1) {
        return std::nullopt;
    }
    const auto perLine = static_cast<std::size_t>(fieldsPerLine);
    // Since the count divides, the inner loop below needs no bounds check. An empty list passes
    // too and gives no lines. Items must not hold U+0001 themselves, as nothing escapes it.
    if (stringList.size() % perLine != 0) {
        return std::nullopt;
    }
    const std::string_view separator(&d_NetworkFieldSeparator, 1);
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < stringList.size(); first += perLine) {
        std::string line;
        for (std::size_t i = first; i < first + perLine; ++i) {
            if (i != first) {
                line += separator;
            }
            line += TrimSpaces(stringList[i]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string ZanthUtils::RemoveButtonFlags(std::string_view buttonName) {
    // Without a "$", find returns npos and substr then keeps the whole name.
    return std::string(buttonName.substr(0, buttonName.find('$')));
}

// ---- Numbers inside texts ----

bool ZanthUtils::IsCharANumberCharacter(char32_t c) {
    return c >= U'0' && c <= U'9';
}

namespace {

// Walks back from the end: "abc12" gives 3. A text that ends in another character gives its own
// size, so the caller's substr is empty and ParseDigits reports a miss.
std::size_t TrailingDigitsStart(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && IsDigit(text[start - 1])) {
        --start;
    }
    return start;
}

// A sign is not a digit here, so "-5" gives an empty run.
std::string_view LeadingDigits(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

}  // namespace

std::string ZanthUtils::RemoveNumberOffEndOfString(std::string_view textWithNumberAtTheEnd) {
    // The whole run goes, however long: "lvl007" gives "lvl", and a text of digits alone gives the
    // empty text.
    return std::string(textWithNumberAtTheEnd.substr(0, TrailingDigitsStart(textWithNumberAtTheEnd)));
}

bool ZanthUtils::GetNumberOffEndOfString(std::string_view textWithNumberAtTheEnd, int32_t& numberAtEnd) {
    // A minus sign before the digits is not part of the run, so "x-7" gives 7.
    const std::optional<int32_t> parsed =
        ParseDigits(textWithNumberAtTheEnd.substr(TrailingDigitsStart(textWithNumberAtTheEnd)));
    numberAtEnd = parsed.value_or(0);
    return parsed.has_value();
}

bool ZanthUtils::GetNumberAfterString(std::string_view textWtihNumberInIt,
                                      std::string_view textThatComesBeforeNumber, int32_t& number) {
    // The first occurrence of the marker decides, and the digits must follow it directly: "Level"
    // finds 5 in "Level5" but misses in "Level 5", where a space comes first.
    const std::size_t at = textWtihNumberInIt.find(textThatComesBeforeNumber);
    if (at == std::string_view::npos) {
        number = -1;
        return false;
    }
    const std::optional<int32_t> parsed =
        ParseDigits(LeadingDigits(textWtihNumberInIt.substr(at + textThatComesBeforeNumber.size())));
    number = parsed.value_or(0);
    return parsed.has_value();
}

bool ZanthUtils::GetNumberOffStartOfString(std::string_view textWithNumberAtTheStart, int32_t& number) {
    const std::optional<int32_t> parsed = ParseDigits(LeadingDigits(textWithNumberAtTheStart));
    number = parsed.value_or(0);
    return parsed.has_value();
}

std::string ZanthUtils::ConvertNumberToWords(int32_t number) {
    // The minus sign of a negative number would index outside the word table.
    if (number < 0) {
        return {};
    }
    std::string words;
    for (const char digit : std::to_string(number)) {
        words += ms_NumberStrs[static_cast<std::size_t>(digit - '0')];
    }
    return words;
}

// ---- Text layout ----

std::string ZanthUtils::AddCRsToString(std::string_view text, int maxLengthOfALineInCharacters,
                                       std::string_view paddingAtStartOfNewLines) {
    int lines = 0;
    return AddCRsToString(text, maxLengthOfALineInCharacters, paddingAtStartOfNewLines, lines);
}

std::string ZanthUtils::AddCRsToString(std::string_view text, int maxLengthOfALineInCharacters,
                                       std::string_view paddingAtStartOfNewLines,
                                       int& numLinesInOutputString) {
    // Collects units into a word, together with the space or newline that ends it, and places it
    // when it is complete. With a limit of 5, "aa bb cc" puts "aa " on the line (length 3), then
    // "bb " because 3 + 2 is 5 (length 6), then breaks before "cc" because 6 + 2 is 8: "aa bb",
    // newline, "cc", two lines.
    const std::u16string units = Utf16::ToUtf16(text);
    const std::u16string padding = Utf16::ToUtf16(paddingAtStartOfNewLines);
    const auto maxLen = static_cast<std::size_t>(std::max(maxLengthOfALineInCharacters, 0));
    std::u16string output;
    std::u16string word;
    int lines = 1;
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        word.push_back(c);
        const bool endsWithSpace = c == u' ';
        const bool endsWithNewLine = c == u'\n';
        // The last unit of the text completes a word even without a space or newline after it;
        // otherwise that word would be lost.
        if (!endsWithSpace && !endsWithNewLine && i + 1 < units.size()) {
            continue;
        }
        // The ending space or newline is left out of the count, so a word that exactly fills the
        // line still fits.
        std::size_t counted = word.size() - ((endsWithSpace || endsWithNewLine) ? 1 : 0);
        if (counted > maxLen) {
            // The cut-off rest is dropped, with the space that ended the word; a newline stays.
            word.resize(maxLen);
            if (endsWithNewLine) {
                word.push_back(u'\n');
            }
            counted = maxLen;
        }
        if (counted + lineLength > maxLen && !output.empty()) {
            // The break takes the place of the space that ended the previous word, so that space
            // is not left hanging at the end of the line.
            if (output.back() == u' ') {
                output.pop_back();
            }
            output.push_back(u'\n');
            output += padding;
            ++lines;
            lineLength = 0;
        }
        output += word;
        // A newline starts a new line even when it is the last character, so "a" and a newline
        // count as 2 here, but as 1 in CountNumLinesInString.
        if (endsWithNewLine) {
            ++lines;
            lineLength = 0;
        } else {
            // Includes the ending space, which takes up room before the next word.
            lineLength += word.size();
        }
        word.clear();
    }
    numLinesInOutputString = lines;
    return Utf16::FromUtf16(output);
}

int ZanthUtils::CountNumLinesInString(std::string_view text) {
    const auto newLines = std::count(text.begin(), text.end(), d_NewLine);
    // A final newline closes its line rather than opening another: two lines that both end in a
    // newline count as 2 + 1 - 1 = 2. The empty text counts as 1.
    const auto parts = newLines + 1 - ((text.ends_with(d_NewLine)) ? 1 : 0);
    return static_cast<int>(parts);
}

int ZanthUtils::CountNumOccurencesInString(std::string_view text, char16_t occurencesOfThis) {
    // An ASCII character is a single byte in UTF-8 and that byte occurs nowhere else, so counting
    // bytes gives the right number without a conversion.
    if (occurencesOfThis < 0x80) {
        return static_cast<int>(std::count(text.begin(), text.end(), static_cast<char>(occurencesOfThis)));
    }
    const std::u16string units = Utf16::ToUtf16(text);
    return static_cast<int>(std::count(units.begin(), units.end(), occurencesOfThis));
}

std::string ZanthUtils::ConvertCarriageReturnsToSpaces(std::string_view textWithCRs) {
    std::string text(textWithCRs);
    std::replace(text.begin(), text.end(), d_NewLine, ' ');
    return text;
}

std::string ZanthUtils::FirstLetterToUpper(std::string_view str) {
    std::u16string units = Utf16::ToUtf16(str);
    // This branch also takes the empty text, for which units[0] below would be out of range.
    if (units.size() < 2) {
        std::transform(units.begin(), units.end(), units.begin(), ToUpperAscii);
    } else {
        units[0] = ToUpperAscii(units[0]);
    }
    return Utf16::FromUtf16(units);
}

std::string ZanthUtils::PlayerNameFormatter(std::string_view playerName, const TextWidthFunction& textWidth,
                                            float maxWidthScreenFracAR) {
    const std::vector<std::string_view> words = TextSplit::Split(playerName, ' ');
    // Missing words read as empty, which the overload below copes with; a fourth word and later
    // ones are dropped.
    const auto word = [&words](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
    return PlayerNameFormatter(word(0), word(1), word(2), textWidth, maxWidthScreenFracAR);
}

std::string ZanthUtils::PlayerNameFormatter(std::string_view firstName, std::string_view secondName,
                                            std::string_view thirdName, const TextWidthFunction& textWidth,
                                            float maxWidthScreenFracAR) {
    std::u16string first = Utf16::ToUtf16(firstName);
    std::u16string middle = Utf16::ToUtf16(secondName);
    std::u16string last = Utf16::ToUtf16(thirdName);
    // Closes gaps so that the tests below can rely on the order: if last is filled, so is middle,
    // and if middle is filled, so is first. The clear() calls matter because a moved-from string
    // has no guaranteed content.
    if (middle.empty()) {
        middle = std::move(last);
        last.clear();
    }
    if (first.empty()) {
        first = std::move(middle);
        middle = std::move(last);
        last.clear();
    }
    if (first.empty()) {
        return {};
    }

    std::string candidate;
    // Without a way to measure, nothing is too wide and the fullest form is shown.
    const auto fits = [&](const std::u16string& units) {
        // Keeps the form just measured, so after a successful test candidate is the text to
        // return. The || below stops at the first form that fits and leaves candidate on it.
        candidate = Utf16::FromUtf16(units);
        return !textWidth || textWidth(candidate) <= maxWidthScreenFracAR;
    };
    const std::u16string space = u" ";
    // Tries shorter and shorter forms. "Anna Maria Lopez" goes through "Anna Maria Lopez", "Anna M
    // Lopez", "Anna Lopez", "A Lopez" and "Anna", and then beginnings of "Anna".
    if (!last.empty()) {
        if (fits(first + space + middle + space + last) ||
            fits(first + space + middle.substr(0, 1) + space + last)) {
            return candidate;
        }
        // The middle name is given up and the last name takes its place, so the two-word step
        // below serves both cases.
        middle = std::move(last);
    }
    if (!middle.empty()) {
        if (fits(first + space + middle)) {
            return candidate;
        }
        // The shorter word becomes the initial, which keeps the longer one readable; on a tie the
        // second is shortened, so "Anna Bell" becomes "Anna B".
        const bool shortenFirst = first.size() < middle.size();
        if (shortenFirst ? fits(first.substr(0, 1) + space + middle)
                         : fits(first + space + middle.substr(0, 1))) {
            return candidate;
        }
    }
    if (fits(first)) {
        return candidate;
    }
    std::u16string beginning;
    // Stops short of the full length, which has just failed. If even one unit is too wide,
    // beginning stays empty and so does the result.
    for (std::size_t length = 1; length < first.size(); ++length) {
        const std::u16string longer = first.substr(0, length);
        if (!fits(longer)) {
            break;
        }
        beginning = longer;
    }
    constexpr std::size_t d_MinLengthForEllipsis = 10;
    // The dots replace the last three units, so a beginning of 10 shows 7 units and "...". Shorter
    // beginnings go without dots rather than lose three of their few letters.
    if (beginning.size() >= d_MinLengthForEllipsis) {
        beginning.replace(beginning.size() - 3, 3, u"...");
    }
    return Utf16::FromUtf16(beginning);
}

std::string ZanthUtils::TidyChallengePackData(std::string_view loadedPackDataStr) {
    // The views collected in kept point into this copy, so it must not change between the split
    // and the Join.
    std::string text(loadedPackDataStr);
    std::erase(text, '\r');
    std::vector<std::string_view> kept;
    for (const std::string_view line : TextSplit::Split(text, d_NewLine)) {
        // Tested before trimming, so an indented marker does not make a comment.
        if (line.starts_with("//") || line.starts_with("#")) {
            continue;
        }
        std::string_view trimmed = TrimSpaces(line);
        if (trimmed.empty()) {
            continue;
        }
        // Join adds its own commas, so one at the end of a line would be doubled: "1,2," and "3"
        // become "1,2,3".
        if (trimmed.ends_with(',')) {
            trimmed.remove_suffix(1);
        }
        kept.push_back(trimmed);
    }
    return Join(kept, ",");
}

std::vector<std::string> ZanthUtils::SelectNamesToFlush(std::vector<std::string> names,
                                                        std::string_view prefix,
                                                        const std::vector<std::string>& keep) {
    std::erase_if(names, [prefix](const std::string& name) { return !name.starts_with(prefix); });
    // Removes one match for each entry of the keep list: names p1, p1, p2 with p1 kept leave p1,
    // p2. An entry that matches nothing is ignored.
    for (const std::string& kept : keep) {
        if (auto it = std::find(names.begin(), names.end(), kept); it != names.end()) {
            names.erase(it);
        }
    }
    return names;
}

// ---- Paths ----

std::string ZanthUtils::GetDirectory(std::string_view path) {
    const std::size_t at = path.rfind('/');
    // The slash itself is dropped: "a/b/c" gives "a/b", while "/a" gives the empty text just as
    // "a" does.
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string ZanthUtils::RemoveExtension(std::string_view path) {
    // Just the last extension goes: "a.tar.gz" gives "a.tar".
    return std::string(path.substr(0, path.rfind('.')));
}

// ---- Clocks and time spans ----

int64_t ZanthUtils::CalcTimeEpochSeconds() {
    return CalcTimeEpochSeconds(std::chrono::system_clock::now());
}

int64_t ZanthUtils::CalcTimeEpochSeconds(std::chrono::system_clock::time_point now) {
    // duration_cast cuts towards zero, so half a second before the epoch gives 0, not -1.
    return std::chrono::duration_cast<std::chrono::seconds>(now - dataTimeEpochStart).count();
}

int64_t ZanthUtils::CalcTimeEpochMilli2024() {
    return CalcTimeEpochMilli2024(std::chrono::system_clock::now());
}

int64_t ZanthUtils::CalcTimeEpochMilli2024(std::chrono::system_clock::time_point now) {
    // A moment 1.5 seconds into 2024 gives 1500. These values share no origin with
    // CalcTimeEpochSeconds, so the two must not be compared directly.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - dataTime2024Start).count();
}

std::optional<std::chrono::year_month_day> ZanthUtils::GetDateOfFirstTuesdayInMonth(int month, int year) {
    // Must come before the cast to unsigned, which would turn a negative month into a large
    // number.
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    const std::chrono::year_month_day firstDay{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{1}};
    if (!firstDay.ok()) {
        return std::nullopt;
    }
    std::chrono::sys_days day{firstDay};
    // Seven days in a row contain one Tuesday, so the loop finds it at the latest on the 7th, when
    // the month starts on a Wednesday.
    for (int i = 0; i < 7; ++i, day += std::chrono::days{1}) {
        if (std::chrono::weekday{day} == std::chrono::Tuesday) {
            return std::chrono::year_month_day{day};
        }
    }
    return std::nullopt;
}

std::string ZanthUtils::ConvertTimespanToHumanReadableString(TimeSpan timeSpan) {
    // Whole days, and hour and minute components, cut towards zero as a time span reports them.
    const int64_t ticks = timeSpan.count();
    const int64_t days = ticks / TimeSpan(std::chrono::days{1}).count();
    // The remainders leave the part below the next larger unit. The largest unit that is not zero
    // is then shown alone, so 90 minutes read "1 Hour".
    const int64_t hours = (ticks / TimeSpan(std::chrono::hours{1}).count()) % 24;
    const int64_t minutes = (ticks / TimeSpan(std::chrono::minutes{1}).count()) % 60;
    const auto counted = [](int64_t count, std::string_view unit) {
        std::string text = std::to_string(count);
        text += ' ';
        text += unit;
        if (count != 1) {
            text += 's';
        }
        return text;
    };
    // 14 days still read "14 Days"; from 15 on, whole weeks are shown, so 20 days read "2 Weeks".
    // The count is at least 2 here, which is why the plural is fixed.
    if (days >= 15) {
        return std::to_string(days / 7) + " Weeks";
    }
    if (days >= 1) {
        return counted(days, "Day");
    }
    if (hours >= 1) {
        return counted(hours, "Hour");
    }
    if (minutes >= 1) {
        return counted(minutes, "Minute");
    }
    return "1 Minute";
}

// ---- Hashing and random strings ----

std::optional<std::string> ZanthUtils::Md5Sum(std::string_view strToEncrypt) {
    // A limit of 0 means the whole text.
    return Md5Sum(strToEncrypt, 0);
}

std::optional<std::string> ZanthUtils::Md5Sum(std::string_view strToEncrypt, int maxCharsToEncrypt) {
    std::optional<std::string> hex;
    // The test for a positive limit comes first, so the cast does not see a negative number.
    if (maxCharsToEncrypt > 0 && static_cast<std::size_t>(maxCharsToEncrypt) < Utf16::Length(strToEncrypt)) {
        hex = Md5::HexDigest(Utf16::Substring(strToEncrypt, 0, static_cast<std::size_t>(maxCharsToEncrypt)));
    } else {
        hex = Md5::HexDigest(strToEncrypt);
    }
    if (!hex) {
        Log::Error("ZanthUtils::Md5Sum: the crypto library refused MD5");
    }
    return hex;
}

std::optional<std::string> ZanthUtils::GetRandomAlphanumericString(int length) {
    return GetRandomStringUsingCharset(length,
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

std::optional<std::string> ZanthUtils::GetRandomNumericString(int length) {
    return GetRandomStringUsingCharset(length, "0123456789");
}

std::optional<std::string> ZanthUtils::GetRandomStringUsingCharset(int length,
                                                                   std::string_view characterSet) {
    constexpr int d_MaxLength = 1 << 28;
    if (length < 0) {
        Log::Error("ZanthUtils::GetRandomStringUsingCharset: length must not be negative");
        return std::nullopt;
    }
    // The limit also keeps the request for 8 bytes per character below 2^31 bytes.
    if (length >= d_MaxLength) {
        Log::Error("ZanthUtils::GetRandomStringUsingCharset: length is too big");
        return std::nullopt;
    }
    // Characters are drawn as single UTF-16 units, so a set is expected to hold characters of one
    // unit. A repeated character is drawn more often.
    const std::u16string set = Utf16::ToUtf16(characterSet);
    if (set.empty()) {
        Log::Error("ZanthUtils::GetRandomStringUsingCharset: characterSet must not be empty");
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(length);
    // Eight bytes per character make the unevenness of the remainder below negligible: with 10
    // digits, 2^64 leaves a remainder of 6, so 0 to 5 have just one more value each among about
    // 1.8 * 10^18.
    const std::optional<std::vector<uint8_t>> bytes = SecureRandom::Bytes(8 * count);
    if (!bytes) {
        Log::Error("ZanthUtils::GetRandomStringUsingCharset: the secure random source failed");
        return std::nullopt;
    }
    std::u16string result(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) {
        uint64_t value = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            // The first byte is the lowest. The cast must come before the shift, since shifts of
            // up to 56 bits do not fit an int. Bytes 13, 0, 0 and so on give 13, which picks index
            // 3 of a ten-character set.
            value |= static_cast<uint64_t>((*bytes)[8 * i + b]) << (8 * b);
        }
        result[i] = set[static_cast<std::size_t>(value % set.size())];
    }
    return Utf16::FromUtf16(result);
}

// ---- Geometry ----

bool ZanthUtils::IsPointInsideRect(const Vector2& point, const Rect& rect) {
    // A point on the edge shared by two touching rectangles is inside both; a rectangle with a
    // negative width or height contains no point.
    return rect.x <= point.x && point.x <= rect.x + rect.width && rect.y <= point.y &&
           point.y <= rect.y + rect.height;
}

}  // namespace zp
