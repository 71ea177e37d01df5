/*
 * Runs a column of ball buttons by keeping one record per ball number and mapping the visible
 * slots onto those records. Bind comes first, since the layout done by InitOnLevelLoad needs the
 * root, and InitOnLevelLoad sets the slot count that the later loops rely on. SetVisible then
 * reads the ball container, writes the on flags into the records and shows the buttons and rings
 * from them. Clicks, arrow steps and ring colours work from the same records, so they reflect the
 * table as of the last SetVisible or BallPotted.
 */
#include "presentation/hud/HudBallsShooting.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "simulation/physics/BallContainer.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudBallsShooting::HudBallsShooting() {
    for (int i = 0; i < d_MaxSlots; ++i) {
        m_Balls[static_cast<std::size_t>(i)] = HudWidget(std::to_string(i + 1) + "_HudBall");
        m_Rings[static_cast<std::size_t>(i)] = HudWidget(std::to_string(i + 1) + "_HudBallRing");
    }
}

int HudBallsShooting::Bind(Transform* root) {
    m_Root = root;
    if (root != nullptr) {
        // Kept as the base for the notch shift, so that laying out the rack again does not add one
        // shift to another.
        m_RootPositionOriginal = root->GetLocalPosition();
    }
    int bound = 0;
    for (int i = 0; i < d_MaxSlots; ++i) {
        HudWidget& slot = m_Balls[static_cast<std::size_t>(i)];
        bound += slot.BindByPath(root, slot.GetName()) ? 1 : 0;
        // The ring is looked up through its slot's name, as in "1_HudBall/Ring", and not by the
        // name the constructor gave it.
        bound += m_Rings[static_cast<std::size_t>(i)].BindByPath(root, slot.GetName() + "/" + d_RingChildName)
                     ? 1
                     : 0;
    }
    for (HudWidget* part : {&m_Background, &m_UpButton, &m_DownButton}) {
        bound += part->BindByPath(root, part->GetName()) ? 1 : 0;
    }
    return bound;
}

void HudBallsShooting::SetBallPositionsSide(int numBalls, float scaleFactor, bool notchedScreenFlag,
                                            float notchXOffsetFrac) {
    if (m_Root == nullptr || numBalls <= 0) {
        return;
    }
    Vector3 rackPosition = m_RootPositionOriginal;
    if (notchedScreenFlag) {
        // A notch fraction of 0.05 at an aspect ratio of 2.0 adds 2 x 0.05 x 2.0 = 0.2, before the
        // second term is taken off.
        rackPosition.x += 2.0f * notchXOffsetFrac * Engine::GetAspectRatioActual() -
                          0.0438f * Engine::GetAspectRatioAdjustmentFrac();
    }
    m_Root->SetLocalPosition(rackPosition);
    const float spacing = d_ColumnHeight / static_cast<float>(numBalls);
    for (int i = 0; i < numBalls && i < d_MaxSlots; ++i) {
        SceneObject* object = m_Balls[static_cast<std::size_t>(i)].GetBoundObject();
        if (object == nullptr) {
            continue;
        }
        Transform& transform = object->GetTransform();
        Vector3 position = transform.GetLocalPosition();
        // Slot 0 gets the highest y and the column is centred on 0. With 9 balls the spacing is
        // 1.35 / 9 = 0.15, so the first slot stands at 0.15 x 8 x 0.5 = 0.6 and the last at 0.6 -
        // 1.2 = -0.6.
        position.y = spacing * static_cast<float>(numBalls - 1) * 0.5f - static_cast<float>(i) * spacing;
        transform.SetLocalPosition(position);
        const Vector3 scale = transform.GetLocalScale();
        transform.SetLocalScale({spacing * scaleFactor, spacing * scaleFactor, scale.z});
    }
}

float HudBallsShooting::GetBallsXPosition() const {
    // A rack with no slots in use takes the fallback even when its first button is bound; at an
    // aspect ratio of 2.0 that gives 1.7.
    if (const SceneObject* first = m_Balls[0].GetBoundObject(); first != nullptr && m_NumBalls > 0) {
        return first->GetTransform().GetPosition().x;
    }
    return Engine::GetAspectRatioActual() * 0.85f;
}

// Prepares the rack for a game type. The container is kept as a plain pointer and read at each
// later SetVisible(true) that shows slots, so it must stay alive until another call replaces it.
// The records and the ball group are not reset here; StartOfFrame and PlayerToTheTable set those.
void HudBallsShooting::InitOnLevelLoad(GameAITypes::EGameTypes gameType, const BallContainer* ballContainer,
                                       int ballSetIndex) {
    m_GameTypeCurrent = gameType;
    m_BallContainer = ballContainer;
    m_BallSetIndex = ballSetIndex;
    float notchXSizeInScreenFrac = 0.0f;
    m_NotchOnLeft = Engine::GetNotchedDetect_NotchOnLeft(notchXSizeInScreenFrac);
    float scaleFactor = 1.0f;
    switch (gameType) {
        case GameAITypes::EGameTypes::e8Ball:
        case GameAITypes::EGameTypes::e8Ball_UPA:
        case GameAITypes::EGameTypes::e8BallBattle:
            m_NumBalls = 8;
            scaleFactor = 0.9f;
            break;
        case GameAITypes::EGameTypes::e9Ball:
            m_NumBalls = 9;
            break;
        case GameAITypes::EGameTypes::e10Ball:
            m_NumBalls = 10;
            break;
        default:
            // With zero slots the layout returns early and the loops over m_NumBalls do nothing.
            m_NumBalls = 0;
            break;
    }
    SetBallPositionsSide(m_NumBalls, scaleFactor, m_NotchOnLeft, notchXSizeInScreenFrac);
    m_ActiveBallIndex = -1;
    m_GlowBallIndex = -1;
}

void HudBallsShooting::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    for (int i = 0; i < m_NumBalls; ++i) {
        m_Balls[static_cast<std::size_t>(i)].TurnOnOffManually(bOn);
        m_Rings[static_cast<std::size_t>(i)].TurnOnOffManually(bOn);
        // Rings start hidden even when switched on; SetVisible shows those whose record has a ring
        // type.
        m_Rings[static_cast<std::size_t>(i)].SetVisible(false);
    }
    m_UpButton.TurnOnOffManually(bOn);
    m_DownButton.TurnOnOffManually(bOn);
    // A notch on the left covers where the background would stand.
    if (!m_NotchOnLeft) {
        m_Background.TurnOnOffManually(bOn);
    }
}

void HudBallsShooting::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    m_Background.SetVisible(visibleFlag && !m_NotchOnLeft);
    // In 8-ball no group is assigned yet on an open table, so there is no set of balls to offer
    // and all slots stay hidden whatever was asked. The early return leaves the records as they
    // were.
    if (Is8Ball() && m_eBallGroup == Referee::EBallGroups::eOpenTable) {
        for (int i = 0; i < d_MaxSlots; ++i) {
            m_Balls[static_cast<std::size_t>(i)].SetVisible(false);
            m_Rings[static_cast<std::size_t>(i)].SetVisible(false);
        }
        m_UpButton.SetVisible(false);
        m_DownButton.SetVisible(false);
        return;
    }
    const int mesh = IsStripes() ? 1 : 0;
    for (HudWidget* arrow : {&m_UpButton, &m_DownButton}) {
        arrow->SetVisible(visibleFlag);
        arrow->SetClickableState(visibleFlag, false);
    }
    for (int i = 0; i < d_MaxSlots; ++i) {
        HudWidget& slot = m_Balls[static_cast<std::size_t>(i)];
        if (i >= m_NumBalls) {
            slot.SetVisible(false);
            m_Rings[static_cast<std::size_t>(i)].SetVisible(false);
            continue;
        }
        const int infoIndex = CalcBallInfoIndex(i);
        bool on = false;
        // Hiding the rack also clears the on flags of its slots, because on stays false here.
        // IsBallOn then reports false for those balls until the rack is shown again.
        if (visibleFlag) {
            slot.SetMesh(mesh);
            on = IsSlotBallOn(i);
        }
        m_BallInfoValueObjects[static_cast<std::size_t>(infoIndex)].m_BallOnFlag = on;
        slot.SetVisible(on);
        slot.SetClickableState(on, false);
        TurnRingOnOff(on, infoIndex, i);
    }
}

bool HudBallsShooting::IsSlotBallOn(int slot) const {
    if (m_BallContainer == nullptr) {
        return false;
    }
    // Records count from 0 and ball numbers from 1, hence the + 1; a negative handle counts as not
    // in play.
    const int handle = m_BallContainer->GetBallHandleFromNumber(CalcBallInfoIndex(slot) + 1);
    return handle >= 0 && m_BallContainer->IsBallInPlay(handle);
}

void HudBallsShooting::TurnRingOnOff(bool bOn, int ballInfoIndex, int ballDisplayIndex) {
    if (ballDisplayIndex < 0 || ballDisplayIndex >= d_MaxSlots || ballInfoIndex < 0 ||
        ballInfoIndex >= d_NumRecords) {
        return;
    }
    m_Rings[static_cast<std::size_t>(ballDisplayIndex)].SetVisible(
        bOn &&
        m_BallInfoValueObjects[static_cast<std::size_t>(ballInfoIndex)].m_eRingType != ERingTypes::eOff);
}

// Clears the records only. The widgets keep their look until the next SetVisible, which fills the
// on flags again from the container.
void HudBallsShooting::StartOfFrame() {
    for (BallInfoValueObject& record : m_BallInfoValueObjects) {
        record = BallInfoValueObject();
    }
}

int HudBallsShooting::CalcBallInfoIndex(int ballIndex) const {
    if (IsStripes()) {
        // For stripes, slots 0 to 6 map to records 8 to 14 (balls 9 to 15), while slot 7 keeps
        // record 7, the 8 ball, which both groups share.
        return ballIndex == 7 ? 7 : ballIndex + 8;
    }
    return ballIndex;
}

int HudBallsShooting::GetBallDisplayIndex(int ballInfoIndex) const {
    if (ballInfoIndex < 0) {
        return -1;
    }
    int display = ballInfoIndex;
    // Folds the stripes onto the solids' slots without looking at the current group: records 0 and
    // 8 both give 0. Use GetSlotShowingBall to learn whether a ball is really on show.
    if (Is8Ball() && display > 7) {
        display -= 8;
    }
    return display >= m_NumBalls ? -1 : display;
}

int HudBallsShooting::GetSlotShowingBall(int ballNum) const {
    for (int i = 0; i < m_NumBalls; ++i) {
        if (CalcBallInfoIndex(i) + 1 == ballNum) {
            return i;
        }
    }
    return -1;
}

// Moves the highlight to the slot of this ball. The old slot's animations stop first; a number the
// rack does not show leaves both indexes at -1 and nothing highlighted.
void HudBallsShooting::SetActiveBall(int ballNum) {
    if (m_GlowBallIndex >= 0) {
        m_Balls[static_cast<std::size_t>(m_GlowBallIndex)].StopAllAnimations();
    }
    m_ActiveBallIndex = GetSlotShowingBall(ballNum);
    m_GlowBallIndex = m_ActiveBallIndex;
    if (m_GlowBallIndex >= 0) {
        m_Balls[static_cast<std::size_t>(m_GlowBallIndex)].Trigger(d_HighlightTrigger);
    }
}

void HudBallsShooting::BallPotted(int ballNum) {
    if (ballNum > 98 || ballNum < 1 || ballNum > d_NumRecords - 1) {
        return;
    }
    // The container is not touched, and the next SetVisible(true) takes the flag from it again.
    m_BallInfoValueObjects[static_cast<std::size_t>(ballNum - 1)].m_BallOnFlag = false;
    // Only the slot that really shows this ball goes: in an 8-ball rack the other group's balls
    // fold onto the same display indexes.
    const int slot = GetSlotShowingBall(ballNum);
    if (slot >= 0) {
        m_Balls[static_cast<std::size_t>(slot)].SetVisible(false);
        m_Rings[static_cast<std::size_t>(slot)].SetVisible(false);
    }
}

void HudBallsShooting::SetRingType(int ballNum, ERingTypes eRingType, bool turnOtherRingsOff) {
    // This runs before the range check, so an out-of-range number with turnOtherRingsOff set
    // clears all ring types and does nothing else.
    if (turnOtherRingsOff) {
        for (BallInfoValueObject& record : m_BallInfoValueObjects) {
            record.m_eRingType = ERingTypes::eOff;
        }
    }
    if (ballNum < 1 || ballNum > d_NumRecords - 1) {
        return;
    }
    m_BallInfoValueObjects[static_cast<std::size_t>(ballNum - 1)].m_eRingType = eRingType;
    if (eRingType == ERingTypes::eOff) {
        return;
    }
    const int slot = GetSlotShowingBall(ballNum);
    if (slot >= 0) {
        HudWidget& ring = m_Rings[static_cast<std::size_t>(slot)];
        // Ring types start at 1 and table entries at 0: eSuccess gives 0 and eFailure gives 2. The
        // return on eOff above keeps -1 from getting here.
        const int colourIndex = static_cast<int>(eRingType) - 1;
        ring.SetMesh(colourIndex);
        // The real ring takes the colour of that entry of its table.
        if (TextureText2D3D* element = ring.GetTextureText()) {
            element->SetColourFromColourTable(colourIndex, 0);
        }
    }
}

HudBallsShooting::ERingTypes HudBallsShooting::GetRingType(int ballNum) const {
    if (ballNum < 1 || ballNum > d_NumRecords - 1) {
        return ERingTypes::eOff;
    }
    return m_BallInfoValueObjects[static_cast<std::size_t>(ballNum - 1)].m_eRingType;
}

bool HudBallsShooting::IsBallOn(int ballNum) const {
    if (ballNum < 1 || ballNum > d_NumRecords - 1) {
        return false;
    }
    return m_BallInfoValueObjects[static_cast<std::size_t>(ballNum - 1)].m_BallOnFlag;
}

int HudBallsShooting::StepToBallOn(int step) const {
    // Every slot is tried, the active one last, so a single ball left is always found.
    for (int tries = 1; tries <= m_NumBalls; ++tries) {
        // The remainder of a negative number is negative in C++, so the count is added and the
        // remainder taken again. From slot 0 of 8 with step -1, -1 becomes 7. With no slots the
        // loop never runs, so there is no division by zero.
        const int slot = ((m_ActiveBallIndex + step * tries) % m_NumBalls + m_NumBalls) % m_NumBalls;
        if (m_BallInfoValueObjects[static_cast<std::size_t>(CalcBallInfoIndex(slot))].m_BallOnFlag) {
            return slot;
        }
    }
    return -1;
}

std::optional<std::string> HudBallsShooting::HasBallBeenClicked() {
    if (!m_OnFlag || !m_VisibleFlag || m_Paused || m_NumBalls == 0) {
        return std::nullopt;
    }
    // Arrows need an active slot to step from, and they are tested before the slots, so an arrow
    // that finds a ball wins over a slot pressed at the same time.
    if (m_ActiveBallIndex >= 0) {
        for (auto [button, step] : {std::pair{&m_UpButton, -1}, std::pair{&m_DownButton, 1}}) {
            if (!button->HasButtonBeenPressed()) {
                continue;
            }
            const int slot = StepToBallOn(step);
            if (slot >= 0) {
                // Only the active index moves; the highlight stays on m_GlowBallIndex until
                // SetActiveBall is called. A direct press on a slot, below, changes neither index.
                m_ActiveBallIndex = slot;
                return m_Balls[static_cast<std::size_t>(slot)].GetName();
            }
        }
    }
    for (int i = 0; i < m_NumBalls; ++i) {
        HudWidget& slot = m_Balls[static_cast<std::size_t>(i)];
        // A press on a slot whose ball is off is passed over and the search goes on to the next
        // slot.
        if (slot.HasButtonBeenPressed() &&
            m_BallInfoValueObjects[static_cast<std::size_t>(CalcBallInfoIndex(i))].m_BallOnFlag) {
            return slot.GetName();
        }
    }
    return std::nullopt;
}

}  // namespace zp
