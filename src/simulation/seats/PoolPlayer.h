// One seat of a match: the player's start record (name, rank, kind of seat, abilities, break
// strength) and, for a seat played by the computer, the start of its shot search at each visit
// and the pacing of its strike so that it looks like a person's. It also paces the replay of a
// remote player's strike and hands the human's chalk button on. Two per match, owned by the
// match controller; the head-up display and the computer opponent are reached through the
// small links below, so the seat depends on neither.
#pragma once

#include "platform/math/Vector3.h"
#include "simulation/physics/GameAITypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zp {

class ByteReader;
class ByteWriter;

class PoolPlayer {
public:
    enum class EPlayerTypes : std::int32_t {
        eHuman = 0,
        eCPU = 1,
        // A remote person in an online match.
        eNetwork = 2,
        // A computer opponent that the lobby pairs with the player and the game presents as an
        // online player.
        eVirtualNetworkClient = 3,
    };

    // The four ability percentages of a computer opponent, in this order.
    class AbilityInfo {
    public:
        AbilityInfo() = default;
        AbilityInfo(int pottingPercentage, int positionPercentage, int safetyPercentage,
                    int snookerPercentage)
            : m_PottingPercentage(pottingPercentage),
              m_PositionPercentage(positionPercentage),
              m_SafetyPercentage(safetyPercentage),
              m_SnookerPercentage(snookerPercentage) {}

        int GetPottingPercentage() const { return m_PottingPercentage; }
        void SetPottingPercentage(int value) { m_PottingPercentage = value; }
        int GetPositionPercentage() const { return m_PositionPercentage; }
        void SetPositionPercentage(int value) { m_PositionPercentage = value; }
        int GetSafetyPercentage() const { return m_SafetyPercentage; }
        void SetSafetyPercentage(int value) { m_SafetyPercentage = value; }
        int GetSnookerPercentage() const { return m_SnookerPercentage; }
        void SetSnookerPercentage(int value) { m_SnookerPercentage = value; }

        bool operator==(const AbilityInfo&) const = default;

    private:
        std::int32_t m_PottingPercentage = 0;
        std::int32_t m_PositionPercentage = 0;
        std::int32_t m_SafetyPercentage = 0;
        std::int32_t m_SnookerPercentage = 0;
    };

    // The record of one seat. It travels inside the match start record, so its fields, in this
    // order, are part of that record's byte layout (WriteRecord / ReadRecord below).
    class PlayerInfo {
    public:
        enum class EBreakingSide : std::int32_t {
            Left = 0,
            Right = 1,
        };

        // How a display name is formatted when a record is built (the name builder's rule:
        // three words with a lower-case third become two). The root object installs its own
        // formatter at start-up; until then names are kept as given.
        using NameFormatter = std::function<std::string(const std::string&)>;
        static void SetNameFormatter(NameFormatter formatter);

        static constexpr int d_MinRank = 0;
        static constexpr int d_MaxRank = 9;

        // An empty record (a human seat with full abilities), as a record reader fills it.
        PlayerInfo() = default;
        // The rank is clamped to 0..9. Seats played by the computer take their abilities from
        // abilityInfo (percentages / 100); a human or remote seat has every ability at 1 and
        // abilityInfo is not read.
        PlayerInfo(const std::string& playerName, int playerIndex, int playerRank, EPlayerTypes playerType,
                   bool networkBot, bool allowAchievements, float breakStrengthFrac, bool breakCueAvailable,
                   EBreakingSide eBreakingSide, const AbilityInfo& abilityInfo);

        const std::string& GetPlayerName() const { return m_PlayerName; }
        void SetPlayerName(std::string playerName) { m_PlayerName = std::move(playerName); }
        int GetPlayerIndex() const { return m_PlayerIndex; }
        void SetPlayerIndex(int playerIndex) { m_PlayerIndex = playerIndex; }
        int GetPlayerRank() const { return m_PlayerRank; }
        void SetPlayerRank(int playerRank) { m_PlayerRank = playerRank; }
        float GetPlayerAbilityPottingFrac() const { return m_PlayerAbilityPottingFrac; }
        void SetPlayerAbilityPottingFrac(float frac) { m_PlayerAbilityPottingFrac = frac; }
        float GetPlayerAbilityPositionalFrac() const { return m_PlayerAbilityPositionalFrac; }
        void SetPlayerAbilityPositionalFrac(float frac) { m_PlayerAbilityPositionalFrac = frac; }
        float GetPlayerAbilitySafetyFrac() const { return m_PlayerAbilitySafetyFrac; }
        void SetPlayerAbilitySafetyFrac(float frac) { m_PlayerAbilitySafetyFrac = frac; }
        float GetPlayerAbilitySnookersFrac() const { return m_PlayerAbilitySnookersFrac; }
        void SetPlayerAbilitySnookersFrac(float frac) { m_PlayerAbilitySnookersFrac = frac; }
        float GetBreakStrengthFrac() const { return m_BreakStrengthFrac; }
        void SetBreakStrengthFrac(float frac) { m_BreakStrengthFrac = frac; }
        bool GetBreakCueAvailable() const { return m_BreakCueAvailable; }
        void SetBreakCueAvailable(bool available) { m_BreakCueAvailable = available; }
        EPlayerTypes GetPlayerType() const { return m_PlayerType; }
        void SetPlayerType(EPlayerTypes playerType) { m_PlayerType = playerType; }
        bool GetNetworkBot() const { return m_NetworkBot; }
        void SetNetworkBot(bool networkBot) { m_NetworkBot = networkBot; }
        // Carried in the record for the front end; the match itself does not read it.
        bool GetAchievementsAllowed() const { return m_AchievementsAllowed; }
        void SetAchievementsAllowed(bool allowed) { m_AchievementsAllowed = allowed; }
        EBreakingSide GetBreakingSide() const { return m_BreakingSide; }
        void SetBreakingSide(EBreakingSide side) { m_BreakingSide = side; }

    private:
        friend void WriteRecord(ByteWriter& writer, const PlayerInfo& info);
        friend void ReadRecord(ByteReader& reader, std::uint32_t version, PlayerInfo& info);

        std::string m_PlayerName;
        std::int32_t m_PlayerIndex = 0;
        std::int32_t m_PlayerRank = 0;
        float m_PlayerAbilityPottingFrac = 1.0f;
        float m_PlayerAbilityPositionalFrac = 1.0f;
        float m_PlayerAbilitySafetyFrac = 1.0f;
        float m_PlayerAbilitySnookersFrac = 1.0f;
        float m_BreakStrengthFrac = 1.0f;
        bool m_BreakCueAvailable = false;
        EPlayerTypes m_PlayerType = EPlayerTypes::eHuman;
        bool m_NetworkBot = false;
        bool m_AchievementsAllowed = false;
        EBreakingSide m_BreakingSide = EBreakingSide::Left;
    };

    // The computer opponent's shot search, as a seat drives it. The match's computer opponent
    // implements it; a seat without one never searches and is ready as soon as its pause ends.
    class IShotSearch {
    public:
        virtual ~IShotSearch() = default;
        virtual void ShotSelectAI_Initialise(GameAITypes::EShotSelectAITypes eAIShotSelectType,
                                             int cueBallHandle, int objectBallHandle,
                                             const PlayerInfo& playerInfo, bool quickSpinSnookerEscapeFlag,
                                             bool goldChalkSnookerEscape, bool giveItBackAvailable) = 0;
        virtual bool ShotSelectAI_IsActive() const = 0;
        // One step of the search (called once per frame while it is active).
        virtual void ShotSelectAI_Process() = 0;
        // The mode the last search was started in.
        virtual GameAITypes::EShotSelectAITypes ShotSelectAI_GetMode_LastShot() const = 0;
        virtual float ShotSelectAI_GetBestPower() const = 0;
        virtual void ShotSelectAI_GetBestCueBallHitPos(float& cueBallHitPosXFrac,
                                                       float& cueBallHitPosYFrac) const = 0;
    };

    // Reads and clears the head-up display's one-shot "ChalkButton" entry; nullopt when absent.
    using ChalkCommandReader = std::function<std::optional<std::string>()>;
    // One draw in [0, 1] from the engine's shared generator (the virtual client's thinking time).
    using SharedRandomDraw = std::function<float()>;
    // The game time at the start of the current frame, in seconds.
    using FrameClock = std::function<float()>;

    static constexpr float d_AIReadyToShootDelayInSeconds = 0.6f;
    // From readiness to the first tap, and from a remote strike's arrival to its first tap.
    static constexpr float d_FirstTapDelayInSeconds = 1.0f;

    // Any link may be empty: without a search the seat never searches, without a chalk reader
    // a human seat has no chalk message, without a generator the virtual client's pause is the
    // shortest of its range. Without a clock the seat reads the engine's game time.
    PoolPlayer(IShotSearch* poolAI, ChalkCommandReader readChalkCommand, SharedRandomDraw sharedRandomDraw,
               FrameClock frameClock = {});
    PoolPlayer(const PoolPlayer&) = delete;
    PoolPlayer& operator=(const PoolPlayer&) = delete;

    // Binds the seat's record, which stays the caller's (the match's start record) and must
    // outlive the seat; the seat reads and shares it, never copies it.
    void InitOnLevelLoad(PlayerInfo& playerInfo);
    // Records the game type (the index is not kept).
    void StartMatch(int playerIndex, GameAITypes::EGameTypes eGameType);
    void Release() {}
    void Pause(bool pauseOnOff) { (void)pauseOnOff; }
    void Reset() {}
    void StartFrame() {}
    void PlayerWaitingForTurn() {}

    // A visit begins: notes the frame time and draws a new pause when the computer next asks.
    void PlayerToTheTable();
    // The shot being set up (the pocket and aim point are not kept).
    void SetBallAndPocket(int cueBallHandle, int objectBallHandle, GameAITypes::EPockets pocketToPotBallIn,
                          const Vector3& aimPointBH, GameAITypes::EAutoAimTypes eAutoAimType);
    // Once per shot after the aim is set up: a seat played by the computer starts its search.
    void StartNextBall(bool breakShot, bool lagging, bool quickSpinFirstFlag, bool goldChalkShot,
                       bool giveItBackAvailable);
    // A human spent a golden chalk for the computer to find a snooker escape.
    void SnookerEscapeForHumanTrigger(bool quickSpinFirstFlag);

    bool IsHuman() const { return Type() == EPlayerTypes::eHuman; }
    bool IsCPU() const { return Type() == EPlayerTypes::eCPU; }
    bool IsNetwork() const { return Type() == EPlayerTypes::eNetwork; }
    bool IsNetworkOrVirtualNetwork() const {
        return Type() == EPlayerTypes::eNetwork || Type() == EPlayerTypes::eVirtualNetworkClient;
    }
    bool IsVirtualNetworkClient() const { return Type() == EPlayerTypes::eVirtualNetworkClient; }
    // The seats the computer plays.
    bool IsCPUOrVirtualNetworkClient() const {
        return Type() == EPlayerTypes::eCPU || Type() == EPlayerTypes::eVirtualNetworkClient;
    }
    bool IsNetworkBot() const { return m_PlayerInfo->GetNetworkBot(); }

    float AbilityPottingFrac() const { return m_PlayerInfo->GetPlayerAbilityPottingFrac(); }
    float AbilitySafetyFrac() const { return m_PlayerInfo->GetPlayerAbilitySafetyFrac(); }
    float AbilitySnookersFrac() const { return m_PlayerInfo->GetPlayerAbilitySnookersFrac(); }
    float AbilityPottingFracInv() const { return 1.0f - m_PlayerInfo->GetPlayerAbilityPottingFrac(); }
    float AbilityPositionFracInv() const { return 1.0f - m_PlayerInfo->GetPlayerAbilityPositionalFrac(); }
    float BreakStrengthFrac() const { return m_PlayerInfo->GetBreakStrengthFrac(); }
    int Index() const { return m_PlayerInfo->GetPlayerIndex(); }
    PlayerInfo::EBreakingSide BreakingSide() const { return m_PlayerInfo->GetBreakingSide(); }
    const std::string& GetPlayerName() const { return m_PlayerInfo->GetPlayerName(); }
    int GetPlayerRank() const { return m_PlayerInfo->GetPlayerRank(); }
    bool GetBreakCueAvailable() const { return m_PlayerInfo->GetBreakCueAvailable(); }
    const PlayerInfo& GetPlayerInfo() const { return *m_PlayerInfo; }
    GameAITypes::EGameTypes GetGameType() const { return m_eGameType; }

    // A human seat reads and clears the display's "ChalkButton" entry ("Free", "Gold", or "Buy"
    // and a coin count); every other seat answers nullopt and leaves the entry alone.
    std::optional<std::string> GetChalkMessage();

    // Computer strike pacing, polled every frame. Readiness advances the search while it runs,
    // then waits out the visit's pause (counted from the arrival at the table).
    bool AIReadyToShoot();
    bool AIShotStartedFirstTap() const;
    bool AIShotStartedSecondTap() const;
    float GetShotToPlayCueBallHitPowerFrac() const;
    void GetShotToPlayCueBallHitPos(float& cueBallHitPosXFrac, float& cueBallHitPosYFrac) const;
    // 3, 6 or 10 s by mode, plus up to 4 s from the shared generator.
    float GetVirtualNetworkClientMinShotTime(GameAITypes::EShotSelectAITypes eShotSelectAIType) const;

    // Remote strike replay: first tap 1 s after now, second tap powerBarFrac seconds later.
    void NetworkReadyToShoot(float powerBarFrac);
    bool NetworkShotStartedFirstTap() const;
    bool NetworkShotStartedSecondTap() const;

    // The pause drawn for this visit; negative before it is drawn.
    float GetAIReadyToShootDelayInSeconds() const { return m_AIReadyToShootDelayInSeconds; }

private:
    EPlayerTypes Type() const { return m_PlayerInfo->GetPlayerType(); }
    void PlayShotAI_Initialise(int cueBallHandle, bool breakShot, bool lagging, bool quickSpinFirstFlag,
                               bool goldChalkShot, bool giveItBackAvailable);
    // The game time at the start of this frame.
    float FrameTime() const { return m_FrameClock(); }

    IShotSearch* m_PoolAI = nullptr;
    ChalkCommandReader m_ReadChalkCommand;
    SharedRandomDraw m_SharedRandomDraw;
    FrameClock m_FrameClock;

    PlayerInfo m_UnboundRecord;  // read until InitOnLevelLoad binds the real one
    PlayerInfo* m_PlayerInfo = &m_UnboundRecord;

    float m_AIPlayerToTheTableTime = 0.0f;
    float m_AIReadyToShootTime = 0.0f;
    float m_AIReadyToShootDelayInSeconds = -1.0f;
    float m_NetworkFirstTapTime = 0.0f;
    float m_NetworkSecondTapTime = 0.0f;
    int m_AimingObjectBallHandle = -1;
    int m_AimingCueBallHandle = -1;
    GameAITypes::EAutoAimTypes m_AimingAutoAimType = GameAITypes::EAutoAimTypes::eNotSet;
    GameAITypes::EGameTypes m_eGameType = GameAITypes::EGameTypes::eNone;
    bool m_SnookerEscapeActive = false;
};

// The seat record nested inside the match start record (no header of its own).
void WriteRecord(ByteWriter& writer, const PoolPlayer::PlayerInfo& info);
void ReadRecord(ByteReader& reader, std::uint32_t version, PoolPlayer::PlayerInfo& info);

}  // namespace zp
