// The cue: laid along the aim line behind the cue ball at the shot's elevation, pulled back by the
// power of the shot, showing the normal, break or extreme-tip texture, and tappable. A component
// on the game scene's cue object (its origin is the cue's tip), owned by it; the head-up display
// drives it around each human shot.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <array>
#include <memory>
#include <string_view>

namespace zp {

class Collider;
class MeshRenderer;
class Texture2D;

class CueController : public CloneableComponent<CueController> {
public:
    enum class ECueTextures { eNormal = 0, eBreak = 1, eExtremeTip = 2 };
    static constexpr const char* d_ExtremeTipItemID = "kelvara.extremecuetip";
    // The tip rests one and a half ball radii behind the cue ball.
    static constexpr float d_RestingGapInFeet = 0.140625f;
    static constexpr float d_PullBackPerPowerInFeet = 2.0f;

    CueController() = default;
    CueController(const CueController& other);

    // The texture table, scene-set: one texture per ECueTextures entry.
    void SetCueTexture(ECueTextures entry, std::shared_ptr<Texture2D> texture);
    const std::shared_ptr<Texture2D>& GetCueTexture(ECueTextures entry) const {
        return m_CueTextures[static_cast<std::size_t>(entry)];
    }

    void SetBreakShot(bool breakShotFlag, bool breakCueAvailable);
    // On: chooses the texture (break cue on a break when available, else the extreme tip when the
    // player owns it, else the normal cue), puts it on the mesh's first material as "_Diffuse" and
    // shows the mesh; off hides it.
    void TurnOnOffManually(bool onFlag);
    void SetPosition(const Vector3& cueBallPosition, const Vector3& aimPoint, float elevationInDegrees);
    void SetPullBack(float powerFrac, bool useCueAxis);
    // Ignored while the cue is off; otherwise the mesh and the cue's collider follow.
    void SetVisible(bool visibleFlag);
    void SetCollisionEnable(bool enabledFlag);
    // A click on the cue's collider by a touch that has just begun; false while paused.
    bool HasCueBeenClicked();
    bool GetIsFullyVisible() const { return m_OnFlag && m_Visible; }
    void Pause(std::string_view requestersName, bool pausedFlag);

    bool IsOn() const { return m_OnFlag; }
    bool IsVisible() const { return m_Visible; }
    ECueTextures GetTextureShown() const { return m_TextureShown; }
    const Vector3& GetCueLookVector() const { return m_CueLookVector; }
    const Vector3& GetCueballToAimNorm() const { return m_CueballToAimNorm; }

private:
    MeshRenderer* GetRenderer() const;
    Collider* GetCollider() const;

    bool m_OnFlag = false;
    bool m_Visible = false;
    Vector3 m_CueBallPosition;
    Vector3 m_CueballToAimNorm;
    Vector3 m_CueLookVector;
    PauseController m_PauseController;
    bool m_BreakShotFlag = false;
    bool m_BreakCueAvailable = false;
    ECueTextures m_TextureShown = ECueTextures::eNormal;
    std::array<std::shared_ptr<Texture2D>, 3> m_CueTextures;
};

}  // namespace zp
