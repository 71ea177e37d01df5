/*
 * Draws a selector's values as a row of pooled items that slides under the current value, while
 * stepping, clamping and storing stay with the base class. Turning on takes the items from the
 * pool and places them at once. Each frame then moves m_SelectorValueCurr towards m_SelectorValue
 * and places each item by its distance from it. Turning off hands the items back. The handle and
 * text vectors run in parallel, so they must be filled and cleared together.
 */
#include "ui/selectors/MenuSelectorCarousel.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cmath>

namespace zp {

// Items taken from the pool are not copied; they remain with the source, and the copy takes its
// own when turned on.
MenuSelectorCarousel::MenuSelectorCarousel(const MenuSelectorCarousel& other)
    : CloneableComponent<MenuSelectorCarousel, MenuSelector>(other),
      m_CarouselItemTemplate(other.m_CarouselItemTemplate),
      m_NumCarouselItems(other.m_NumCarouselItems),
      m_CarouselItemsParent(other.m_CarouselItemsParent) {}

void MenuSelectorCarousel::RemapReferences(const CloneMap& map) {
    MenuSelector::RemapReferences(map);
    m_CarouselItemTemplate = map.Map(m_CarouselItemTemplate);
    m_CarouselItemsParent = map.Map(m_CarouselItemsParent);
}

// The choice rests on the object's hierarchy path, so the object must already hang in its final
// tree when Init runs.
ObjectPool* MenuSelectorCarousel::ChoosePool() const {
    if (ZanthUtils::GetSceneObjectHierarchy(GetSceneObject())
            .starts_with(TextureText2D3D::d_EngineObjectName)) {
        return Engine::GetObjectPoolEngine();
    }
    return Engine::GetObjectPoolScene();
}

// Runs at the end of the base's Init, so the template is in the pool before TurnOnOffVirtual asks
// for items by its name.
void MenuSelectorCarousel::AwakeVirtual() {
    m_ObjectPool = ChoosePool();
    SceneObject* itemTemplate = m_CarouselItemTemplate.Get();
    if (m_ObjectPool == nullptr || itemTemplate == nullptr) {
        Log::Warning("MenuSelectorCarousel " + GetSceneObject().GetName() +
                     ": no object pool or no item template");
    } else if (m_NumCarouselItems > 0) {
        m_ObjectPool->AddTemplateToPool(*itemTemplate, m_NumCarouselItems);
    }
    m_CaroselItemHandles.clear();
    m_CaroselItemTTs.clear();
    // A negative count would turn into a huge size in the cast, hence the lower limit of 0.
    m_CaroselItemHandles.reserve(static_cast<std::size_t>(std::max(m_NumCarouselItems, 0)));
    m_CaroselItemTTs.reserve(static_cast<std::size_t>(std::max(m_NumCarouselItems, 0)));
}

// Empty on purpose of the per-frame step: the base calls this after each change, and its own
// drawing of text, picture and indicator position does not run for a carousel.
void MenuSelectorCarousel::WriteCurrentValueToDisplay(bool snapToPosition) {
    (void)snapToPosition;
}

void MenuSelectorCarousel::UpdateVirtual() {
    UpdateCarouselPosition(Engine::ms_TimeUpdateDeltaTime, false);
}

void MenuSelectorCarousel::TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        // Starting at the value keeps the row from sliding in from where it stood when last on.
        m_SelectorValueCurr = static_cast<float>(m_SelectorValue);
        const SceneObject* itemTemplate = m_CarouselItemTemplate.Get();
        SceneObject* parent = m_CarouselItemsParent.Get();
        if (m_ObjectPool == nullptr || itemTemplate == nullptr) {
            return;
        }
        for (int i = 0; i < m_NumCarouselItems; ++i) {
            const int handle = m_ObjectPool->GetFromPool(
                itemTemplate->GetName(), parent != nullptr ? &parent->GetTransform() : nullptr, true, true,
                false);
            SceneObject* item = m_ObjectPool->GetSceneObject(handle);
            if (item == nullptr) {
                continue;
            }
            TextureText2D3D* tt = item->GetComponentInChildren<TextureText2D3D>(true);
            if (tt == nullptr) {
                // An item without a text component goes straight back, so the two vectors only
                // take complete pairs.
                m_ObjectPool->ReleaseBackToPool(handle);
                continue;
            }
            m_CaroselItemHandles.push_back(handle);
            m_CaroselItemTTs.push_back(tt);
            tt->SetMesh(i);
            tt->TurnOnOffManually(true);
        }
        UpdateCarouselPosition(0.0f, true);
        return;
    }
    // The items are switched off before the pool is asked to take them back, with a time limit of
    // 10 seconds. Once the vectors are cleared, the carousel no longer moves them.
    for (TextureText2D3D* tt : m_CaroselItemTTs) {
        tt->TurnOnOffManually(false);
    }
    if (m_ObjectPool != nullptr) {
        for (const int handle : m_CaroselItemHandles) {
            m_ObjectPool->ReleaseBackToPoolWhenOff(handle, d_ReleaseTimeoutInSeconds);
        }
    }
    m_CaroselItemHandles.clear();
    m_CaroselItemTTs.clear();
}

// Item 3 with a displayed value of 1 is two places away: x is 0.52, the fraction 2 / 5.5 = 0.36,
// brightness 0.64 and scale 0.74.
MenuSelectorCarousel::ItemPlace MenuSelectorCarousel::CalcItemPlace(int itemIndex, float displayedValue) {
    ItemPlace place;
    place.m_X = (static_cast<float>(itemIndex) - displayedValue) * d_CarouselSpacing;
    place.m_Frac = std::min(1.0f, std::fabs(place.m_X) / d_CarouselSpacing / d_FadePlaces);
    place.m_Brightness = 1.0f - place.m_Frac;
    // Doubling keeps an item opaque up to 2.75 places away while it already darkens; from there
    // alpha falls to 0 at 5.5 places, where the scale is still about 0.29.
    place.m_Alpha = std::min(1.0f, 2.0f * place.m_Brightness);
    place.m_Z = 0.2f * place.m_Frac - 0.2f;
    place.m_Scale = 1.0f - 0.5f * std::fabs(place.m_X);
    return place;
}

void MenuSelectorCarousel::UpdateCarouselPosition(float timeDeltaInSeconds, bool jumpStraightToDest) {
    const float value = static_cast<float>(m_SelectorValue);
    if (jumpStraightToDest) {
        m_SelectorValueCurr = value;
    } else {
        // Closes a share of the remaining gap each frame, so the row slows down as it arrives.
        // With a frame of 0.02 s the share is 0.1: from 2 towards 3 it goes to 2.1, then 2.19.
        m_SelectorValueCurr += timeDeltaInSeconds * d_FollowRate * (value - m_SelectorValueCurr);
    }
    for (std::size_t i = 0; i < m_CaroselItemTTs.size(); ++i) {
        const ItemPlace place = CalcItemPlace(static_cast<int>(i), m_SelectorValueCurr);
        TextureText2D3D* tt = m_CaroselItemTTs[i];
        tt->SetMasterAlpha(place.m_Alpha);
        tt->SetBrightness(place.m_Brightness, 0);
        // The object is looked up through its handle each time, and an item the pool no longer
        // finds is not moved.
        if (SceneObject* item =
                m_ObjectPool != nullptr ? m_ObjectPool->GetSceneObject(m_CaroselItemHandles[i]) : nullptr) {
            Transform& transform = item->GetTransform();
            transform.SetLocalPosition({place.m_X, 0.0f, place.m_Z});
            transform.SetLocalScale({place.m_Scale, place.m_Scale, place.m_Scale});
        }
    }
}

}  // namespace zp
