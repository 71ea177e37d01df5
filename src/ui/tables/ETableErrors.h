// The faults a table reports to its screen's caller through its error list: data that came from a
// cache or from the device only, or no data at all. Shared by the table and its view interface.
#pragma once

namespace zp {

enum class ETableErrors : int {
    eNone = 0,
    eDataDownloadFailureUsingCachedData = 1,
    eDataDownloadFailureUsingLocalDataOnly = 2,
    eDataDownloadFailure = 3,
};

}  // namespace zp
