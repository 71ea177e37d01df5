// The lists of `zanthpool` subcommands, alphabetical as --help shows them, and of the shot
// command's extensions.
#include "Commands.h"

#include "cmd_sim_shot.h"

#include <utility>

namespace zp::tool {

// Built on the first call and kept until the program ends, so the reference stays valid. "match"
// takes the set-up with the script option, which itself builds on SetUpMatch.
const std::vector<CommandEntry>& Commands() {
    static const std::vector<CommandEntry> d_Commands = {
        {"badges", &SetUpBadges},
        {"data", &SetUpData},
        {"input-replay", &SetUpInputReplay},
        {"match", &SetUpMatchWithScript},
        {"online", &SetUpOnline},
        {"run", &SetUpRun},
        {"settings", &SetUpSettings},
        {"sim", &SetUpSim},
        {"trophies", &SetUpTrophies},
    };
    return d_Commands;
}

const std::vector<CommandEntry>& SimCommands() {
    static const std::vector<CommandEntry> d_SimCommands = {
        {"aim", &SetUpSimAim},
        {"cpu", &SetUpSimCpu},
        {"shot", &SetUpSimShot},
    };
    return d_SimCommands;
}

const std::vector<ShotExtension>& ShotExtensionTable() {
    static const std::vector<ShotExtension> d_ShotExtensions = {JudgeShotExtension(), ScriptedBreakShotExtension()};
    return d_ShotExtensions;
}

std::vector<std::pair<CLI::App*, std::function<int()>>> AddCommands(
    CLI::App& parent, const std::vector<CommandEntry>& entries) {
    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    for (const CommandEntry& entry : entries) {
        // Given an empty filter, CLI11 lists all defined subcommands; without an argument it would
        // list only those parsed.
        const std::size_t before = parent.get_subcommands({}).size();
        auto runner = entry.setup(parent);
        auto subs = parent.get_subcommands({});
        // The set-up function returns only its runner, so the subcommand is found by comparing the
        // count before and after. The last one in the list is paired with the runner; a set-up
        // that adds none has its runner dropped.
        if (subs.size() > before) {
            runners.emplace_back(subs.back(), std::move(runner));
        }
    }
    return runners;
}

}  // namespace zp::tool
