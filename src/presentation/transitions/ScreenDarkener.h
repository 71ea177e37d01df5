// The screen darkening behind modal pop-ups and around scene changes (Engine::ms_ScreenDarkener,
// on the engine template's object "ScreenDarkener"): a full-screen tint whose alpha fades to a
// destination. Requests nest: the tint clears only when the last Trigger has been ended. The
// engine object owns it for the whole run.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class Camera;
class Material;
class MeshRenderer;

class ScreenDarkener : public CloneableComponent<ScreenDarkener> {
public:
    static constexpr float d_ActiveAlphaFrac = 0.25f;

    ScreenDarkener() = default;
    ScreenDarkener(const ScreenDarkener& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data: the camera switched on while the tint shows (optional), whether a finished
    // fade-out destroys the object (never for the engine's own darkener, which others hold), and
    // the tint textures by index.
    Camera* m_CameraToEnableAndDisable = nullptr;
    bool m_AutoDestroyOnFadeOff = false;
    std::vector<std::string> m_TexturesToSet;

    void Trigger(float alphaFrac, float fadeTimeInSeconds, int textureIndex);
    void End(float fadeTimeInSeconds, bool forceFlag);
    bool HasFadeFinished() const { return m_fFadeTimeLeftInSeconds == 0.0f; }
    bool GetActive() const { return m_Color.a > d_ActiveAlphaFrac; }

    // What the tint shows.
    float GetAlpha() const { return m_Color.a; }
    float GetAlphaDestination() const { return m_fAlphaDest; }
    int GetTriggeredCount() const { return m_TriggeredCnt; }
    int GetTextureIndexCurrent() const { return m_TextureIndexCurrent; }
    bool IsTintOn() const { return m_TintOn; }
    // Kept for callers that asked before the darkener was built.
    bool IsDarkened() const { return m_TriggeredCnt > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    Material* GetTintMaterial() const;
    void ApplyColour();
    void SetTintOn(bool on);
    void EndAfterFadeOut();

    Handle<MeshRenderer> m_TintRenderer;
    float m_fAlphaDest = 0.0f;
    float m_fFadeTimeLeftInSeconds = 0.0f;
    float m_fFadeStep = 0.0f;
    Color m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    int m_TriggeredCnt = 0;
    int m_TextureIndexCurrent = 0;
    bool m_TintOn = false;
};

}  // namespace zp
