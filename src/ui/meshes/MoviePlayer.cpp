/*
 * Plays a movie by sliding a frame-sized window of texture coordinates over a sprite sheet. Awake
 * builds the surface and leaves the player dormant; SetMovie loads a sheet and sets the window,
 * TurnOnOff(true) starts the fade in, and Update steps the frames until a finished fade out makes
 * the player dormant again. The frame count is the gate between them: while it is 0,
 * TurnOnOff(true) does nothing and Update steps no frame. SetMovie clears the callback frame and
 * the fade-out frame, so both have to be set after it.
 */
#include "ui/meshes/MoviePlayer.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureResources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "profile/textures/TextureCache.h"

#include <array>
#include <cmath>

namespace zp {

namespace {

// The sheet from the scene's texture cache (the engine's outside a scene that has one), loaded
// from the built-in resources at once; nullptr when no such resource exists.
std::shared_ptr<Texture> FetchSheet(const std::string& textureName) {
    TextureCache* cache = Engine::GetTextureCacheScene();
    // A cache that exists but is not initialised counts as absent, here and for the engine's cache
    // below; with neither, the sheet is loaded straight from the built-in resources.
    if (cache == nullptr || !cache->IsInitialised()) {
        cache = Engine::GetTextureCacheEngine();
    }
    if (cache == nullptr || !cache->IsInitialised()) {
        return TextureResources::Load(textureName);
    }
    std::shared_ptr<Texture> texture =
        cache->RequestTextureFetch(textureName, TextureCache::EFetchLocation::eResourcesBlocking);
    // A missing resource leaves a placeholder in the cache: that is no movie.
    const TextureCache::CacheEntry* entry = cache->FindEntry(textureName);
    if (!texture || (entry != nullptr && entry->m_Placeholder)) {
        return nullptr;
    }
    return texture;
}

}  // namespace

// Members left out of this list start from their in-class defaults, so a copy is dormant and has
// no mesh or movie. An editor field added to the class must be added here too, or copies lose its
// value.
MoviePlayer::MoviePlayer(const MoviePlayer& other)
    : CloneableComponent(other),
      ISwitchable(other),
      IPausable(other),
      m_AdjustForAspectRatio(other.m_AdjustForAspectRatio),
      m_MaterialMovie(other.m_MaterialMovie),
      m_MaterialFrameOptional(other.m_MaterialFrameOptional),
      m_MovieNamesToTextures(other.m_MovieNamesToTextures),
      m_CameraOptional(other.m_CameraOptional) {}

// Until it has gone through the map, the copied handle is still the one the original holds.
void MoviePlayer::RemapReferences(const CloneMap& map) { m_CameraOptional = map.Map(m_CameraOptional); }

void MoviePlayer::Awake() {
    m_DynamicMesh.reset();
    m_DynamicMesh.emplace(GetSceneObject());
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    // The build order fixes the indexes: the movie plane comes first to be d_MovieSubObject (0),
    // the frame picture second to be d_FrameSubObject (1).
    m_DynamicMesh->SubObjectStart(m_MaterialMovie);
    m_DynamicMesh->AddPlane(origin, d_PlaneSize, d_PlaneSize, 1.0f, 1.0f, m_AdjustForAspectRatio);
    m_DynamicMesh->SubObjectEnd();
    if (m_MaterialFrameOptional) {
        m_DynamicMesh->SubObjectStart(m_MaterialFrameOptional);
        m_DynamicMesh->AddPlane(origin, d_PlaneSize, d_PlaneSize, 1.0f, 1.0f, m_AdjustForAspectRatio);
        m_DynamicMesh->SubObjectEnd();
    }
    m_DynamicMesh->ObjectEnd();
    m_DynamicMesh->SetAlpha(d_MovieSubObject, 0.0f);
    // Without a frame material there is no sub-object 1; the call then changes nothing and answers
    // false.
    m_DynamicMesh->SetAlpha(d_FrameSubObject, 0.0f);

    m_TransformRef = &GetTransform();
    // Update multiplies from this stored scale each time; multiplying the current scale instead
    // would compound from one update to the next.
    m_ScaleOriginal = GetTransform().GetLocalScale();
    m_CurrentMovieTextureName.reset();
    m_bFading = false;
    m_fFadeFrac = 0.0f;
    m_iNumberOfFrames = 0;
    m_PauseController = PauseController();
    m_eMyState = MyStates::eStateDormant;
    SetOptionalCameraEnabled(false);
    SetEnabled(false);
}

void MoviePlayer::SetOptionalCameraEnabled(bool enabled) {
    if (Camera* camera = m_CameraOptional.Get()) {
        camera->SetEnabled(enabled);
    }
}

bool MoviePlayer::SetMovie(const std::string& movieName, float tileWidthFrac, float tileHeightFrac,
                           int numberOfImages, bool leftRightFlipRequired, float desiredFPS) {
    // Zeroed before any check, so a call that fails further down leaves no movie that can be
    // switched on.
    m_iNumberOfFrames = 0;
    // The frames per row come from 1 / width and the frame time from 1 / rate: a width outside
    // (0, 1] would give no frames per row (a division by zero at the first frame) and a rate of 0
    // an endless frame.
    if (!(tileWidthFrac > 0.0f && tileWidthFrac <= 1.0f) || !(desiredFPS > 0.0f) || !std::isfinite(desiredFPS)) {
        Log::Warning("MoviePlayer " + GetName() + ": movie \"" + movieName + "\" refused: frame width " +
                     std::to_string(tileWidthFrac) + ", frame rate " + std::to_string(desiredFPS));
        return false;
    }
    m_DesiredFPS = desiredFPS;

    const MovieNameToTexture* entry = nullptr;
    for (const MovieNameToTexture& candidate : m_MovieNamesToTextures) {
        if (candidate.name == movieName) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        return false;
    }
    if (m_CurrentMovieTextureName) {
        UnloadMovieTexture();
    }
    m_CurrentMovieTextureName = entry->textureName;
    const std::shared_ptr<Texture> sheet = FetchSheet(entry->textureName);
    if (!sheet || !m_DynamicMesh) {
        m_CurrentMovieTextureName.reset();
        return false;
    }

    m_DynamicMesh->SetTexture(d_MovieSubObject, Texture2D::CopyOf(*sheet));
    m_DynamicMesh->SetAlpha(d_MovieSubObject, 0.0f);
    m_DynamicMesh->SetAlpha(d_FrameSubObject, 0.0f);
    m_fXStep = tileWidthFrac;
    m_fYStep = tileHeightFrac;
    m_fFadeFrac = 0.0f;
    m_iNumberOfFrames = numberOfImages;
    m_fFrameHeldInSeconds = 0.0f;
    m_iImageCnt = 0;
    // The cast truncates: a width of 0.25 gives 4 frames per row, a width of 0.3 gives 3. As the
    // width is at most 1, the result is at least 1, which the % and / in Update rely on.
    m_iNumImagesAcross = static_cast<int>(1.0f / tileWidthFrac);

    const float w = tileWidthFrac;
    const float h = tileHeightFrac;
    // The window over frame 0 at the top left of the sheet, with v running upwards: for w = h =
    // 0.25 it spans u 0 to 0.25 and v 1 to 0.75. The flip swaps the left and right corner pairs,
    // which mirrors the picture inside the same window, so the frame offsets stay the same.
    std::array<Vector2, DynamicMesh::d_VerticesPerPlane> uvs{Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f - h),
                                                              Vector2(w, 1.0f), Vector2(w, 1.0f - h)};
    if (leftRightFlipRequired) {
        uvs = {Vector2(w, 1.0f), Vector2(w, 1.0f - h), Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f - h)};
    }
    m_DynamicMesh->SetUVsForSubObject(d_MovieSubObject, 0, uvs);

    // No frame has the number -1, so a callback left from an earlier movie stays stored but is not
    // called.
    m_CallbackFrameNumber = -1;
    m_EndAtFrame = -1;
    return true;
}

void MoviePlayer::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        if (m_iNumberOfFrames > 0) {
            SetState(MyStates::eStateActive);
        }
        return;
    }
    // Switching off only starts the fade; the state stays active until Update has brought the
    // alpha down to 0.
    if (m_eMyState == MyStates::eStateActive) {
        TriggerFade(false);
    }
}

void MoviePlayer::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void MoviePlayer::SetCallbackOnFrame(int frameNumber, MoviePlayerCallback callback) {
    m_CallbackFrameNumber = frameNumber;
    m_CallbackDelegate = std::move(callback);
}

void MoviePlayer::UnloadMovieTexture() {
    m_CurrentMovieTextureName.reset();
    // The drawn copy of the sheet is the player's alone: dropping it frees its pixels.
    if (m_DynamicMesh) {
        m_DynamicMesh->SetTexture(d_MovieSubObject, nullptr);
    }
}

void MoviePlayer::SetState(MyStates state) {
    m_eMyState = state;
    if (state == MyStates::eStateActive) {
        // The same offset Update computes for frame 0, so each activation starts again at the
        // first frame.
        m_vOffsetCurrent = Vector2(0.0f, 1.0f);
        if (m_DynamicMesh) {
            m_DynamicMesh->SetTextureOffset(d_MovieSubObject, m_vOffsetCurrent);
        }
        m_iImageCnt = 0;
        TriggerFade(true);
        SetOptionalCameraEnabled(true);
        SetEnabled(true);
    } else if (state == MyStates::eStateDormant) {
        SetOptionalCameraEnabled(false);
        SetEnabled(false);
    }
}

// The fade goes on from the current m_fFadeFrac, so reversing it halfway causes no jump; at 4 per
// second a full fade takes 0.25 seconds. Fading up needs the renderer on from the start, while
// fading down leaves it on until Update reaches 0, or the picture would vanish at once.
void MoviePlayer::TriggerFade(bool fadeUp) {
    m_bFading = true;
    m_fFadeStep = fadeUp ? d_FadeStepPerSecond : -d_FadeStepPerSecond;
    if (fadeUp && m_DynamicMesh) {
        m_DynamicMesh->EnableRender(true);
    }
}

void MoviePlayer::ApplyFadeAlpha() {
    if (!m_DynamicMesh) {
        return;
    }
    m_DynamicMesh->SetAlpha(d_MovieSubObject, m_fFadeFrac);
    if (m_DynamicMesh->GetNumSubObjects() > d_FrameSubObject) {
        m_DynamicMesh->SetAlpha(d_FrameSubObject, m_fFadeFrac);
    }
}

void MoviePlayer::Update() {
    const float dt = Engine::ms_TimeUpdateDeltaTime;
    // The fade is handled before the pause check, so a paused movie still fades and can still go
    // dormant.
    if (m_bFading) {
        m_fFadeFrac += m_fFadeStep * dt;
        if (m_fFadeStep > 0.0f && m_fFadeFrac >= 1.0f) {
            m_fFadeFrac = 1.0f;
            m_bFading = false;
        } else if (m_fFadeStep < 0.0f && m_fFadeFrac <= 0.0f) {
            m_fFadeFrac = 0.0f;
            m_bFading = false;
            if (m_DynamicMesh) {
                m_DynamicMesh->EnableRender(false);
            }
            ApplyFadeAlpha();
            SetState(MyStates::eStateDormant);
            return;
        }
        ApplyFadeAlpha();
    }
    if (m_PauseController.GetIsPaused() || m_eMyState == MyStates::eStateDormant) {
        return;
    }
    if (m_AdjustForAspectRatio) {
        if (Transform* transform = m_TransformRef.Get()) {
            const int width = Engine::GetScreenWidth();
            const int height = Engine::GetScreenHeight();
            if (width > 0 && height > 0) {
                // This is 1 on a 16:9 screen and about 1.333 on a 4:3 one. The screen size is read
                // on each pass, so a change of resolution is followed while the movie plays.
                const float k =
                    DynamicMesh::d_LayoutAspectRatio / (static_cast<float>(width) / static_cast<float>(height));
                transform->SetLocalScale(
                    Vector3(k * m_ScaleOriginal.x, k * m_ScaleOriginal.y, transform->GetLocalScale().z));
            }
        }
    }
    if (m_iNumberOfFrames <= 0) {
        return;
    }
    const float frameTime = 1.0f / m_DesiredFPS;
    m_fFrameHeldInSeconds += dt;
    // At 10 frames per second, a first dt of 0.25 seconds steps one frame and leaves 0.15 seconds
    // for the next update.
    if (m_fFrameHeldInSeconds <= frameTime) {
        return;
    }
    // One frame per engine frame at most; the surplus carries over.
    m_fFrameHeldInSeconds -= frameTime;
    m_iImageCnt = m_iImageCnt + 1 >= m_iNumberOfFrames ? 0 : m_iImageCnt + 1;
    const int n = m_iImageCnt;
    // The callback runs before the texture offset moves, though GetCurrentFrame already answers
    // the new number.
    if (n == m_CallbackFrameNumber && m_CallbackDelegate) {
        m_CallbackDelegate();
    }
    // With 4 frames across and steps of 0.25, frame 6 is in column 2 of row 1, which gives the
    // offset (0.5, 0.75).
    m_vOffsetCurrent = Vector2(m_fXStep * static_cast<float>(n % m_iNumImagesAcross),
                               1.0f - m_fYStep * static_cast<float>(n / m_iNumImagesAcross));
    if (m_DynamicMesh) {
        m_DynamicMesh->SetTextureOffset(d_MovieSubObject, m_vOffsetCurrent);
    }
    // A fade-out frame at or below the current one takes effect on the next step; one past the
    // last frame is not reached and the movie keeps looping. Clearing it stops later steps from
    // triggering the same fade again.
    if (m_EndAtFrame >= 0 && n >= m_EndAtFrame) {
        m_EndAtFrame = -1;
        TriggerFade(false);
    }
}

}  // namespace zp
