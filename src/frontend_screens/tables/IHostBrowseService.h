// What the local-host list asks of a network service that browses for hosts near the device: start,
// browse again, the state of the browse and the names found. The game-server link is not one (it
// offers no discovery), so the list stays empty unless a service implementing this is the root
// object's network service.
#pragma once

#include <string>
#include <vector>

namespace zp {

class IHostBrowseService {
public:
    enum class EBrowseStatus : int { eNone = 0, eDiscoveryInProgress = 1, eDiscoveryFinished = 2, eError = 3 };

    virtual ~IHostBrowseService() = default;
    virtual void Init() = 0;
    virtual void RefreshBrowse() = 0;
    virtual EBrowseStatus GetResolvedStatus() const = 0;
    virtual std::vector<std::string> GetHostsFound() const = 0;
};

}  // namespace zp
