// The life of a screen-fitting adjuster, shared by the mesh and camera adjusters: fit once when
// created (recording the 16:9 placement), join the class registry that the root object walks on
// every screen-size change, retry a failed first fitting at start, and leave the registry when
// destroyed. It has no per-frame work. Derived provides SetScaleAndPosition(bool firstTimeFlag)
// and may find what it fits in FindFittingTarget. Owned by its scene object.
#pragma once

#include "app/fitting/OrthoAdjusterRegistry.h"
#include "platform/scene/Component.h"

namespace zp {

template <class Derived>
class OrthoAdjusterComponent : public CloneableComponent<Derived> {
public:
    // The last fitting attempt succeeded.
    bool m_OrthoAdjustedFlag = false;

    static inline OrthoAdjusterRegistry ms_OrthoAdjusters;

    static void RecalcPostitionsAndScale() { ms_OrthoAdjusters.RecalcAll(); }
    static int GetRecalcCount() { return ms_OrthoAdjusters.GetRecalcCount(); }

protected:
    OrthoAdjusterComponent() = default;
    // A template copy never carries the registry entry or the fitting state.
    OrthoAdjusterComponent(const OrthoAdjusterComponent& other) : CloneableComponent<Derived>(other) {}
    ~OrthoAdjusterComponent() override { Unregister(); }

    virtual void FindFittingTarget() {}

    void Awake() override {
        FindFittingTarget();
        m_OrthoAdjustedFlag = Self().SetScaleAndPosition(true);
        m_RegistryEntry = ms_OrthoAdjusters.Add(
            [this](bool firstTimeFlag) { return Self().SetScaleAndPosition(firstTimeFlag); });
        this->SetEnabled(false);
    }
    void Start() override {
        if (!m_OrthoAdjustedFlag) {
            m_OrthoAdjustedFlag = Self().SetScaleAndPosition(true);
        }
    }
    void OnDestroy() override { Unregister(); }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    void Unregister() {
        if (m_RegistryEntry != 0) {
            ms_OrthoAdjusters.Remove(m_RegistryEntry);
            m_RegistryEntry = 0;
        }
    }

    OrthoAdjusterRegistry::EntryId m_RegistryEntry = 0;
};

}  // namespace zp
