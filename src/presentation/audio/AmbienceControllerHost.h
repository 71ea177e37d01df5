// A venue's ambience placed in a scene of its own (a gallery, a menu backdrop) rather than made by
// the venue loader: it makes the controller of the named venue class with its loop, starts it at
// the music volume the player chose, ticks it every frame and stops it when it goes. Owned by its
// scene object; the controller is its own.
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
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::unique_ptr<AmbienceController_Base> m_Controller;
};

}  // namespace zp
