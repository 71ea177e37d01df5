// The consent manager's interface, as a fixed stub: it answers that no consent is needed. The
// player's consent choices live in the profile store and the front end's consent screens do not
// use this component. Owned by its scene object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ConsentManagerBase : public CloneableComponent<ConsentManagerBase> {
public:
    ConsentManagerBase() = default;
    ConsentManagerBase(const ConsentManagerBase& other) = default;

    bool m_Consent_DirtyFlag = false;

    virtual bool GetConsentFetchCompleted() { return false; }
    virtual bool GetConsentRequiredForLocation() { return false; }
    virtual bool GetConsentFormFromSettingsActive() { return false; }
    virtual void Awake_Virtual() {}
    virtual void Update_Virtual() {}

    bool GetConsentDirtyFlag_OneShot() {
        const bool flag = m_Consent_DirtyFlag;
        m_Consent_DirtyFlag = false;
        return flag;
    }

protected:
    void Awake() override {
        m_Consent_DirtyFlag = false;
        Awake_Virtual();
    }
    void Update() override { Update_Virtual(); }
};

}  // namespace zp
