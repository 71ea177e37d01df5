/*
 * Checks the options shared by the server commands before any work begins. The settings and
 * time-out checks print their own refusal and return false, while ParseNetworkChoice prints
 * nothing and leaves the message to its caller.
 */
#include "ToolSettings.h"

#include "app/globals/GameSettings.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace zp::tool {

bool LoadToolSettings(const std::string& command, const std::string& settingsOption) {
    std::optional<std::filesystem::path> settingsPath;
    if (!settingsOption.empty()) {
        settingsPath = settingsOption;
    }
    const GameSettings::LoadResult settings = GameSettings::Load(settingsPath, true);
    if (!settings.Ok()) {
        std::cout << command << ": " << settings.m_Problem << "\n";
        return false;
    }
    return true;
}

bool CheckTimeoutSeconds(const std::string& command, double seconds) {
    if (!(seconds > 0.0 && seconds <= 3600.0)) {
        std::cout << command << ": --timeout must be above 0 and at most 3600 seconds\n";
        return false;
    }
    return true;
}

bool ParseNetworkChoice(const std::string& choice, std::optional<NetworkReachability::EReachability>& reachability) {
    // Cleared first, so "auto" and a refused word both leave no value; only the return value tells
    // them apart.
    reachability.reset();
    if (choice == "online") {
        reachability = NetworkReachability::EReachability::eReachableViaLocalAreaNetwork;
    } else if (choice == "offline") {
        reachability = NetworkReachability::EReachability::eNotReachable;
    } else if (choice != "auto") {
        return false;
    }
    return true;
}

}  // namespace zp::tool
