// Opening a web page: only web addresses reach the browser, and without one the address is
// written to the log for the person running the program.
#include "platform/browser/WebPageOpener.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zp {
namespace {

// Checks which addresses are passed to the installed browser callback, what is returned, and what
// is logged. Each test may install an opener and then calls Open; the fixture collects log lines
// with their levels for later searching. Both the opener and the log sink are process-wide, so
// they are reset after each test; they capture the fixture or a test's locals, which do not
// outlive it.
class WebPageOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) { m_Lines.emplace_back(level, line); });
    }
    void TearDown() override {
        WebPageOpener::SetOpener(nullptr);
        Log::ResetSink();
    }
    // Looks for a part of a line, so wording around the address may change, but the level must
    // match exactly.
    bool Logged(LogLevel level, const std::string& part) const {
        for (const auto& [lineLevel, line] : m_Lines) {
            if (lineLevel == level && line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
};

TEST_F(WebPageOpenerTest, WithoutABrowserTheAddressIsLogged) {
    // Relies on no opener being installed at the start, which the tear-down of earlier tests keeps
    // true.
    ASSERT_FALSE(WebPageOpener::HasOpener());
    EXPECT_FALSE(WebPageOpener::Open("https://example.org/privacy"));
    EXPECT_TRUE(Logged(LogLevel::eInfo, "https://example.org/privacy"));
}

TEST_F(WebPageOpenerTest, TheInstalledBrowserGetsTheAddressAndItsAnswerIsReturned) {
    std::vector<std::string> opened;
    bool answer = true;
    // Captured by reference, so changing the answer below alters what the same opener returns on
    // the next call.
    WebPageOpener::SetOpener([&](const std::string& address) {
        opened.push_back(address);
        return answer;
    });
    EXPECT_TRUE(WebPageOpener::Open("http://example.org/a?b=c"));
    answer = false;
    EXPECT_FALSE(WebPageOpener::Open("https://example.org/"));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/a?b=c", "https://example.org/"}));
    // A refusal by the browser is returned as false and also logged as a warning, whereas a
    // missing browser logs at info level.
    EXPECT_TRUE(Logged(LogLevel::eWarning, "did not open https://example.org/"));

    WebPageOpener::SetOpener(nullptr);
    EXPECT_FALSE(WebPageOpener::HasOpener());
}

TEST_F(WebPageOpenerTest, OnlyWebAddressesReachTheBrowser) {
    int calls = 0;
    WebPageOpener::SetOpener([&calls](const std::string&) {
        ++calls;
        return true;
    });
    // Covers an empty address, other schemes, a bare path, web schemes without a host, and a space
    // or line break inside an otherwise valid address.
    for (const char* address : {"", "file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "https://",
                                "http:///path", "https://example.org/a b", "https://example.org/\n--x",
                                "ftp://example.org"}) {
        EXPECT_FALSE(WebPageOpener::IsWebAddress(address)) << address;
        EXPECT_FALSE(WebPageOpener::Open(address)) << address;
    }
    // False alone could also come from an opener that refused; the zero count proves it was not
    // called.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(WebPageOpener::IsWebAddress("https://www.zanthgames.example/privacy"));
}

}  // namespace
}  // namespace zp
