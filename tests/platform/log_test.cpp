// The platform log: the default line format, replaceable sinks, whole lines under many threads,
// and the main-thread record.
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zp {
namespace {

// The sink is shared by the whole process, and the tests install sinks that refer to their local
// variables. Those are gone by the time TearDown runs, so nothing may log between the end of a
// test and this reset.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override { Log::ResetSink(); }
};

TEST_F(LogTest, DefaultSinkWritesOnePlainLinePerMessage) {
    ::testing::internal::CaptureStderr();
    Log::Info("started");
    Log::Warning("low memory");
    Log::Error("cannot open");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "info: started\nwarning: low memory\nerror: cannot open\n");
}

TEST_F(LogTest, SinkReceivesLevelAndMessageUntilReset) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The message arrives as a view, so it is copied into an owned string to be checked after the
    // call.
    Log::SetSink([&lines](LogLevel level, std::string_view message) { lines.emplace_back(level, message); });
    Log::Info("one");
    Log::Error("two");
    Log::ResetSink();
    ::testing::internal::CaptureStderr();
    Log::Warning("three");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: three\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::eInfo, std::string("one")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::eError, std::string("two")));
}

TEST_F(LogTest, SinkThatLogsOrThrowsFallsBackToTheDefault) {
    // The nested Write must reach the default sink: if it came back here, each pass would add
    // another "inner " without end. So "hello" is printed as "inner hello", while a message whose
    // sink throws is printed unchanged by the default sink, and the exception does not reach the
    // caller.
    Log::SetSink([](LogLevel level, std::string_view message) {
        if (message == "throw") {
            throw std::runtime_error("sink failed");
        }
        Log::Write(level, std::string("inner ") + std::string(message));  // must not deadlock
    });
    ::testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("throw");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "info: inner hello\nwarning: throw\n");
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave) {
    constexpr int d_Threads = 8;
    constexpr int d_LinesEach = 300;
    // The sink copies one character at a time, so an unguarded sink would mix lines.
    std::string output;
    // This sink takes no lock, so it relies on the log calling it from one thread at a time.
    // Yielding at each dash, two per line, gives the other threads a chance to break in halfway.
    Log::SetSink([&output](LogLevel, std::string_view message) {
        for (char c : message) {
            output.push_back(c);
            if (c == '-') {
                std::this_thread::yield();
            }
        }
        output.push_back('\n');
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < d_Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < d_LinesEach; ++i) {
                Log::Info("thread" + std::to_string(t) + "-line-" + std::to_string(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Holds the line number expected next from each thread. Threads may take turns in any order,
    // but the lines of one thread must stay in sequence.
    std::vector<int> next(d_Threads, 0);
    std::istringstream lines(output);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const std::size_t dash = line.find("-line-");
        ASSERT_NE(dash, std::string::npos) << line;
        ASSERT_EQ(line.rfind("thread", 0), 0u) << line;
        // "thread" has six characters, so in "thread3-line-17" the dash is at 7 and substr(6, 1)
        // gives "3".
        const int thread = std::stoi(line.substr(6, dash - 6));
        ASSERT_TRUE(thread >= 0 && thread < d_Threads) << line;
        ASSERT_EQ(line, "thread" + std::to_string(thread) + "-line-" + std::to_string(next[thread])) << line;
        ++next[thread];
        ++count;
    }
    // All 8 * 300 = 2400 lines must arrive, so a lost line fails even when the others are whole.
    EXPECT_EQ(count, d_Threads * d_LinesEach);
}

TEST_F(LogTest, KnowsTheMainThread) {
    Log::MarkMainThread();
    EXPECT_TRUE(Log::IsMainThread());
    // Starts as true, so the check below passes only if the worker really wrote false.
    bool workerSeesMain = true;
    std::thread([&workerSeesMain] { workerSeesMain = Log::IsMainThread(); }).join();
    EXPECT_FALSE(workerSeesMain);

    // The last thread to mark itself replaces the earlier one, so this thread stops being the main
    // thread until it marks itself again.
    std::thread([] { Log::MarkMainThread(); }).join();
    EXPECT_FALSE(Log::IsMainThread());
    Log::MarkMainThread();
    EXPECT_TRUE(Log::IsMainThread());
}

}  // namespace
}  // namespace zp
