// Plays a short animation stored as a sprite sheet (rows of equal frames, read left to right and
// top to bottom) on a run-time rectangle, optionally with a frame picture around it: a chosen
// frame rate, a fade in and out, a callback on one frame and an optional fade-out at another. The
// movie is picked by name from its table and its sheet loaded from the built-in resources. A
// component on the movie's object, switched and paused by its screen; its owner calls SetMovie.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/meshes/DynamicMesh.h"
#include "ui/meshes/MovieNameToTexture.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Camera;
class Material;
class Transform;

class MoviePlayer : public CloneableComponent<MoviePlayer>, public ISwitchable, public IPausable {
public:
    enum class MyStates { eStateDormant = 0, eStateActive = 1 };
    using MoviePlayerCallback = std::function<void()>;

    static constexpr float d_FadeStepPerSecond = 4.0f;
    static constexpr float d_PlaneSize = 0.25f;
    static constexpr int d_MovieSubObject = 0;
    static constexpr int d_FrameSubObject = 1;

    MoviePlayer() = default;
    // A copy carries the editor data; it builds its own surface when it wakes.
    MoviePlayer(const MoviePlayer& other);
    void RemapReferences(const CloneMap& map) override;

    // False when the name is not in the table, its texture cannot be loaded, the frame width or
    // height is outside (0, 1], the frame count is below 1 or the frame rate is not above 0.
    bool SetMovie(const std::string& movieName, float tileWidthFrac, float tileHeightFrac, int numberOfImages,
                  bool leftRightFlipRequired, float desiredFPS);
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    void SetFadeOutFrame(int frameNumber) { m_EndAtFrame = frameNumber; }
    void SetCallbackOnFrame(int frameNumber, MoviePlayerCallback callback);
    int GetNumberOfFrames() const { return m_iNumberOfFrames; }
    void UnsetMovie() { UnloadMovieTexture(); }
    void UnloadMovieTexture();
    void SetState(MyStates state);
    void TriggerFade(bool fadeUp);

    MyStates GetState() const { return m_eMyState; }
    int GetCurrentFrame() const { return m_iImageCnt; }
    int GetNumImagesAcross() const { return m_iNumImagesAcross; }
    const Vector2& GetOffsetCurrent() const { return m_vOffsetCurrent; }
    float GetFadeFrac() const { return m_fFadeFrac; }
    bool IsFading() const { return m_bFading; }
    float GetFrameHeldInSeconds() const { return m_fFrameHeldInSeconds; }
    const std::optional<std::string>& GetCurrentMovieTextureName() const { return m_CurrentMovieTextureName; }
    DynamicMesh* GetDynamicMesh() { return m_DynamicMesh ? &*m_DynamicMesh : nullptr; }

    // Editor data.
    bool m_AdjustForAspectRatio = false;
    std::shared_ptr<Material> m_MaterialMovie;
    std::shared_ptr<Material> m_MaterialFrameOptional;
    std::vector<MovieNameToTexture> m_MovieNamesToTextures;
    Handle<Camera> m_CameraOptional;

protected:
    void Awake() override;
    void Update() override;

private:
    void ApplyFadeAlpha();
    void SetOptionalCameraEnabled(bool enabled);

    MyStates m_eMyState = MyStates::eStateDormant;
    std::optional<DynamicMesh> m_DynamicMesh;
    Handle<Transform> m_TransformRef;
    Vector3 m_ScaleOriginal{1.0f, 1.0f, 1.0f};
    std::optional<std::string> m_CurrentMovieTextureName;
    float m_fFrameHeldInSeconds = 0.0f;
    int m_iImageCnt = 0;
    int m_iNumImagesAcross = 1;
    float m_fXStep = 1.0f;
    float m_fYStep = 1.0f;
    Vector2 m_vOffsetCurrent{0.0f, 1.0f};
    bool m_bFading = false;
    float m_fFadeFrac = 0.0f;
    float m_fFadeStep = 0.0f;
    float m_DesiredFPS = 0.0f;
    int m_iNumberOfFrames = 0;
    int m_CallbackFrameNumber = -1;
    MoviePlayerCallback m_CallbackDelegate;
    int m_EndAtFrame = -1;
    PauseController m_PauseController;
};

}  // namespace zp
