/*
 * Tests the web server from outside: which paths it serves or refuses, which uploads it records,
 * and whether its program packs and serves an asset. Most requests go through the game's own
 * client, while hostile paths go through a plain HTTP client that sends them unchanged. Accepted
 * uploads are read back from the record file under the server root. The record escaping and the
 * settings parser are tested directly, with no server running.
 */
#include "online/http/NetworkWebRequest.h"
#include "online/web_test_support.h"
#include "platform/codec/AssetServerFile.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace zp {
namespace {

class WebServerTest : public webtest::WebClientFixture {
protected:
    // StartServer must have run, since the port is read from m_Server. Refused requests are
    // returned too, with their error text set.
    std::unique_ptr<NetworkWebRequest> Get(const std::string& target) {
        auto request = NetworkWebRequest::CreateGetRequest(Base(m_Server->GetPort()) + target);
        request->SendWebRequest();
        EXPECT_TRUE(RunUntil([&] { return request->GetAsyncOperationCompleted(); })) << target;
        return request;
    }
};

TEST_F(WebServerTest, PathsOutsideTheRootAndOversizedRequestsAreRefused) {
    StartServer();
    webtest::WriteFile(m_Root / "Data" / "Inside.bytes", "inside");
    // A sibling of the root, named after it: a root called "r1" gives "r1_outside.bytes" next to
    // it. Being outside the root, it has to be removed separately at the end.
    const std::filesystem::path outside =
        m_Root.parent_path() / (m_Root.filename().string() + "_outside.bytes");
    webtest::WriteFile(outside, "secret");
    // The path of the link lies inside Data and has an ordinary name, so only resolving the link
    // shows that it leads out of the root.
    std::filesystem::create_symlink(outside, m_Root / "Data" / "Link.bytes");
    std::filesystem::create_directories(m_Root / "Images");
    std::filesystem::create_directory_symlink(m_Root.parent_path(), m_Root / "Images" / "Up.bytes");

    // Shows that the file can be served, so the refusals below that name it are due to the form of
    // the path and not to a missing file.
    EXPECT_EQ(Get("/ZanthLobbyPool/Data/Inside.bytes")->GetDownloadedText(), "inside");
    // The first two targets resolve to a file inside the root and are still refused, so a parent
    // step is rejected as such, whether written plainly or percent-encoded.
    const std::string refused[] = {
        "/ZanthLobbyPool/Data/../Data/Inside.bytes",
        "/ZanthLobbyPool/Data/%2E%2E/Data/Inside.bytes",
        "/ZanthLobbyPool/Data/Link.bytes",
        "/ZanthLobbyPool/Images/Up.bytes",
        "/ZanthLobbyPool/Other/Inside.bytes",
        "/ZanthLobbyPool/Data/lockedfetch.php?filename=../Data/Inside.bytes",
        "/ZanthLobbyPool/Data/lockedfetch.php?filename=%2Fetc%2Fpasswd",
        "/ZanthLobbyPool/Data/lockedfetch.php?filename=Link.bytes",
        "//etc/passwd",
        "/ZanthLobbyPool/lobbyserver_info.php?rstr=short",
        "/ZanthLobbyPool/lobbyserver_info.php?rstr=" + std::string(10000, 'a'),
        "/ZanthLobbyPool/addstat.php?rstr=" + std::string(16, 'a') +
            "&data=x&data1=" + std::string(9000, 'b'),
        "/ZanthLobbyPool/addstat.php?rstr=AAAAAAAAAAAAAAAA&data=bm90&data1=bm90",
    };
    // Sent as they stand (the game's client would tidy "/../" away before sending).
    httplib::Client raw("127.0.0.1", m_Server->GetPort());
    for (const std::string& target : refused) {
        const httplib::Result result = raw.Get(target.c_str());
        // The server has to answer even a refused request; a dropped connection would fail here.
        ASSERT_TRUE(result) << target;
        EXPECT_GE(result->status, 400) << target;
        // The word is the content of the outside file, so this also catches a leak in the body of
        // an error reply.
        EXPECT_EQ(result->body.find("secret"), std::string::npos) << target;
    }
    // The refused uploads must not even have created the record file.
    EXPECT_FALSE(std::filesystem::exists(m_Root / WebServer::d_StatsRecordFile));
    std::filesystem::remove(outside);
}

TEST_F(WebServerTest, AnUploadEncipheredWithAnotherKeyIsNotStored) {
    StartServer();
    const std::optional<std::string> query =
        NetworkLobby::BuildEncryptedRequestQuery("Event$Ver:27", "WrongKeyWrongKey");
    ASSERT_TRUE(query);
    EXPECT_NE(Get("/ZanthLobbyPool/addstat.php" + *query)->GetErrorStr(), "");
    // The same text as before, so the key is the only difference between the refused upload and
    // the stored one.
    const std::optional<std::string> good =
        NetworkLobby::BuildEncryptedRequestQuery("Event$Ver:27", webtest::ShippedServerSettings().m_StatsKey);
    ASSERT_TRUE(good);
    EXPECT_EQ(Get("/ZanthLobbyPool/addstat.php" + *good)->GetDownloadedText(), "OK");
    // Exactly one record: the upload with the wrong key left neither its text nor garbage behind.
    EXPECT_EQ(WebServer::ReadRecords(m_Root / WebServer::d_StatsRecordFile),
              std::vector<std::string>{"Event$Ver:27"});
}

TEST(WebServerRecordTest, RecordsEscapeToOneLineAndBack) {
    // "back\\slash\\n" holds a real backslash followed by the letter n, which must not come back
    // as a line feed, so backslashes need escaping too. The length 6 keeps the zero byte inside
    // the last but one text.
    const std::string texts[] = {"plain", "a\nb\r\nc\td", "back\\slash\\n", std::string("nul\0x\x7F", 6), ""};
    for (const std::string& text : texts) {
        const std::string line = WebServer::EscapeRecord(text);
        EXPECT_EQ(line.find_first_of("\n\r\t"), std::string::npos);
        EXPECT_EQ(WebServer::UnescapeRecord(line), text);
    }
}

// Line readers that split on the Unicode line ends (U+0085, U+2028, U+2029) or stop at bytes that are
// not UTF-8 must still see one record a line; other UTF-8 text stays readable as it is.
TEST(WebServerRecordTest, LineBreakingCharactersAndBadBytesAreEscaped) {
    // Escaping works byte by byte: U+0085 is C2 85 in UTF-8 and becomes the eight characters
    // \xC2\x85, while a lone byte 85 becomes \x85. U+0080 to U+009F mark the escaped range at both
    // ends, and U+00A0 just after it is kept.
    const struct {
        std::string m_Text;
        std::string m_Line;
    } cases[] = {
        {"a\u2028b", "a\\xE2\\x80\\xA8b"},
        {"a\u2029b", "a\\xE2\\x80\\xA9b"},
        {"a\u0085b", "a\\xC2\\x85b"},
        {"c1 \u0080\u009F", "c1 \\xC2\\x80\\xC2\\x9F"},
        {"lone \x85 byte", "lone \\x85 byte"},
        {"cut \xE2\x80", "cut \\xE2\\x80"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"kept: caf\u00E9 \u00A0 \u20AC \U0001F3B1", "kept: caf\u00E9 \u00A0 \u20AC \U0001F3B1"},
    };
    for (const auto& c : cases) {
        const std::string line = WebServer::EscapeRecord(c.m_Text);
        EXPECT_EQ(line, c.m_Line) << c.m_Text;
        // Unescaping restores the exact bytes, even where they were never valid UTF-8.
        EXPECT_EQ(WebServer::UnescapeRecord(line), c.m_Text) << c.m_Text;
    }
}

TEST(WebServerSettingsTest, KeysOfTheWrongLengthStopTheServer) {
    std::string problem;
    EXPECT_TRUE(WebServerSettings::Parse(webtest::ShippedSettingsText(), problem)) << problem;
    EXPECT_FALSE(WebServerSettings::Parse(R"({"AesDefaultIV": "short"})", problem));
    // The message has to name the offending key, so that whoever edits the settings can find it.
    EXPECT_NE(problem.find("AesDefaultIV"), std::string::npos);
    // Text that is not JSON gives an empty result; an exception escaping from Parse would fail the
    // test.
    EXPECT_FALSE(WebServerSettings::Parse("not json", problem));
}

// The command-line server: pack-asset writes a file the game reads, and web serves it on the port
// it reports.
TEST_F(WebServerTest, TheServerProgramPacksAndServesAssets) {
    const std::string settings = std::string(ZP_SOURCE_DIR) + "/data/settings.json";
    webtest::WriteFile(m_Root / "plain.txt", "pack me");
    // Single quotes keep the shell from splitting paths that contain spaces.
    const std::string pack = std::string("'") + ZP_SERVER_EXE + "' pack-asset '" +
                             (m_Root / "plain.txt").string() + "' '" +
                             (m_Root / "Data" / "Packed.bytes").string() + "' --settings '" + settings + "'";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    const std::string packed = webtest::ReadFile(m_Root / "Data" / "Packed.bytes");
    // The program read its hash key from the settings file, so this passes only if that key
    // matches the one in the shipped settings used here.
    EXPECT_EQ(AssetServerFile::Check(std::vector<uint8_t>(packed.begin(), packed.end()),
                                     webtest::ShippedServerSettings().m_AssetHashKey),
              AssetServerFile::ECheckResult::eOk);

    const auto [pid, port] = webtest::StartServerProgram(m_Root);
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0) << webtest::ReadFile(m_Root / "port.txt");
    PointClientAt(port, port);
    std::optional<std::vector<uint8_t>> bytes;
    bool done = false;
    // The asset is asked for as "Packed", without the ".bytes" of the file on disk.
    m_Lobby->AssetServerRequestData(
        "pool", "Data", "Packed", AssetServerRequestInfo::EAssetType::eData,
        [&](const std::string&, const std::string&, const std::optional<std::vector<uint8_t>>& b,
            const std::string&) {
            // The bytes are copied out, since the reference is only sure to be valid during the
            // callback.
            bytes = b;
            done = true;
        },
        false, "");
    // Does not stop the test on failure, so the server process is still ended on the next line.
    EXPECT_TRUE(RunUntil([&] { return done; }));
    ::kill(pid, SIGTERM);
    // The caller gets the seven bytes of the original text, without anything that packing added. A
    // failed download leaves no value, which compares unequal.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'p', 'a', 'c', 'k', ' ', 'm', 'e'}));
}

}  // namespace
}  // namespace zp
