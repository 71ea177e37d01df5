// A rate limit as a bucket of tokens: it refills at a steady rate up to its burst, and each event
// let through takes one token. A plain value; times are the caller's `now`.
#pragma once

#include <algorithm>

namespace zp {

class TokenBucket {
public:
    TokenBucket() = default;
    // Full at `now`.
    TokenBucket(double burst, double now) : m_Tokens(burst), m_At(now) {}

    // Refills for the time since the last call, then takes a token when there is one.
    bool Take(double burst, double perSecond, double now) {
        m_Tokens = std::min(burst, m_Tokens + (now - m_At) * perSecond);
        m_At = now;
        if (m_Tokens < 1.0) {
            return false;
        }
        m_Tokens -= 1.0;
        return true;
    }

private:
    double m_Tokens = 0.0;
    double m_At = 0.0;
};

}  // namespace zp
