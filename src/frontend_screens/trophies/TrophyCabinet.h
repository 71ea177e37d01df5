// The trophy cabinet screen's trophies: at creation it hands the list of every achievement, made
// from its trophies, to the root object's Achievements (which is how the game learns the names);
// when its screen turns it on it lights the won trophies, shows the outlines of the others and
// celebrates each trophy won since the last visit once (an effect and the trophy's "Flash"). A
// component below the cabinet's MenuScreen, switched by it through ISwitchable; main thread only.
#pragma once

#include "frontend_screens/trophies/TrophyInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "profile/progress/Achievements.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ParticleEffectHandler;
class SceneObject;

class TrophyCabinet : public CloneableComponent<TrophyCabinet>, public ISwitchable {
public:
    static constexpr const char* d_TypeName = "TrophyCabinet";
    static constexpr std::string_view d_IndentSuffix = "_Indent";
    static constexpr const char* d_AwardedEffectName = "GUITrophyAwarded";
    static constexpr const char* d_FlashTrigger = "Flash";
    static constexpr float d_AwardedEffectZOffset = -1.5f;

    TrophyCabinet() = default;
    TrophyCabinet(const TrophyCabinet& other);
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    std::vector<TrophyInfo> m_Trophies;
    // The notifier template handed to Achievements::Init; none keeps the one the root object gave.
    Handle<SceneObject> m_AchievementNotificationTemplate;
    // Named in the scene for the editor; the effect started is always "GUITrophyAwarded".
    std::string m_AchievementParticleEffect;

    // The achievement list the trophies make, in trophy order (what creation hands to Init).
    std::vector<Achievements::AchievementInfo> MakeAchievementInfos() const;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void SetGameTypeTrophiesOnOff(bool bOn, const TrophyInfo& trophyInfo);

    // The effect handler awards start on: the scene's unless one is given here (tests, galleries).
    void SetParticleEffectHandler(ParticleEffectHandler* handler) {
        m_ParticleEffectHandlerOverride = handler;
    }

protected:
    void Awake() override;

private:
    ParticleEffectHandler* EffectHandler() const;
    void StartAwardedEffect(TextureText2D3D& trophy) const;

    ParticleEffectHandler* m_ParticleEffectHandlerOverride = nullptr;
};

}  // namespace zp
