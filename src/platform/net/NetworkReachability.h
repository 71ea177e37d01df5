// Whether the device has a network route at all, as the game's internet watch asks each time it
// checks (it answers "not reachable" only when no route other than loopback exists). On Linux the
// answer comes from the kernel's route tables; tests and headless runs may fix it with an override.
// Process-wide; any thread may ask.
#pragma once

#include <optional>
#include <string_view>

namespace zp {

class NetworkReachability {
public:
    enum class EReachability {
        eNotReachable = 0,
        eReachableViaCarrierDataNetwork = 1,
        eReachableViaLocalAreaNetwork = 2,
    };

    // The current answer: the override when one is set, else read from the route tables.
    static EReachability Get();

    // Fixes the answer (a test or a headless run that must not depend on the machine); nullopt
    // goes back to reading the route tables.
    static void SetOverride(std::optional<EReachability> reachability);

    // The answer for the given contents of /proc/net/route and /proc/net/ipv6_route: reachable when
    // either table holds a route that is up on an interface other than loopback. IPv6 link-local
    // (fe80::/10) and multicast (ff00::/8) routes do not count: every interface that is merely up
    // has them, with or without a network behind it.
    static EReachability FromRouteTables(std::string_view ipv4Routes, std::string_view ipv6Routes);
};

}  // namespace zp
