/*
 * Checks how text is escaped for a URL and how a web request ends. A request is created, sent,
 * then driven by frame steps until it reports completion, after which its body or error text is
 * read. The fixture supplies the local server, the frame loop and a port where nothing answers.
 */
#include "online/http/NetworkWebRequest.h"
#include "online/web_test_support.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

TEST(EscapeURLTest, EncodesEverythingButUnreservedCharacters) {
    const struct {
        const char* m_Text;
        const char* m_Escaped;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"+/=:", "%2B%2F%3D%3A"},
        {"q+Xz/w==::AbC=", "q%2BXz%2Fw%3D%3D%3A%3AAbC%3D"},
        {"a b&c?d#e%", "a%20b%26c%3Fd%23e%25"},
        {"\xC3\xA9", "%C3%A9"},  // one percent triple per UTF-8 byte
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkWebRequest::EscapeURL(c.m_Text), c.m_Escaped) << c.m_Text;
    }
}

class WebRequestTest : public webtest::WebClientFixture {
protected:
    // Waits for completion, not success, so a failed request is returned too and its error text
    // can be examined.
    std::unique_ptr<NetworkWebRequest> Fetch(const std::string& url) {
        auto request = NetworkWebRequest::CreateGetRequest(url);
        request->SendWebRequest();
        EXPECT_TRUE(RunUntil([&] { return request->GetAsyncOperationCompleted(); }));
        return request;
    }
};

TEST_F(WebRequestTest, CompletesWithBodyOrErrorText) {
    StartServer();
    // The length is given because a plain C string would end at the zero byte and leave only the
    // "a".
    webtest::WriteFile(m_Root / "Data" / "Plain.bytes", std::string("a\0b", 3));

    auto unsent =
        NetworkWebRequest::CreateGetRequest(Base(m_Server->GetPort()) + "/ZanthLobbyPool/Data/Plain.bytes");
    // Before sending, the error text is empty as well, so an empty error means success only once
    // the request is complete.
    EXPECT_FALSE(unsent->GetAsyncOperationCompleted());
    EXPECT_EQ(unsent->GetErrorStr(), "");

    auto found = Fetch(Base(m_Server->GetPort()) + "/ZanthLobbyPool/Data/Plain.bytes");
    EXPECT_EQ(found->GetErrorStr(), "");
    EXPECT_EQ(found->GetDownloadedData(), (std::vector<uint8_t>{'a', 0, 'b'}));

    auto missing = Fetch(Base(m_Server->GetPort()) + "/ZanthLobbyPool/Data/Missing.bytes");
    EXPECT_NE(missing->GetErrorStr(), "");

    auto refused = Fetch(Base(ClosedPort()) + "/anything");
    EXPECT_NE(refused->GetErrorStr(), "");

    // Dispose drops the bytes and the completion flag, so a caller must take the data first.
    found->Dispose();
    EXPECT_FALSE(found->GetAsyncOperationCompleted());
    EXPECT_TRUE(found->GetDownloadedData().empty());
}

TEST_F(WebRequestTest, AbortEndsASilentRequestWithAnError) {
    webtest::StalledListener silent(false);
    auto request = NetworkWebRequest::CreateGetRequest(Base(silent.GetPort()) + "/x");
    request->SendWebRequest();
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_FALSE(request->GetAsyncOperationCompleted());
    request->Abort();
    // No frame runs after Abort, so Abort itself has to complete the request and set the error.
    EXPECT_TRUE(request->GetAsyncOperationCompleted());
    EXPECT_NE(request->GetErrorStr(), "");
}

}  // namespace
}  // namespace zp
