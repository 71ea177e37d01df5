// One key/value parameter of a statistics event, and the callback that learns whether the event
// went out. The statistics recorder queues them and the lobby's upload sends them (it names them
// NetworkLobby::EventParameter and NetworkLobby::StatSendCallback); they live here, below both.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace zp {

struct StatEventParameter {
    StatEventParameter() = default;
    StatEventParameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}
    bool operator==(const StatEventParameter&) const = default;

    std::string Name;
    std::string Value;
};

// Called by the upload with true when the event counts as sent.
using StatSendCallback = std::function<void(bool)>;

}  // namespace zp
