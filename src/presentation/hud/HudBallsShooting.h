// The head-up display's shooting ball rack: a column of ball buttons beside the shoot button from
// which the player picks the object ball, each with a ring telling how good that ball is (success,
// needs chalk, failure), arrows that step through the balls still on the table, and a
// background. Owned and driven by the head-up display; bound to the rack's template copy in the
// game scene (data/templates/HudBallsShooting.tpl.json), its parts drive the real buttons there.
#pragma once

#include "platform/math/Vector3.h"
#include "presentation/hud/HudWidget.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/rules/Referee.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class BallContainer;
class Transform;

class HudBallsShooting {
public:
    enum class ERingTypes : std::int32_t {
        eOff = 0,
        eSuccess = 1,
        eNeedsChalk = 2,
        eFailure = 3,
    };

    // One record per ball number 1..15 (index = number - 1; the 16th is unused).
    class BallInfoValueObject {
    public:
        bool m_BallOnFlag = false;
        ERingTypes m_eRingType = ERingTypes::eOff;
    };

    static constexpr int d_MaxSlots = 10;
    static constexpr int d_NumRecords = 16;

    // The column's height in display units, and the rack's scale of a slot in it.
    static constexpr float d_ColumnHeight = 1.35f;
    static constexpr const char* d_HighlightTrigger = "Highlight";
    // A slot's ring: the child "Ring" of the slot's button, whose colour table holds the success,
    // needs-chalk and failure colours at 0, 1, 2.
    static constexpr const char* d_RingChildName = "Ring";

    HudBallsShooting();

    // Binds the slots ("1_HudBall" ... "10_HudBall"), their rings ("<slot>/Ring"), the arrows
    // ("Up", "Down") and the background ("Background") to the objects of those names below root;
    // parts not found stay stand-ins. Returns how many parts were bound.
    int Bind(Transform* root);
    // The column layout of the bound slots: spacing 1.35 / numBalls, centred on the rack, each
    // slot scaled spacing x scaleFactor; moved right on a device with a notch on the left.
    void SetBallPositionsSide(int numBalls, float scaleFactor, bool notchedScreenFlag,
                              float notchXOffsetFrac);

    // 8 slots for the 8-ball games, 9 for 9-ball, 10 for 10-ball (none for any other type).
    void InitOnLevelLoad(GameAITypes::EGameTypes gameType, const BallContainer* ballContainer,
                         int ballSetIndex);
    void TurnOnOffManually(bool bOn);
    bool IsOn() const { return m_OnFlag; }
    void SetVisible(bool visibleFlag);
    bool IsVisible() const { return m_VisibleFlag; }
    void Pause(bool pauseFlag) { m_Paused = pauseFlag; }

    void StartOfFrame();
    void PlayerToTheTable(Referee::EBallGroups eBallGroup) { m_eBallGroup = eBallGroup; }
    void SetActiveBall(int ballNum);
    // The cue ball (99) and other numbers above 98 are ignored.
    void BallPotted(int ballNum);
    // The ring shows from the next SetVisible.
    void SetRingType(int ballNum, ERingTypes eRingType, bool turnOtherRingsOff);
    // A slot pressed, or an arrow stepped to a ball still on the table: that slot button's name,
    // which starts with its 1-based slot number.
    std::optional<std::string> HasBallBeenClicked();

    // The record behind a slot, and the slot showing a record (-1 when none).
    int CalcBallInfoIndex(int ballIndex) const;
    int GetBallDisplayIndex(int ballInfoIndex) const;
    // The slot showing a ball number, or -1.
    int GetSlotShowingBall(int ballNum) const;

    int GetNumBalls() const { return m_NumBalls; }
    int GetActiveBallIndex() const { return m_ActiveBallIndex; }
    ERingTypes GetRingType(int ballNum) const;
    bool IsBallOn(int ballNum) const;
    HudWidget& GetSlot(int slot) { return m_Balls.at(static_cast<std::size_t>(slot)); }
    const HudWidget& GetSlot(int slot) const { return m_Balls.at(static_cast<std::size_t>(slot)); }
    const HudWidget& GetRing(int slot) const { return m_Rings.at(static_cast<std::size_t>(slot)); }
    HudWidget& GetUpButton() { return m_UpButton; }
    HudWidget& GetDownButton() { return m_DownButton; }
    const HudWidget& GetBackground() const { return m_Background; }
    // The venue's display colour on the column's background.
    void SetBackgroundColour(const Color& colour) { m_Background.SetColour(colour); }
    int GetBallSetIndex() const { return m_BallSetIndex; }
    int GetGlowBallIndex() const { return m_GlowBallIndex; }
    // World x of the first slot, or aspect x 0.85 when there are no bound slots.
    float GetBallsXPosition() const;

private:
    bool Is8Ball() const { return Referee::Is8BallType(m_GameTypeCurrent); }
    bool IsStripes() const { return Is8Ball() && m_eBallGroup == Referee::EBallGroups::eStripes; }
    bool IsSlotBallOn(int slot) const;
    void TurnRingOnOff(bool bOn, int ballInfoIndex, int ballDisplayIndex);
    // Steps from the active slot by step (wrapping) until a slot whose ball is on: -1 if none.
    int StepToBallOn(int step) const;

    std::array<HudWidget, d_MaxSlots> m_Balls;
    std::array<HudWidget, d_MaxSlots> m_Rings;
    HudWidget m_Background{"Background"};
    HudWidget m_UpButton{"Up"};
    HudWidget m_DownButton{"Down"};
    bool m_OnFlag = false;
    bool m_VisibleFlag = false;
    bool m_Paused = false;
    const BallContainer* m_BallContainer = nullptr;
    Referee::EBallGroups m_eBallGroup = Referee::EBallGroups::eOpenTable;
    GameAITypes::EGameTypes m_GameTypeCurrent = GameAITypes::EGameTypes::eNone;
    int m_NumBalls = 0;
    int m_BallSetIndex = 0;
    std::array<BallInfoValueObject, d_NumRecords> m_BallInfoValueObjects{};
    int m_ActiveBallIndex = -1;
    int m_GlowBallIndex = -1;
    Transform* m_Root = nullptr;
    Vector3 m_RootPositionOriginal;
    bool m_NotchOnLeft = false;
};

}  // namespace zp
