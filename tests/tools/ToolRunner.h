// Runs the built `zanthpool` program for the command-line tests and collects what it printed. The XDG
// folders point at a scratch folder of the test, so a test never touches the profile of whoever runs it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zp::testtool {

struct ToolResult {
    int m_ExitCode = -1;
    std::string m_Stdout;
    std::string m_Stderr;
    // Both streams, standard output first: for tests that only look for a line somewhere.
    std::string m_Output;
};

// One folder per test, so tests run side by side never share a profile (a profile takes one process).
inline std::string ScratchXdgFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    return ::testing::TempDir() + "zp-run-xdg-" + name;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// arguments are passed to the shell as written, so quote paths in them; environment (NAME='VALUE'
// words) is set for the program only. With timeoutSeconds the program is ended after that long
// (killed 5 s later if it holds on) and the exit code is 124, so a program that hangs fails its test.
inline ToolResult RunProgram(const std::string& executable, const std::string& arguments,
                             const std::string& environment = "", int timeoutSeconds = 0) {
    static int runs = 0;
    const std::string base =
        ::testing::TempDir() + "zp_tool_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
    const std::string scratch = ScratchXdgFolder();
    const std::string limit =
        timeoutSeconds > 0 ? "timeout -k 5 " + std::to_string(timeoutSeconds) + " " : std::string();
    const std::string command = "XDG_DATA_HOME='" + scratch + "/data' XDG_CACHE_HOME='" + scratch +
                                "/cache' XDG_DOCUMENTS_DIR='" + scratch + "/documents' " + environment + " " +
                                limit + "'" + executable + "' " + arguments + " >'" + base + ".out' 2>'" +
                                base + ".err' </dev/null";
    const int status = std::system(command.c_str());
    ToolResult result;
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.m_Stdout = ReadWholeFile(base + ".out");
    result.m_Stderr = ReadWholeFile(base + ".err");
    result.m_Output = result.m_Stdout + result.m_Stderr;
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return result;
}

inline ToolResult RunZanthpool(const std::string& arguments, const std::string& environment = "",
                               int timeoutSeconds = 0) {
    return RunProgram(ZP_ZANTHPOOL_EXE, arguments, environment, timeoutSeconds);
}

}  // namespace zp::testtool
