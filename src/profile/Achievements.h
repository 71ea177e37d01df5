// The player's trophies and their animated notifier (Engine::ms_Achievements, made by the root
// object, processed once per frame). Built so far: the empty pending list and the per-frame step,
// which has nothing to announce; the achievements issue completes Init, granting and storing.
#pragma once

#include <optional>
#include <string>

namespace zp {

class Achievements {
public:
    Achievements() = default;

    void Process() {}
    // Grants an achievement (split by game type when one is given); true when newly granted.
    // Nothing is granted until the list of achievements exists.
    bool RegisterAchievementAchieved(const std::string& notificationText, const std::string& achievementName,
                                     const std::optional<std::string>& gameTypeName,
                                     float delayToStartInSeconds, bool showNotification) {
        (void)notificationText;
        (void)achievementName;
        (void)gameTypeName;
        (void)delayToStartInSeconds;
        (void)showNotification;
        return false;
    }
    bool IsNotificationActive() const { return m_NotificationHandle >= 0; }

private:
    int m_NotificationHandle = -1;
};

}  // namespace zp
