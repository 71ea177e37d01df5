// `zanthpool`: the program's entry point. Subcommands register themselves (Commands.h).
#include "Commands.h"

#include <algorithm>
#include <iostream>

namespace zp::tool {

std::vector<CommandEntry>& CommandTable() {
    static std::vector<CommandEntry> table;
    return table;
}

}  // namespace zp::tool

int main(int argc, char** argv) {
    CLI::App app{"Zanth Pool: a cue-sports game with a simulated table"};
    app.set_version_flag("--version", std::string("zanthpool ") + ZP_VERSION);
    app.require_subcommand(1);

    auto& table = zp::tool::CommandTable();
    // Static registration order depends on link order: sort so --help reads the same every build.
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    for (auto& entry : table) {
        std::size_t before = app.get_subcommands({}).size();
        auto runner = entry.setup(app);
        auto subs = app.get_subcommands({});
        if (subs.size() > before) {
            runners.emplace_back(subs.back(), std::move(runner));
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    for (auto& [sub, run] : runners) {
        if (sub->parsed()) {
            try {
                return run();
            } catch (const std::exception& e) {
                std::cerr << "zanthpool: " << e.what() << "\n";
                return 1;
            }
        }
    }
    std::cerr << "zanthpool: no command given (see --help)\n";
    return 2;
}
