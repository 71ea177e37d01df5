// A small generic three-value holder with named accessors, for lists of pop-up button settings.
// Owned by whichever container holds it. No value comparison, ordering or hashing; not a record.
#pragma once

#include <utility>

namespace zp {

template <typename T, typename U, typename V>
class Triple {
public:
    // All members value-initialised: zero, false or empty.
    Triple() = default;
    Triple(T first, U second, V third)
        : m_First(std::move(first)), m_Second(std::move(second)), m_Third(std::move(third)) {}

    T& First() { return m_First; }
    const T& First() const { return m_First; }
    U& Second() { return m_Second; }
    const U& Second() const { return m_Second; }
    V& Third() { return m_Third; }
    const V& Third() const { return m_Third; }

private:
    T m_First{};
    U m_Second{};
    V m_Third{};
};

}  // namespace zp
