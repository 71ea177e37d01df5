// The settings and time-out options of the `zanthpool` commands that talk to the servers
// (`data fetch`, `online probe`): one reading and one check, each refusal printed as
// "COMMAND: reason" for the command to exit with its "refused" code.
#pragma once

#include <string>

namespace zp::tool {

// Installs the settings file the option names (empty: $ZANTHPOOL_SETTINGS, else the shipped one);
// false, with the reason printed, when it cannot be used.
bool LoadToolSettings(const std::string& command, const std::string& settingsOption);

// A --timeout in seconds: above 0 and at most an hour (NaN refused); false with the reason printed.
bool CheckTimeoutSeconds(const std::string& command, double seconds);

}  // namespace zp::tool
