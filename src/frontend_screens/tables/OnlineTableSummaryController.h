// The competition summary card's controller: turned on, it starts the card's "SlideOut" animation,
// which drives the slide fraction and the make-visible flag; each frame it puts the play button at
// fraction x its destination x and the full-table button likewise (each keeping its starting y and z),
// and the first frame the flag is set it shows the full-table button. A screen controller on the
// summary screen, with its animator on the same object.
#pragma once

#include "platform/anim/AnimationTarget.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include "ui/decorations/MenuScreenControllerBase.h"

#include <string_view>

namespace zp {

class AnimatorControllerSimple;
class MenuButtonMesh;

class OnlineTableSummaryController
    : public CloneableComponent<OnlineTableSummaryController, MenuScreenControllerBase>,
      public AnimationTarget {
public:
    static constexpr const char* d_TypeName = "OnlineTableSummaryController";
    static constexpr const char* d_SlideOutTrigger = "SlideOut";
    // The clip curves that drive the slide ("<Type>.<field>"); the flag is set above one half.
    static constexpr std::string_view d_FracFieldName = "OnlineTableSummaryController.m_AnimationFrac";
    static constexpr std::string_view d_MakeVisibleFieldName = "OnlineTableSummaryController.m_AnimationMakeVisible";

    OnlineTableSummaryController() = default;
    OnlineTableSummaryController(const OnlineTableSummaryController& other);
    void RemapReferences(const CloneMap& map) override;

    // Scene data.
    Handle<MenuButtonMesh> m_PlayButton;
    Handle<MenuButtonMesh> m_FullTableButton;
    float m_PlayButtonDestX = 0.0f;
    float m_FullTableButtonDestX = 0.0f;
    // Driven by the card's animation (clip curves on these fields).
    float m_AnimationFrac = 0.0f;
    bool m_AnimationMakeVisible = false;

    bool GetSlideOutCardVisible() const { return m_SlideOutCardVisible; }
    const Vector3& GetPlayButtonStart() const { return m_PlayButtonStart; }

    // One frame's placement (the step while on).
    void PlaceButtons();
    bool SetAnimatedField(std::string_view field, float value) override;

protected:
    void AwakeVirtual() override;
    void UpdateVirtual() override;
    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override;

private:
    bool m_SlideOutCardVisible = false;
    Vector3 m_PlayButtonStart;
    Vector3 m_FullTableButtonStart;
    AnimatorControllerSimple* m_Animator = nullptr;
};

}  // namespace zp
