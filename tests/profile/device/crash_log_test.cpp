// Crash-log history, its upload, not-responding reports (from a frame stalled on purpose) and
// log files.
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/base_TempDir.h"
#include "platform/files/StoragePaths.h"
#include "platform/runtime/FrameWatchdog.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "profile/device/ANRHandler.h"
#include "profile/device/CrashLogger.h"
#include "profile/device/GeneralDateText.h"
#include "profile/device/LogSimple.h"
#include "profile/device/Stats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace zp {
namespace {

// Stands in for the engine's services and keeps each upload in call order, so the tests can read
// the exact text. Returning true reports every upload as sent.
class UploadSpy : public EngineServices {
public:
    bool CrashLogSendHttp(const std::string& text) override {
        m_Uploads.push_back(text);
        return true;
    }
    std::vector<std::string> m_Uploads;
};

class CrashLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        auto spy = std::make_unique<UploadSpy>();
        // The raw pointer has to be taken before the move, because ownership of the spy then
        // passes to Engine.
        m_Spy = spy.get();
        Engine::InstallServices(std::move(spy));
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
    }
    void TearDown() override {
        // The runtime goes first, so whatever its world does while closing still finds the
        // services installed; the shared Engine state is reset last for the next test.
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::InstallServices(nullptr);
        Engine::ResetClassState();
    }
    void WithLobby() {
        // The world owns the component and Engine just points at it. Uploads depend on this
        // pointer, so a test that expects one calls this first.
        Engine::ms_NetworkLobby = &m_Runtime->GetWorld().CreateObject("Lobby").AddComponent<NetworkLobby>();
    }
    static std::vector<std::string> Fields(std::initializer_list<const char*> fields) {
        return std::vector<std::string>(fields.begin(), fields.end());
    }
    // The line without its time, which changes from run to run.
    static std::string Untimed(std::string line) {
        const std::size_t dev = line.find("$Dev:");
        // Searching from dev - 1 skips the '$' of "$Dev:" itself and finds the one before the
        // time: "ePending$1234$Dev:Unknown$a" becomes "ePending$<ms>$Dev:Unknown$a". When "$Dev:"
        // is missing, the check below leaves the line as it is.
        const std::size_t start = line.rfind('$', dev - 1);
        if (dev != std::string::npos && start != std::string::npos) {
            line.replace(start + 1, dev - start - 1, "<ms>");
        }
        return line;
    }
    // "M/d/yyyy h:mm:ss AM" at the start of the text; the length of the date, or 0.
    static std::size_t GeneralDateLength(const std::string& text) {
        int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
        char half[3] = {};
        // %n does not count towards the result, so seven conversions are a full match. If the
        // final "M" is missing, the count is still 7 but used stays 0, which also means no date.
        // "1/2/2026 3:04:05 PM" gives 19.
        if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[AP]M%n", &month, &day, &year, &hour, &minute,
                        &second, half, &used) != 7 ||
            month < 1 || month > 12 || day < 1 || day > 31 || hour < 1 || hour > 12) {
            return 0;
        }
        return static_cast<std::size_t>(used);
    }

    UploadSpy* m_Spy = nullptr;
    std::unique_ptr<Runtime> m_Runtime;
};

TEST_F(CrashLogTest, EntryLines) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        int maxFields;
        const char* expected;
    };
    // NONE appears whenever no field is left to write, whether the list is empty or the maximum is
    // 0. With a maximum of 4, six fields are cut to a, b, c and d, while three are written in
    // full.
    const Case cases[] = {
        {"no fields", {}, -1, "ePending$<ms>$Dev:Unknown$NONE"},
        {"all fields", Fields({"GetTable", "Comp1", "7"}), 4, "ePending$<ms>$Dev:Unknown$GetTable$Comp1$7"},
        {"leading fields only", Fields({"a", "b", "c", "d", "e", "f"}), 4,
         "ePending$<ms>$Dev:Unknown$a$b$c$d"},
        {"maximum of none", Fields({"a"}), 0, "ePending$<ms>$Dev:Unknown$NONE"},
    };
    for (const Case& c : cases) {
        CrashLogger logger;
        logger.AddSignificantEvent("LobbyTable", "ePending", c.fields, c.maxFields);
        ASSERT_EQ(logger.GetHistory().size(), 1u);
        EXPECT_EQ(Untimed(logger.GetHistory()[0].second.back()), c.expected) << c.name;
    }
    const std::int64_t before = ZanthUtils::CalcTimeEpochMilli2024();
    CrashLogger logger;
    logger.AddSignificantEvent("Net", "Data", {}, -1);
    const std::string& line = logger.GetHistory()[0].second.back();
    // The time begins at index 5, just after "Data$", and ends before "$Dev". It must fall between
    // the clock readings taken before and after the call.
    const std::int64_t stamped = std::stoll(line.substr(5, line.find("$Dev") - 5));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, ZanthUtils::CalcTimeEpochMilli2024());
}

TEST_F(CrashLogTest, EachKindKeepsItsLast101Lines) {
    CrashLogger logger;
    for (int i = 0; i < 102; ++i) {
        // The temporary string lives until the end of this statement, and Fields copies the text
        // before then.
        logger.AddSignificantEvent("NetIn", "Data", Fields({std::to_string(i).c_str()}), 4);
    }
    logger.AddSignificantEvent("NetOut", "Control", Fields({"x"}), 4);
    ASSERT_EQ(logger.GetHistory().size(), 2u);
    const auto& in = logger.GetHistory()[0].second;
    ASSERT_EQ(in.size(), 101u);
    EXPECT_TRUE(in.front().ends_with("$1"));
    EXPECT_TRUE(in.back().ends_with("$101"));
    EXPECT_EQ(logger.GetHistory()[1].second.size(), 1u);
}

// Network messages carry logins and keys; none of it may reach the server's crash-log page.
TEST_F(CrashLogTest, SecretsNeverEnterTheHistory) {
    // With no password hash set for the player, the redactions below cannot come from comparing
    // fields with a stored one.
    ASSERT_TRUE(Engine::ms_PlayerIdentity.GetPasswordHash().empty());
    struct Case {
        std::vector<std::string> fields;
        const char* expected;
    };
    // The telling name stays and the value after it is replaced; LOGIN also keeps its first value
    // and loses the second. The last two rows guard the other side: long names with digits and
    // signed numbers must come through unchanged.
    const Case cases[] = {
        {Fields({"LOGIN", "1234567", "5f4dcc3b5aa765d61d8327deb882cf99"}), "LOGIN$1234567$<redacted>"},
        {Fields({"Key", "abc"}), "Key$<redacted>"},
        {Fields({"SessionToken", "t1"}), "SessionToken$<redacted>"},
        {Fields({"password_hash", "x"}), "password_hash$<redacted>"},
        {Fields({"DH", "q8Zr3kLm9PxT2vWy7AbCdEfG=="}), "DH$<redacted>"},
        {Fields({"GetCompetitionTable", "OnlineComp_Weekly_2024", "12"}),
         "GetCompetitionTable$OnlineComp_Weekly_2024$12"},
        {Fields({"CUEBALLHIT", "0.5", "-0.25"}), "CUEBALLHIT$0.5$-0.25"},
    };
    for (const Case& c : cases) {
        CrashLogger logger;
        logger.AddSignificantEvent("NetOut", "Data", c.fields, 4);
        const std::string& line = logger.GetHistory()[0].second.back();
        // The 12 skipped characters are "Dev:Unknown$", which leaves the fields alone.
        EXPECT_EQ(line.substr(line.find("Dev:Unknown$") + 12), c.expected);
    }
}

TEST_F(CrashLogTest, PostsEveryLineEachTimeAndNothingWithoutALobby) {
    CrashLogger logger;
    logger.AddSignificantEvent("LobbyTable", "ePending", Fields({"a"}), 4);
    logger.AddSignificantEvent("NetIn", "Data", {}, -1);
    logger.AddSignificantEvent("LobbyTable", "eSuccess", Fields({"b"}), 4);
    logger.SendCrashLogToServer("1234567", "Disconnect-Timeout2");
    EXPECT_TRUE(m_Spy->m_Uploads.empty());

    WithLobby();
    logger.SendCrashLogToServer("1234567", "Disconnect-Timeout2");
    logger.SendCrashLogToServer("1234567", "Disconnect-Timeout2");
    // Three lines sent twice make six uploads, so sending does not empty the history. The earlier
    // call without a lobby did not use up the lines either.
    ASSERT_EQ(m_Spy->m_Uploads.size(), 6u);
    // Lines go out grouped by kind, in the order the kinds first appeared, so eSuccess comes
    // before the NetIn line that was added ahead of it.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"LobbyTable", "ePending$<ms>$Dev:Unknown$a"},
        {"LobbyTable", "eSuccess$<ms>$Dev:Unknown$b"},
        {"NetIn", "Data$<ms>$Dev:Unknown$NONE"},
    };
    for (std::size_t i = 0; i < m_Spy->m_Uploads.size(); ++i) {
        const std::string& upload = m_Spy->m_Uploads[i];
        ASSERT_TRUE(upload.starts_with("<<DateTime:")) << upload;
        // "<<DateTime:" is 11 characters long. The date's own length varies with its digits, so it
        // is measured before the rest is compared.
        const std::size_t dateLength = GeneralDateLength(upload.substr(11));
        ASSERT_GT(dateLength, 0u) << upload;
        EXPECT_EQ(
            Untimed(upload.substr(11 + dateLength)),
            ">><<1234567>><<Disconnect-Timeout2>><<" + expected[i % 3].first + ">>" + expected[i % 3].second);
    }
}

TEST_F(CrashLogTest, ReportListsEachStateChangeOnce) {
    ANRHandler& handler = m_Runtime->GetWorld().CreateObject("Engine").AddComponent<ANRHandler>();
    // The component starts disabled, yet recording state changes and building reports work when
    // called directly.
    EXPECT_FALSE(handler.IsEnabled());
    Engine::ms_TimeAppActive = 12.5f;
    handler.AddStateChange("eMainMenu");
    handler.AddStateChange("eOptions");
    // Each line feed of the trace turns into '$' while the carriage return stays, and the trace
    // follows the date with no separator.
    EXPECT_EQ(handler.BuildReport("1/2/2026 3:04:05 PM", "at A\r\nat B\n"),
              "DateTime: 1/2/2026 3:04:05 PM"
              "at A\r$at B$"
              "$$-- StateChanges --$eMainMenu$eOptions$"
              "$$Time Active:12.5");
    handler.AddStateChange("eGoingIntoGame");
    // Only the newest change is listed, because building the previous report emptied the list.
    // "dt" is simply the date "d" followed by the trace "t".
    EXPECT_EQ(handler.BuildReport("d", "t"),
              "DateTime: dt$$-- StateChanges --$eGoingIntoGame$$$Time Active:12.5");
    for (int i = 0; i < 150; ++i) {
        handler.AddStateChange("s" + std::to_string(i));
    }
    // The list was empty again before the loop, so of s0 to s149 the oldest 50 are gone and s50
    // leads.
    EXPECT_EQ(handler.GetStateChanges().size(), 100u);
    EXPECT_EQ(handler.GetStateChanges().front(), "s50");
}

// A frame that does not return within the time-out is reported once, when it returns, through the
// crash-log upload, with the statistics event "ANR".
TEST_F(CrashLogTest, StalledFrameIsReportedThroughTheUpload) {
    WithLobby();
    Engine::ms_Stats = std::make_shared<Stats>();
    // Statistics must be enabled for the "ANR" event to be counted as pending at the end.
    Engine::ms_Stats->SetEnabledStatus(Stats::EStatsStatus::eEnabled);
    m_Runtime->GetWorld().CreateObject("Engine").AddComponent<ANRHandler>().AddStateChange("eMainMenu");
    FrameWatchdog watchdog(*m_Runtime, ANRHandler::SceneReport(m_Runtime->GetWorld()), 0.05);
    m_Runtime->RunFrames(3);
    // Frames that return in time leave no report, so the count of 1 further down belongs to the
    // stalled frame alone.
    EXPECT_EQ(watchdog.GetReportCount(), 0);

    // The flag lets just the first of the next three frames stall, for 0.5 against a limit of
    // 0.05; the other two show that the report is not repeated.
    bool stall = true;
    m_Runtime->AddHook(Runtime::EHook::eAnimation, [&stall] {
        if (stall) {
            stall = false;
            FrameWatchdog::Stall(0.5);
        }
    });
    m_Runtime->RunFrames(3);
    EXPECT_EQ(watchdog.GetReportCount(), 1);
    ASSERT_EQ(m_Spy->m_Uploads.size(), 1u);
    const std::string& report = m_Spy->m_Uploads[0];
    EXPECT_TRUE(report.starts_with("DateTime: ")) << report;
    EXPECT_NE(report.find("did not return within 50 ms$main thread: in the late step"), std::string::npos)
        << report;
    // The first '$' after eMainMenu closes the list and the next two open the time section. The
    // time itself is not compared, as this test never sets it.
    EXPECT_NE(report.find("$$-- StateChanges --$eMainMenu$$$Time Active:"), std::string::npos) << report;
    EXPECT_EQ(Engine::ms_Stats->GetNumPending(), 1u);  // "ANR", queued while offline
}

TEST_F(CrashLogTest, LogFilesTakeOneLinePerCall) {
    test::ScopedTempDir dir;
    // Sends the log files to the temporary folder. The override is shared state, so it is cleared
    // at the end, before the folder object goes out of scope.
    StoragePaths::SetRootOverride(dir.Path());
    LogSimple log;
    log.LogMessageToFile(0, "started");
    log.LogMessageToFile(0, "scene FrontEnd");
    // A different number writes to a different file, so this message must not show up as a third
    // line in file 0.
    log.LogMessageToFile(3, "other");
    std::ifstream file(LogSimple::GetLogFilePath(0));
    std::string first, second, extra;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_FALSE(std::getline(file, extra));
    for (const auto& [text, message] : {std::pair{first, "started"}, std::pair{second, "scene FrontEnd"}}) {
        const std::size_t dateLength = GeneralDateLength(text);
        ASSERT_GT(dateLength, 0u) << text;
        // A whole line reads like "1/2/2026 3:04:05 PM: started.", with the full stop added by the
        // logger.
        EXPECT_EQ(text.substr(dateLength), std::string(": ") + message + ".");
    }
    EXPECT_EQ(LogSimple::GetLogFilePath(3).filename(), "Log3.txt");
    EXPECT_TRUE(std::filesystem::exists(LogSimple::GetLogFilePath(3)));
    // A folder where the file should be: the write fails quietly.
    std::filesystem::create_directories(LogSimple::GetLogFilePath(7));
    log.LogMessageToFile(7, "lost");
    StoragePaths::ClearRootOverride();
}

TEST(GeneralDateTextTest, EnUsGeneralPattern) {
    // Built from local fields, so the text is checked against the same local time.
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so these fields mean 2 January 2026.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 0;
    local.tm_min = 4;
    local.tm_sec = 5;
    // A negative value lets mktime work out whether daylight saving applies in the local zone.
    local.tm_isdst = -1;
    const auto midnight = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // Hour 0 must print as 12 AM. Fifteen hours later it is 15:04:05, printed as 3 PM; the hour
    // has no leading zero, while minutes and seconds keep two digits.
    EXPECT_EQ(GeneralDateText::Format(midnight), "1/2/2026 12:04:05 AM");
    EXPECT_EQ(GeneralDateText::Format(midnight + std::chrono::hours(15)), "1/2/2026 3:04:05 PM");
}

}  // namespace
}  // namespace zp
