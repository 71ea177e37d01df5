/*
 * Builds the achievement list from the cabinet's trophy objects and switches those objects to
 * match what has been won. An object's name doubles as its achievement key, so renaming an object
 * changes what is registered and looked up. Awake hands the list to the Achievements service;
 * TurnOnOff later asks that service about the same names, for the per-type objects first and then
 * for the trophy itself. Both steps read and write the service's seen marks, which decide what is
 * celebrated, so their order matters.
 */
#include "frontend_screens/trophies/TrophyCabinet.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextureText2D3D.h"

#include <optional>

namespace zp {

// The particle handler override is not copied: a clone starts with none and uses the scene's
// handler. The copied handles still name the source's objects until RemapReferences runs.
TrophyCabinet::TrophyCabinet(const TrophyCabinet& other)
    : CloneableComponent<TrophyCabinet>(other),
      m_Trophies(other.m_Trophies),
      m_AchievementNotificationTemplate(other.m_AchievementNotificationTemplate),
      m_AchievementParticleEffect(other.m_AchievementParticleEffect) {}

void TrophyCabinet::RemapReferences(const CloneMap& map) {
    for (TrophyInfo& trophy : m_Trophies) {
        trophy.m_TrophyTT = map.Map(trophy.m_TrophyTT);
        trophy.m_TrophyIndentTT = map.Map(trophy.m_TrophyIndentTT);
        for (Handle<TextureText2D3D>& gameType : trophy.m_GameTypeTTs) {
            gameType = map.Map(gameType);
        }
    }
    // The notifier template is never one of the cabinet's own objects: it stays what it names.
}

// Trophies whose object is missing are skipped, so positions in the result can differ from
// positions in m_Trophies.
std::vector<Achievements::AchievementInfo> TrophyCabinet::MakeAchievementInfos() const {
    std::vector<Achievements::AchievementInfo> infos;
    for (const TrophyInfo& trophy : m_Trophies) {
        const TextureText2D3D* trophyTT = trophy.m_TrophyTT.Get();
        if (trophyTT == nullptr) {
            Log::Warning("TrophyCabinet: a trophy without its object is left out");
            continue;
        }
        Achievements::AchievementInfo info{trophyTT->GetName(), std::nullopt,
                                           trophy.m_NotificationIconMeshIndex};
        // The type list stays nullopt for a trophy without per-type objects. Once there are such
        // objects a list is set, even if every one of them is skipped below.
        if (!trophy.m_GameTypeTTs.empty()) {
            // "<trophy>_<type>" gives the type; the outlines name no type of their own.
            const std::size_t prefixLength = info.m_AchievementName.size() + 1;
            std::vector<std::string> types;
            for (const Handle<TextureText2D3D>& gameType : trophy.m_GameTypeTTs) {
                const TextureText2D3D* gameTypeTT = gameType.Get();
                if (gameTypeTT == nullptr || gameTypeTT->GetName().ends_with(d_IndentSuffix)) {
                    continue;
                }
                // A name no longer than the prefix has nothing left for a type, and substr throws
                // when its start lies past the end.
                if (gameTypeTT->GetName().size() <= prefixLength) {
                    Log::Warning("TrophyCabinet: " + gameTypeTT->GetName() + " names no game type of " +
                                 info.m_AchievementName);
                    continue;
                }
                // For trophy "Trophy_A" the prefix is 8 + 1 = 9 characters, so "Trophy_A_Duel"
                // gives "Duel".
                types.push_back(gameTypeTT->GetName().substr(prefixLength));
            }
            info.m_GameTypeNames = std::move(types);
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

void TrophyCabinet::Awake() {
    if (!Engine::ms_Achievements) {
        Log::Warning("TrophyCabinet: no trophies service; the cabinet's list is not registered");
        return;
    }
    Engine::ms_Achievements->Init(MakeAchievementInfos(), m_AchievementNotificationTemplate.Get());
}

ParticleEffectHandler* TrophyCabinet::EffectHandler() const {
    return m_ParticleEffectHandlerOverride != nullptr ? m_ParticleEffectHandlerOverride
                                                      : Engine::GetParticleEffectHandlerScene();
}

void TrophyCabinet::StartAwardedEffect(TextureText2D3D& trophy) const {
    if (ParticleEffectHandler* handler = EffectHandler()) {
        handler->StartEffect(d_AwardedEffectName, &trophy.GetTransform(), d_AwardedEffectZOffset, 0.0f, true);
    }
}

// Switching off needs no Achievements service. Switching on without one returns early and leaves
// the objects as they were.
void TrophyCabinet::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    Achievements* achievements = Engine::ms_Achievements.get();
    if (!bOn) {
        for (const TrophyInfo& trophy : m_Trophies) {
            if (TextureText2D3D* trophyTT = trophy.m_TrophyTT.Get()) {
                trophyTT->TurnOnOffManually(false);
            }
            if (TextureText2D3D* indentTT = trophy.m_TrophyIndentTT.Get()) {
                indentTT->TurnOnOffManually(false);
            }
            SetGameTypeTrophiesOnOff(false, trophy);
        }
        return;
    }
    if (achievements == nullptr) {
        return;
    }
    for (const TrophyInfo& trophy : m_Trophies) {
        // The per-type objects must come before the trophy: they start the trophy's effect only if
        // the trophy was already seen. Marking the trophy first would make a newly won one get the
        // effect twice.
        if (!trophy.m_GameTypeTTs.empty()) {
            SetGameTypeTrophiesOnOff(true, trophy);
        }
        TextureText2D3D* trophyTT = trophy.m_TrophyTT.Get();
        if (trophyTT == nullptr) {
            continue;
        }
        TextureText2D3D* indentTT = trophy.m_TrophyIndentTT.Get();
        const std::string& name = trophyTT->GetName();
        const bool won = achievements->HasAchievementBeenAchieved(name, std::nullopt);
        trophyTT->TurnOnOffManually(won);
        if (indentTT != nullptr) {
            indentTT->TurnOnOffManually(!won);
        }
        // Marking the win as seen here is what keeps the effect and the flash from repeating at
        // the next visit.
        if (won && !achievements->HasAchievementBeenSeen(name, std::nullopt)) {
            achievements->MarkAchievementAsSeen(name, std::nullopt);
            StartAwardedEffect(*trophyTT);
            trophyTT->StartAnimatorState(d_FlashTrigger, false, -1);
        }
    }
    achievements->ClearAchievementsUnseen();
}

void TrophyCabinet::SetGameTypeTrophiesOnOff(bool bOn, const TrophyInfo& trophyInfo) {
    Achievements* achievements = Engine::ms_Achievements.get();
    for (const Handle<TextureText2D3D>& gameType : trophyInfo.m_GameTypeTTs) {
        TextureText2D3D* gameTypeTT = gameType.Get();
        if (gameTypeTT == nullptr) {
            continue;
        }
        // Outlines go dark here too, so without the service neither the lit object nor its outline
        // shows.
        if (!bOn || achievements == nullptr) {
            gameTypeTT->TurnOnOffManually(false);
            continue;
        }
        const std::string& name = gameTypeTT->GetName();
        // An outline is the inverse of its lit partner, whose key is the name without the suffix:
        // "Trophy_A_Duel_Indent" has 20 characters, less 7 leaves "Trophy_A_Duel".
        if (name.ends_with(d_IndentSuffix)) {
            const std::string_view won =
                std::string_view(name).substr(0, name.size() - d_IndentSuffix.size());
            gameTypeTT->TurnOnOffManually(!achievements->HasAchievementBeenAchieved(won, std::nullopt));
            continue;
        }
        // The object's name is the achievement's per-type key ("<trophy>_<type>").
        const bool won = achievements->HasAchievementBeenAchieved(name, std::nullopt);
        gameTypeTT->TurnOnOffManually(won);
        if (won && !achievements->HasAchievementBeenSeen(name, std::nullopt)) {
            TextureText2D3D* trophyTT = trophyInfo.m_TrophyTT.Get();
            // A new type of a trophy already seen: the trophy itself is not new, so it gets the effect here.
            if (trophyTT != nullptr &&
                achievements->HasAchievementBeenSeen(trophyTT->GetName(), std::nullopt)) {
                StartAwardedEffect(*trophyTT);
            }
            gameTypeTT->StartAnimatorState(d_FlashTrigger, false, -1);
            achievements->MarkAchievementAsSeen(name, std::nullopt);
        }
    }
}

}  // namespace zp
