// One request as the local web server read it: the method, the target, its decoded path and query
// parameters, the headers and the sender's address. Made by the server's connection loop from a
// complete head (Parse) and handed, read-only, to the page that answers it.
#pragma once

#include "WebLimits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

class WebRequest {
public:
    // Reads a head (the request line and header lines, up to and including the empty line); 0 when
    // it is a request the server takes, else the status to refuse it with.
    static int Parse(std::string_view head, const WebLimits& limits, WebRequest& request);
    // %XX and %uXXXX escapes decoded; "+" becomes a space where plusIsSpace (query parameters).
    static std::string DecodeUrl(std::string_view text, bool plusIsSpace);

    const std::string& GetMethod() const { return m_Method; }
    const std::string& GetTarget() const { return m_Target; }
    const std::string& GetPath() const { return m_Path; }
    std::size_t GetBodyBytes() const { return m_BodyBytes; }
    // The first value of a query parameter, or empty; and how many times it was given.
    std::string GetParam(std::string_view name) const;
    std::size_t GetParamCount(std::string_view name) const;
    // The first value of a header (names compared without case), or empty.
    std::string GetHeader(std::string_view name) const;

    // What the stars of the page's path pattern stood for (0 is the whole path).
    const std::string& GetMatch(std::size_t index) const;
    void SetMatches(std::vector<std::string> matches) { m_Matches = std::move(matches); }
    const std::string& GetRemoteAddress() const { return m_RemoteAddress; }
    void SetRemoteAddress(std::string address) { m_RemoteAddress = std::move(address); }

private:
    std::string m_Method;
    std::string m_Target;
    std::string m_Path;
    std::vector<std::pair<std::string, std::string>> m_Params;
    std::vector<std::pair<std::string, std::string>> m_Headers;
    std::vector<std::string> m_Matches;
    std::string m_RemoteAddress;
    std::size_t m_BodyBytes = 0;
};

}  // namespace zp
