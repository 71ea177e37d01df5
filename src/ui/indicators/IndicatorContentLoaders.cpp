/*
 * Describes to the scene-file loader which fields each of four indicator components accepts, and
 * within what limits. Each helper builds one field table, tying a name in the file to a member of
 * the component, and adds it to the registry under the component's type name. Register runs the
 * four helpers, which do not depend on each other.
 */
#include "ui/indicators/IndicatorContentLoaders.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneMaterialFields.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/indicators/MenuProgressBarMesh.h"
#include "ui/indicators/MenuProgressDotsMesh.h"
#include "ui/indicators/MenuScrollBar.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

namespace {

// [x, y]: the page dots' sizes and texture corners.
template <class T>
void Vector2Field(FieldTable<T>& table, std::string name, Vector2 T::*member, float min, float max) {
    // The lambda captures the member pointer and limits by value, because the table keeps it after
    // this function has returned.
    table.Custom(std::move(name), "array", false, [member, min, max](const ContentNode& node, T& record) {
        // The length is checked before the two elements are read by index.
        if (node.ReadArray().size() != 2) {
            node.Fail("expected [x, y]");
        }
        const float x = node.Element(0).ReadFloat();
        const float y = node.Element(1).ReadFloat();
        // One range serves both numbers and includes its ends: with 0 to 1, [0, 1] passes and
        // [0.5, 1.2] fails.
        if (x < min || x > max || y < min || y > max) {
            node.Fail("expected values from " + std::to_string(min) + " to " + std::to_string(max));
        }
        record.*member = Vector2(x, y);
    });
}

void RegisterProgressBar(ComponentLoaderRegistry& registry) {
    // Static, so the table outlives this call and stays valid for the registry. It is empty
    // because the bar has no fields to read.
    static const FieldTable<MenuProgressBarMesh> table;
    registry.Add<MenuProgressBarMesh>("MenuProgressBarMesh", table);
}

void RegisterProgressDots(ComponentLoaderRegistry& registry) {
    // The lambda fills the table once, on the first call, which lets the finished table be const.
    static const FieldTable<MenuProgressDotsMesh> table = [] {
        using R = MenuProgressDotsMesh;
        FieldTable<R> t;
        t.Float("m_DotXSpacingFrac", &R::m_DotXSpacingFrac, false, 0.0f, 10.0f)
            .Bool("m_HideProgressBarWithNoProgress", &R::m_HideProgressBarWithNoProgress);
        SceneReferenceFields::Component(t, "m_ButtonObjectToTrackBrightnessOf", &R::m_ButtonObjectToTrackBrightnessOf);
        return t;
    }();
    registry.Add<MenuProgressDotsMesh>("MenuProgressDotsMesh", table);
}

void RegisterScrollBar(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuScrollBar> table = [] {
        using R = MenuScrollBar;
        FieldTable<R> t;
        // The speed's lower limit of 0.01 keeps out zero and negative values.
        t.Bool("m_FadeOutWhenStationary", &R::m_FadeOutWhenStationary)
            .Bool("m_SmoothChange", &R::m_SmoothChange)
            .Float("m_SmoothChangeSpeedInPagesPerSecond", &R::m_SmoothChangeSpeedInPagesPerSecond, false, 0.01f,
                   1000.0f);
        // A bar without its thumb or track is a scene fault: both are required.
        SceneReferenceFields::Component(t, "m_TextureTextFill", &R::m_TextureTextFill, true);
        SceneReferenceFields::Component(t, "m_TextureTextBG", &R::m_TextureTextBG, true);
        return t;
    }();
    registry.Add<MenuScrollBar>("MenuScrollBar", table);
}

void RegisterPageDots(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuTablePositionDots> table = [] {
        using R = MenuTablePositionDots;
        FieldTable<R> t;
        SceneMaterialFields::InlineMaterial(t, "m_DotsMaterial", &R::m_DotsMaterial, true);
        SceneValueFields::Vector(t, "m_DotsCenterPos", &R::m_DotsCenterPos);
        SceneValueFields::Vector(t, "m_DotSpacingFrac", &R::m_DotSpacingFrac);
        // The size may go up to 10, while the three UV fields below are fractions of the texture
        // and stop at 1.
        Vector2Field(t, "m_DotSize", &R::m_DotSize, 0.0f, 10.0f);
        Vector2Field(t, "m_DotUVSizeFrac", &R::m_DotUVSizeFrac, 0.0f, 1.0f);
        Vector2Field(t, "m_OnDotTopLeftUV", &R::m_OnDotTopLeftUV, 0.0f, 1.0f);
        Vector2Field(t, "m_OffDotTopLeftUV", &R::m_OffDotTopLeftUV, 0.0f, 1.0f);
        return t;
    }();
    registry.Add<MenuTablePositionDots>("MenuTablePositionDots", table);
}

}  // namespace

// A new indicator needs its own helper and a call here, or its type name stays unknown to the
// registry.
void IndicatorContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterProgressBar(registry);
    RegisterProgressDots(registry);
    RegisterScrollBar(registry);
    RegisterPageDots(registry);
}

}  // namespace zp
