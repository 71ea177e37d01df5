// `zanthpool match --cpu-vs-cpu`: a whole match between two computer seats, played through the
// scene flow, headless or in a window (with the venue dressed and the cue shown at each shot). The match command owns the options (cmd_match.cpp adds them to its subcommand and
// hands over to RunCpuMatch when the flag is given).
#pragma once

#include "WindowRun.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zp::tool {

struct CpuMatchOptions {
    bool m_Enabled = false;
    int m_FirstTo = 1;
    std::string m_Ranks = "5,5";
    bool m_Lag = false;
    bool m_WinnerBreaks = false;
    // Unset: the default cap, which grows with the number of racks the match may need.
    std::optional<long> m_MaxFrames;
    std::string m_Challenge;
    int m_Lives = 0;
    int m_BonusLevel = 1;
    // One of the nine venue templates.
    std::string m_Venue = "PreGermany";
    // With a window: stop after this many display frames (the match need not have ended) and take
    // the screenshot of the last.
    std::optional<long> m_Frames;
};

// Adds --cpu-vs-cpu and the options that only go with it to the match subcommand.
void AddCpuMatchOptions(CLI::App& command, CpuMatchOptions& options);

// Plays the match and prints it; the exit code (0 normal end, or with --frames the frames run and
// the screenshot written; 1 no end or another end; 2 bad arguments). game and seed are the match
// command's own --game and --seed texts, window its window options.
int RunCpuMatch(const CpuMatchOptions& options, const std::string& game, const std::string& seed,
                const WindowRunOptions& window);

}  // namespace zp::tool
