// Runs the program with arguments, as a person would from a shell, and keeps its exit code and its
// whole output (standard output and errors) for the window tests that drive the command line.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zp::test {

struct ProgramResult {
    int m_ExitCode = -1;
    std::string m_Output;
};

inline ProgramResult RunProgram(const std::string& arguments) {
    const std::string base = ::testing::TempDir() + "zp_window_cmd_" + std::to_string(::getpid());
    const std::string command =
        std::string("'") + ZP_ZANTHPOOL_EXE + "' " + arguments + " >'" + base + ".out' 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    ProgramResult result;
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(base + ".out");
    result.m_Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(base + ".out");
    return result;
}

}  // namespace zp::test
