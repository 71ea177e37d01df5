// `zanthpool sim`: headless runs of the table simulation; its sub-subcommands are listed in
// Commands.cpp, each in its own cmd_sim_*.cpp.
#include "Commands.h"

#include <memory>
#include <utility>

namespace zp::tool {

std::function<int()> SetUpSim(CLI::App& app) {
    CLI::App* sim = app.add_subcommand("sim", "Run the table simulation headless and print JSON lines");
    sim->require_subcommand(1);
    auto runners = std::make_shared<std::vector<std::pair<CLI::App*, std::function<int()>>>>(
        AddCommands(*sim, SimCommands()));
    return [runners]() {
        for (auto& [sub, run] : *runners) {
            if (sub->parsed()) {
                return run();
            }
        }
        return 2;
    };
}

}  // namespace zp::tool
