#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace zp {

namespace {

std::mutex& SinkMutex() {
    static std::mutex ms_Mutex;
    return ms_Mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink ms_Sink;
    return ms_Sink;
}

std::atomic<std::thread::id>& MainThreadId() {
    static std::atomic<std::thread::id> ms_MainThread{std::thread::id{}};
    return ms_MainThread;
}

// Set while this thread is inside the sink, so a sink that logs cannot recurse or deadlock.
thread_local bool ms_InsideSink = false;

void WriteDefault(LogLevel level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 10);
    line.append(Log::LevelName(level));
    line.append(": ");
    line.append(message);
    line.push_back('\n');
    // One write per line keeps lines whole even against other writers of stderr.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::eInfo:
            return "info";
        case LogLevel::eWarning:
            return "warning";
        case LogLevel::eError:
            return "error";
    }
    return "error";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (ms_InsideSink) {
        WriteDefault(level, message);
        return;
    }
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink& sink = CurrentSink();
    if (!sink) {
        WriteDefault(level, message);
        return;
    }
    ms_InsideSink = true;
    try {
        sink(level, message);
    } catch (...) {
        WriteDefault(level, message);
    }
    ms_InsideSink = false;
}

void Log::SetSink(Sink sink) {
    if (ms_InsideSink) {
        return;  // the sink in use cannot be replaced from inside itself
    }
    std::lock_guard<std::mutex> lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Log::ResetSink() {
    SetSink(nullptr);
}

void Log::MarkMainThread() {
    MainThreadId().store(std::this_thread::get_id());
}

bool Log::IsMainThread() {
    const std::thread::id main = MainThreadId().load();
    return main != std::thread::id{} && main == std::this_thread::get_id();
}

}  // namespace zp
