// The player's trophies and their animated notifier (Engine::ms_Achievements, made by the root
// object, processed once per frame). Built so far: the empty pending list and the per-frame step,
// which has nothing to announce; the achievements issue completes Init, granting and storing.
#pragma once

namespace zp {

class Achievements {
public:
    Achievements() = default;

    void Process() {}
    bool IsNotificationActive() const { return m_NotificationHandle >= 0; }

private:
    int m_NotificationHandle = -1;
};

}  // namespace zp
