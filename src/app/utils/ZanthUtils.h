// Small stateless helpers shared by every subsystem: parameter strings, separated fields, numbers inside
// texts, line wrapping, fitting a player's name into a width, challenge-pack text, paths, clocks, time spans,
// MD5 digests, secure random strings and the byte form of records. Static only; nothing owns it.
// Where these functions count or cut characters they count UTF-16 code units of the UTF-8 text.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/utils/ParameterString.h"
#include "platform/codec/Record.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace zp {

class SceneObject;
class Transform;

class ZanthUtils {
public:
    ZanthUtils() = delete;

    // Width of a text as a fraction of the screen width, as the text mesh that will show it measures it.
    using TextWidthFunction = std::function<float(std::string_view)>;
    // A signed count of 100-nanosecond ticks.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using ByteArray = std::vector<uint8_t>;

    static constexpr std::array<char, 1> m_CommaSeperators{','};
    static constexpr std::array<std::string_view, 10> ms_NumberStrs{"Zero", "One", "Two",   "Three", "Four",
                                                                    "Five", "Six", "Seven", "Eight", "Nine"};
    static constexpr std::chrono::sys_days dataTimeEpochStart{std::chrono::year{1970} / 1 / 1};
    static constexpr std::chrono::sys_days dataTime2024Start{std::chrono::year{2024} / 1 / 1};
    // How a comma inside a parameter value is stored.
    static constexpr char d_ParameterCommaStandIn = '\x02';
    static constexpr char d_NetworkFieldSeparator = '\x01';

    // The text without its leading and trailing blanks, tabs and line ends.
    static std::string_view Trim(std::string_view text);

    // ---- Parameter strings ----

    // Appends name=value (commas in the value stored as U+0002); an earlier field of that name stays first.
    static void AddParameter(std::string_view parameterName, std::string_view parameterString,
                             GameSpecificParameterString& commaSeperatedGameSpecificParameterString);
    // The trimmed value of the first field named parameterName, commas restored; the empty text when absent.
    static std::string GetParameter(std::string_view parameterName,
                                    std::string_view commaSeperatedGameSpecificParameterString);
    // The same on a parameter string already split at ",".
    static std::string GetParameter(std::string_view parameterName, std::span<const std::string> fields);

    // ---- Separated fields ----

    // The trimmed fields between commas (at least one); chopOffTrailingComma drops one final comma first.
    static std::vector<std::string> CSStringToArray(std::string_view CSString, bool chopOffTrailingComma);
    static std::string MakeSeperatedString(std::span<const std::string> fields, char splitChar);
    // Groups of fieldsPerLine trimmed fields from startOffset on, joined with seperatorCharOut; nothing when
    // the field count is not a multiple of fieldsPerLine (or the data is empty), no lines for a lone
    // separator. Separators are ASCII characters.
    static std::optional<std::vector<std::string>> ConvertSeperatedStringToSeperatedLines(
        std::string_view data, int fieldsPerLine, char seperatorCharIn, char seperatorCharOut,
        int startOffset);
    // Groups of fieldsPerLine trimmed items joined with U+0001; nothing when the count does not divide.
    static std::optional<std::vector<std::string>> StringListToNetworkData(
        std::span<const std::string> stringList, int fieldsPerLine);
    // The part of a button name before its first "$" (its flags follow it).
    static std::string RemoveButtonFlags(std::string_view buttonName);

    // ---- Numbers inside texts (decimal, 32-bit signed; a run of digits that overflows is a miss) ----

    static bool IsCharANumberCharacter(char32_t c);
    static std::string RemoveNumberOffEndOfString(std::string_view textWithNumberAtTheEnd);
    // false with 0 when the text does not end in a digit or the number overflows.
    static bool GetNumberOffEndOfString(std::string_view textWithNumberAtTheEnd, int32_t& numberAtEnd);
    // false with -1 when the marker is missing; false with 0 when no digit (or an overflowing run) follows
    // it.
    static bool GetNumberAfterString(std::string_view textWtihNumberInIt,
                                     std::string_view textThatComesBeforeNumber, int32_t& number);
    // false with 0 when the text does not start with digits or the number overflows.
    static bool GetNumberOffStartOfString(std::string_view textWithNumberAtTheStart, int32_t& number);
    // Each decimal digit as its word, run together: 305 gives "ThreeZeroFive". A negative number gives the
    // empty text.
    static std::string ConvertNumberToWords(int32_t number);

    // ---- Text layout ----

    // Wraps at spaces so that no line holds more than maxLengthOfALineInCharacters characters; a longer
    // word is cut; paddingAtStartOfNewLines (uncounted) starts each added line. Existing newlines stay.
    static std::string AddCRsToString(std::string_view text, int maxLengthOfALineInCharacters,
                                      std::string_view paddingAtStartOfNewLines);
    static std::string AddCRsToString(std::string_view text, int maxLengthOfALineInCharacters,
                                      std::string_view paddingAtStartOfNewLines, int& numLinesInOutputString);
    static int CountNumLinesInString(std::string_view text);
    static int CountNumOccurencesInString(std::string_view text, char16_t occurencesOfThis);
    static std::string ConvertCarriageReturnsToSpaces(std::string_view textWithCRs);
    // A text shorter than 2 characters upper-cased whole, else its first character upper-cased (ASCII).
    static std::string FirstLetterToUpper(std::string_view str);
    // The fullest form of the name (up to three space-separated words, initials, then a cut first word)
    // whose width is at most maxWidthScreenFracAR.
    static std::string PlayerNameFormatter(std::string_view playerName, const TextWidthFunction& textWidth,
                                           float maxWidthScreenFracAR);
    static std::string PlayerNameFormatter(std::string_view firstName, std::string_view secondName,
                                           std::string_view thirdName, const TextWidthFunction& textWidth,
                                           float maxWidthScreenFracAR);
    // Challenge-pack data without carriage returns, comment lines ("//" or "#" at the very start) and blank
    // lines, each line trimmed and stripped of one trailing comma, joined with ",".
    static std::string TidyChallengePackData(std::string_view loadedPackDataStr);
    // What a cache's flush clears: the names that start with the prefix, less one of each name of
    // the keep list, in their order.
    static std::vector<std::string> SelectNamesToFlush(std::vector<std::string> names,
                                                       std::string_view prefix,
                                                       const std::vector<std::string>& keep);

    // ---- Paths ----

    // The path before its last "/", or the empty text.
    static std::string GetDirectory(std::string_view path);
    // The path before its last ".", or the path unchanged.
    static std::string RemoveExtension(std::string_view path);

    // ---- Clocks and time spans ----

    // Whole seconds since 1970-01-01 UTC.
    static int64_t CalcTimeEpochSeconds();
    static int64_t CalcTimeEpochSeconds(std::chrono::system_clock::time_point now);
    // Whole milliseconds since 2024-01-01 UTC.
    static int64_t CalcTimeEpochMilli2024();
    static int64_t CalcTimeEpochMilli2024(std::chrono::system_clock::time_point now);
    // Nothing for a month outside 1-12 or a year the calendar cannot hold.
    static std::optional<std::chrono::year_month_day> GetDateOfFirstTuesdayInMonth(int month, int year);
    // "2 Weeks", "3 Days", "1 Hour", "5 Minutes"; anything under a minute (or negative) reads "1 Minute".
    static std::string ConvertTimespanToHumanReadableString(TimeSpan timeSpan);

    // ---- Hashing and random strings ----

    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes; nothing when the crypto library
    // refuses MD5.
    static std::optional<std::string> Md5Sum(std::string_view strToEncrypt);
    // Only the first maxCharsToEncrypt characters when that is above 0 and below the text's length.
    static std::optional<std::string> Md5Sum(std::string_view strToEncrypt, int maxCharsToEncrypt);
    // length characters drawn from the secure random source; nothing for a bad argument (negative length,
    // 2^28 or more, an empty set) or when the source fails.
    static std::optional<std::string> GetRandomAlphanumericString(int length);
    static std::optional<std::string> GetRandomNumericString(int length);
    static std::optional<std::string> GetRandomStringUsingCharset(int length, std::string_view characterSet);

    // ---- Geometry ----

    // True when rect.x <= p.x <= rect.x + rect.width and likewise in y: every edge counts as inside.
    static bool IsPointInsideRect(const Vector2& point, const Rect& rect);

    // ---- Screen fitting (bodies in app/fitting/ZanthUtilsFitting.cpp) ----

    // The screen's aspect ratio clamped for a 16:9 layout: a band [ARIgnoreStart, ARIgnoreEnd] around
    // 16:9 counts as 16:9, below the band the ratio falls faster, above it the ratio grows only with
    // expansion and up to a positive ceiling. Negative band ends are off.
    static float AdjustMeshOrthoGetAspectRatioNew(bool allowExpansion, float ARIgnoreStart, float ARIgnoreEnd,
                                                  float expansionCeilingAR);
    // Moves transform from its 16:9 local position to the screen's shape; false (nothing changed)
    // while the screen size is not known.
    static bool AdjustMeshPosOrthoForAspectRatio(const Vector3& localPositionOriginal,
                                                 Transform& transformForPosChange, bool affectYAlsoFlag,
                                                 bool allowPositionExpansion);
    // Scales transform from its 16:9 local scale by the clamped ratio; false (nothing changed) while
    // the screen size is not known.
    static bool AdjustMeshScaleOrthoForAspectRatio(const Vector3& localScaleOriginal,
                                                   Transform& transformForScaleChange, bool keepAspectRatio,
                                                   bool YScaleOnly, bool disableZScale, bool allowExapnsion,
                                                   float ARIgnoreStart, float ARIgnoreEnd,
                                                   float expansionCeilingAR);

    // ---- Scene objects ----

    // The names from the scene root down to the object itself, joined with " / ".
    static std::string GetSceneObjectHierarchy(const SceneObject& sceneObject);
    // Appends every descendant of transform, depth first, each node before its children; transform itself
    // is not appended and the list is extended, not cleared.
    static void GetAllChildTransforms(const Transform& transform, std::vector<Transform*>& listToAddTo);

    // ---- Records as bytes (see platform/codec/Record.h for what a record type declares) ----

    // The record's bytes, or nothing when a field cannot be encoded (never a part of the bytes).
    template <SerialisableRecord T>
    static std::optional<ByteArray> ObjectToByteArray(const T& obj) {
        return EncodeRecord(obj);
    }
    // The record, or nothing when the bytes are not a whole, well-formed record of type T.
    template <SerialisableRecord T>
    static std::optional<T> ByteArrayToObject(std::span<const uint8_t> arrBytes) {
        return DecodeRecord<T>(arrBytes);
    }
};

}  // namespace zp
