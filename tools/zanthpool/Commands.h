// The `zanthpool` subcommands: the set-up function of each (one per cmd_*.cpp) and the explicit
// lists main.cpp and `sim` add them from, in the order --help shows them (Commands.cpp).
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zp::tool {

// Called once with the parent app; adds the subcommand and returns the function that runs it
// after parsing. The function's result is the process exit code.
using CommandSetup = std::function<int()> (*)(CLI::App& app);

struct CommandEntry {
    const char* name;
    CommandSetup setup;
};

std::function<int()> SetUpBadges(CLI::App& app);
std::function<int()> SetUpData(CLI::App& app);
std::function<int()> SetUpInputReplay(CLI::App& app);
std::function<int()> SetUpMatch(CLI::App& app);
std::function<int()> SetUpOnline(CLI::App& app);
// The match command with --script (cmd_match_script.cpp), built on SetUpMatch.
std::function<int()> SetUpMatchWithScript(CLI::App& app);
std::function<int()> SetUpRun(CLI::App& app);
std::function<int()> SetUpSettings(CLI::App& app);
std::function<int()> SetUpSim(CLI::App& app);
std::function<int()> SetUpSimAim(CLI::App& sim);
std::function<int()> SetUpSimCpu(CLI::App& sim);
std::function<int()> SetUpSimShot(CLI::App& sim);
std::function<int()> SetUpTrophies(CLI::App& app);

// The top-level commands and those of `sim`.
const std::vector<CommandEntry>& Commands();
const std::vector<CommandEntry>& SimCommands();

// Adds every entry to parent and returns each added subcommand with its runner.
std::vector<std::pair<CLI::App*, std::function<int()>>> AddCommands(CLI::App& parent,
                                                                    const std::vector<CommandEntry>& entries);

}  // namespace zp::tool
