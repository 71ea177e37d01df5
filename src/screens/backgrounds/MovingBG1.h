// The main panel's animated background: one display plane whose material cross-fades between two
// textures ("_BG1Tex", "_BG2Tex", "_BG1To2CrossFade") while the plane's animator pans them, with a
// tint colour and a brightness ("_Brighten") that change smoothly when the front end asks. A
// component on the plane's object, beside its TextureText2D3D; its screen switches and pauses it.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class Material;
class Texture2D;
class TextureText2D3D;

class MovingBG1 : public CloneableComponent<MovingBG1>, public ISwitchable, public IPausable {
public:
    enum class EOperationalStates { eOff = 0, eOn = 1, eGoingOff = 2 };

    static constexpr const char* d_BG1TexName = "_BG1Tex";
    static constexpr const char* d_BG2TexName = "_BG2Tex";
    static constexpr const char* d_CrossFadeName = "_BG1To2CrossFade";
    static constexpr const char* d_BrightenName = "_Brighten";
    // A cross-fade takes 1.5 s.
    static constexpr float d_CrossFadeStepPerSecond = 0.6666667f;
    // The share of the current animator state after which the next picture fades in.
    static constexpr float d_TriggerNextPlaybackFrac = 0.8f;

    MovingBG1() = default;
    MovingBG1(const MovingBG1& other);

    // ---- Editor data ----
    std::vector<std::shared_ptr<Texture2D>> m_BGTextures;
    std::vector<std::string> m_AnimatorTriggerNames;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    // Blends the tint (all four channels) and the brightness to the new values over the time
    // given; a time of 0 or less applies them at once.
    void SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds);
    // The tint being blended to.
    Color GetTintColour() const { return m_ChangeTintDestination; }
    void SetOperationalState(EOperationalStates state);
    void TriggerNext();
    // Puts the picture of the current index into the sampler being faded in.
    void SetTexture();

    EOperationalStates GetOperationalState() const { return m_EOperationalState; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    int GetTextureIndex() const { return m_TextureIndex; }
    int GetAnimationIndex() const { return m_AnimationIndex; }
    int GetCrossFadeToggle() const { return m_CrossFadeToggle; }
    float GetCrossFadeFracCurrent() const { return m_CrossFadeFracCurrent; }
    float GetCrossFadeFracDest() const { return m_CrossFadeFracDest; }
    bool IsTintChangeActive() const { return m_ChangeTintActive; }
    Color GetTintColourCurrent() const { return m_ChangeTintCurrent; }
    float GetBrightenCurrent() const { return m_ChangeTintBrightenCurrent; }
    TextureText2D3D* GetDisplayPlane() const { return m_DisplayPlaneTT; }
    const std::shared_ptr<Material>& GetDisplayPlaneMaterial();

protected:
    void Awake() override;
    void Update() override;

private:
    // The plane and its material, found once every component of the object is awake.
    void FindDisplayPlane();
    void ApplyTint();
    void SetFloat(const char* name, float value);

    EOperationalStates m_EOperationalState = EOperationalStates::eOff;
    PauseController m_PauseController;
    int m_TextureIndex = 0;
    TextureText2D3D* m_DisplayPlaneTT = nullptr;
    std::shared_ptr<Material> m_DisplayPlaneMaterial;
    float m_CrossFadeFracCurrent = 0.0f;
    float m_CrossFadeFracDest = 0.0f;
    int m_CrossFadeToggle = 0;
    float m_CrossFadeStep = d_CrossFadeStepPerSecond;
    int m_AnimationIndex = 0;
    bool m_ChangeTintActive = false;
    Color m_ChangeTintCurrent{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_ChangeTintDestination{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_ChangeTintStep{0.0f, 0.0f, 0.0f, 0.0f};
    float m_ChangeTintTimeLeft = 0.0f;
    float m_ChangeTintBrightenCurrent = 0.0f;
    float m_ChangeTintBrightenDestination = 0.0f;
    float m_ChangeTintBrightenStep = 0.0f;
    bool m_Found = false;
    // A state was fired and the layer watched has not yet been seen under way.
    bool m_AnimatorStatePending = false;
};

}  // namespace zp
