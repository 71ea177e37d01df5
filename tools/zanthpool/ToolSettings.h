// The settings and time-out options of the `zanthpool` commands that talk to the servers
// (`data fetch`, `online probe`): one reading and one check, each refusal printed as
// "COMMAND: reason" for the command to exit with its "refused" code.
#pragma once

#include "platform/net/NetworkReachability.h"

#include <optional>
#include <string>

namespace zp::tool {

// Installs the settings file the option names (empty: $ZANTHPOOL_SETTINGS, else the shipped one);
// false, with the reason printed, when it cannot be used.
bool LoadToolSettings(const std::string& command, const std::string& settingsOption);

// A --timeout in seconds: above 0 and at most an hour (NaN refused); false with the reason printed.
bool CheckTimeoutSeconds(const std::string& command, double seconds);

// A --network choice: "auto" (the device's routes: no override), "online" or "offline"; false for
// anything else.
bool ParseNetworkChoice(const std::string& choice, std::optional<NetworkReachability::EReachability>& reachability);
constexpr const char* d_NetworkChoiceHelp =
    "auto (the device's routes), online or offline: whether an internet connection is there";

}  // namespace zp::tool
