// The match launch: the start record of each mode, its parking with the front end's context, the
// going-into-game sequence and the stand-alone start; and the way back from a match at start-up.
#include "frontend/controller/GUIController.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "input/TouchScreen.h"
#include "online/http/NetworkServerInfo.h"
#include "online/pairing/OnlineStartInfo_Friendly.h"
#include "platform/log/Log.h"
#include "profile/device/Stats.h"
#include "platform/prefs/PrefStore.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "profile/progress/Achievements.h"
#include "profile/textures/TextureCache.h"
#include "screens/framework/IScreenView.h"
#include "simulation/ai/GameAI.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/indicators/ActivityMarker.h"

#include <array>

namespace zp {

namespace {

using ChallengeInfo = GameController::MatchInfo::ChallengeInfoContainer;
using ETaskTypes = ChallengeInfo::ChallengeTaskTypes;
using EPlayerTypes = PoolPlayer::EPlayerTypes;
using EMatchModes = GameController::EMatchModes;

// The cast carries the number across unchanged, so the two enums must give each game type the same
// value. A type added to or moved in one enum alone would start the match with other rules and
// raise no error here.
GameAITypes::EGameTypes ToSimulation(GlobalsGame::EGameTypes eGameType) {
    return static_cast<GameAITypes::EGameTypes>(eGameType);
}

// Same rule as ToSimulation: the side's number passes through as it is, so both enums must number
// the sides alike.
PoolPlayer::PlayerInfo::EBreakingSide ToSeat(GlobalsGame::EBreakingSide eSide) {
    return static_cast<PoolPlayer::PlayerInfo::EBreakingSide>(eSide);
}

// Takes two numbers from the engine's shared generator, which moves on by two draws per call. With
// no generator the seed is value-initialised to zeros, so the match still starts but loses its
// variety.
RandomSimple::RandomSimpleSeed DrawSeed() {
    if (Engine::ms_Random == nullptr) {
        Log::Warning("frontend: no random generator: the match starts from the zero seed");
        return {};
    }
    // W first, then Z.
    const std::uint32_t seedW = Engine::ms_Random->GetNextUint();
    // The two draws stand in separate statements to fix their order; swapping them would give
    // another match from the same generator state.
    const std::uint32_t seedZ = Engine::ms_Random->GetNextUint();
    return {seedW, seedZ};
}

}  // namespace

// ---- Seats ----

PoolPlayer::PlayerInfo GUIController::MakeOwnSeat(int playerIndex, bool testSeat) const {
    // The rank is used twice: it is shown on the seat, and it picks the computer's abilities when
    // a smoke test plays the seat.
    const int rank = Engine::GetRank();
    const bool breakCue = GlobalsGame::GetBreakCueAvailable();
    // Both conditions are needed: the caller must allow the seat to be tested and a smoke test
    // must be running. Simple practice passes false, so its player stays human even during a test.
    const bool playedByComputer = testSeat && Engine::GetSmokeTestActive();
    // Name, rank, break cue and breaking side stay the device owner's even when the computer
    // plays. What changes is the player type and the abilities, which a human seat leaves at their
    // defaults.
    return PoolPlayer::PlayerInfo(Engine::GetPlayerName(), playerIndex, rank,
                                  playedByComputer ? EPlayerTypes::eCPU : EPlayerTypes::eHuman, false, true,
                                  GlobalsGame::GetBreakStrengthFrac(breakCue), breakCue,
                                  ToSeat(GlobalsGame::GetBreakingSide()),
                                  playedByComputer ? GameAI::GetCPUOpponentAbilityInfo(rank) : PoolPlayer::AbilityInfo());
}

// Two ranks come in: rank is what the seat carries, valuesRank is what the break strength, break
// cue, breaking side and abilities are looked up with. Most callers pass the same number twice;
// simple practice passes 0 and 1, so the seat reads rank 0 but plays as rank 1.
PoolPlayer::PlayerInfo GUIController::MakeCPUSeat(const std::string& name, int playerIndex, int rank, int valuesRank) {
    return PoolPlayer::PlayerInfo(name, playerIndex, rank, EPlayerTypes::eCPU, false, false,
                                  GameAI::GetCPUOpponentBreakStrengthFrac(valuesRank),
                                  GlobalsGame::GetBreakCueAvailableCPU(valuesRank),
                                  ToSeat(GlobalsGame::GetBreakingSideCPU(valuesRank)),
                                  GameAI::GetCPUOpponentAbilityInfo(valuesRank));
}

// ---- The start record ----

GlobalsGame::GameStartInfo GUIController::CalcGameStartInfo() {
    // Bound by reference, because this method also writes to the context: the host flag and the
    // last match's game type. It must therefore run before SaveGameStartInfoForGame, which saves
    // the context, or those values would miss the save.
    PersistentData& context = m_PersistentData;
    GlobalsGame::GameStartInfo info;
    // Stays empty in stand-alone mode, so that start leaves the game type remembered from the last
    // real match untouched.
    std::optional<GlobalsGame::EGameTypes> lastMatchGameType;
    // Set by the three online modes and read at the end, where it decides whether the seed is the
    // agreed one or a fresh draw.
    bool online = false;

    switch (context.m_FrontEndModeCurrent) {
        case EFrontEndGameModes::eSimplePractice: {
            // The arguments are positional, in the order the challenge case below fills from
            // members: start and break index 0, 7 chalks, 2 extra lives per frame and 2 current,
            // -1 for the clock time, 0 of 99 rounds completed, multiplier 0. The mask 0xFFFF has
            // its low sixteen bits set, the scores are empty, nothing is resumed and the break
            // flag is on.
            ChallengeInfo challenge("SimplePractice", ETaskTypes::eSimplePractice, Referee::EBallGroups::eOpenTable, 0,
                                    0, 7, 2, 2, -1, 0, 99, 0, std::string(), 0xFFFF, {}, false, true);
            // Simple practice runs as a challenge match, which is why it carries a ChallengeInfo.
            // The literals are first to 3 frames, no lag for the break, winner breaks, no
            // three-fouls or three-points rule, and -1 for the shot clock.
            info.m_MatchInfo = GameController::MatchInfo(EMatchModes::eSinglePlayerChallenge,
                                                         ToSimulation(m_SimplePractice_GameType), "Practice",
                                                         m_StadiumTemplateName, 3, false, true, false, false, -1,
                                                         std::move(challenge));
            info.m_PlayerInfoP1 = MakeOwnSeat(0, false);
            // Rank 0 on the seat, the rank-1 opponent's play.
            info.m_PlayerInfoP2 = MakeCPUSeat("Opponent", 1, 0, 1);
            lastMatchGameType = m_SimplePractice_GameType;
            break;
        }
        case EFrontEndGameModes::eSinglePlayerPractice:
            // The rules come from the options screen. The closing nullopt leaves the match without
            // a ChallengeInfo, as in the other modes that are not challenges.
            info.m_MatchInfo = GameController::MatchInfo(
                EMatchModes::eSinglePlayerAgainstCPU, ToSimulation(m_SinglePlayerGameType), "SinglePlayer",
                m_StadiumTemplateName, m_StdOptionsScreen_FirstToFrames, m_StdOptionsScreen_LagForBreakFlag,
                m_StdOptionsScreen_WinnerBreaksFlag, m_StdOptionsScreen_ThreeFoulsFlag,
                m_StdOptionsScreen_ThreePointsFlag, m_StdOptionsScreen_ShotClockTimeInSeconds, std::nullopt);
            info.m_PlayerInfoP1 = MakeOwnSeat(0, true);
            info.m_PlayerInfoP2 = MakeCPUSeat(m_SinglePlayerOppName, 1, m_SinglePlayerOppRank, m_SinglePlayerOppRank);
            lastMatchGameType = m_SinglePlayerGameType;
            break;
        case EFrontEndGameModes::eSinglePlayerChallenge:
        case EFrontEndGameModes::eSinglePlayerChampionship: {
            const bool championship = context.m_FrontEndModeCurrent == EFrontEndGameModes::eSinglePlayerChampionship;
            // Being loaded from save data is not enough to resume: outside a championship the task
            // must also be a CPU opponent or a ghost. For example, a loaded CPU challenge with
            // start index 1 begins with player 1, while another task type with the same loaded
            // data begins with player 0.
            const bool resumesSavePoint =
                m_ChallengeLoadedFromSaveDataFlag &&
                (championship || context.m_ChallengeTaskType == ETaskTypes::eCPUOpponent ||
                 context.m_ChallengeTaskType == ETaskTypes::eGhost);
            // The resume flag is also handed on, so the match can tell a real index 0 from one
            // that was replaced by 0. The bonus multiplier is cut to its low three bits: 5 stays
            // 5, but 9 becomes 1 and 8 becomes 0.
            ChallengeInfo challenge(
                context.m_ChallengePackDataName, context.m_ChallengeTaskType, m_ChallengeBallGroupForPlayer,
                resumesSavePoint ? m_ChallengePlayerToStartIndex : 0,
                resumesSavePoint ? m_ChallengePlayerWhoBrokeOffThisFrame : 0, m_ChallengeNumChalks,
                m_ChallengeNumExtraLivesPerFrame, m_ChallengeNumExtraLivesCurrent,
                m_ChallengeAgainstTheClockTimeInSeconds, context.m_ChallengeNumRoundsCompleted,
                context.m_ChallengePackNumRounds, context.m_ChallengeBonusMultiplier & 7,
                m_ChallengeBallPositionsString, m_ChallengeBallsActiveMask, m_ChallengePlayerScores, resumesSavePoint,
                m_ChallengeBreakFlag);
            // Title, venue and game type come from the challenge pack and not from the options
            // screen. The four rule flags are off and the shot clock is -1, so choices made for an
            // ordinary match do not leak into a challenge.
            info.m_MatchInfo = GameController::MatchInfo(
                EMatchModes::eSinglePlayerChallenge, ToSimulation(context.m_ChallengePackGameType),
                context.m_ChallengePackTitle, context.m_ChallengePackStadiumTemplateName, m_ChallengeOppFirstToFrames,
                false, false, false, false, -1, std::move(challenge));
            info.m_PlayerInfoP1 = MakeOwnSeat(0, true);
            info.m_PlayerInfoP2 =
                MakeCPUSeat(m_ChallengeOppName, 1, context.m_ChallengeOppRank, context.m_ChallengeOppRank);
            lastMatchGameType = context.m_ChallengePackGameType;
            break;
        }
        case EFrontEndGameModes::eMultiPlayerHandToHand: {
            info.m_MatchInfo = GameController::MatchInfo(
                EMatchModes::eMultiPlayerHandToHand, ToSimulation(m_MultiPlayer_HandToHand_GameType), std::string(),
                m_StadiumTemplateName, m_StdOptionsScreen_FirstToFrames, m_StdOptionsScreen_LagForBreakFlag,
                m_StdOptionsScreen_WinnerBreaksFlag, m_StdOptionsScreen_ThreeFoulsFlag,
                m_StdOptionsScreen_ThreePointsFlag, m_StdOptionsScreen_ShotClockTimeInSeconds, std::nullopt);
            info.m_PlayerInfoP1 = MakeOwnSeat(0, true);
            // The second player shares the device, so the break values are the first seat's.
            info.m_PlayerInfoP2 = MakeOwnSeat(1, true);
            // MakeOwnSeat filled this seat with the owner's name, so it has to be replaced or both
            // players would be called the same.
            info.m_PlayerInfoP2.SetPlayerName("Player 2");
            // The seat was built from the same profile as the first one, so achievements are
            // switched off for the guest.
            info.m_PlayerInfoP2.SetAchievementsAllowed(false);
            lastMatchGameType = m_MultiPlayer_HandToHand_GameType;
            break;
        }
        case EFrontEndGameModes::eOnlineCompetitions:
        case EFrontEndGameModes::eOnlineFriendly:
        case EFrontEndGameModes::eOnlineBuddy: {
            online = true;
            const bool competition = context.m_FrontEndModeCurrent == EFrontEndGameModes::eOnlineCompetitions;
            NetworkBase* pairingLink = Engine::GetChainServer();
            // A live pairing decides who hosts. Without one, the flag kept in the context is used,
            // so the role survives when the link is missing.
            const bool weHost = pairingLink != nullptr && pairingLink->GamePairingIsPaired()
                                    ? pairingLink->AreWeTheHost()
                                    : context.m_NetworkWeAreTheHostFlag;
            // Written back so that the context saved with this launch holds the role the seats
            // below were built from.
            context.m_NetworkWeAreTheHostFlag = weHost;
            GlobalsGame::EGameTypes eGameType = GlobalsGame::EGameTypes::eNone;
            if (competition) {
                // The competition's own start info joins the context with the competitions flow;
                // until then the options screen's choices and the chosen venue stand in.
                eGameType = context.m_OnlineCompetitionSelected_GameType;
                info.m_MatchInfo = GameController::MatchInfo(
                    EMatchModes::eOnlineCompetition, ToSimulation(eGameType), std::string(), m_StadiumTemplateName,
                    m_StdOptionsScreen_FirstToFrames, m_StdOptionsScreen_LagForBreakFlag,
                    m_StdOptionsScreen_WinnerBreaksFlag, m_StdOptionsScreen_ThreeFoulsFlag,
                    m_StdOptionsScreen_ThreePointsFlag, m_StdOptionsScreen_ShotClockTimeInSeconds, std::nullopt);
            } else {
                // Both devices read the same options: the host's own, the client's read from the
                // host's pairing name (a friendly game's are the fixed defaults on both).
                if (m_OnlineMatchStartInfo == nullptr) {
                    Log::Warning("frontend: online launch without a start info: the friendly defaults are used");
                    // Stored in the member and not in a local, so later readers of the start info
                    // see the same defaults this match was started with.
                    m_OnlineMatchStartInfo = std::make_unique<OnlineStartInfo_Friendly>();
                }
                const OnlineStartInfo_Pool& options = *m_OnlineMatchStartInfo;
                eGameType = options.GetGameType();
                // The venue falls back to the chosen stadium when the options name none. Winner
                // breaks is true for eWinner alone; any other choice of who breaks off gives
                // false.
                info.m_MatchInfo = GameController::MatchInfo(
                    EMatchModes::eOnlineFriendly, ToSimulation(eGameType), std::string(),
                    options.GetLocationName().value_or(m_StadiumTemplateName), options.GetFirstTo(),
                    options.GetLagForBreakActive(),
                    options.GetWhoBreaksOff() == OnlineStartInfo_Pool::EWhoBreaksOff::eWinner,
                    options.GetThreeFoulsRuleActive(), options.GetThreePointsRuleActive(),
                    options.GetShotClockTimeInSeconds(), std::nullopt);
            }

            // The host takes seat 0 and the client seat 1, on both devices. On the client this
            // gives ownIndex 1 and pairedIndex 0, so the two records name the same player in the
            // same seat although each device calls a different one its own.
            const int ownIndex = weHost ? 0 : 1;
            const int pairedIndex = weHost ? 1 : 0;
            PoolPlayer::PlayerInfo own = MakeOwnSeat(ownIndex, true);
            // The paired player's values as the pairing brought them (their own device builds its
            // seat from the same values, so both records agree).
            const bool pairedBreakCue = pairingLink != nullptr && pairingLink->GetGameSpecificBoolPairedPlayer();
            // Without a link the side is Left, the break cue is off, the rank is 0 and the name is
            // empty, so a seat can still be built.
            const std::string pairedSide =
                pairingLink != nullptr ? pairingLink->GetGameSpecificStringPairedPlayer() : std::string("Left");
            const int pairedRank = pairingLink != nullptr ? pairingLink->GetRankOfPairedPlayer() : 0;
            // The paired player is of the network type and starts with default abilities; they are
            // filled in further down if the player turns out to be a virtual client. The side
            // comparison is exact: anything but "Right", an empty text or "right" included, gives
            // Left.
            PoolPlayer::PlayerInfo paired(
                pairingLink != nullptr ? pairingLink->GetDisplayNameOfPairedPlayer() : std::string(), pairedIndex,
                pairedRank, EPlayerTypes::eNetwork, false, false, GlobalsGame::GetBreakStrengthFrac(pairedBreakCue),
                pairedBreakCue,
                pairedSide == "Right" ? PoolPlayer::PlayerInfo::EBreakingSide::Right
                                      : PoolPlayer::PlayerInfo::EBreakingSide::Left,
                PoolPlayer::AbilityInfo());
            // Reports the odd value and changes nothing, since the seat has already been given
            // Left.
            if (pairedSide != "Left" && pairedSide != "Right") {
                Log::Warning("frontend: the paired player's breaking side \"" + pairedSide + "\" is not one: Left");
            }
            // A virtual client has no device that plays for it, so the host of a competition gives
            // it a computer player's abilities. The null test must come before the call on the
            // link.
            if (competition && weHost && pairingLink != nullptr && pairingLink->GamePairingToVirtualNetworkClient()) {
                // Looked up by the rank the pairing delivered, the same way MakeCPUSeat does it
                // for a local opponent.
                const PoolPlayer::AbilityInfo abilities = GameAI::GetCPUOpponentAbilityInfo(paired.GetPlayerRank());
                paired.SetPlayerType(EPlayerTypes::eVirtualNetworkClient);
                // Percentages become fractions: 75 turns into 0.75. The cast comes before the
                // division so that the result keeps its decimals; the next three setters do the
                // same.
                paired.SetPlayerAbilityPottingFrac(static_cast<float>(abilities.GetPottingPercentage()) / 100.0f);
                paired.SetPlayerAbilityPositionalFrac(static_cast<float>(abilities.GetPositionPercentage()) / 100.0f);
                paired.SetPlayerAbilitySafetyFrac(static_cast<float>(abilities.GetSafetyPercentage()) / 100.0f);
                paired.SetPlayerAbilitySnookersFrac(static_cast<float>(abilities.GetSnookerPercentage()) / 100.0f);
            }
            // References, not copies: the bot flags set through them land in own and paired, and
            // the record takes its copies afterwards.
            PoolPlayer::PlayerInfo& seat0 = weHost ? own : paired;
            PoolPlayer::PlayerInfo& seat1 = weHost ? paired : own;
            // On a competition's client the own seat is seat 1, so that one carries the smoke-test
            // flag while the host's seat is cleared.
            if (competition && !weHost) {
                seat0.SetNetworkBot(false);
                seat1.SetNetworkBot(Engine::GetSmokeTestActive());
            } else {
                seat0.SetNetworkBot(Engine::GetSmokeTestActiveAndWeAreANetworkBot());
                seat1.SetNetworkBot(false);
            }
            // Copied last, since a change made to either seat after this point would not reach the
            // record.
            info.m_PlayerInfoP1 = seat0;
            info.m_PlayerInfoP2 = seat1;
            lastMatchGameType = eGameType;
            break;
        }
        case EFrontEndGameModes::eStandAlone:
            // No match and no seats: the record carries only the settings and the seed.
            break;
    }

    // The guard keeps the stand-alone start from overwriting the remembered type.
    if (lastMatchGameType) {
        context.m_LastMatch_GameType = *lastMatchGameType;
    }
    // Both devices of an online match start from the seed agreed during pairing: it is what keeps
    // their two simulations equal.
    info.m_RandomSeed = online ? m_OnlinePairingController.GetRandomSeedSyncedToBothPeers() : DrawSeed();
    info.m_SettingsInfo = GameController::SettingsInfo();
    // Clears the result of the match before, so an earlier win cannot be taken for this one's. It
    // also means that building the record has side effects and should be done once per launch.
    m_WeWonMatchFlag = false;
    return info;
}

// Parks the two things a match needs: the encoded start record in the engine, then the front end's
// context. It returns true if both worked. The statistics event goes out first, so it also counts
// launches that fail here.
bool GUIController::SaveGameStartInfoForGame(const GlobalsGame::GameStartInfo& gameStartInfo) {
    SendMatchStats("Match-Started1");
    if (!gameStartInfo.StoreInEngine()) {
        // No record at all rather than a stale one from the match before.
        Engine::ms_GameStartInfoData.reset();
        Log::Error("frontend: the start record could not be encoded");
        return false;
    }
    // If this save fails, the start record already stored stays in the engine; the false result is
    // what tells GoingIntoGameEntry that the launch must stop.
    return GUIController_PersistentData_Save();
}

// ---- Going into the game ----

void GUIController::GoingIntoGameEntry() {
    // Starts the darkening whose end ProcessGoingIntoGame waits for before it releases the front
    // end.
    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->Trigger(1.0f, 0.7f, 0);
    }
    if (Engine::ms_TouchScreen != nullptr) {
        Engine::ms_TouchScreen->TouchCameraRemoveAll();
    }
    m_GameStartInfo = CalcGameStartInfo();
    // A failure is just remembered here. ProcessGoingIntoGame picks it up on its first pass,
    // undoes the darkening and shows the message.
    m_GoingIntoGameLaunchFailed = !SaveGameStartInfoForGame(m_GameStartInfo);
}

// Tells a failed launch which menu to return to. The switch has no default, which lets a compiler
// point out a mode that was added but not listed; whatever does not return inside it ends at the
// main menu.
GUIController::EStates GUIController::GetMenuStateOfMode(EFrontEndGameModes eMode) {
    switch (eMode) {
        case EFrontEndGameModes::eSinglePlayerPractice:
        case EFrontEndGameModes::eSinglePlayerChallenge:
        case EFrontEndGameModes::eSinglePlayerChampionship: return EStates::eSinglePlayer_MainMenu;
        case EFrontEndGameModes::eMultiPlayerHandToHand: return EStates::eMultiPlayer_MainMenu;
        case EFrontEndGameModes::eOnlineCompetitions:
        case EFrontEndGameModes::eOnlineFriendly:
        case EFrontEndGameModes::eOnlineBuddy: return EStates::eOnline_MainMenu;
        case EFrontEndGameModes::eStandAlone:
        case EFrontEndGameModes::eSimplePractice: break;
    }
    return EStates::eMainMenu;
}

// Called repeatedly while the state lasts, with the sub-state as its memory. The first stage waits
// out a short delay and starts the fades; the second waits for them, gives up the front end's
// assets and loads the game scene.
void GUIController::ProcessGoingIntoGame() {
    const float now = Engine::ms_TimeUpdateStartTime;
    if (m_eSubStateCurrent == ESubStates::eNone) {
        if (m_GoingIntoGameLaunchFailed) {
            // Without its start record the match cannot start: back to the mode's menu after OK.
            m_GoingIntoGameLaunchFailed = false;
            // GoingIntoGameEntry darkened the screen before it knew of the failure, so the
            // darkening is ended here or the message and the menu would stay dark.
            if (Engine::ms_ScreenDarkener != nullptr) {
                Engine::ms_ScreenDarkener->End(0.4f, true);
            }
            // The mode is still the one that was being launched, so players return to the menu
            // they came from.
            const EStates eMenu = GetMenuStateOfMode(m_PersistentData.m_FrontEndModeCurrent);
            Log::Info(std::string("frontend: the launch stops: back to ") + GetStateName(eMenu));
            StatePopUpStdOKTrigger("ERROR!##The match could not be started", EMessageBoxSizes::eAutoSize, eMenu);
            return;
        }
        if (now > m_StateStartTime + d_GoingIntoGameReleaseDelayInSeconds) {
            // The limit counts from now and not from the start of the state, so the release delay
            // does not eat into the time allowed for the fade.
            m_GoingIntoGameFadeFinshedTimeoutTime = now + d_GoingIntoGameFadeTimeoutInSeconds;
            FrontEndAmbience_StartFadeToStop();
            TurnMainPanelOnOff(false);
            if (ParticleEffectHandler* effects = Engine::GetParticleEffectHandlerScene()) {
                effects->Release();
            }
            if (Engine::ms_ActivityMarker != nullptr) {
                Engine::ms_ActivityMarker->Enable(true, ActivityMarker::EBackgroundClearModes::eLeaveAsIs, false);
            }
            // Moves later calls to the second stage, so the fade and the releases above are
            // started once.
            SetSubState(ESubStates::eGoingIntoGame_WaitingForFadeToFinish, false);
        }
        return;
    }
    if (m_eSubStateCurrent != ESubStates::eGoingIntoGame_WaitingForFadeToFinish) {
        return;
    }
    // A missing darkener or music player counts as finished, otherwise a build without one would
    // sit here until the timeout. Both the picture and the music on channel 0 must be done.
    const bool fadeDone = (Engine::ms_ScreenDarkener == nullptr || Engine::ms_ScreenDarkener->HasFadeFinished()) &&
                          (Engine::ms_MusicAnd2DSFX == nullptr || !Engine::ms_MusicAnd2DSFX->IsMusicFading(0));
    // Keeps a fade that does not report its end from blocking the launch: past the limit the
    // loading goes ahead anyway.
    const bool timedOut = now > m_GoingIntoGameFadeFinshedTimeoutTime;
    if (!fadeDone && !timedOut) {
        return;
    }
    Log::Info(fadeDone ? "frontend: the fade has finished: loading the game"
                       : "frontend: the fade wait timed out: loading the game");
    // After a timeout the ambience may still be fading, so it is stopped outright before the
    // assets go.
    FrontEndAmbience_Stop();
    if (ObjectPool* pool = Engine::GetObjectPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (MeshPool* pool = Engine::GetMeshPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (MaterialPool* pool = Engine::GetMaterialPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (TextureCache* cache = Engine::GetTextureCacheScene()) {
        cache->ReleaseAssetInstances();
    }
    // The lobby connection is dropped when a chain server carries the match. The chain server's
    // pointer stays set, and on the way back ProcessStartingUp_ReturnFromMatch reads it to know
    // that a reconnect is due.
    if (Engine::ms_NetworkZanthChainServerActive != nullptr && Engine::ms_NetworkBase != nullptr) {
        // The match runs over the chain server. Stopping the lobby service comes with the lobby's
        // request layer.
        Engine::ms_NetworkBase->Disconnect(NetworkBase::EDisconnectReasons::eDisconnectSwappingToChainServer,
                                           "SwappingToChainServer");
    }
    for (const auto& [screenName, screen] : ms_MenuScreensNameToIScreenViewTable) {
        (void)screenName;
        // The screens hold asset instances of their own besides those in the pools, so they are
        // asked to let go before the scene changes.
        screen->ReleaseAssetInstancesFromScreen();
    }
    // This controller goes with the front-end scene.
    Engine::SmokeTests_ReleaseFrontEndReferences();
    // The marker left the background as it was while the menus were fading. With their assets
    // released it now clears to a solid colour.
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(true, ActivityMarker::EBackgroundClearModes::eSolidColor, false);
    }
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->Release(m_FrontEndSpecificAudio);
    }
    if (Engine::ms_Achievements != nullptr) {
        Engine::ms_Achievements->Release();
    }
    if (Engine* engine = Engine::GetInstance()) {
        engine->Scene_Load(std::string(Engine::d_GameSceneName));
    } else {
        Log::Warning("frontend: no root object: the game scene cannot be loaded");
    }
    // Set even when no root object was found. Leaving the state ends the calls to this method, so
    // the releases above do not run a second time.
    SetState(EStates::eGoingIntoGame_LoadingGameScene, true);
}

// Starts the game without the menus: a fresh context, a record holding settings and a seed, then
// straight to the game state.
void GUIController::ProcessGameStartupStandalone() {
    // This path skips the start-up tick, where a context is otherwise made.
    m_PersistentData = PersistentData();
    // Must follow the reset above, which would wipe it, and precede CalcGameStartInfo, which
    // switches on it.
    m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eStandAlone;
    m_GameStartInfo = CalcGameStartInfo();
    // A failure is logged and the game state is entered all the same, unlike a launch from the
    // menus, which turns back.
    if (!SaveGameStartInfoForGame(m_GameStartInfo)) {
        Log::Error("frontend: the stand-alone start could not park its records");
    }
    SetState(EStates::eGame, true);
}

// ---- The way back ----

void GUIController::ProcessStartingUp_ReturnFromMatch() {
    Log::Info("frontend: back from a match");
    // A store that cannot be written costs a warning and does not hold up the return.
    if (!Engine::GetPrefStore().Save()) {
        Log::Warning("frontend: the preference store could not be written: " + Engine::GetPrefStore().LastError());
    }
    Engine::SmokeTests_RestoreFrontEndReferences(this);
    (void)GUIController_PersistentData_Restore();
    // Comes after the restore because the brightness is read from the restored context; done
    // earlier it would use the value of a new one.
    SetTintColours(m_BGTintColour, m_PersistentData.m_BGBrightenFrac, 1.0f, m_PopupBGColour);
    // After a chain-server match the result has to wait for the reconnect, so the method leaves
    // here and the return record stays unread in the engine until
    // ProcessWaitingForGameServerReconnect has it applied.
    if (Engine::ms_NetworkZanthChainServerActive != nullptr) {
        SetState(EStates::eWaitingForGameServerReconnectReturningToFrontEnd, true);
        return;
    }
    ApplyReturnFromGameInfo();
}

// Takes the bytes the match left in the engine, decodes them and hands the return code and its
// data to GameOver. Missing bytes and bytes that do not decode end the same way, as a quit without
// data, so GameOver is called in every case.
void GUIController::ApplyReturnFromGameInfo() {
    // Consumed once, whatever it holds.
    std::optional<std::vector<std::uint8_t>> bytes = std::move(Engine::ms_ReturnFromGameInfoData);
    // Needed in addition to the move: an optional that has been moved from still counts as holding
    // a value. ReconnectFailedApplyResultOffline tests it to see whether a result is left to
    // apply.
    Engine::ms_ReturnFromGameInfoData.reset();
    std::optional<GlobalsGame::ReturnFromGameInfo> record;
    if (bytes) {
        record = DecodeRecord<GlobalsGame::ReturnFromGameInfo>(*bytes);
    }
    if (!record) {
        // Nothing to apply: the match's result is unknown, so it counts as a match that ended
        // without one (no data).
        Log::Warning("frontend: the return record could not be read: the match counts as quit");
        record = GlobalsGame::ReturnFromGameInfo(GameController::EGameEndedReturnCodes::eQuitButton, std::nullopt);
    }
    GameOver(record->m_ReturningToFrontReturnCode, record->m_ReturningToFrontKeyValueData);
}

// The reconnect to the game server after a match the chain server carried. The result is applied
// once the online status is set again; when the reconnect fails, what the match earned offline
// (experience, trophies, statistics) is applied at once and its lobby reports stay queued for the
// next connection, so nothing of the match is lost.
void GUIController::ProcessWaitingForGameServerReconnect() {
    using EStatus = NetworkBase::EServerRequestStatus;
    // Both pointers may be null. A step that lacks the one it needs makes no progress and ends
    // through its timeout.
    NetworkLobby* lobby = Engine::ms_NetworkLobby;
    NetworkBase* link = Engine::ms_NetworkBase;
    const bool timedOut = Engine::ms_TimeUpdateStartTime > m_TimeoutTime;
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone:
            m_ChainServerDisconnectWhenAllMessagesSentFlag = false;
            // The lobby's answer tells whether a start was possible at all; the connection itself
            // is awaited in the next sub-state.
            if (lobby != nullptr && lobby->StartLobbyServiceAndGameServer()) {
                Log::Info("frontend: reconnecting to the game server");
                SubStatePopUpStdTrigger("Connecting to server...", EMessageBoxSizes::eSmall5Lines,
                                        ESubStates::eConnectingToServer_Reconnect_WaitingToConnect);
            } else {
                Log::Info("frontend: the reconnect failed: no internet connection");
                // Applied before the message goes up, so the result does not depend on the player
                // pressing OK. The other failure paths keep the same order.
                ReconnectFailedApplyResultOffline();
                SubStatePopUpStdOKTrigger("No internet connection!", EMessageBoxSizes::eSmall5Lines,
                                          ESubStates::eConnectingToServer_Reconnect_NoInternetMessageOn);
            }
            break;

        case ESubStates::eConnectingToServer_Reconnect_WaitingToConnect:
            // The timeout is tested first, so a connection that completes just after the limit
            // still counts as timed out. The two waiting steps below do it likewise.
            if (timedOut) {
                ReconnectTimeout("ERROR!##Connection timed out trying to connect to server", "Timeout-Reconnect");
            } else if (link != nullptr &&
                       link->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption) {
                // Reached once the link is fully connected with encryption. Missing server info is
                // treated like a server that is not online.
                if (Engine::ms_NetworkServerInfo != nullptr &&
                    Engine::ms_NetworkServerInfo->IsServerOnline(Engine::GetPlayerName(), Engine::GetOnlineUniqueID())) {
                    // The server takes this without a credential only for the result of a match its
                    // chain server has just carried.
                    if (lobby != nullptr) {
                        lobby->SendUserInfo(NetworkLobby::d_ProductName, Engine::GetOnlineUniqueID(), Engine::GetRank());
                    }
                    SetSubState(ESubStates::eConnectingToServer_Reconnect_WaitingForInitialConnectDataResponse, false);
                } else {
                    Log::Info("frontend: the reconnect failed: the server is in maintenance");
                    DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNetworkError, "ServerMaintainence");
                    // The "Connecting to server..." message is still open and has to go before the
                    // one with the OK button takes its place.
                    SubStatePopupForceClose();
                    ReconnectFailedApplyResultOffline();
                    SubStatePopUpStdOKTrigger("Server maintainence\n\nPlease try again later",
                                              EMessageBoxSizes::eAutoSize,
                                              ESubStates::eConnectingToServer_Reconnect_ServerMaintainenceMessageOn);
                }
            }
            break;

        case ESubStates::eConnectingToServer_Reconnect_WaitingForInitialConnectDataResponse:
            if (timedOut) {
                ReconnectTimeout("ERROR!##Connection timed out trying to connect",
                                 "Timeout-Reconnect-WaitingForInitialConnectResponse");
            } else if (lobby != nullptr && ProcessGameServerConnected(false)) {
                // A request still under way matches neither status tested here, so the sub-state
                // simply stays and asks again on the next call.
                if (lobby->SendUserInfoGetStatus() == EStatus::eSuccess) {
                    if (link != nullptr) {
                        link->OnlineStatusSet(Engine::GetOnlineUniqueID(), Engine::GetPlayerName(), Engine::GetRank(),
                                              "NoComp");
                    }
                    SetSubState(ESubStates::eConnectingToServer_Reconnect_ExistingUserWaitingForOnlineStatusToBeSet,
                                false);
                } else if (lobby->SendUserInfoGetStatus() == EStatus::eFailure) {
                    // One refusal says nothing sure about the identity: it is kept.
                    Log::Info("frontend: the reconnect failed: the server refused the user info; the identity is kept");
                    if (Engine::ms_ActivityMarker != nullptr) {
                        Engine::ms_ActivityMarker->Enable(false, ActivityMarker::EBackgroundClearModes::eDontClear,
                                                          false);
                    }
                    SubStatePopupForceClose();
                    ReconnectFailedApplyResultOffline();
                    SubStatePopUpStdOKTrigger("ERROR!##Could not check your Online ID##Please try again later",
                                              EMessageBoxSizes::eAutoSize,
                                              ESubStates::eConnectingToServer_Reconnect_AccountCorruptedMessageOn);
                    // The arrays are matched by position: "Problem" goes with "Online ID check
                    // failed" and "Reason" with "SendUserInfo Failed".
                    if (Engine::ms_Stats != nullptr) {
                        const std::array<std::string, 2> keys{"Problem", "Reason"};
                        const std::array<std::string, 2> values{"Online ID check failed", "SendUserInfo Failed"};
                        (void)Engine::ms_Stats->RecordEvent("ERROR", keys, values);
                    }
                }
            }
            break;

        case ESubStates::eConnectingToServer_Reconnect_ExistingUserWaitingForOnlineStatusToBeSet:
            // A status request that fails has no branch of its own; it ends here too, where the
            // result is applied offline.
            if (timedOut) {
                ReconnectTimeout("ERROR!##Connection timed out trying to connect",
                                 "Timeout-Reconnect_ExistingUserWaitingForOnlineStatusToBeSet");
            } else if (ProcessGameServerConnected(false) && link != nullptr &&
                       link->OnlineStatusSetGetStatus() == EStatus::eSuccess) {
                Log::Info("frontend: reconnected: the result is applied");
                SubStatePopupForceClose();
                // The record is still in the engine, since the steps on this path have not read
                // it. This is the point the whole reconnect was waiting for.
                ApplyReturnFromGameInfo();
            }
            break;

        case ESubStates::eConnectingToServer_Reconnect_NoInternetMessageOn:
            // A popup that has gone without its OK counts as confirmed, otherwise the state would
            // have no way out.
            if (SubStatePopupStdOkHasBeenPressed() || !SubStatePopUpActive()) {
                // Drops the handle so that it no longer refers to the message just dismissed.
                m_SubStatePopupHandle = -1;
                // The chain server's match is over and no reconnect will come back for it.
                Engine::ms_NetworkZanthChainServerActive.reset();
                SetState(EStates::eMainMenu, true);
            }
            break;

        // Three failures share one exit. After a timeout or maintenance the link was already
        // disconnected before the message; after a refused user info this is where it is closed.
        case ESubStates::eConnectingToServer_Reconnect_TimeoutMessageOn:
        case ESubStates::eConnectingToServer_Reconnect_ServerMaintainenceMessageOn:
        case ESubStates::eConnectingToServer_Reconnect_AccountCorruptedMessageOn:
            if (SubStatePopupStdOkHasBeenPressed() || !SubStatePopUpActive()) {
                m_SubStatePopupHandle = -1;
                // The reason text is built from the sub-state's name, so it must be put together
                // before SetState moves on.
                DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNetworkError,
                                         std::string("ConnectitionToServer-Error-SubState-") +
                                             GetSubStateName(m_eSubStateCurrent));
                // While this pointer is set, a return from a match is taken for one that needs a
                // reconnect, so it is cleared before the main menu.
                Engine::ms_NetworkZanthChainServerActive.reset();
                SetState(EStates::eMainMenu, true);
            }
            break;

        default: break;
    }
}

// Common end of the three waiting steps. The link is closed first, then the waiting message, then
// the result is applied offline, and the OK message comes last because it also selects the next
// sub-state.
void GUIController::ReconnectTimeout(const std::string& message, const std::string& reasonMsg) {
    Log::Info("frontend: the reconnect timed out (" + reasonMsg + ")");
    DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, reasonMsg);
    SubStatePopupForceClose();
    ReconnectFailedApplyResultOffline();
    SubStatePopUpStdOKTrigger(message, EMessageBoxSizes::eSmall5Lines,
                              ESubStates::eConnectingToServer_Reconnect_TimeoutMessageOn);
}

void GUIController::ReconnectFailedApplyResultOffline() {
    // Without this test a result that was already consumed would reach ApplyReturnFromGameInfo as
    // missing and be counted as a quit match on top of the real one.
    if (!Engine::ms_ReturnFromGameInfoData) {
        return;
    }
    Log::Info("frontend: the result is applied offline");
    // Raised just for the duration of the call, so that GameOver runs with it set; left on, it
    // would mark the next match's result as offline too.
    m_GameOverAppliedOffline = true;
    ApplyReturnFromGameInfo();
    m_GameOverAppliedOffline = false;
}

}  // namespace zp
