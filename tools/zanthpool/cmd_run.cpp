// `zanthpool run`: starts the platform headless and runs the frame loop for a number of frames,
// on a fixed step when one is given (exact, reproducible game time) or on the real clock paced
// to the display rate. Logs the frames run and the game time that passed.
#include "Commands.h"

#include "platform/files/StoragePaths.h"
#include "platform/log/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/RealClock.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace zp::tool {
namespace {

struct RunOptions {
    int m_Frames = 240;
    std::optional<double> m_FixedStep;
    std::string m_ProfileDir;
};

// Creates the directory when missing and proves that files can be written there.
bool PrepareProfileDir(const std::filesystem::path& dir, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!std::filesystem::is_directory(dir, error)) {
        problem = error ? error.message() : "not a directory";
        return false;
    }
    std::filesystem::path probe = dir / ".zanthpool-write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out) {
            problem = "not writable";
            return false;
        }
    }
    std::filesystem::remove(probe, error);
    return true;
}

int Run(const RunOptions& options) {
    Log::MarkMainThread();
    if (!options.m_ProfileDir.empty()) {
        std::filesystem::path dir = std::filesystem::absolute(options.m_ProfileDir);
        std::string problem;
        if (!PrepareProfileDir(dir, problem)) {
            Log::Error(fmt::format("run: profile directory '{}' cannot be used: {}", dir.string(), problem));
            return 1;
        }
        StoragePaths::SetRootOverride(dir);
    }

    Screen::ResetToDefaults();
    std::unique_ptr<Clock> clock;
    if (options.m_FixedStep) {
        clock = std::make_unique<FixedStepClock>(*options.m_FixedStep);
    } else {
        clock = std::make_unique<RealClock>();
    }
    Runtime runtime(std::move(clock));
    int frames = runtime.RunFrames(options.m_Frames);
    double gameTime = Time::GetTimeAsDouble();
    runtime.Quit();
    Log::Info(fmt::format("run: {} frames, {:.3f} s game time", frames, gameTime));
    return 0;
}

std::function<int()> Setup(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* command = app.add_subcommand("run", "Start the platform headless and run the frame loop");
    command->add_option("--frames", options->m_Frames, "Number of frames to run")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command
        ->add_option("--fixed-step", options->m_FixedStep,
                     "Seconds per frame on a fixed-step clock (default: the real clock)")
        ->check(CLI::PositiveNumber);
    command->add_option("--profile-dir", options->m_ProfileDir,
                        "Directory for the profile, documents and cache (created if missing)");
    return [options] { return Run(*options); };
}

}  // namespace

ZP_REGISTER_COMMAND("run", Setup);

}  // namespace zp::tool
