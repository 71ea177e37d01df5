/*
 * Alternates two display planes so that one picture and clip pass smoothly into the next.
 * TurnOnOff(true) starts the first picture and clip on plane 0 and enables the component; Update
 * then watches the playing clip and calls TriggerNext near its end, which fades the shown plane
 * out and brings up the other. FindPlanes fills the cached mesh and player pointers, so both
 * TurnOnOff and TriggerNext run it before they use them. An empty playing name means there is no
 * clip to watch and stops the automatic changes.
 */
#include "screens/backgrounds/MovingBG.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

// Copies just the scene data, with pictures and clips shared. Indices, pause state and cached
// plane pointers start at their defaults, so the copy looks up its own planes.
MovingBG::MovingBG(const MovingBG& other)
    : CloneableComponent<MovingBG>(other),
      e_BGTextures(other.e_BGTextures),
      e_AnimationClips(other.e_AnimationClips),
      e_TextureDisplayObject(other.e_TextureDisplayObject) {}

// The copied handles still name the original's display objects until this runs. It has to come
// before FindPlanes, which does not read them again once it has succeeded.
void MovingBG::RemapReferences(const CloneMap& map) {
    for (Handle<SceneObject>& object : e_TextureDisplayObject) {
        object = map.Map(object);
    }
}

void MovingBG::Awake() {
    m_PauseController = PauseController();
    SetEnabled(false);
}

void MovingBG::FindPlanes() {
    if (m_Found) {
        return;
    }
    // Assumed done until a mesh turns up that is not awake yet; the next call then repeats the
    // whole lookup. A missing object or mesh does not reset the flag and stays null.
    m_Found = true;
    for (int i = 0; i < d_NumPlanes; ++i) {
        const auto n = static_cast<std::size_t>(i);
        SceneObject* object = e_TextureDisplayObject[n].Get();
        m_TextureTextComponents[n] = object != nullptr ? object->GetComponentInChildren<TextureText2D3D>() : nullptr;
        m_TextureAnimationComponents[n] = object != nullptr ? object->GetComponentInChildren<Animation>() : nullptr;
        if (object != nullptr && m_TextureAnimationComponents[n] == nullptr) {
            // Scene files place no clip players: a display object without one gets its own.
            m_TextureAnimationComponents[n] = &object->AddComponent<Animation>();
        }
        if (m_TextureTextComponents[n] != nullptr && !m_TextureTextComponents[n]->IsAwake()) {
            m_Found = false;
        }
        if (Animation* player = m_TextureAnimationComponents[n]) {
            // Registered under its own name because ShowOnPlane and Update address clips by that
            // name.
            for (const std::shared_ptr<AnimationClip>& clip : e_AnimationClips) {
                if (clip) {
                    player->AddClip(clip, clip->GetName());
                }
            }
        }
    }
}

// Null for an index other than 0 or 1, for a plane without a mesh, and before the first
// FindPlanes.
TextureText2D3D* MovingBG::GetPlane(int index) const {
    return index >= 0 && index < d_NumPlanes ? m_TextureTextComponents[static_cast<std::size_t>(index)] : nullptr;
}

void MovingBG::SetFadeTimes(float inSeconds, float outSeconds) {
    for (TextureText2D3D* plane : m_TextureTextComponents) {
        if (plane != nullptr) {
            plane->SetAutoFadeInTimeInSeconds(inSeconds);
            plane->SetAutoFadeOutTimeInSeconds(outSeconds);
        }
    }
}

void MovingBG::ShowOnPlane(int plane) {
    const auto n = static_cast<std::size_t>(plane);
    if (TextureText2D3D* mesh = m_TextureTextComponents[n];
        mesh != nullptr && m_TextureIndex < static_cast<int>(e_BGTextures.size())) {
        mesh->SetTexture(e_BGTextures[static_cast<std::size_t>(m_TextureIndex)], 0);
    }
    // Cleared first so that a null or absent clip does not leave the previous name behind for
    // Update to watch.
    m_AnimationPlayingName.clear();
    if (m_AnimationIndex < static_cast<int>(e_AnimationClips.size()) &&
        e_AnimationClips[static_cast<std::size_t>(m_AnimationIndex)]) {
        m_AnimationPlayingName = e_AnimationClips[static_cast<std::size_t>(m_AnimationIndex)]->GetName();
    }
    if (Animation* player = m_TextureAnimationComponents[n]; player != nullptr && !m_AnimationPlayingName.empty()) {
        player->Play(m_AnimationPlayingName);
    }
}

void MovingBG::PlaceInFront(int plane) {
    TextureText2D3D* front = m_TextureTextComponents[static_cast<std::size_t>(plane)];
    TextureText2D3D* back = m_TextureTextComponents[static_cast<std::size_t>(1 - plane)];
    if (front == nullptr) {
        return;
    }
    Vector3 position = front->GetPositionLocal();
    position.z = d_FrontZ;
    front->SetPositionLocal(position);
    if (back != nullptr) {
        back->SetPositionLocal(Vector3(position.x, position.y, 0.0f));
    }
}

void MovingBG::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    FindPlanes();
    // A cross-fade leaves 4 s on both planes, so the short times are set again before a plane is
    // switched.
    SetFadeTimes(d_FadeInTimeInSeconds, d_FadeOutTimeInSeconds);
    if (!bOn) {
        for (TextureText2D3D* plane : m_TextureTextComponents) {
            if (plane != nullptr) {
                plane->TurnOnOffManually(false);
            }
        }
        SetEnabled(false);
        return;
    }
    m_TextureIndex = 0;
    m_AnimationIndex = 0;
    m_TextureDisplayObjectIndex = 0;
    ShowOnPlane(0);
    PlaceInFront(0);
    if (TextureText2D3D* plane = m_TextureTextComponents[0]) {
        plane->TurnOnOffManually(true);
    }
    if (TextureText2D3D* plane = m_TextureTextComponents[1]) {
        plane->TurnOnOffManually(false);
    }
    SetEnabled(true);
}

void MovingBG::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void MovingBG::Update() {
    if (m_PauseController.GetIsPaused() || m_AnimationPlayingName.empty()) {
        return;
    }
    Animation* player = m_TextureAnimationComponents[static_cast<std::size_t>(m_TextureDisplayObjectIndex)];
    if (player == nullptr) {
        return;
    }
    // A clip that ran to its end (while paused, say) has passed its mark as well.
    if (!player->IsPlaying(m_AnimationPlayingName) ||
        player->GetNormalizedTime(m_AnimationPlayingName) > d_TriggerNextPlaybackFrac) {
        TriggerNext();
    }
}

void MovingBG::TriggerNext() {
    FindPlanes();
    SetFadeTimes(d_CrossFadeTimeInSeconds, d_CrossFadeTimeInSeconds);
    const int shown = m_TextureDisplayObjectIndex;
    if (TextureText2D3D* plane = m_TextureTextComponents[static_cast<std::size_t>(shown)]) {
        plane->TurnOnOffManually(false);
    }
    PlaceInFront(shown);
    // The two lists wrap separately: with 3 pictures and 2 clips the pairs run 0/0, 1/1, 2/0, 0/1,
    // 1/0, 2/1 and then repeat. An empty list keeps its index at 0, which the size checks in
    // ShowOnPlane skip.
    if (++m_AnimationIndex >= static_cast<int>(e_AnimationClips.size())) {
        m_AnimationIndex = 0;
    }
    if (++m_TextureIndex >= static_cast<int>(e_BGTextures.size())) {
        m_TextureIndex = 0;
    }
    m_TextureDisplayObjectIndex = 1 - shown;
    ShowOnPlane(m_TextureDisplayObjectIndex);
    if (TextureText2D3D* plane = m_TextureTextComponents[static_cast<std::size_t>(m_TextureDisplayObjectIndex)]) {
        plane->TurnOnOffManually(true);
    }
}

}  // namespace zp
