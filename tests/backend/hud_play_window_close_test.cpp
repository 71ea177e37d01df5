// A person plays in the window (`zanthpool match --window` without shots) and closes it halfway
// through the match: the match quits as its confirmed quit box makes it (its return code is the quit
// button's), goes back to the front end and the program exits 0. SDL posts its quit event both for
// the close button of the last window and for a termination signal; under xvfb there is no window
// manager to press the button, so the test sends the signal once the person is at the table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ClosedRun {
    bool m_Skipped = false;
    bool m_ReachedTheTable = false;
    int m_ExitCode = -1;
    std::string m_Output;
};

// Starts the program, waits (in real time: a person's match is paced) for the state the match must
// be in, sends the signal and waits for the program to end.
ClosedRun PlayAndClose(const std::string& mode, const std::string& state) {
    ClosedRun run;
    const std::filesystem::path out =
        ::testing::TempDir() + "zp_hud_play_close_" + std::to_string(::getpid()) + "_" + mode + ".out";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(ZP_ZANTHPOOL_EXE, ZP_ZANTHPOOL_EXE, "match", "--game", "9Ball", "--seed", "1,2", "--mode",
                mode.c_str(), "--window", "--size", "480x270", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(240)) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (ReadAll(out).find("\"to\":\"" + state + "\"") != std::string::npos) {
            run.m_ReachedTheTable = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 600 && ::waitpid(pid, &status, WNOHANG) != pid; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.m_Output = ReadAll(out);
    std::filesystem::remove(out);
    run.m_Skipped = run.m_ExitCode == 1 && run.m_Output.find("the window cannot be opened") != std::string::npos;
    return run;
}

TEST(HudPlayWindowClose, ClosingTheWindowMidMatchQuitsItAsTheQuitBoxDoes) {
    struct Case {
        const char* mode;
        // Against the computer the person is at the table; hand to hand the opening message waits
        // for a person to answer it (nobody is answering it for them).
        const char* state;
    };
    for (const Case c : {Case{"SinglePlayerAgainstCPU", "eGamePlayerPlaying"},
                         Case{"HandToHand", "eModalGameStateMessageBoxOn"}}) {
        const std::string mode = c.mode;
        const ClosedRun run = PlayAndClose(mode, c.state);
        if (run.m_Skipped) {
            GTEST_SKIP() << "no window here";
        }
        ASSERT_TRUE(run.m_ReachedTheTable) << mode << "\n" << run.m_Output;
        EXPECT_EQ(run.m_ExitCode, 0) << mode << "\n" << run.m_Output;
        const std::size_t quit = run.m_Output.find(std::string(R"("from":")") + c.state +
                                                   R"(","to":"eReturningToFrontEnd")");
        EXPECT_NE(quit, std::string::npos) << mode << "\n" << run.m_Output;
        EXPECT_NE(run.m_Output.find(R"("code":"eQuitButton")"), std::string::npos) << mode << "\n" << run.m_Output;
        // Back in the front end, through the blank scene, after the quit.
        const std::size_t back = run.m_Output.find(R"("name":"FrontEnd")", quit);
        EXPECT_NE(back, std::string::npos) << mode << "\n" << run.m_Output;
        EXPECT_NE(run.m_Output.find("match: the window was closed; the match quits"), std::string::npos);
    }
}

}  // namespace
