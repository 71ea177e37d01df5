// One process per profile: while `zanthpool run` holds a profile directory a second run on it is
// refused with a message naming the directory, and a holder killed with SIGKILL leaves it free.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using zp::testtool::RunZanthpool;

// Whether some process holds the lock file (the test takes it for a moment when not).
bool IsLocked(const std::filesystem::path& lockFile) {
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return held;
}

TEST(ProfileLockTest, ASecondRunIsRefusedUntilTheFirstDiesEvenBySigkill) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zp_profile_lock_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path lockFile = dir / ".zanthpool.lock";

    // The first run lasts far longer than the test: it paces itself to the display (60 frames a second).
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        ::execl(ZP_ZANTHPOOL_EXE, ZP_ZANTHPOOL_EXE, "run", "--frames", "1000000", "--profile-dir",
                dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!IsLocked(lockFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(IsLocked(lockFile)) << "the first run never took the lock";

    const zp::testtool::ToolResult second =
        RunZanthpool("run --frames 1 --fixed-step 0.1 --profile-dir '" + dir.string() + "'");
    EXPECT_EQ(second.m_ExitCode, 1) << second.m_Output;
    EXPECT_NE(second.m_Output.find("profile directory '" + dir.string() +
                                   "' is locked: another zanthpool process is using it"),
              std::string::npos)
        << second.m_Output;
    EXPECT_EQ(second.m_Output.find("run: 1 frames"), std::string::npos) << second.m_Output;
    // A throw-away run takes no lock.
    const zp::testtool::ToolResult memory = RunZanthpool("run --frames 1 --fixed-step 0.1 --memory-profile");
    EXPECT_EQ(memory.m_ExitCode, 0) << memory.m_Output;

    ASSERT_EQ(::kill(first, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFSIGNALED(status));

    const zp::testtool::ToolResult third =
        RunZanthpool("run --frames 1 --fixed-step 0.1 --profile-dir '" + dir.string() + "'");
    EXPECT_EQ(third.m_ExitCode, 0) << third.m_Output;
    EXPECT_NE(third.m_Output.find("run: 1 frames"), std::string::npos) << third.m_Output;
    std::filesystem::remove_all(dir);
}

}  // namespace
