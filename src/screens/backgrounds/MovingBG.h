// The older two-plane menu background: two display objects, each a text or texture mesh with a
// legacy clip player; the shown plane plays its clip and, near the clip's end, fades out in front
// of the other plane, which fades in with the next picture and clip. A component its screen
// switches and pauses; the display objects are scene data (one without a clip player is given
// one).
#pragma once

#include "app/utils/PauseController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Animation;
class AnimationClip;
class SceneObject;
class Texture2D;
class TextureText2D3D;

class MovingBG : public CloneableComponent<MovingBG>, public ISwitchable, public IPausable {
public:
    static constexpr int d_NumPlanes = 2;
    // The share of the shown clip after which the other plane takes over.
    static constexpr float d_TriggerNextPlaybackFrac = 0.85f;
    static constexpr float d_FadeInTimeInSeconds = 0.4f;
    static constexpr float d_FadeOutTimeInSeconds = 0.2857f;
    static constexpr float d_CrossFadeTimeInSeconds = 4.0f;
    // The plane fading out stands in front of the one fading in.
    static constexpr float d_FrontZ = -0.1f;

    MovingBG() = default;
    MovingBG(const MovingBG& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data ----
    std::vector<std::shared_ptr<Texture2D>> e_BGTextures;
    std::vector<std::shared_ptr<AnimationClip>> e_AnimationClips;
    std::array<Handle<SceneObject>, d_NumPlanes> e_TextureDisplayObject;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    void TriggerNext();

    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    int GetTextureIndex() const { return m_TextureIndex; }
    int GetAnimationIndex() const { return m_AnimationIndex; }
    int GetShownPlane() const { return m_TextureDisplayObjectIndex; }
    const std::string& GetAnimationPlayingName() const { return m_AnimationPlayingName; }
    TextureText2D3D* GetPlane(int index) const;

protected:
    void Awake() override;
    void Update() override;

private:
    // The planes' meshes and clip players, found once every object of the tree is awake.
    void FindPlanes();
    void SetFadeTimes(float inSeconds, float outSeconds);
    // Puts the current picture and clip on the plane and plays the clip.
    void ShowOnPlane(int plane);
    // The plane given goes to the front, the other behind it at its x and y.
    void PlaceInFront(int plane);

    int m_TextureIndex = 0;
    std::array<TextureText2D3D*, d_NumPlanes> m_TextureTextComponents{};
    int m_TextureDisplayObjectIndex = 0;
    std::array<Animation*, d_NumPlanes> m_TextureAnimationComponents{};
    int m_AnimationIndex = 0;
    std::string m_AnimationPlayingName;
    PauseController m_PauseController;
    bool m_Found = false;
};

}  // namespace zp
