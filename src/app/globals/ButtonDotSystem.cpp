/*
 * Counts the unseen items of one kind for a menu badge. DotCountTrigger() marks the counter dirty
 * and, for the downloaded kinds, asks the services for the list and the server's date; a later
 * DotCountTryGet() picks the counting method for the kind and keeps its result until the next
 * trigger. The list counters split their text into lines, drop entries that are malformed, closed
 * or not running, and let IsNew() decide on the seen flag and end date. A downloaded kind needs
 * both list and server date, and without them the count stays at -1 so that a later call tries
 * again.
 */
#include "app/globals/ButtonDotSystem.h"

#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "platform/codec/TextSplit.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zp {

namespace {

// Fields of a downloaded list line (as in the pack list of the shipped packs).
constexpr std::size_t d_PackSortOrderField = 0;
constexpr std::size_t d_PackNameField = 1;
constexpr std::size_t d_PackVersionField = 11;
constexpr std::size_t d_PackEndDateField = 13;
constexpr std::size_t d_PackEditorOnlyFlagField = 14;
// The flag field is a bit set, so it is tested with a mask: 2 or 3 drops the pack, while 1 or 4
// keeps it.
constexpr int d_PackEditorOnlyBit = 2;
constexpr std::size_t d_CompNameField = 0;
constexpr std::size_t d_CompInactiveField = 1;
constexpr std::size_t d_CompEndDateField = 2;
constexpr std::size_t d_CompGameTypeField = 3;
constexpr std::size_t d_CompStartDateField = 4;
// A field count, not an index: a line with exactly this many fields carries a start date in its
// last one.
constexpr std::size_t d_CompFieldsWithStartDate = 5;

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be one number. Blanks are trimmed first because from_chars does not skip
// them, and the end pointer is checked because from_chars stops quietly at the first foreign
// character: " 7 " gives 7, while "7x", an empty text and a value too big for int give nothing.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A downloaded list: trimmed, carriage returns dropped, split at line feeds.
std::vector<std::string> ListLines(std::string text) {
    std::erase(text, '\r');
    std::vector<std::string> lines;
    for (std::string_view line : TextSplit::Split(Trim(text), '\n')) {
        // Each line is copied, since the split views point into the local text, which is gone when
        // this returns.
        lines.emplace_back(line);
    }
    return lines;
}

std::string ColonsToSlashes(std::string_view text) {
    std::string slashed(text);
    std::replace(slashed.begin(), slashed.end(), ':', '/');
    return slashed;
}

int YearOf(ButtonDotSystem::DateTime date) {
    // A calendar date can only be made from whole days, so the seconds are floored away first; the
    // year is the UTC one.
    return static_cast<int>(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(date)).year());
}

// The data of the downloaded kinds: the cached list and the server's date, both or neither.
struct DownloadedData {
    std::string m_Text;
    ButtonDotSystem::DateTime m_ServerDate;
};

std::optional<DownloadedData> GetDownloadedData(const char* dataName) {
    GlobalsGameServices& services = GlobalsGame::GetServices();
    std::optional<std::string> text = services.GetCachedDataText(dataName);
    const std::optional<ButtonDotSystem::DateTime> serverDate = services.GetServerDate();
    if (!text || !serverDate) {
        return std::nullopt;
    }
    return DownloadedData{std::move(*text), *serverDate};
}

}  // namespace

ButtonDotSystem::ButtonDotSystem(EDotCountTypes dotCountType, const std::string& challPackListLocal)
    : m_DotCountType(dotCountType),
      m_ChallPackListLocal(dotCountType == EDotCountTypes::eChallengesLocalUnseen ? challPackListLocal
                                                                                  : std::string()) {}

void ButtonDotSystem::DotCountTrigger() {
    // Reset for every kind, including the two that request nothing, so the next unfiltered
    // DotCountTryGet() counts again instead of returning the kept number.
    m_DotCount = d_DotCountDirty;
    const char* dataName = m_DotCountType == EDotCountTypes::eChallengesServerUnseen
                               ? d_ChallPacksListDataName
                           : m_DotCountType == EDotCountTypes::eOnlineServerUnseen ? d_OnlineCompsListDataName
                                                                                   : nullptr;
    if (dataName != nullptr) {
        GlobalsGameServices& services = GlobalsGame::GetServices();
        services.RequestCachedData(dataName, d_DataMaxAgeInSeconds);
        services.RequestServerDate();
    }
}

int ButtonDotSystem::DotCountTryGet(const std::optional<std::string>& gameTypeFilter) {
    // Zero is a finished count and is returned from here too; only a negative value means dirty. A
    // filtered call skips the kept number, which covers all game types.
    if (!gameTypeFilter && m_DotCount >= 0) {
        return m_DotCount;
    }
    std::optional<int> count;
    switch (m_DotCountType) {
        case EDotCountTypes::eChallengesLocalUnseen:
            count = CountLocalPacks();
            break;
        case EDotCountTypes::eChallengesServerUnseen:
            count = CountServerPacks();
            break;
        case EDotCountTypes::eOnlineServerUnseen:
            count = CountOnlineCompetitions(gameTypeFilter);
            break;
        case EDotCountTypes::eAchievementsUnseen:
            count = GlobalsGame::GetServices().GetNumAchievementsUnseen();
            break;
    }
    if (!count) {
        // What is needed is not there yet: no badge, and the counter stays dirty.
        return d_DotCountDirty;
    }
    // Storing a filtered count would make later unfiltered calls return too small a number. Once
    // stored, the count no longer follows the profile: after an item is marked seen,
    // DotCountTrigger() has to run before the badge changes.
    if (!gameTypeFilter) {
        m_DotCount = *count;
    }
    return *count;
}

bool ButtonDotSystem::IsNew(std::string_view threadName, const std::string& name,
                            std::string_view endDateText, const std::optional<DateTime>& serverDate) {
    GlobalsGameServices& services = GlobalsGame::GetServices();
    const std::string seenName = name + std::string(d_SeenSuffix);
    // The flag is registered before it is read, and one without a value counts as not seen, so an
    // item the profile has never met is new.
    services.RegisterProfileBool(threadName, seenName);
    if (services.GetProfileBool(threadName, seenName).value_or(false)) {
        return false;
    }
    // Tested before the date is parsed, because such an item needs no server date; the built-in
    // packs pass none at all.
    if (endDateText == d_NoEndDate) {
        return true;
    }
    // A date that cannot be read is not counted (the reader logs it).
    const std::optional<DateTime> endDate = GlobalsGame::ParseListDate(endDateText);
    // Strictly later: an item ending at exactly the server's time is no longer new. Without a
    // server date a dated item is not new either.
    return endDate && serverDate && *endDate > *serverDate;
}

std::optional<int> ButtonDotSystem::CountLocalPacks() const {
    int count = 0;
    for (std::string_view line : TextSplit::Split(m_ChallPackListLocal, '\n')) {
        // A line too short to name its pack names nothing to count.
        if (const std::optional<std::string> key = GlobalsGame::GetChallPackKey(line)) {
            // With no end date only the seen flag decides, so built-in packs can be counted
            // without a connection. This method therefore always returns a number.
            count += IsNew("SinglePlayer", "Chall_" + *key, d_NoEndDate, std::nullopt) ? 1 : 0;
        }
    }
    return count;
}

std::optional<int> ButtonDotSystem::CountServerPacks() const {
    const std::optional<DownloadedData> data = GetDownloadedData(d_ChallPacksListDataName);
    if (!data) {
        return std::nullopt;
    }
    // Decided once from the server's date, so all lines of one count are treated alike.
    const bool repeatingActive = GlobalsGame::GetPastRepeatingChallengesActivationDate(data->m_ServerDate);
    int count = 0;
    for (const std::string& line : ListLines(data->m_Text)) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, ',');
        // Only the fields a line holds are read: the end date is the last one needed.
        if (fields.size() <= d_PackEndDateField) {
            continue;
        }
        const int editorOnly = fields.size() > d_PackEditorOnlyFlagField
                                   ? ParseInt(fields[d_PackEditorOnlyFlagField]).value_or(0)
                                   : 0;
        if ((editorOnly & d_PackEditorOnlyBit) != 0) {
            continue;
        }
        const std::optional<std::string> key = GlobalsGame::GetChallPackKey(line);
        const std::optional<DateTime> endDate = GlobalsGame::ParseListDate(fields[d_PackEndDateField]);
        if (!key || !endDate) {
            continue;
        }
        const std::string name = "Chall_" + *key;
        // A late end year is a real date and is used as written. An end year up to the placeholder
        // limit stands for a repeating pack, but only once repeating is active; before that its
        // written date is compared like any other.
        if (!repeatingActive || YearOf(*endDate) > GlobalsGame::d_RepeatingPlaceholderLastYear) {
            count += IsNew("SinglePlayer", name, fields[d_PackEndDateField], data->m_ServerDate) ? 1 : 0;
            continue;
        }
        const std::optional<int> sortOrder = ParseInt(fields[d_PackSortOrderField]);
        DateTime start;
        DateTime end;
        std::int32_t sortOrderOut = 0;
        if (!sortOrder || !GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(
                              *endDate, *sortOrder, data->m_ServerDate, start, end, sortOrderOut)) {
            continue;
        }
        // Only the window the server's date falls in counts. IsNew() gets the calculated end,
        // because the placeholder date in the list would already be over.
        if (GlobalsGame::IsRepeatingWindowCurrent(start, end, data->m_ServerDate)) {
            count += IsNew("SinglePlayer", name, GlobalsGame::FormatRepeatingEndDate(end), data->m_ServerDate)
                         ? 1
                         : 0;
        }
    }
    return count;
}

std::optional<int> ButtonDotSystem::CountOnlineCompetitions(
    const std::optional<std::string>& gameTypeFilter) const {
    const std::optional<DownloadedData> data = GetDownloadedData(d_OnlineCompsListDataName);
    if (!data) {
        return std::nullopt;
    }
    // The part after this prefix is the id used in the seen flag. With the id "cup7" and online id
    // "42", the flag is "Comp_cup7_42_Seen".
    const std::string idPrefix = std::string(GlobalsGame::d_GameNameLowerCase) + "_comp_";
    const std::string uniqueId = Engine::GetOnlineUniqueID();
    int count = 0;
    for (const std::string& line : ListLines(data->m_Text)) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, ',');
        // The size test comes first because the later tests index fields 1 and 3. The game type
        // must match the filter exactly, blanks included.
        if (fields.size() <= d_CompGameTypeField || Trim(fields[d_CompInactiveField]) == "1" ||
            (gameTypeFilter && fields[d_CompGameTypeField] != *gameTypeFilter)) {
            continue;
        }
        // The id follows the game's prefix; a name without it is not one of this game's competitions.
        const std::string_view fullName = Trim(fields[d_CompNameField]);
        if (!fullName.starts_with(idPrefix) || fullName.size() == idPrefix.size()) {
            continue;
        }
        std::string id(fullName.substr(idPrefix.size()));
        // ParseListDate() is given the date with slashes, and the same converted text is later
        // handed to IsNew(), which parses it again.
        std::string endText = ColonsToSlashes(fields[d_CompEndDateField]);
        std::optional<DateTime> endDate = GlobalsGame::ParseListDate(endText);
        if (!endDate) {
            continue;
        }
        // A line without a start date skips this block and is taken as already started.
        if (fields.size() == d_CompFieldsWithStartDate) {
            std::optional<DateTime> startDate =
                GlobalsGame::ParseListDate(ColonsToSlashes(fields[d_CompStartDateField]));
            if (!startDate) {
                continue;
            }
            // A placeholder start year marks a repeating competition. Its real window is worked
            // out from the server's date, and until repeating is active it is left out entirely.
            if (YearOf(*startDate) <= GlobalsGame::d_RepeatingPlaceholderLastYear) {
                DateTime start;
                DateTime end;
                if (!GlobalsGame::GetPastRepeatingChallengesActivationDate(data->m_ServerDate) ||
                    !GlobalsGame::RepeatingCompetition_CalcStartAndEndDates(data->m_ServerDate, *startDate,
                                                                            *endDate, start, end)) {
                    continue;
                }
                std::string formatted = GlobalsGame::FormatRepeatingEndDate(end);
                std::replace(formatted.begin(), formatted.end(), '-', '/');
                endText = std::move(formatted);
                // The start year gives each year's run its own seen flag: "cup7" becomes
                // "cup7_2024", so having seen that run does not hide the one starting in 2025.
                id += "_" + std::to_string(YearOf(start));
                // The calculated window replaces the placeholders, so the started and ended tests
                // below work on real dates.
                startDate = start;
                endDate = end;
            }
            // A start equal to the server's time still counts as not started.
            if (!(*startDate < data->m_ServerDate)) {
                continue;  // not started yet
            }
        }
        // IsNew() would refuse an ended competition as well, but it is not called when there is no
        // online id, so the end is tested here for both cases.
        if (*endDate - data->m_ServerDate <= std::chrono::seconds(0)) {
            continue;
        }
        // Without an online id there is no player to keep a seen flag for, so every running
        // competition counts as new and no flag is registered.
        if (uniqueId.empty() || IsNew("Online", "Comp_" + id + "_" + uniqueId, endText, data->m_ServerDate)) {
            ++count;
        }
    }
    return count;
}

}  // namespace zp
