// `zanthpool sim`: headless runs of the table simulation. The sub-subcommands register themselves
// (cmd_sim.h), so a new one is a new cmd_sim_*.cpp file.
#include "cmd_sim.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zp::tool {

std::vector<CommandEntry>& SimCommandTable() {
    static std::vector<CommandEntry> table;
    return table;
}

namespace {

std::function<int()> SetUpSim(CLI::App& app) {
    CLI::App* sim = app.add_subcommand("sim", "Run the table simulation headless and print JSON lines");
    sim->require_subcommand(1);

    auto& table = SimCommandTable();
    // Registration order follows link order: sort so --help reads the same on every build.
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    auto runners = std::make_shared<std::vector<std::pair<CLI::App*, std::function<int()>>>>();
    for (auto& entry : table) {
        std::size_t before = sim->get_subcommands({}).size();
        auto runner = entry.setup(*sim);
        auto subs = sim->get_subcommands({});
        if (subs.size() > before) {
            runners->emplace_back(subs.back(), std::move(runner));
        }
    }
    return [runners]() {
        for (auto& [sub, run] : *runners) {
            if (sub->parsed()) {
                return run();
            }
        }
        return 2;
    };
}

}  // namespace

ZP_REGISTER_COMMAND("sim", SetUpSim);

}  // namespace zp::tool
