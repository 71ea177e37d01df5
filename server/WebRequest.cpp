/*
 * Turns a complete request head into a WebRequest and answers lookups on it. Parse takes the
 * request line, then the headers, then the path and query, and returns a refusal status at the
 * first thing it cannot accept, so a request is fit for use only when it returns 0. It works on
 * views into the caller's text and copies what it keeps into the request. It adds to the lists of
 * headers and parameters without emptying them, so each call needs a fresh request.
 */
#include "WebRequest.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zp {
namespace {

bool IsTokenChar(char c) {
    static constexpr std::string_view d_Punctuation = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           d_Punctuation.find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Visible bytes only: no space, no control byte.
bool IsTargetText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Through a signed char, bytes from 0x80 up would be negative and fail the comparison, so
        // UTF-8 would be refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
}

// Tabs and visible bytes (UTF-8 included); no other control byte.
bool IsFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many bytes from b as a has. Only
    // ASCII letters are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The next line of the head without its line end; empty when the head is used up.
std::string_view NextLine(std::string_view& head) {
    // A line feed alone ends a line as well as a CR LF pair does. Without one, the whole rest is
    // the line.
    const std::size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Covers codes up to 0xFFFF, the most that four hex digits give. For 0xE9 the two-byte form gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, uint32_t& value) {
    if (at + digits > text.size()) {
        return false;
    }
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + digits, value, 16);
    // from_chars stops at the first bad digit and still succeeds, so 4G would read as 4; the end
    // has to be checked as well.
    return error == std::errc() && end == first + digits;
}

}  // namespace

std::string WebRequest::DecodeUrl(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t value = 0;
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'u' && ReadHex(text, i + 2, 4, value)) {
            AppendUtf8(out, value);
            // The loop's own step adds one more, so all six characters of %u00E9 are passed. An
            // escape with bad or missing digits matches neither branch and is copied as it stands.
            i += 5;
        } else if (text[i] == '%' && ReadHex(text, i + 1, 2, value)) {
            out += static_cast<char>(value);
            i += 2;
        } else if (text[i] == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

int WebRequest::Parse(std::string_view head, const WebLimits& limits, WebRequest& request) {
    const std::string_view line = NextLine(head);
    const std::size_t firstSpace = line.find(' ');
    const std::size_t secondSpace = line.find(' ', firstSpace == std::string_view::npos ? 0 : firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
        return 400;
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (!IsToken(method) || target.empty() || target.front() != '/' || !IsTargetText(target)) {
        return 400;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        // HTTP/2.0 gets 505, while a last part that does not begin with HTTP/ is just malformed.
        return version.substr(0, 5) == "HTTP/" ? 505 : 400;
    }
    if (target.size() > limits.m_MaxLineBytes) {
        return 414;
    }
    request.m_Method = method;
    request.m_Target = target;

    bool lengthSeen = false;
    bool chunked = false;
    std::size_t length = 0;
    while (!head.empty()) {
        const std::string_view field = NextLine(head);
        if (field.empty()) {
            break;
        }
        const std::size_t colon = field.find(':');
        // A line that continues the one before is an old form that readers disagree on.
        if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) {
            return 400;
        }
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = Trim(field.substr(colon + 1));
        if (!IsFieldValue(value)) {
            return 400;
        }
        if (EqualsNoCase(name, "Content-Length")) {
            std::size_t parsed = 0;
            // from_chars would stop at a comma and read 5,6 as 5, so every character must be a
            // digit.
            if (value.empty() ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return 400;
            }
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            (void)end;
            if (error != std::errc()) {
                return 413;  // digits only, but too many for any size
            }
            // Repeating the same length is accepted; two different ones leave the end of the body
            // unclear.
            if (lengthSeen && parsed != length) {
                return 400;
            }
            lengthSeen = true;
            length = parsed;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            chunked = true;
        }
        request.m_Headers.emplace_back(name, value);
    }
    // A body of unannounced length could be any size; with both, the two framings could disagree.
    if (chunked) {
        return lengthSeen ? 400 : 411;
    }
    if (length > limits.m_MaxBodyBytes) {
        return 413;
    }
    request.m_BodyBytes = length;

    // The target is split before it is decoded, so escaped separators stay data: a=1%262&b gives a
    // as 1&2 and b as an empty value.
    const std::size_t question = target.find('?');
    request.m_Path = DecodeUrl(target.substr(0, question), false);
    std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        if (pair.empty()) {
            continue;
        }
        // Only the first equals sign splits, so a=b=c gives a the value b=c.
        const std::size_t equals = pair.find('=');
        request.m_Params.emplace_back(
            DecodeUrl(pair.substr(0, equals), true),
            equals == std::string_view::npos ? std::string() : DecodeUrl(pair.substr(equals + 1), true));
    }
    return 0;
}

// An absent parameter and one given empty look the same here; GetParamCount tells them apart.
std::string WebRequest::GetParam(std::string_view name) const {
    for (const auto& [key, value] : m_Params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::size_t WebRequest::GetParamCount(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(m_Params.begin(), m_Params.end(),
                                                  [&](const auto& param) { return param.first == name; }));
}

std::string WebRequest::GetHeader(std::string_view name) const {
    for (const auto& [key, value] : m_Headers) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return {};
}

const std::string& WebRequest::GetMatch(std::size_t index) const {
    // The result is a reference, so an index out of range needs a string that outlives the call.
    static const std::string d_None;
    return index < m_Matches.size() ? m_Matches[index] : d_None;
}

}  // namespace zp
