// The game-wide settings component: the d_ constants and switches that configure the whole system,
// the web pages and keys read from the settings file, the tables that turn the game's enumerations
// into texts and back, and the built-in challenge packs. Its creation step sets up the game-specific
// parts of the services the root object made; its start step applies the stored mouse mode; its tick
// (from the root object's service step) reports pauses to the server and ticks the help system.
// It sits on the controllers object that the start-up component makes once per run, is created
// after the root object and survives every scene load.
#pragma once

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "platform/anim/AnimationInfo.h"
#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class HelpSystemPool;

class GlobalsGame : public CloneableComponent<GlobalsGame> {
public:
    // The game types and breaking sides of the simulation (GameAITypes::EGameTypes,
    // PoolPlayer::PlayerInfo::EBreakingSide) as this layer names them: the same values, which are
    // stored in profiles and records; the match layer checks that the two stay equal.
    enum class EGameTypes : std::int32_t {
        eNone = 0,
        e8Ball = 1,
        e8Ball_UPA = 2,
        e8BallBattle = 3,
        e9Ball = 4,
        e10Ball = 5,
    };
    enum class EBreakingSide : std::int32_t {
        Left = 0,
        Right = 1,
    };

    // ---------------------------------------------------------------------------------------
    // Constants (fixed in the program; none changes at run time)
    // ---------------------------------------------------------------------------------------

    static constexpr int d_VersionNumber = 27;
    static constexpr int d_ServerVersionNumberMin = 9;
    static constexpr int d_ServerVersionNumberMax = 20;
    static constexpr int d_MaxRank = 9;
    static constexpr const char* d_GameNameLowerCase = "pool";
    static constexpr const char* d_ProductName_ForBuildScripts = "Pool";
    static constexpr const char* d_BundleIdentifierAndroid = "com.orvella.games.pool.android";
    static constexpr float d_HudWorldX = 1000.0f;
    static constexpr Vector2 d_MessageBoxOffsetInScreenFracs{0.0f, -0.04f};
    static constexpr float d_MaxAdvertWidthAsScreenFrac = 0.4f;

    static constexpr int d_MusicChannel_FE_Music = 0;
    static constexpr int d_MusicChannel_Game_Ambience = 0;
    static constexpr int d_MusicChannel_Game_AmbienceBetweenFrames = 1;
    static constexpr int d_MusicChannel_SFX = 2;
    static constexpr int d_NumMusicChannels = 3;
    static constexpr int d_SoundSourceOffsetSFX = 3;
    static constexpr int d_NumSFXChannels = 4;

    static constexpr bool d_XP_ChampionshipDefeatXPEnabledFlag = true;
    static constexpr int d_XP_Championship_Defeat = 100;
    static constexpr bool d_XP_ChallengeDefeatXPEnabledFlag = true;
    static constexpr int d_XP_Challenge_Defeat = 100;
    static constexpr int d_XP_Online_Competition_Victory = 250;
    static constexpr int d_XP_Online_Competition_Defeat = 100;
    static constexpr int d_XP_Online_Competition_OtherSideDisconnectedOrQuit = 250;
    static constexpr int d_XP_Online_CustomNameMinimum = 2500;

    // Special values of a pack's price field.
    static constexpr int d_SpecialPrice_Ticket = 1;
    static constexpr int d_SpecialPrice_MinCoinsPrice = 100;
    static constexpr int d_SpecialPrice_VideoAd = 9998;
    static constexpr int d_SpecialPrice_BannerAds = 9999;

    static constexpr bool d_CrashLogActiveFlag = false;
    static constexpr bool d_CrashLog_Timeout2Error_TrackingActiveFlag = false;
    static constexpr bool d_InAppUserReviewDisabled = true;
    static constexpr bool d_DebugPrintWithoutStackTrack = true;

    // The text that begins a deciphered server-information page.
    static constexpr const char* d_ServerInfoStartMarker = "poolinfo";

    // Starting amounts of a new wallet.
    static constexpr int d_WalletStartCoins = 0;
    static constexpr int d_WalletStartTickets = 0;
    static constexpr int d_WalletStartChalkBoosts = 2;
    static constexpr int d_WalletStartGoldenChalks = 0;
    static constexpr const char* d_TextureCacheId = "g";
    // The owned shop item that is the break cue.
    static constexpr const char* d_BreakCuePurchaseType = "kelvara.breakcue";
    static constexpr float d_BreakStrengthFracWithBreakCue = 1.0f;
    static constexpr float d_BreakStrengthFracWithoutBreakCue = 0.85f;

    // --- Print switches: each enables the log lines of one area; all off ---
    static constexpr bool d_PrintAwakeStart = false;
    static constexpr bool d_PrintDetailLevelChanges = false;
    static constexpr bool d_PrintStateChanges = false;
    static constexpr bool d_PrintControllerStateChanges = false;
    static constexpr bool d_PrintControllerSubStateChanges = false;
    static constexpr bool d_PrintPairingControllerStateChanges = false;
    static constexpr bool d_PrintMessageBroadcast = false;
    static constexpr bool d_PrintAmbienceActivity = false;
    static constexpr bool d_PrintAudioActivity = false;
    static constexpr bool d_PrintAudioShowAudioClipUsage = false;
    static constexpr bool d_PrintAudioActivityVerbose = false;
    static constexpr bool d_PrintNetworkP2PActivity = false;
    static constexpr bool d_PrintNetworkActivity = false;
    static constexpr bool d_PrintNetworkActivityVerbose = false;
    static constexpr bool d_PrintNetworkActivityVerboseHigh = false;
    static constexpr bool d_PrintNetworkMessages = false;
    static constexpr bool d_PrintNetworkChainServerActivity = false;
    static constexpr bool d_PrintNetworkBluetoothActivity = false;
    static constexpr bool d_PrintNetworkGameSyncInfo = false;
    static constexpr bool d_PrintNetworkActivityGamePairInfo = false;
    static constexpr bool d_PrintNetworkActivity_ServerInfo = false;
    static constexpr bool d_PrintNetworkWebRequestActivity = false;
    static constexpr bool d_PrintAssetServerActivity = false;
    static constexpr bool d_PrintRemoteNotifications = false;
    static constexpr bool d_PrintHudActivity = false;
    static constexpr bool d_PrintTextureCacheActivity = false;
    static constexpr bool d_PrintMovieCacheActivity = false;
    static constexpr bool d_PrintDataCacheActivity = false;
    static constexpr bool d_PrintAdvertActivity = false;
    static constexpr bool d_PrintAdvertActivityLifeCycle = false;
    static constexpr bool d_PrintConsentActivity = false;
    static constexpr bool d_PrintHallRenderingActivity = false;
    static constexpr bool d_PrintGUIScreenChanges = false;
    static constexpr bool d_PrintStats = false;
    static constexpr bool d_PrintGetDateFromServerInfo = false;
    static constexpr bool d_PrintCrashLogUploadInfo = false;
    static constexpr bool d_PrintUserStats = false;
    static constexpr bool d_PrintBPIRatingInfo = false;
    static constexpr bool d_PrintAntiCheats = false;
    static constexpr bool d_PrintObjectPoolInfo = false;
    static constexpr bool d_PrintInputs = false;
    static constexpr bool d_PrintInputsVerbose = false;
    static constexpr bool d_PrintInputsEvents = false;
    static constexpr bool d_PrintInputs_Joypad = false;
    static constexpr bool d_PrintInputsSingleTouch = false;
    static constexpr bool d_PrintInputsMultiTouch = false;
    static constexpr bool d_PrintInputsAFTS = false;
    static constexpr bool d_PrintAtlasInfo = false;
    static constexpr bool d_PrintCollisionInfo = false;
    static constexpr bool d_PrintPersistentDataInfo = false;
    static constexpr bool d_PrintScreenDarkenerInfo = false;
    static constexpr bool d_PrintStaticBatchingInfo = false;
    static constexpr bool d_PrintButtonCameoInfo = false;
    static constexpr bool d_PrintAnimatorControllerSimpleInfo = false;
    static constexpr bool d_PrintTurnOnOffs = false;
    static constexpr bool d_PrintScreenTransitionActivity = false;
    static constexpr bool d_PrintSmokeTestActivity = false;
    static constexpr bool d_PrintCameraActivity = false;
    static constexpr bool d_PrintRandomNumberActivity = false;
    static constexpr bool d_PrintRandomNumberActivity1 = false;
    static constexpr bool d_PrintSceneLoadingActivity = false;
    static constexpr bool d_PrintPauseActivity = false;
    static constexpr bool d_PrintSavePointActivity = false;
    static constexpr bool d_PrintActivityMarkerActivity = false;
    static constexpr bool d_PrintPlatformAnalyticsInfo = false;
    static constexpr bool d_PrintPhysicsWarnings = false;
    static constexpr bool d_PrintPhysicsStdInfo = false;
    static constexpr bool d_PrintRefereeInfo = false;
    static constexpr bool d_PrintAutoAimInfo = false;
    static constexpr bool d_PrintAITryoutInfo = false;
    static constexpr bool d_PrintGamingServicesActivity = false;
    static constexpr bool d_PrintNotchDetectInfo = false;
    static constexpr bool d_PrintDeviceMemoryStats = false;
    static constexpr bool d_PrintParticleEffectActivity = false;
    static constexpr bool d_PrintScreenAspectAndSizeInfo = false;
    static constexpr bool d_PrintOthoAdjustActivity = false;

    // --- Development switches, all off; with them off the system behaves as released ---
    static constexpr bool d_VersionNumberDebug_Active = false;
    static constexpr int d_VersionNumberDebug_OldVersionToForce = 10;
    static constexpr int d_VersionNumberDebug_NewVersionToForce = 12;
    static constexpr bool d_bIPadVersion = false;
    static constexpr bool d_Debug_Audio_SFXForceOff = false;
    static constexpr bool d_Debug_Audio_MusicForceOff = false;
    static constexpr bool d_MusicAndSFXRegisterSceneObjectsEnabled = false;
    static constexpr bool d_bOnScreenConsoleActive = false;
    static constexpr bool d_bWriteLogToFile = false;
    static constexpr bool d_RunningCPUinHumanSimulationMode = false;
    static constexpr bool d_TrackAssetLoading = false;
    static constexpr bool d_bLobbyChatEnabled = false;
    static constexpr bool d_TwoFreeTicketsEnabled = false;
    static constexpr bool d_bStatsDisabled = false;
    static constexpr bool d_DebugPrintToFile = false;
    static constexpr const char* d_DebugPrintToFileName = "PrintLog_Player.log";
    static constexpr bool d_Debug_AutomaticallyPlayGameForMe = false;
    static constexpr bool d_Debug_Network_HostIsCPU = false;
    static constexpr bool d_Debug_Network_ClientIsCPU = false;
    static constexpr bool d_Debug_Network_AlwaysUseFirstVirtualNetworkBot_7312 = false;
    static constexpr bool d_DebugButtonsActiveOnOptionsScreen = false;
    static constexpr bool d_DebugEasyMode = false;
    static constexpr bool d_DebugButtonAutoClickActive = false;
    static constexpr bool d_DebugAllowIllegalSavegameChecksum = false;
    static constexpr bool d_DebugForceNetworkNewUniqueIDOnBootUp = false;
    static constexpr bool d_DebugUseExtendedTimeouts = false;
    static constexpr bool d_DebugInGameMessagePopups = false;
    static constexpr bool d_DebugInFrontEndMessageBox = false;
    static constexpr bool d_DebugCheckNetwork = false;
    static constexpr bool d_DebugSkipIntroCamera = false;
    static constexpr bool d_DebugForceResetOfAllHelpBoxCounts = false;
    static constexpr bool d_DebugSimulateNotchInEditor_iOS_DynamicIsland = false;
    static constexpr bool d_DebugForceLowMemoryMode = false;
    static constexpr bool d_Debug_GameUpgradeCheckPrompt_AlwaysTrigger = false;
    static constexpr bool d_DebugShowFPSCounter = false;
    static constexpr bool d_DebugShowNetStats = false;
    static constexpr bool d_ChallengeCreateEnable_8Ball = false;
    static constexpr bool d_ChallengeCreateEnable_9Ball = false;
    static constexpr bool d_ChallengeCreateEnable_10Ball = false;
    static constexpr bool d_DebugButtons_Visibility = false;
    static constexpr const char* d_DebugButtons_VisibilityButtonName = "ButtonChalk";
    static constexpr int d_DebugButtons_VisibilityTextIndex = -1;
    static constexpr int d_DebugButtons_VisibilityTextureIndex = 3;
    static constexpr bool d_Consent_ForceConsentScreenOnGameStart = false;
    static constexpr bool d_Consent_ForceOnlineTermsAndConditions = false;
    enum class ETimeSpoofTypes { eSetExact = 0, eDelta = 1 };
    static constexpr bool d_Debug_TimeSpoofEnabledFlag = false;
    static constexpr ETimeSpoofTypes d_Debug_TimeSpoofType = ETimeSpoofTypes::eSetExact;
    static constexpr int d_Debug_TimeSpoofDeltaDays = -149;
    // 15 September 2025, 10:00.
    static constexpr int d_Debug_TimeSpoofYear = 2025;
    static constexpr int d_Debug_TimeSpoofMonth = 9;
    static constexpr int d_Debug_TimeSpoofDay = 15;
    static constexpr int d_Debug_TimeSpoofHour = 10;
    static constexpr bool d_DebugDeletePersistentDataOnGameStart = false;
    static constexpr bool d_DebugPersistentDataEchoChangesToSpecificKey = false;
    static constexpr const char* d_DebugPersistentDataEchoThreadName = "SinglePlayer";
    static constexpr const char* d_DebugPersistentDataEchoNameContains = "CoffeeBreak";
    static constexpr bool d_DebugPersistentDataReset = false;
    static constexpr bool d_DebugPersistentDataSetToValue_Ints = false;
    static constexpr bool d_DebugPersistentDataSetToValue_Bools = false;
    static constexpr bool d_DebugPersistentDataSetToValue_Strings = false;
    static constexpr bool d_DebugDeletePreferencesOnBoot = false;
    static constexpr bool d_DebugStraightToFrontEndScreenFlag = false;
    static constexpr int d_DebugStraightToFrontEndScreenState = 8;
    static constexpr const char* d_DebugStraightToFrontEndScreenPack = "Compendium8Ball";
    static constexpr int d_DebugStraightToFrontEndScreenCard = 5;
    static constexpr bool d_DebugForceMyRankActive = false;
    static constexpr int d_DebugForceMyRank = 2;
    static constexpr int d_DebugUpMyRankToAtLeast = -1;
    static constexpr bool d_DebugSetNumCoins = false;
    static constexpr int d_DebugSetNumCoinsValue = 9000;
    static constexpr bool d_DebugSetNumTickets = false;
    static constexpr int d_DebugSetNumTicketsValue = 50;
    static constexpr bool d_DebugSetNumChalks = false;
    static constexpr int d_DebugSetNumChalksValue = 10;
    static constexpr bool d_DebugSetChalkBoosts = false;
    static constexpr int d_DebugSetChalkBoostsValue = 0;
    static constexpr bool d_DebugForceChalkBoostsPopup = false;
    static constexpr bool d_DebugForceEarnCoinsPrompt = false;
    static constexpr bool d_DebugOnline_ForceUseOfDummyBallPositions = false;
    // The fixed ball layout that switch would use; empty, as the switch is off.
    static constexpr const char* d_DebugOnline_DummyBallPositions = "";
    static constexpr bool d_DebugChallenge_ForceUseOfDummyBallPositions = false;
    static constexpr bool d_DebugChallenge_ShowOldChallenges = false;
    static constexpr bool d_DebugChallenge_AlwaysStepToNextCardFlag = false;
    static constexpr bool d_DebugAnyBallPottedWinsRack_AllPlayers = false;
    static constexpr bool d_DebugAnyBallPottedWinsRack_Player1Only = false;
    static constexpr bool d_DebugAnyBallPottedWinsRack_Player2Only = false;
    static constexpr bool d_DebugAIWriteTableLayoutAIBestSoFar = false;
    static constexpr bool d_DebugAITryoutSlowAndVisible = false;
    static constexpr bool d_DebugAINoAimingErrors = false;
    static constexpr bool d_DebugSetupBreakVelocities = false;
    static constexpr bool d_DebugNetwork_SimulateNoNetworkConnection_StartOff = false;
    static constexpr bool d_DebugNetwork_UseXAMPPandLocalHost = false;
    static constexpr bool d_DebugNetwork_UseFixedGameServerIPAndPort = false;
    static constexpr int d_DebugNetwork_TestGameServerPort = 14242;
    static constexpr int d_DebugNetwork_TestChainServerPort = 14243;
    static constexpr bool d_DebugNetworkForceVersion = false;
    static constexpr int d_DebugNetworkForceVersionTo = 18;
    static constexpr bool d_DebugNetworkForceVirtualCPUOpponentsFlag = false;
    static constexpr bool d_DebugNetwork_SetUniqueIDAndDisplayName = false;
    static constexpr bool d_DebugAllowSameAchievmentMultipleTimes = false;
    static constexpr bool d_Debug_Achievement_ResetAllAchievements = false;
    static constexpr bool d_Debug_Achievement_SetAllAchievements = false;

    // ---------------------------------------------------------------------------------------
    // Web pages, keys and the maintenance exemption, from the settings file (GameSettings)
    // ---------------------------------------------------------------------------------------

    // The settings that hold them.
    static constexpr const char* d_Setting_RemoteHost1 = "web.remoteHost1";
    static constexpr const char* d_Setting_RemoteHost2 = "web.remoteHost2";
    static constexpr const char* d_Setting_LocalTestHost = "web.localTestHost";
    static constexpr const char* d_Setting_LanTestHost = "web.lanTestHost";
    static constexpr const char* d_Setting_ServerInfoDecryptionKey = "keys.serverInfoDecryptionKey";
    static constexpr const char* d_Setting_GetDateOnServerDecryptionKey = "keys.getDateOnServerDecryptionKey";
    static constexpr const char* d_Setting_StatsKey = "keys.statsKey";
    static constexpr const char* d_Setting_CrashLogKey = "keys.crashLogKey";
    static constexpr const char* d_Setting_DisplayNameKey = "keys.displayNameKey";
    static constexpr const char* d_Setting_OnlinePINKey = "keys.onlinePINKey";
    static constexpr const char* d_Setting_PasswordKey = "keys.passwordKey";
    static constexpr const char* d_Setting_PasswordHashPrefix = "keys.passwordHashPrefix";
    static constexpr const char* d_Setting_ServerMaintenenceIgnoreUniqueIDs = "maintenance.exemptUniqueId";
    // The privacy-policy page the menus open in the browser.
    static constexpr const char* d_Setting_PrivacyPolicyUrl = "web.privacyPolicyUrl";
    static constexpr const char* d_PrivacyPolicyUrlDefault = "https://www.zanthgames.com/privacy";
    static std::string GetPrivacyPolicyUrl() {
        return GameSettings::Get(d_Setting_PrivacyPolicyUrl, d_PrivacyPolicyUrlDefault);
    }

    // The pages of the two remote hosts (H1, H2), the local test host and the LAN test host.
    // A host that is not set gives pages without a host ("" + path), which no request can reach.
    struct WebPages {
        // H2 first, then H1; the server-information code chooses among them.
        std::array<std::string, 2> d_ServerInfoUrls_Remote;
        std::array<std::string, 2> d_ServerInfoUrls_Localhost;
        std::array<std::string, 2> d_ServerInfoUrls_LocalhostIP;
        std::string d_GetDateOnServerPHP_Remote;
        std::string d_GetDateOnServerPHP_Localhost;
        std::string d_GetDateOnServerPHP_LocalhostIP;
        std::string d_CrashLogServerPHP_Remote;
        std::string d_CrashLogServerPHP_Localhost;
        std::string d_CrashLogServerPHP_LocalhostIP;
        std::string d_StatsServerPHP_Remote;
        std::string d_StatsServerPHP_Localhost;
        std::string d_StatsServerPHP_LocalhostIP;
    };

    // The keys of the online services. Secret: never log, show or store them. A key missing from
    // the settings, or of the wrong length, is left empty (and a warning names the setting).
    struct ServerKeys {
        static constexpr std::size_t d_ServerInfoDecryptionKeyLength = 8;
        static constexpr std::size_t d_KeyLength = 16;
        static constexpr std::size_t d_PasswordHashPrefixLength = 15;

        std::string d_ServerInfoDecryptionKey;
        std::string d_GetDateOnServerDecryptionKey;
        std::string d_StatsKey;
        std::string d_CrashLogKey;
        std::string d_DisplayNameKey;
        std::string d_OnlinePINKey;
        // The stored password's key and the prefix of the password hash.
        std::string d_PasswordKey;
        std::string d_PasswordHashPrefix;
    };

    static constexpr const char* d_ServerInfoPagePath = "/ZanthLobbyPool/lobbyserver_info.php";
    static constexpr const char* d_GetDateOnServerPagePath = "/ZanthLobby/getdate.php";
    static constexpr const char* d_CrashLogPagePath = "/ZanthLobbyPool/crashlog.php";
    static constexpr const char* d_StatsPagePath = "/ZanthLobbyPool/addstat.php";
    static constexpr const char* d_TestHostBaseSuffix = "/zanthlobby";

    // Built from the installed settings when first asked for, and again after new settings.
    static const WebPages& GetWebPages();
    static const ServerKeys& GetServerKeys();
    // The online unique id (six digits) that the client lets past a server-maintenance lock;
    // empty when none is set or the setting is not six digits.
    // This is a convenience on the client only: the servers must enforce maintenance themselves.
    static const std::string& GetServerMaintenenceIgnoreUniqueIDs();
    static bool IsExemptFromServerMaintenance(std::string_view onlineUniqueId);

    // The same, from given settings (no caching).
    static WebPages BuildWebPages(const GameSettings& settings);
    static ServerKeys BuildServerKeys(const GameSettings& settings);
    static std::string BuildServerMaintenenceIgnoreUniqueIDs(const GameSettings& settings);

    // ---------------------------------------------------------------------------------------
    // Nested records
    // ---------------------------------------------------------------------------------------

    // The hand-off records of a match (in with the start record, out with the result). Their
    // fields are the match layer's records, so they are defined there (match/GameStartInfo.h,
    // match/ReturnFromGameInfo.h); this layer holds only their bytes, in the root object's slots.
    struct GameStartInfo;
    struct ReturnFromGameInfo;

    // One built-in challenge pack.
    class ChallPackDataLocalForm {
    public:
        ChallPackDataLocalForm(std::string name, std::string info, std::string data)
            : m_ChallPackName(std::move(name)),
              m_ChallPackInfo(std::move(info)),
              m_ChallPackData(std::move(data)) {}

        // List field 1 followed by field 11 (the version, "-1" included).
        std::string m_ChallPackName;
        // The whole list line.
        std::string m_ChallPackInfo;
        // The pack's data, tidied.
        std::string m_ChallPackData;
    };

    // ---------------------------------------------------------------------------------------
    // Class-wide state
    // ---------------------------------------------------------------------------------------

    static std::string ms_ScreenName_MainMenu;
    static std::string ms_ScreenName_Online_MainMenu;
    static bool ms_ChalkBoostsActive;
    static std::string ms_ChallPacksListLocal;
    static std::vector<ChallPackDataLocalForm> ms_ChallPacksLocal;
    // The four new-content counters; a counter whose feature is off stays empty.
    static std::unique_ptr<ButtonDotSystem> ms_ButtonDotSystem_Chall_Local;
    static std::unique_ptr<ButtonDotSystem> ms_ButtonDotSystem_Chall_Server;
    static std::unique_ptr<ButtonDotSystem> ms_ButtonDotSystem_Achievements;
    static std::unique_ptr<ButtonDotSystem> ms_ButtonDotSystem_OnlineComps_Server;
    // The help system, made on the engine's help spotlight; empty without one.
    static std::shared_ptr<HelpSystemPool> ms_HelpSystem;

    // Stadium template names by stadium number.
    static constexpr std::array<const char*, 9> m_StadiumNames = {
        "PreGarageBig", "PreGarageBigDay", "PreGamesRoom",   "PrePoolHall",  "PreGermany",
        "PrePoolClub",  "PreChina",        "PreStadium_One", "PrePenthouse",
    };

    // ---------------------------------------------------------------------------------------
    // Scene data (per instance; the controllers template supplies it)
    // ---------------------------------------------------------------------------------------

    std::vector<AudioClipInfo> m_GameSpecificAudioClips;
    std::vector<std::string> m_TextureCachePreloadResourceDirs;
    std::vector<std::string> m_TextureCachePreloadTextures;
    std::vector<AnimationInfo> m_CameraAnimationInfos;
    std::string m_HelpSystemAnimatorController;
    std::vector<Color> m_HelpSystemColourTable;
    // The built-in pack list and one data text per list line, in the same order.
    std::string m_ChallPacksListLocal;
    std::vector<std::string> m_ChallPacksDataLocal;

    GlobalsGame() = default;
    GlobalsGame(const GlobalsGame& other) = default;

    // ---------------------------------------------------------------------------------------
    // Life cycle and services
    // ---------------------------------------------------------------------------------------

    // Installs the composition root's services; nullptr restores the empty default.
    static void InstallServices(std::unique_ptr<GlobalsGameServices> services);
    static GlobalsGameServices& GetServices();
    // Clears the class-wide state (tests, and a second run in one process).
    static void ResetClassState();

    // The instance, while it lives (the root object ticks it).
    static GlobalsGame* GetInstance() { return ms_Instance; }

    // Sets the root object's eight feature switches, the chalk boosts and the main-menu names.
    static void SetActiveFeaturesFromVersionNumber();
    static bool GetChalkBoostsActive() { return true; }
    // Does nothing: the development profile values are all switched off.
    static void SetDebugPersistentData() {}

    // Once per frame, from the root object's service step: the pause report, then the help system.
    void Tick(float timeDeltaInSeconds);
    // Reports the pause state to the server in use once per change (and again when play moves
    // between the game server and a chain server); tried every frame until a link can take it.
    void NetworkPauseStatusProcess();

    bool GetApplicationPausedFlag() const { return m_ApplicationPausedFlag; }

    // Loads the built-in packs: keeps the list text, and makes one record per list line with
    // the matching data text tidied. A line without a data text gets empty data.
    static void ChallPacksDataLocal_Load(const std::string& listText,
                                         const std::vector<std::string>& dataTexts);
    // The shipped packs: the list file of the pack folder and, per list line, the data file
    // "Chall_" + pack key + ".txt" (the pack key is the pack name and its version, a version
    // of "-1" adding nothing). False (with a warning, both outputs empty) without the list; a
    // line whose data file is missing or that is too short to name its pack gets empty data.
    static constexpr const char* d_ChallPacksFolderName = "challenges";
    static constexpr const char* d_ChallPacksListFileName = "ChallPacksListLocal.txt";
    // The fields of a pack list line; the loader reads up to the version (field 11).
    static constexpr std::size_t d_ChallPackListNumFields = 16;
    static constexpr std::size_t d_ChallPackListVersionField = 11;
    static bool ReadShippedChallPacks(const std::filesystem::path& packFolder, std::string& listText,
                                      std::vector<std::string>& dataTexts);
    // The pack key of a list line; nothing for a line too short to hold the version.
    static std::optional<std::string> GetChallPackKey(std::string_view listLine);

    // ---------------------------------------------------------------------------------------
    // The repeating calendar
    // ---------------------------------------------------------------------------------------

    // A date and time of day in UTC; list dates and the server's date are at midnight.
    using DateTime = std::chrono::sys_seconds;

    // The last year a placeholder date may carry: a pack or competition dated in or before it
    // repeats every month.
    static constexpr int d_RepeatingPlaceholderLastYear = 1991;
    // Repeating packs and competitions are active from the day after this one.
    static constexpr int d_RepeatingActivationYear = 2025;
    static constexpr int d_RepeatingActivationMonth = 8;
    static constexpr int d_RepeatingActivationDay = 4;

    // A list date: the text up to its first space, "dd-MM-yyyy" with "/" also taken as the
    // separator (two, two and four digits), at midnight. Anything else is refused with a warning.
    static std::optional<DateTime> ParseListDate(std::string_view dateText);
    static bool IsRepeatingPlaceholder(DateTime date);
    // False without a server date.
    static bool GetPastRepeatingChallengesActivationDate(const std::optional<DateTime>& serverDate);
    // This month's window of a repeating pack. |sortOrder| >= 100 gives a window of
    // sortOrder / 100 weeks (a negative one ends before it starts and is never current; logged
    // once per pack line); otherwise it ends on the first Tuesday of the next month. A placeholder
    // day the month lacks (29 February in a common year) becomes the month's last day. False
    // (outputs unchanged) without a server date.
    static bool RepeatingChallenge_CalcStartAndEndDates(DateTime placeholder, std::int32_t sortOrder,
                                                        const std::optional<DateTime>& serverDate,
                                                        DateTime& startDate, DateTime& endDate,
                                                        std::int32_t& sortOrderOut);
    // Start and end both inclusive.
    static bool IsRepeatingWindowCurrent(DateTime startDate, DateTime endDate, DateTime serverDate);
    // This month's window of a repeating competition: a one-day placeholder length runs to the
    // next month's first Tuesday, any other length is kept. False without a server date.
    static bool RepeatingCompetition_CalcStartAndEndDates(const std::optional<DateTime>& serverDate,
                                                          DateTime startPlaceholder, DateTime endPlaceholder,
                                                          DateTime& startDate, DateTime& endDate);
    // Nothing for a month outside 1-12.
    static std::optional<DateTime> GetDateOfFirstTuesdayInMonth(int month, int year);
    // "dd-MM-yyyy", as the new-content counters write a repeating window's end.
    static std::string FormatRepeatingEndDate(DateTime date);
    // Forgets which backward windows were logged (part of ResetClassState).
    static void ResetCalendarReports();

    // ---------------------------------------------------------------------------------------
    // Conversion tables
    // ---------------------------------------------------------------------------------------

    // Each game type's text (as profiles, trophies, the lobby's competition data and the tools'
    // options carry it) and badge; 8-ball's row stands for every value outside the table.
    struct GameTypeNames {
        EGameTypes m_GameType;
        const char* m_GameTypeStr;
        const char* m_BadgeTextureName;
    };
    static constexpr std::array<GameTypeNames, 5> d_GameTypeNames = {{
        {EGameTypes::e8Ball, "8Ball", "Badge_GameType_8Ball"},
        {EGameTypes::e8Ball_UPA, "8BallUPA", "Badge_GameType_8Ball_USA"},
        {EGameTypes::e8BallBattle, "Battle", "Badge_GameType_Battle"},
        {EGameTypes::e9Ball, "9Ball", "Badge_GameType_9Ball"},
        {EGameTypes::e10Ball, "10Ball", "Badge_GameType_10Ball"},
    }};
    // Exact and case-sensitive; nothing for any other text, which a command refuses.
    static std::optional<EGameTypes> FindGameType(std::string_view gameTypeStr);
    static std::string ConvertGameTypeToGameTypeStr(EGameTypes gameType);
    // Exact and case-sensitive; anything unknown is 8-ball.
    static EGameTypes ConvertGameTypeStrToGameType(std::string_view gameTypeStr);
    static std::string ConvertGameTypeToBadgeTextureName(EGameTypes gameType);
    static std::string ConvertGameTypeStrToBadgeTextureName(std::string_view gameTypeStr);
    static std::string ConvertRankToCPUOpponentName(int rank);
    static std::string ConvertTemplateNameToLocationTextureName(std::string_view templateName);
    static std::string ConvertTemplateNameToVenueName(std::string_view templateName);

    // The day venue from 08:00 to 19:59 local time.
    static bool IsDayTime(const std::tm& localTime);
    // The device's local clock now.
    static std::tm LocalTimeNow();
    // A challenge's stadium number as a template name: 1 or less picks the garage by the
    // device's local time; numbers past the last stadium give the last.
    static std::string GetStadiumTemplateName(int stadiumNumber);
    static std::string GetStadiumTemplateName(int stadiumNumber, const std::tm& localTime);

    static int GetBallSetIndex(EGameTypes gameType);
    static void SetBallSetIndex8Ball(int ballSetIndex);
    static void SetBallSetIndex9Ball(int ballSetIndex);

    static bool GetBreakCueAvailable();
    static bool GetBreakCueAvailableCPU(int rank);
    static EBreakingSide GetBreakingSide();
    static EBreakingSide GetBreakingSideCPU(int rank);
    static float GetBreakStrengthFrac(bool breakCueAvailable);
    static bool GetPairingGameSpecficBool();
    static std::string GetPairingGameSpecficString();
    static std::string ConvertBreakingSideToStr(EBreakingSide side);

    static std::string GetGameTypeStrFromCompetitionName(std::string_view competitionName);
    // "OnlineComp_" and the name without the game name and "_comp_"; a repeating competition's
    // name ("_rep_") also loses its last five characters. A name too short for either cut gives
    // what is left, never a cut past its end.
    static std::string GetCompetitionTextureName(std::string_view competitionName);

protected:
    void Awake() override;  // the creation step
    void Start() override;  // the mouse mode
    void OnApplicationPause(bool pausedFlag) override;
    void OnDestroy() override;

private:
    void CreationStep();
    void StartStep();

    static GlobalsGame* ms_Instance;
    static std::unique_ptr<GlobalsGameServices> ms_Services;

    bool m_ApplicationPausedFlag = false;
    bool m_NetworkPauseStatusFlag = false;
    Engine::EChainServerTypes m_NetworkPauseStateServerSentTo = Engine::EChainServerTypes::eGameServer;
};

}  // namespace zp
