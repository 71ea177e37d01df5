// Pins what the commands that print a run (match, sim shot, sim cpu, sim aim) write, byte for byte,
// over a table of runs (tests/tools/outputs/cases.txt): a change in how they are driven or written
// must not change a single byte. With ZP_REGENERATE_OUTPUTS=1 the runs write their expected files
// instead, for a change that is meant to alter them.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zp::testtool::ReadWholeFile;
using zp::testtool::RunZanthpool;

const std::string d_Folder = std::string(ZP_SOURCE_DIR) + "/tests/tools/outputs/";

struct OutputCase {
    std::string m_Name;
    std::string m_Arguments;
};

std::vector<OutputCase> ReadCases() {
    std::vector<OutputCase> cases;
    std::ifstream in(d_Folder + "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t space = line.find(' ');
        OutputCase entry{line.substr(0, space), line.substr(space + 1)};
        for (std::size_t at = entry.m_Arguments.find("{src}"); at != std::string::npos;
             at = entry.m_Arguments.find("{src}")) {
            entry.m_Arguments.replace(at, 5, ZP_SOURCE_DIR);
        }
        cases.push_back(entry);
    }
    return cases;
}

// Names the case in test listings, rather than its bytes.
void PrintTo(const OutputCase& entry, std::ostream* out) {
    *out << entry.m_Name;
}

class CommandOutputs : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CommandOutputs, MatchTheRecordedOutput) {
    const OutputCase& entry = GetParam();
    const auto result = RunZanthpool(entry.m_Arguments);
    const std::string actual = "exit: " + std::to_string(result.m_ExitCode) + "\n" + result.m_Stdout;
    const std::string path = d_Folder + entry.m_Name + ".out";
    const char* regenerate = std::getenv("ZP_REGENERATE_OUTPUTS");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string expected = ReadWholeFile(path);
    ASSERT_FALSE(expected.empty()) << "no recorded output " << path
                                   << " (regenerate with ZP_REGENERATE_OUTPUTS=1)";
    if (actual == expected) {
        return;
    }
    // The first differing line says more than two whole outputs.
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    int number = 1;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA || !moreE || lineA != lineE) {
            FAIL() << "zanthpool " << entry.m_Arguments << "\nfirst difference at line " << number
                   << "\n  expected: " << (moreE ? lineE : "(end)")
                   << "\n  actual:   " << (moreA ? lineA : "(end)") << "\n"
                   << result.m_Stderr;
        }
        ++number;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandOutputs, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.m_Name; });

}  // namespace
