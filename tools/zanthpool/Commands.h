// The registry of `zanthpool` subcommands. Each command lives in its own .cpp and
// registers itself with a static ZP_REGISTER_COMMAND, so adding one touches no other file.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zp::tool {

// Called once with the top-level app; adds the subcommand and returns the function
// that runs it after parsing. The function's result is the process exit code.
using CommandSetup = std::function<std::function<int()>(CLI::App& app)>;

struct CommandEntry {
    std::string name;
    CommandSetup setup;
};

std::vector<CommandEntry>& CommandTable();

struct CommandRegistrar {
    CommandRegistrar(std::string name, CommandSetup setup) {
        CommandTable().push_back({std::move(name), std::move(setup)});
    }
};

}  // namespace zp::tool

#define ZP_CONCAT_INNER(a, b) a##b
#define ZP_CONCAT(a, b) ZP_CONCAT_INNER(a, b)
#define ZP_REGISTER_COMMAND(name, setup) \
    static const ::zp::tool::CommandRegistrar ZP_CONCAT(zp_command_, __LINE__)(name, setup)
