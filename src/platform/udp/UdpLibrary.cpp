/*
 * Sets ENet up once and derives the connect tag that lets a server turn away clients of another
 * application or framing version.
 */
#include "platform/udp/UdpLibrary.h"

#include "platform/crypto/Md5.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

namespace zp {

bool UdpLibrary::Initialise() {
    static std::once_flag d_Once;
    static bool ms_Initialised = false;
    // A failed first attempt is final: later calls return the stored false.
    std::call_once(d_Once, [] {
        ms_Initialised = enet_initialize() == 0;
        if (ms_Initialised) {
            std::atexit(enet_deinitialize);
        }
    });
    return ms_Initialised;
}

std::uint32_t UdpLibrary::ApplicationTag(std::string_view applicationIdentifier) {
    const std::optional<Md5::Digest> digest = Md5::Hash(applicationIdentifier);
    if (!digest) {
        return d_ProtocolVersion;
    }
    // Digest bytes 0xAB, 0xCD, 0xEF give 0xABCDEF01.
    return (static_cast<std::uint32_t>((*digest)[0]) << 24) |
           (static_cast<std::uint32_t>((*digest)[1]) << 16) |
           (static_cast<std::uint32_t>((*digest)[2]) << 8) | d_ProtocolVersion;
}

}  // namespace zp
