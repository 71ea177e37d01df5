// The root object's smoke-test hooks: setting a test up from a temporary documents folder (a script,
// an include, an old stop request and an old result file) or from an on-device list, the per-frame
// step with its stop request, and the result file's entries. The sequencer is the services'
// business: a recording stand-in answers for it here with the line and outcome the test gives.
#include "app/root/engine_test_support.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zp::test {
namespace {

namespace fs = std::filesystem;
using Status = EngineServices::ESequenceStatus;

// The services' smoke-test side: records what it was asked to make and drop, and answers each tick
// with the outcome the test sets. Everything else as the root object's spy.
class SmokeTestServices : public SpyEngineServices {
public:
    // The documents path is handed back as given by GetDocumentsPath, so the fixture decides
    // whether it ends with a separator.
    SmokeTestServices(std::vector<std::string>& calls, std::string documents)
        : SpyEngineServices(calls), m_Documents(std::move(documents)) {}

    // Keeps the arguments of the latest call for the tests to compare. The result must not be
    // null, because the smoke-test switch counts a test as active once a sequencer pointer is set.
    GUISequencer* CreateSmokeTest(GUIController* guiController, const std::string& testName,
                                  const std::vector<std::string>& lines) override {
        m_Controller = guiController;
        m_TestName = testName;
        m_Lines = lines;
        ++m_Created;
        // Never used through the pointer: any address stands in for the sequencer.
        return reinterpret_cast<GUISequencer*>(&m_StandIn);
    }
    void DropSmokeTest() override { ++m_Dropped; }
    int GetSmokeTestLineNumber() override { return m_Line; }
    std::string GetSmokeTestFailureText() override { return m_FailureText; }
    void ReleaseSmokeTestFrontEndReferences() override { m_FrontEnd.push_back("release"); }
    void RestoreSmokeTestFrontEndReferences(GUIController* guiController) override {
        // m_Controller holds what the latest CreateSmokeTest received, so the entry tells whether
        // the controller given back is the one the test was set up with.
        m_FrontEnd.push_back(guiController == m_Controller ? "restore same" : "restore other");
    }
    std::optional<std::string> GetDocumentsPath() override { return m_Documents; }
    // Hands m_NextStatus out once and then falls back to in progress, so a single frame sees the
    // end of the test and later frames do not see it again. A test therefore sets the outcome just
    // before the frame that should receive it.
    Status TickSmokeTest(float deltaTimeInSeconds) override {
        m_LastDelta = deltaTimeInSeconds;
        ++m_Ticks;
        const Status status = m_NextStatus;
        m_NextStatus = Status::eInProgress;
        return status;
    }

    std::string m_Documents;
    GUIController* m_Controller = nullptr;
    std::string m_TestName;
    std::vector<std::string> m_Lines;
    int m_Created = 0;
    int m_Dropped = 0;
    int m_Ticks = 0;
    float m_LastDelta = 0.0f;
    int m_Line = 0;
    std::string m_FailureText;
    Status m_NextStatus = Status::eInProgress;
    std::vector<std::string> m_FrontEnd;
    int m_StandIn = 0;
};

class SmokeTestHooks : public EngineFixture {
protected:
    // The process id in the folder name keeps test processes running side by side apart, and the
    // removal clears what an earlier process with the same id may have left. Both subfolders are
    // made here because Write only creates files, not folders.
    void SetUp() override {
        EngineFixture::SetUp();
        m_Documents = fs::temp_directory_path() / ("zp_smoke_hooks_" + std::to_string(::getpid()));
        fs::remove_all(m_Documents);
        fs::create_directories(m_Documents / "SmokeTests" / "Includes");
        // The slash ends the path the root object gets, and the expected stop request and result
        // paths have exactly one separator at that place.
        auto services = std::make_unique<SmokeTestServices>(m_Calls, m_Documents.string() + "/");
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty.
        m_Services = services.get();
        Engine::InstallServices(std::move(services));
    }
    void TearDown() override {
        // The base goes first, so a file written during its tear-down is removed with the folder.
        EngineFixture::TearDown();
        fs::remove_all(m_Documents);
    }

    fs::path Folder() const { return m_Documents / "SmokeTests"; }
    static void Write(const fs::path& path, const std::string& text) {
        // Binary mode keeps "\r\n" and "\n" as the test wrote them on every platform. The stream
        // closes on return, so the text is on disk before the root object looks for it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // The file's text, or "<none>" when there is no file.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return "<none>";
        }
        std::stringstream text;
        // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an
        // empty string, so an empty file and a missing one stay distinct.
        text << in.rdbuf();
        return text.str();
    }
    void WriteScript(const std::string& text) { Write(Folder() / "SmokeTest_Active.txt", text); }
    void WriteInclude(const std::string& name, const std::string& text) { Write(Folder() / "Includes" / name, text); }

    // The game up to its menu scene, so the root object lives and runs its service step.
    void StartRootObject() {
        StartGame(0.1);
        // A failed ASSERT returns from this helper only, not from the test that called it, which
        // is why the callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
        ASSERT_NE(Engine::GetInstance(), nullptr);
    }
    bool QuitRequested() { return GetWorld().IsQuitRequested(); }

    fs::path m_Documents;
    // Not owned: the object is moved into Engine::InstallServices, and each SetUp points this at
    // the new one.
    SmokeTestServices* m_Services = nullptr;
};

// The script uses "\r\n" and a space after the include tag, and neither reaches the name or the
// lines. Line one only names the test, so the sequencer's lines begin with the second, and the
// final line break adds no empty line at the end.
TEST_F(SmokeTestHooks, SetUpReadsTheScriptExpandsItsIncludeAndDeletesAnOldStopRequestAndResult) {
    WriteScript("MyTest.txt\r\nButtonPress,PreDelayInMS=0\r\n<INCLUDE> Shared.txt\r\nEnd,PreDelayInMS=0\r\n");
    WriteInclude("Shared.txt", "WaitNOP,PreDelayInMS=1\n<INCLUDE>Nested.txt\nWaitNOP,PreDelayInMS=2\n");
    Write(Folder() / "SmokeTest_StopRequest.txt", "stop");
    Write(Folder() / "MyTest_Result.txt", "SUCCESS Name:MyTest Line:3\n");

    Engine::SmokeTests_Init(nullptr, nullptr);

    EXPECT_TRUE(Engine::GetSmokeTestActive());
    EXPECT_EQ(Engine::m_SmokeTests_SmokeTestName, "MyTest");
    EXPECT_EQ(m_Services->m_TestName, "MyTest");
    // Included lines carry their number in the include; an include inside an include stays as it is.
    EXPECT_EQ(m_Services->m_Lines,
              (std::vector<std::string>{"ButtonPress,PreDelayInMS=0", "<INCLUDE 1 >WaitNOP,PreDelayInMS=1",
                                        "<INCLUDE 2 ><INCLUDE>Nested.txt", "<INCLUDE 3 >WaitNOP,PreDelayInMS=2",
                                        "End,PreDelayInMS=0"}));
    EXPECT_FALSE(fs::exists(Folder() / "SmokeTest_StopRequest.txt")) << "a stop request left from an earlier run";
    EXPECT_FALSE(fs::exists(Folder() / "MyTest_Result.txt")) << "the result of an earlier run";
    EXPECT_EQ(Engine::m_SmokeTests_PathOfStopRequestFile, (Folder() / "SmokeTest_StopRequest.txt").string());
    EXPECT_EQ(Engine::m_SmokeTests_PathOfResultsFile, (Folder() / "MyTest_Result.txt").string());
}

// Only the last extension is cut, so "Practice.v2.txt" becomes "Practice.v2". The bot check works
// on the name after the cut: "Online_Bots.txt" is a bot, while "Online_Bots.x.txt" leaves
// "Online_Bots.x", which no longer ends with "_Bots".
TEST_F(SmokeTestHooks, LineOneNamesTheTestWithoutItsExtension) {
    struct Case {
        const char* m_LineOne;
        const char* m_Name;
        bool m_Bot;
    };
    for (const Case& c : {Case{"Plain", "Plain", false}, Case{"Practice.txt", "Practice", false},
                          Case{"Practice.v2.txt", "Practice.v2", false}, Case{"Online_Bots.txt", "Online_Bots", true},
                          Case{"Online_Bots", "Online_Bots", true}, Case{"Online_Bots2.txt", "Online_Bots2", false},
                          Case{"Online_Bots.x.txt", "Online_Bots.x", false}}) {
        SCOPED_TRACE(c.m_LineOne);
        WriteScript(std::string(c.m_LineOne) + "\nEnd,PreDelayInMS=0\n");
        Engine::SmokeTests_Init(nullptr, nullptr);
        EXPECT_EQ(Engine::m_SmokeTests_SmokeTestName, c.m_Name);
        EXPECT_EQ(m_Services->m_Lines, std::vector<std::string>{"End,PreDelayInMS=0"});
        EXPECT_EQ(Engine::GetSmokeTestActiveAndWeAreANetworkBot(), c.m_Bot);
    }
    // Every set-up after the first dropped the test before it.
    EXPECT_EQ(m_Services->m_Dropped, 7);
}

TEST_F(SmokeTestHooks, NoScriptOrAMissingIncludeSetsNoTestUp) {
    LogCapture log;
    Engine::SmokeTests_Init(nullptr, nullptr);
    EXPECT_FALSE(Engine::GetSmokeTestActive()) << "no active script";
    EXPECT_EQ(m_Services->m_Created, 0);

    WriteScript("Broken.txt\nWaitNOP,PreDelayInMS=0\n<INCLUDE>Absent.txt\nEnd,PreDelayInMS=0\n");
    // One include that cannot be found stops the whole set-up: the lines around it are not run
    // without it, CreateSmokeTest is not called and the test name is left empty.
    Engine::SmokeTests_Init(nullptr, nullptr);
    EXPECT_FALSE(Engine::GetSmokeTestActive());
    EXPECT_EQ(m_Services->m_Created, 0);
    EXPECT_EQ(Engine::m_SmokeTests_SmokeTestName, "");
    EXPECT_EQ(log.Count(LogLevel::eWarning, "the include \"Absent.txt\" cannot be found"), 1);
    // An include name cannot reach out of the Includes folder.
    Write(Folder() / "Outside.txt", "WaitNOP,PreDelayInMS=0\n");
    // The file just written does exist, so this set-up fails because of the path in the name and
    // not because there is nothing to read.
    WriteScript("Escape.txt\n<INCLUDE>../Outside.txt\n");
    Engine::SmokeTests_Init(nullptr, nullptr);
    EXPECT_FALSE(Engine::GetSmokeTestActive());
    m_Runtime->RunFrame();
    EXPECT_FALSE(fs::exists(Folder() / "Broken_Result.txt")) << "no test, no result file";
}

TEST_F(SmokeTestHooks, AStopRequestCreatedLaterQuitsAtTheNextFrame) {
    ASSERT_NO_FATAL_FAILURE(StartRootObject());
    WriteScript("Stoppable.txt\nWaitNOP,PreDelayInMS=0\n");
    // Set-up deletes a stop request it finds, so the one for this test has to be written after
    // this call.
    Engine::SmokeTests_Init(nullptr, nullptr);
    ASSERT_TRUE(Engine::GetSmokeTestActive());
    m_Runtime->RunFrame();
    EXPECT_FALSE(QuitRequested());
    // The count so far is the baseline; the next frame has to add exactly one to it.
    const int ticks = m_Services->m_Ticks;
    EXPECT_GE(ticks, 1);
    EXPECT_NEAR(m_Services->m_LastDelta, d_Step, 1e-6) << "the sequencer runs on the frame's delta";

    // The file is empty because its presence is the request; its content does not matter here.
    Write(Folder() / "SmokeTest_StopRequest.txt", "");
    m_Runtime->RunFrame();
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(m_Services->m_Ticks, ticks + 1) << "the frame's tick still runs";
    EXPECT_FALSE(fs::exists(Folder() / "Stoppable_Result.txt")) << "a stop request writes no result";
}

// A success writes one line and lets the game go on, while a failure also asks to quit. The
// failure text goes on a line of its own under the entry, and an empty text adds no line.
TEST_F(SmokeTestHooks, ResultEntriesOfSuccessFailureAndAssert) {
    struct Case {
        const char* m_What;
        Status m_Status;
        int m_Line;
        const char* m_Reason;
        const char* m_Entry;
        bool m_Quits;
    };
    for (const Case& c :
         {Case{"success", Status::eEndedSuccessfully, 7, "", "SUCCESS Name:Result Line:7\n", false},
          Case{"failure with its reason", Status::eFailed, 12, "no button \"Button09\" on \"MainMenu\"",
               "FAILED Name:Result Line:12\nno button \"Button09\" on \"MainMenu\"\n", true},
          Case{"failure without a reason", Status::eFailed, 3, "", "FAILED Name:Result Line:3\n", true}}) {
        SCOPED_TRACE(c.m_What);
        // Rebuilds the fixture for each case, so a quit request, result file or recorded value of
        // the case before cannot reach the next. The calls stay paired with those of the test
        // framework: this TearDown ends the SetUp already done, and the framework's own TearDown
        // ends the last SetUp here.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartRootObject());
        WriteScript("Result.txt\nEnd,PreDelayInMS=0\n");
        Engine::SmokeTests_Init(nullptr, nullptr);
        // m_Services must be read after SetUp, which replaced the object, and the values must be
        // in place before the frame that ticks the test.
        m_Services->m_Line = c.m_Line;
        m_Services->m_FailureText = c.m_Reason;
        m_Services->m_NextStatus = c.m_Status;
        m_Runtime->RunFrame();
        EXPECT_EQ(Read(Folder() / "Result_Result.txt"), c.m_Entry);
        EXPECT_EQ(QuitRequested(), c.m_Quits);
        EXPECT_TRUE(Engine::GetSmokeTestActive()) << "the test stays set up after its end";
        // The size check has to be fatal, because the next line reads the first element.
        ASSERT_EQ(Engine::SmokeTests_GetResults().size(), 1U);
        EXPECT_EQ(Engine::SmokeTests_GetResults()[0].m_LineNumber, c.m_Line);
    }
}

TEST_F(SmokeTestHooks, AnAssertAfterASuccessAddsASecondEntryAfterTheSeparatorAndDropsTheTest) {
    ASSERT_NO_FATAL_FAILURE(StartRootObject());
    WriteScript("Asserted.txt\nEnd,PreDelayInMS=0\n");
    Engine::SmokeTests_Init(nullptr, nullptr);
    m_Services->m_Line = 2;
    m_Services->m_NextStatus = Status::eEndedSuccessfully;
    m_Runtime->RunFrame();
    // Makes sure the success asked for no quit, so the request found at the end of the test comes
    // from the assert.
    ASSERT_FALSE(QuitRequested());

    Engine::SmokeTests_Assert("the table has no line 4");
    const std::string text = Read(Folder() / "Asserted_Result.txt");
    const std::string first = "SUCCESS Name:Asserted Line:2\n";
    const std::string separator = "\n-----------------\n\n";
    // This check has to be fatal: on a text shorter than the expected start, the substr for the
    // second entry would throw.
    ASSERT_EQ(text.substr(0, first.size() + separator.size()), first + separator) << text;
    const std::string second = text.substr(first.size() + separator.size());
    EXPECT_EQ(second.rfind("ASSERT Name:Asserted Line:2\n#0 ", 0), 0U) << "the call stack follows: " << second;
    EXPECT_EQ(second.find("the table has no line 4"), std::string::npos) << "the message itself is not written";
    EXPECT_EQ(second.back(), '\n');
    EXPECT_FALSE(Engine::GetSmokeTestActive()) << "an assert drops the test";
    EXPECT_EQ(m_Services->m_Dropped, 2) << "once at set-up, once for the assert";
    EXPECT_TRUE(QuitRequested());

    // Without a test an assert writes nothing.
    Engine::SmokeTests_Assert("again");
    EXPECT_EQ(Read(Folder() / "Asserted_Result.txt"), text);
}

// With NDEBUG defined the hook leaves the running test alone. Otherwise it acts like
// SmokeTests_Assert: the result file appears and the test is dropped.
TEST_F(SmokeTestHooks, TheAssertHookChecksOnlyInADebugBuild) {
    ASSERT_NO_FATAL_FAILURE(StartRootObject());
    WriteScript("Hook.txt\nEnd,PreDelayInMS=0\n");
    Engine::SmokeTests_Init(nullptr, nullptr);
    Engine::Assert("checked", nullptr);
#ifdef NDEBUG
    EXPECT_TRUE(Engine::GetSmokeTestActive());
    EXPECT_FALSE(fs::exists(Folder() / "Hook_Result.txt"));
#else
    EXPECT_FALSE(Engine::GetSmokeTestActive());
    EXPECT_TRUE(fs::exists(Folder() / "Hook_Result.txt"));
#endif
}

TEST_F(SmokeTestHooks, TheFrontEndReferenceIsForwardedOnlyWhileATestRuns) {
    auto* controller = reinterpret_cast<GUIController*>(&m_Services->m_StandIn);
    Engine::SmokeTests_ReleaseFrontEndReferences();
    Engine::SmokeTests_RestoreFrontEndReferences(controller);
    EXPECT_TRUE(m_Services->m_FrontEnd.empty()) << "nothing without a test";

    WriteScript("Refs.txt\nEnd,PreDelayInMS=0\n");
    // From here a test is set up, so the same two calls as above are now passed on, in the order
    // they are made.
    Engine::SmokeTests_Init(controller, nullptr);
    EXPECT_EQ(m_Services->m_Controller, controller);
    Engine::SmokeTests_ReleaseFrontEndReferences();
    Engine::SmokeTests_RestoreFrontEndReferences(controller);
    EXPECT_EQ(m_Services->m_FrontEnd, (std::vector<std::string>{"release", "restore same"}));
}

TEST_F(SmokeTestHooks, TheOnDeviceListGivesTheScriptAndItsIncludesByAssetName) {
    // A script in the documents folder is not read when a list is given.
    WriteScript("FromFolder.txt\nEnd,PreDelayInMS=0\n");
    Write(Folder() / "SmokeTest_StopRequest.txt", "");
    const Engine::SmokeTestTextAssets list = {
        {"SmokeTest_Active", "OnDevice.txt\nWaitNOP,PreDelayInMS=0\n<INCLUDE>Includes/FirstStart.txt\nEnd,PreDelayInMS=0"},
        {"Other", "never"},
        {"FirstStart", "CheckGameState,PreDelayInMS=0,State=eMainMenu\r\nWaitNOP,PreDelayInMS=0"},
        {"FirstStart", "the second asset of that name is not read"},
    };
    // The include "Includes/FirstStart.txt" finds the asset "FirstStart", so the folder and the
    // extension are dropped before the names are compared, and the first match wins.
    Engine::SmokeTests_Init(nullptr, &list);
    ASSERT_TRUE(Engine::GetSmokeTestActive());
    EXPECT_EQ(Engine::m_SmokeTests_SmokeTestName, "OnDevice");
    // Asset text is split at "\n" alone, so the "\r" of the included line stays in it, unlike in
    // the script read from the folder. The last line of each text counts even without a line break
    // after it.
    EXPECT_EQ(m_Services->m_Lines,
              (std::vector<std::string>{"WaitNOP,PreDelayInMS=0",
                                        "<INCLUDE 1 >CheckGameState,PreDelayInMS=0,State=eMainMenu\r",
                                        "<INCLUDE 2 >WaitNOP,PreDelayInMS=0", "End,PreDelayInMS=0"}));
    // On-device scripts have neither a stop request nor a result file.
    EXPECT_EQ(Engine::m_SmokeTests_PathOfStopRequestFile, "");
    EXPECT_EQ(Engine::m_SmokeTests_PathOfResultsFile, "");
    EXPECT_TRUE(fs::exists(Folder() / "SmokeTest_StopRequest.txt"));
    // With an empty results path even a reported success creates no file.
    Engine::SmokeTests_OutputTestResult(Engine::ESmokeTests_Results::eSuccess, std::nullopt);
    EXPECT_FALSE(fs::exists(Folder() / "OnDevice_Result.txt"));

    // The active script is never its own include, and an empty list sets nothing up.
    const Engine::SmokeTestTextAssets selfInclude = {{"Loop", "Loop.txt\n<INCLUDE>Loop.txt"}};
    // The test "OnDevice" was set up above, so a set-up that fails also ends the test before it.
    Engine::SmokeTests_Init(nullptr, &selfInclude);
    EXPECT_FALSE(Engine::GetSmokeTestActive());
    const Engine::SmokeTestTextAssets empty;
    // "FromFolder.txt" still waits in the documents folder, so this shows that an empty list is
    // not treated like a null one: there is no fall-back to the folder.
    Engine::SmokeTests_Init(nullptr, &empty);
    EXPECT_FALSE(Engine::GetSmokeTestActive());
}

}  // namespace
}  // namespace zp::test
