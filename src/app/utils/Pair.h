// A small generic two-value holder with named accessors, for lists of paired values (ball-number ranges,
// pop-up button settings, league entries). Owned by whichever container holds it. It deliberately has no
// value comparison, ordering or hashing, and is not a record.
#pragma once

#include <utility>

namespace zp {

template <typename T, typename U>
class Pair {
public:
    // Both members value-initialised: zero, false or empty.
    Pair() = default;
    Pair(T first, U second) : m_First(std::move(first)), m_Second(std::move(second)) {}

    T& First() { return m_First; }
    const T& First() const { return m_First; }
    U& Second() { return m_Second; }
    const U& Second() const { return m_Second; }

private:
    T m_First{};
    U m_Second{};
};

}  // namespace zp
