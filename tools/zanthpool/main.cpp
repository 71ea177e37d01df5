// `zanthpool`: the program's entry point. The subcommands are listed in Commands.cpp.
#include "Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Zanth Pool: a cue-sports game with a simulated table"};
    app.set_version_flag("--version", std::string("zanthpool ") + ZP_VERSION);
    app.require_subcommand(1);

    auto runners = zp::tool::AddCommands(app, zp::tool::Commands());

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
