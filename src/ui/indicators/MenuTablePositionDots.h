// Page dots: a row of dots, one per page, built at run time as one mesh, with the dot of the
// current page lit. Card tables and value selectors drive it as an ITablePositionIndicator. A
// component on the row's object, which also carries the run-time mesh it builds. A dots material
// without a main texture draws the built-in pair (lit white disc left, unlit grey disc right),
// which the default texture corners pick.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/meshes/DynamicMesh.h"

#include <memory>
#include <optional>

namespace zp {

class Material;
class Texture2D;

class MenuTablePositionDots : public CloneableComponent<MenuTablePositionDots>, public ITablePositionIndicator {
public:
    static constexpr float d_FadeInStepPerSecond = 2.5f;
    static constexpr float d_FadeOutStepPerSecond = -3.5f;

    MenuTablePositionDots() = default;
    // A copy carries the editor data; it builds its own dots.
    MenuTablePositionDots(const MenuTablePositionDots& other);

    // --- ITablePositionIndicator ---
    void TurnOnOffManually(bool bOn) override;
    void ScrollAreaBeingTouched(bool touched) override { (void)touched; }
    // Builds one dot per page (pages rounded half up), replacing an earlier row.
    void SetSizeInPages(float pages) override;
    // Lights the dot nearest clamp(position, 0, 1) x (dots - 1); snap changes nothing.
    void SetPosition(float position, bool snap) override;

    void SetAlpha(float alpha) { (void)alpha; }

    int GetNumDots() const { return m_NumDots; }
    int GetLitDot() const { return m_LitDot; }
    bool IsFading() const { return m_bFading; }
    float GetFadeFrac() const { return m_fFadeFrac; }
    // The x spacing the last build used (the editor's times the aspect ratio).
    float GetSpacingXUsed() const { return m_SpacingXUsed; }
    // The centre of dot i as built, in the object's local space.
    Vector3 GetDotCentre(int dotIndex) const;
    DynamicMesh* GetDynamicMesh() { return m_DynamicMesh ? &*m_DynamicMesh : nullptr; }
    // The built-in pair of dot pictures, side by side.
    static std::shared_ptr<Texture2D> GetBuiltInDotsTexture();

    // Editor data.
    std::shared_ptr<Material> m_DotsMaterial;
    Vector3 m_DotsCenterPos{0.5f, 0.5f, 0.0f};
    Vector2 m_DotSize{0.05f, 0.05f};
    Vector3 m_DotSpacingFrac{0.08f, 0.0f, 0.0f};
    Vector2 m_DotUVSizeFrac{0.5f, 1.0f};
    Vector2 m_OnDotTopLeftUV{0.0f, 0.0f};
    Vector2 m_OffDotTopLeftUV{0.5f, 0.0f};

protected:
    void Awake() override;
    void Update() override;

private:
    void SetDotPicture(int dotIndex, const Vector2& topLeftUV);
    void FinishSwitchOff();

    bool m_OnFlag = false;
    bool m_bFading = false;
    float m_fFadeFrac = 0.0f;
    float m_fFadeStep = 0.0f;
    std::optional<DynamicMesh> m_DynamicMesh;
    int m_NumDots = 0;
    int m_LitDot = -1;
    float m_SpacingXUsed = 0.0f;
    Vector3 m_FirstDotCentre;
    Vector3 m_SpacingUsed;
};

}  // namespace zp
