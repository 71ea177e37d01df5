/*
 * Keeps a short history of event lines per kind and uploads it when a crash is reported.
 * AddSignificantEvent redacts the fields, builds one line and appends it to the queue of its kind;
 * SendCrashLogToServer later wraps each stored line in a header and posts it. Redaction happens
 * before storing, so the queues hold the already redacted fields.
 */
#include "profile/device/CrashLogger.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "profile/device/GeneralDateText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zp {

namespace {

// Names after which the next field is a secret, compared without case.
constexpr std::array<std::string_view, 8> d_SecretNames{"password", "passwordhash", "hash", "salt",
                                                        "pin",      "token",        "key",  "secret"};
// Long enough that no name, number or message type of the game reaches it.
constexpr std::size_t d_MinHexSecretLength = 32;
// Sixteen bytes in Base64 take 24 characters with padding.
constexpr std::size_t d_MinBase64SecretLength = 24;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Separators are dropped and only the ending has to match, so a prefixed label counts too:
// "Player_PIN:" becomes "playerpin", which ends in "pin". An empty field names nothing.
bool NamesASecret(std::string_view field) {
    std::string name = Lower(field);
    std::erase_if(name, [](char c) { return c == '_' || c == '-' || c == ' ' || c == ':' || c == '='; });
    return std::any_of(d_SecretNames.begin(), d_SecretNames.end(),
                       [&](std::string_view secret) { return name == secret || name.ends_with(secret); });
}

// Hex digests and keys, and Base64 keys and tokens (letters and digits mixed, as names rarely are).
bool LooksLikeASecret(std::string_view field) {
    // Hex is tested first because a digest in lower case has no capital letter and would fail the
    // mixed-character test below.
    const bool hex =
        field.size() >= d_MinHexSecretLength &&
        std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (hex) {
        return true;
    }
    if (field.size() < d_MinBase64SecretLength) {
        return false;
    }
    bool digit = false, upper = false, lower = false;
    for (unsigned char c : field) {
        if (std::isdigit(c)) {
            digit = true;
        } else if (std::isupper(c)) {
            upper = true;
        } else if (std::islower(c)) {
            lower = true;
        } else if (c != '+' && c != '/' && c != '=') {
            // One character outside the Base64 alphabet, such as a space or a dot, rules the whole
            // field out, so long sentences and paths with dots are kept.
            return false;
        }
    }
    return digit && upper && lower;
}

// Catches the player's own secrets by value, even inside a longer field and when they are too
// short for LooksLikeASecret, as a PIN may be.
bool HoldsAnIdentitySecret(std::string_view field) {
    for (const std::string& secret :
         {Engine::ms_PlayerIdentity.GetPasswordHash(), Engine::ms_PlayerIdentity.GetPasswordSalt(),
          Engine::ms_PlayerIdentity.GetOnlineRestorePIN()}) {
        // The empty test is needed because find reports an empty string as present in every field,
        // which would redact everything while no identity is set.
        if (!secret.empty() && field.find(secret) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Any one of the three tests is enough, and the whole field is replaced, not just the matching
// part. Pass an empty previousField when there is none.
std::string CrashLogger::RedactSecret(std::string_view field, std::string_view previousField) {
    if (NamesASecret(previousField) || LooksLikeASecret(field) || HoldsAnIdentitySecret(field)) {
        return std::string(d_Redacted);
    }
    return std::string(field);
}

// Parts are separated by '$': text "Start", time 5000, device kind "TV" and no fields give
// "Start$5000$Dev:TV$" followed by d_NoFields.
std::string CrashLogger::BuildEntryLine(std::string_view informationText, std::int64_t millisecondsSince2024,
                                        std::string_view deviceKind, std::span<const std::string> fields) {
    std::string line = std::string(informationText) + "$" + std::to_string(millisecondsSince2024) +
                       "$Dev:" + std::string(deviceKind) + "$";
    line += fields.empty() ? std::string(d_NoFields) : ZanthUtils::MakeSeperatedString(fields, '$');
    return line;
}

std::string CrashLogger::BuildUploadText(std::string_view dateText, std::string_view uniqueId,
                                         std::string_view crashReason, std::string_view kindName,
                                         std::string_view line) {
    std::string text = "<<DateTime:" + std::string(dateText) + ">>";
    text += "<<" + std::string(uniqueId) + ">>";
    text += "<<" + std::string(crashReason) + ">>";
    text += "<<" + std::string(kindName) + ">>";
    text += line;
    return text;
}

void CrashLogger::AddSignificantEvent(const std::string& kindName, const std::string& informationText,
                                      std::span<const std::string> fields, int maxFieldsToStore) {
    std::size_t count = fields.size();
    // A negative maximum means no limit; 0 keeps no field. With five fields and a maximum of 2,
    // the first two are kept.
    if (maxFieldsToStore >= 0) {
        count = std::min(count, static_cast<std::size_t>(maxFieldsToStore));
    }
    std::vector<std::string> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The previous field is taken from the input, not from kept: a label that was itself
        // redacted would no longer announce the secret after it.
        kept.push_back(RedactSecret(fields[i], i > 0 ? std::string_view(fields[i - 1]) : std::string_view()));
    }
    if (kept.empty()) {
        kept.emplace_back(d_NoFields);
    }
    const std::string line =
        BuildEntryLine(RedactSecret(informationText, {}), ZanthUtils::CalcTimeEpochMilli2024(),
                       Engine::GetDeviceTypeNameStr(), kept);

    // A linear search; kinds stay in the order in which they first occurred, which is also the
    // upload order.
    auto it = std::find_if(m_TypeToFieldsQueueLookupTable.begin(), m_TypeToFieldsQueueLookupTable.end(),
                           [&](const auto& entry) { return entry.first == kindName; });
    if (it == m_TypeToFieldsQueueLookupTable.end()) {
        m_TypeToFieldsQueueLookupTable.emplace_back(kindName, std::deque<std::string>());
        // emplace_back may invalidate the iterator, so it is taken anew from the end.
        it = std::prev(m_TypeToFieldsQueueLookupTable.end());
    }
    std::deque<std::string>& queue = it->second;
    // The size is tested before the push, so a queue settles at d_MaxLinesBeforeAdding + 1 lines,
    // with the oldest dropped first.
    if (queue.size() > d_MaxLinesBeforeAdding) {
        queue.pop_front();
    }
    queue.push_back(line);
}

void CrashLogger::SendCrashLogToServer(const std::string& uniqueId, const std::string& crashReason) {
    if (Engine::ms_NetworkLobby == nullptr) {
        return;
    }
    // Read once, so all lines of one crash carry the same date text.
    const std::string dateText = GeneralDateText::Now();
    // One upload per line, oldest first within a kind. The queues are not emptied, so a second
    // call posts the same lines again.
    for (const auto& [kind, queue] : m_TypeToFieldsQueueLookupTable) {
        for (const std::string& line : queue) {
            // Without internet the lobby drops the upload; nothing is held back for later.
            Engine::GetServices().CrashLogSendHttp(
                BuildUploadText(dateText, uniqueId, crashReason, kind, line));
        }
    }
}

}  // namespace zp
