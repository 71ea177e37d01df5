// Every shipped smoke-test script (data/smoketests/*.txt) run as a person drops it on a device: copied
// into a fresh profile directory as documents/SmokeTests/SmokeTest_Active.txt with the shared Includes
// folder beside it, then `zanthpool run --until-test-ends` headless on a fixed step with a frame cap.
// The script's own comment "# Expect: SUCCESS" or "# Expect: FAILED Line:N" says how it must end; the
// first entry of its result file must say the same, and the run must end by itself. A script joins by
// being added to the folder ("# Frames: N" raises its frame cap; "# Writes: FILE: LINE" checks the first
// line of a file it writes under SmokeTests/).
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zp::testtool::ReadWholeFile;
using zp::testtool::RunZanthpool;

const fs::path d_ScriptsFolder = fs::path(ZP_SOURCE_DIR) / "data" / "smoketests";
// 100 s of game time at 60 frames a second, unless the script asks for more.
constexpr int d_DefaultFrameCap = 6000;
// Wall-clock limit of one run, so a run that hangs fails its case.
constexpr int d_RunTimeoutSeconds = 240;

struct ScriptCase {
    std::string m_FileName;
    std::string m_TestName;           // line 1 without its extension
    std::string m_Expected;           // "SUCCESS" or "FAILED"
    std::optional<int> m_ExpectedLine;  // FAILED's line
    int m_FrameCap = d_DefaultFrameCap;
    // "# Writes: FILE: LINE": the file the script writes (under SmokeTests/) and its first line.
    std::vector<std::pair<std::string, std::string>> m_Writes;
    std::string m_Problem;            // why the script cannot be run as a case
};

// Cases are named by their file, in test names and messages alike.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.m_FileName;
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ScriptCase ReadCase(const fs::path& path) {
    ScriptCase c;
    c.m_FileName = path.filename().string();
    std::istringstream lines(ReadWholeFile(path.string()));
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (first) {
            c.m_TestName = line.substr(0, line.rfind('.'));
            first = false;
            continue;
        }
        if (line.rfind("# Expect:", 0) == 0) {
            std::istringstream words(line.substr(9));
            std::string where;
            words >> c.m_Expected >> where;
            if (c.m_Expected == "FAILED") {
                if (where.rfind("Line:", 0) != 0) {
                    c.m_Problem = "\"# Expect: FAILED\" needs \"Line:N\"";
                } else {
                    c.m_ExpectedLine = std::stoi(where.substr(5));
                }
            } else if (c.m_Expected != "SUCCESS") {
                c.m_Problem = "\"# Expect:\" is neither SUCCESS nor FAILED Line:N";
            }
        } else if (line.rfind("# Frames:", 0) == 0) {
            c.m_FrameCap = std::stoi(line.substr(9));
        } else if (line.rfind("# Writes:", 0) == 0) {
            const std::string rest = Trim(line.substr(9));
            const std::size_t colon = rest.find(':');
            c.m_Writes.emplace_back(Trim(rest.substr(0, colon)),
                                    colon == std::string::npos ? std::string() : Trim(rest.substr(colon + 1)));
        }
    }
    if (c.m_Expected.empty() && c.m_Problem.empty()) {
        c.m_Problem = "no \"# Expect:\" line";
    }
    return c;
}

std::vector<ScriptCase> ShippedScripts() {
    std::vector<ScriptCase> cases;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(d_ScriptsFolder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            cases.push_back(ReadCase(entry.path()));
        }
    }
    std::sort(cases.begin(), cases.end(),
              [](const ScriptCase& a, const ScriptCase& b) { return a.m_FileName < b.m_FileName; });
    return cases;
}

class ShippedSmokeScript : public ::testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_Dir = fs::temp_directory_path() / ("zp_smoke_script_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(m_Dir);
        }
    }

    fs::path m_Dir;
};

TEST_P(ShippedSmokeScript, EndsAsItsExpectLineSays) {
    const ScriptCase& c = GetParam();
    ASSERT_TRUE(c.m_Problem.empty()) << c.m_FileName << ": " << c.m_Problem;

    const fs::path profile = m_Dir / "profile";
    const fs::path tests = profile / "documents" / "SmokeTests";
    fs::create_directories(tests);
    fs::copy_file(d_ScriptsFolder / c.m_FileName, tests / "SmokeTest_Active.txt");
    fs::copy(d_ScriptsFolder / "Includes", tests / "Includes", fs::copy_options::recursive);

    const zp::testtool::ToolResult run = RunZanthpool(
        "run --fixed-step 0.0166667 --seed 7 --screen 1280x720 --until-test-ends --frames " +
            std::to_string(c.m_FrameCap) + " --profile-dir '" + profile.string() + "'",
        "", d_RunTimeoutSeconds);
    ASSERT_NE(run.m_ExitCode, 124) << "the run did not end in time\n" << run.m_Output;
    ASSERT_NE(run.m_Output.find("run: smoke test " + c.m_TestName + ": "), std::string::npos)
        << "the test was not set up or gave no outcome\n" << run.m_Output;
    ASSERT_EQ(run.m_Output.find("still running at the frame cap"), std::string::npos) << run.m_Output;

    const fs::path resultFile = tests / (c.m_TestName + "_Result.txt");
    ASSERT_TRUE(fs::exists(resultFile)) << run.m_Output;
    const std::string result = ReadWholeFile(resultFile.string());
    const std::string firstEntry = result.substr(0, result.find("\n-----------------\n"));
    const std::string head = c.m_Expected + " Name:" + c.m_TestName + " Line:";
    ASSERT_EQ(firstEntry.rfind(head, 0), 0U) << "result file:\n" << result << "\nrun:\n" << run.m_Output;
    if (c.m_ExpectedLine) {
        const std::string line = firstEntry.substr(head.size(), firstEntry.find_first_of(" \n", head.size()) - head.size());
        EXPECT_EQ(line, std::to_string(*c.m_ExpectedLine)) << "result file:\n" << result << "\nrun:\n" << run.m_Output;
    }
    EXPECT_EQ(run.m_ExitCode, c.m_Expected == "SUCCESS" ? 0 : 1) << run.m_Output;
    for (const auto& [file, firstLine] : c.m_Writes) {
        const std::string written = ReadWholeFile((tests / file).string());
        EXPECT_EQ(written.substr(0, written.find('\n')), firstLine) << file << ":\n" << written;
    }
}

TEST(ShippedSmokeScripts, TheFolderHoldsScripts) {
    EXPECT_FALSE(ShippedScripts().empty()) << d_ScriptsFolder;
}

std::string CaseName(const ::testing::TestParamInfo<ScriptCase>& info) {
    std::string name = fs::path(info.param.m_FileName).stem().string();
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedSmokeScript, ::testing::ValuesIn(ShippedScripts()), CaseName);

}  // namespace
