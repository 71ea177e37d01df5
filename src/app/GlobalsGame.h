// The game-wide settings component: the d_ constants that configure the whole system, the
// feature switches it sets on the root object, and the per-frame tick that reports pauses to the
// server. It sits on the controllers object that the start-up component makes once per run, is
// created after the root object and survives every scene load.
// Built so far: the constants the root object reads, the feature switches, the pause report and
// the tick. The rest of its creation step (built-in packs, caches, audio clips, camera
// animations, the key catalogue, profile and wallet start-up, help system, new-content counters)
// and its conversion tables come with the global settings.
#pragma once

#include "app/Engine.h"
#include "platform/scene/Component.h"

#include <string>

namespace zp {

class GlobalsGame : public CloneableComponent<GlobalsGame> {
public:
    static constexpr int d_VersionNumber = 27;
    static constexpr int d_ServerVersionNumberMin = 9;
    static constexpr int d_ServerVersionNumberMax = 20;
    static constexpr int d_MaxRank = 9;
    static constexpr const char* d_GameNameLowerCase = "pool";
    static constexpr bool d_CrashLogActiveFlag = false;
    static constexpr bool d_CrashLog_Timeout2Error_TrackingActiveFlag = false;
    static constexpr bool d_InAppUserReviewDisabled = true;
    static constexpr bool d_DebugPrintWithoutStackTrack = true;

    static std::string ms_ScreenName_MainMenu;
    static std::string ms_ScreenName_Online_MainMenu;
    static bool ms_ChalkBoostsActive;

    GlobalsGame() = default;
    GlobalsGame(const GlobalsGame& other) = default;

    // The instance, while it lives (the root object ticks it).
    static GlobalsGame* GetInstance() { return ms_Instance; }

    // Sets the root object's eight feature switches, the chalk boosts and the main-menu names.
    static void SetActiveFeaturesFromVersionNumber();
    static bool GetChalkBoostsActive() { return true; }
    // Does nothing: the debug profile values are all switched off.
    static void SetDebugPersistentData() {}

    // Once per frame, from the root object's service step: the pause report, then the help system.
    void Tick(float timeDeltaInSeconds);
    // Reports the pause state to the server in use once per change (and again when play moves
    // between the game server and a chain server); tried every frame until a link can take it.
    void NetworkPauseStatusProcess();

    bool GetApplicationPausedFlag() const { return m_ApplicationPausedFlag; }

protected:
    void Awake() override;
    void OnApplicationPause(bool pausedFlag) override;
    void OnDestroy() override;

private:
    static GlobalsGame* ms_Instance;

    bool m_ApplicationPausedFlag = false;
    bool m_NetworkPauseStatusFlag = false;
    Engine::EChainServerTypes m_NetworkPauseStateServerSentTo = Engine::EChainServerTypes::eGameServer;
};

}  // namespace zp
