// The registry of `zanthpool sim` sub-subcommands (shot, later aim ...). Each lives in its own
// cmd_sim_*.cpp and registers itself with ZP_REGISTER_SIM_COMMAND; `sim` itself is in cmd_sim.cpp.
#pragma once

#include "Commands.h"

namespace zp::tool {

// The same shape as a top-level command, but set up on the `sim` subcommand's app.
std::vector<CommandEntry>& SimCommandTable();

struct SimCommandRegistrar {
    SimCommandRegistrar(std::string name, CommandSetup setup) {
        SimCommandTable().push_back({std::move(name), std::move(setup)});
    }
};

}  // namespace zp::tool

#define ZP_REGISTER_SIM_COMMAND(name, setup) \
    static const ::zp::tool::SimCommandRegistrar ZP_CONCAT(zp_sim_command_, __LINE__)(name, setup)
