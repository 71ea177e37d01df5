// A venue's ambience placed in a scene of its own (a gallery, a menu backdrop) rather than made by
// the venue loader: while it is on it holds a controller of the named venue class with its loop,
// started at the music volume the player chose and ticked every frame; switched off, it stops it.
// Owned by its scene object; the controller is its own.
#pragma once

#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace zp {

class AmbienceController_Base;

class AmbienceControllerHost : public CloneableComponent<AmbienceControllerHost> {
public:
    AmbienceControllerHost();
    ~AmbienceControllerHost() override;
    // A copy takes the editor data and makes its own controller when it starts.
    AmbienceControllerHost(const AmbienceControllerHost& other);

    // Editor data: the venue class ("AmbienceController_Germany" ...; "AmbienceController_Stadium"
    // for the crowd), its loop's play name and the loop's volume modifier.
    std::string m_AmbienceClassName;
    std::string m_AmbienceLoopName;
    float m_VolumeModifierFrac = 1.0f;

    AmbienceController_Base* GetController() const { return m_Controller.get(); }

protected:
    // Switched on: a fresh controller starts; switched off: it stops and goes.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::unique_ptr<AmbienceController_Base> m_Controller;
};

}  // namespace zp
