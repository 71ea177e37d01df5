// Switches an overlay camera on while at least one named requester needs it, and sets how the
// camera clears its background. A component on the camera's object; the busy marker, the pop-up
// manager and widgets that draw through an overlay camera share one by requester name.
#pragma once

#include "platform/scene/Component.h"
#include "ui/text/CommonTypes.h"

#include <set>
#include <string>

namespace zp {

class Camera;

class CameraOnOffController : public CloneableComponent<CameraOnOffController> {
public:
    enum class EBackgroundClearModes { eLeaveAsIs = 0, eSolidColor = 1, eDontClear = 2 };

    CameraOnOffController() = default;
    // A copy takes the camera of its own object when it wakes; requests are not copied.
    CameraOnOffController(const CameraOnOffController& other) : CloneableComponent(other) {}

    // The camera goes on with the first requester and stays on until every requester that
    // turned it on has turned it off; a name counts once however often it asks.
    void TurnCameraOn(const std::string& requesterName, EBackgroundClearModes clearMode);
    // An unknown name changes nothing but the clear mode, which is applied in any case.
    void TurnCameraOff(const std::string& requesterName, EBackgroundClearModes clearMode);
    void SetBGClearMode(EBackgroundClearModes clearMode);
    Camera* GetCamera() const { return m_Camera; }

    CommonTypes::EOnOff GetOnOffState() const { return m_CameraOnOffStateCurrent; }
    const std::set<std::string>& GetRequesters() const { return m_OnRequestsWithoutDuplicates; }

protected:
    void Awake() override;

private:
    Camera* m_Camera = nullptr;
    std::set<std::string> m_OnRequestsWithoutDuplicates;
    CommonTypes::EOnOff m_CameraOnOffStateCurrent = CommonTypes::EOnOff::eOff;
};

}  // namespace zp
