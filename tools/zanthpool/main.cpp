// `zanthpool`: the program's entry point. The subcommands are listed in Commands.cpp.
#include "Commands.h"

#include "platform/codec/PrintableText.h"

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Zanth Pool: a cue-sports game with a simulated table"};
    app.set_version_flag("--version", std::string("zanthpool ") + ZP_VERSION);
    app.require_subcommand(1);

    auto runners = zp::tool::AddCommands(app, zp::tool::Commands());

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with code 0; every argument error is one line and code 2,
        // whatever code CLI11 gives it.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(e);
        }
        std::cerr << "zanthpool: " << zp::PrintableText::Of(e.what(), 200) << "\n";
        return 2;
    }
    for (auto& [sub, run] : runners) {
        if (sub->parsed()) {
            try {
                return run();
            } catch (const std::exception& e) {
                std::cerr << "zanthpool: " << zp::PrintableText::Of(e.what(), 200) << "\n";
                return 1;
            }
        }
    }
    std::cerr << "zanthpool: no command given (see --help)\n";
    return 2;
}
