// A value selector that shows every value as an item on a sliding carousel: the items are pooled
// copies of one template, item i showing mesh i, and slide, fade and shrink with their distance
// from the displayed value, which follows the value smoothly. A component on the selector's
// object; the items hang under a transform of its tree while it is on.
#pragma once

#include "ui/selectors/MenuSelector.h"

#include <string>
#include <vector>

namespace zp {

class ObjectPool;
class Transform;

class MenuSelectorCarousel : public CloneableComponent<MenuSelectorCarousel, MenuSelector> {
public:
    static constexpr float d_CarouselSpacing = 0.26f;
    // Items fade out completely this many places from the displayed value.
    static constexpr float d_FadePlaces = 5.5f;
    static constexpr float d_FollowRate = 5.0f;
    static constexpr float d_ReleaseTimeoutInSeconds = 10.0f;

    // Where item i stands for a displayed value.
    struct ItemPlace {
        float m_X = 0.0f;
        float m_Frac = 0.0f;  // 0 at the displayed value, 1 from d_FadePlaces places on
        float m_Brightness = 1.0f;
        float m_Alpha = 1.0f;
        float m_Scale = 1.0f;
        float m_Z = 0.0f;
    };

    MenuSelectorCarousel() = default;
    MenuSelectorCarousel(const MenuSelectorCarousel& other);
    void RemapReferences(const CloneMap& map) override;

    // The items follow the value in the per-frame step.
    void WriteCurrentValueToDisplay(bool snapToPosition) override;
    void UpdateCarouselPosition(float timeDeltaInSeconds, bool jumpStraightToDest);
    static ItemPlace CalcItemPlace(int itemIndex, float displayedValue);

    float GetDisplayedValue() const { return m_SelectorValueCurr; }
    const std::vector<int>& GetItemHandles() const { return m_CaroselItemHandles; }
    const std::vector<TextureText2D3D*>& GetItemTTs() const { return m_CaroselItemTTs; }

    // Editor data.
    Handle<SceneObject> m_CarouselItemTemplate;
    int m_NumCarouselItems = 0;
    Handle<SceneObject> m_CarouselItemsParent;

protected:
    void AwakeVirtual() override;
    void UpdateVirtual() override;
    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override;

private:
    // The engine-wide pool under the persistent root, else the scene's.
    ObjectPool* ChoosePool() const;

    ObjectPool* m_ObjectPool = nullptr;
    std::vector<int> m_CaroselItemHandles;
    std::vector<TextureText2D3D*> m_CaroselItemTTs;
    float m_SelectorValueCurr = 0.0f;
};

}  // namespace zp
