/*
 * Answers whether the machine has a usable network route by parsing the text of the kernel's IPv4
 * and IPv6 route tables. Get looks for an override under the mutex first, and only without one
 * reads both files and hands their text to FromRouteTables. That function touches neither files
 * nor shared state, so sample tables can be passed to it directly.
 */
#include "platform/net/NetworkReachability.h"

#include "platform/codec/TextSplit.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace zp {

namespace {

constexpr std::uint32_t d_RouteFlagUp = 0x0001;  // RTF_UP

std::mutex g_OverrideMutex;
std::optional<NetworkReachability::EReachability> g_Override;

// The fields are views into the given line and stay valid only as long as its text does. A run of
// blanks counts as one separator, so padded columns yield no empty fields.
std::vector<std::string_view> SplitWhitespace(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

// The whole text must be hex digits without a prefix: "0003" gives 3, while "0x3", an empty text
// or a value above 32 bits gives nullopt.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    for (const std::string_view line : TextSplit::Lines(text)) {
        visit(line);
    }
}

bool HasIpv4Route(std::string_view table) {
    bool found = false;
    bool header = true;
    ForEachLine(table, [&](std::string_view line) {
        if (header) {  // "Iface Destination Gateway Flags ..."
            header = false;
            return;
        }
        auto fields = SplitWhitespace(line);
        // ForEachLine cannot stop early, so lines after a hit are skipped here; otherwise a later
        // route that is down would overwrite found. The size test also protects the access to
        // fields[3].
        if (found || fields.size() < 4 || fields[0] == "lo") {
            return;
        }
        auto flags = ParseHex(fields[3]);
        found = flags && (*flags & d_RouteFlagUp) != 0;
    });
    return found;
}

bool HasIpv6Route(std::string_view table) {
    bool found = false;
    ForEachLine(table, [&](std::string_view line) {
        // destination, prefix, source, prefix, next hop, metric, use count, reference count, flags, interface
        auto fields = SplitWhitespace(line);
        if (found || fields.size() < 10 || fields[9] == "lo" || fields[0].size() != 32) {
            return;
        }
        auto flags = ParseHex(fields[8]);
        auto leading = ParseHex(fields[0].substr(0, 4));
        if (!flags || !leading || (*flags & d_RouteFlagUp) == 0) {
            return;
        }
        // The mask keeps the top ten bits of the address: febf becomes fe80 and matches, fec0 does
        // not.
        const bool linkLocal = (*leading & 0xFFC0u) == 0xFE80u;
        const bool multicast = (*leading & 0xFF00u) == 0xFF00u;
        found = !linkLocal && !multicast;
    });
    return found;
}

// A file that cannot be opened yields an empty text, which then counts as a table without routes.
std::string ReadWholeFile(const char* path) {
    std::ifstream in(path);
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

NetworkReachability::EReachability NetworkReachability::Get() {
    {
        // The inner block releases the lock before the files are read, so a slow read does not
        // hold up SetOverride.
        std::lock_guard<std::mutex> lock(g_OverrideMutex);
        if (g_Override) {
            return *g_Override;
        }
    }
    return FromRouteTables(ReadWholeFile("/proc/net/route"), ReadWholeFile("/proc/net/ipv6_route"));
}

void NetworkReachability::SetOverride(std::optional<EReachability> reachability) {
    std::lock_guard<std::mutex> lock(g_OverrideMutex);
    g_Override = reachability;
}

NetworkReachability::EReachability NetworkReachability::FromRouteTables(std::string_view ipv4Routes,
                                                                        std::string_view ipv6Routes) {
    // The tables yield only two of the three answers; the carrier network value can come only from
    // an override.
    if (HasIpv4Route(ipv4Routes) || HasIpv6Route(ipv6Routes)) {
        return EReachability::eReachableViaLocalAreaNetwork;
    }
    return EReachability::eNotReachable;
}

}  // namespace zp
