// The UDP message library's shared parts, over ENet: its one-time set-up, the connect tag that
// stands for the application identifier (ENet carries 32 bits of data with a connect, no hail
// text), and the time-outs both ends use. Static; the set-up is thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

namespace zp {

class UdpLibrary {
public:
    // The version of our framing over ENet, carried in the tag's low byte.
    static constexpr std::uint8_t d_ProtocolVersion = 1;
    // ENet's own peer time-out, well above the longest silence the game allows (the front end
    // tolerates 80 s in the background); the link reports a lost connection itself after 10 s.
    static constexpr std::uint32_t d_PeerTimeoutMinimumMs = 90000;
    static constexpr std::uint32_t d_PeerTimeoutMaximumMs = 120000;
    static constexpr double d_ConnectionLostAfterSeconds = 10.0;
    // A message is one reliable packet on this one channel.
    static constexpr std::uint8_t d_Channel = 0;

    // Initialises ENet once for the process; false when it cannot.
    static bool Initialise();
    // The first three bytes of the identifier's MD5, then the protocol version.
    static std::uint32_t ApplicationTag(std::string_view applicationIdentifier);
};

}  // namespace zp
