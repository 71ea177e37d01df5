/*
 * Keeps a camera enabled while a set of requester names is not empty. m_CameraOnOffStateCurrent
 * remembers the last switch, so turning on or off reaches the camera's SetEnabled only on a
 * change. Awake must come before the first request, because it finds the camera and empties the
 * set. On an object without a camera, names and state are still tracked and just the camera calls
 * are skipped.
 */
#include "ui/text/CameraOnOffController.h"

#include "platform/render/Camera.h"

namespace zp {

void CameraOnOffController::Awake() {
    m_Camera = GetComponent<Camera>();
    m_OnRequestsWithoutDuplicates.clear();
    m_CameraOnOffStateCurrent = CommonTypes::EOnOff::eOff;
    if (m_Camera != nullptr) {
        m_Camera->SetEnabled(false);
    }
    SetEnabled(false);
}

void CameraOnOffController::TurnCameraOn(const std::string& requesterName, EBackgroundClearModes clearMode) {
    // The latest caller's clear mode wins, even while other requesters already hold the camera on.
    SetBGClearMode(clearMode);
    if (m_CameraOnOffStateCurrent == CommonTypes::EOnOff::eOff) {
        if (m_Camera != nullptr) {
            m_Camera->SetEnabled(true);
        }
        m_CameraOnOffStateCurrent = CommonTypes::EOnOff::eOn;
    }
    m_OnRequestsWithoutDuplicates.insert(requesterName);
}

void CameraOnOffController::TurnCameraOff(const std::string& requesterName, EBackgroundClearModes clearMode) {
    m_OnRequestsWithoutDuplicates.erase(requesterName);
    // If A and B turned the camera on, A's turn-off leaves B in the set and the camera enabled;
    // B's then empties the set and disables it.
    if (m_OnRequestsWithoutDuplicates.empty() && m_CameraOnOffStateCurrent == CommonTypes::EOnOff::eOn) {
        m_CameraOnOffStateCurrent = CommonTypes::EOnOff::eOff;
        if (m_Camera != nullptr) {
            m_Camera->SetEnabled(false);
        }
    }
    SetBGClearMode(clearMode);
}

void CameraOnOffController::SetBGClearMode(EBackgroundClearModes clearMode) {
    if (m_Camera == nullptr) {
        return;
    }
    switch (clearMode) {
        case EBackgroundClearModes::eSolidColor:
            m_Camera->SetClearFlags(Camera::EClearFlags::eSolidColor);
            break;
        case EBackgroundClearModes::eDontClear:
            m_Camera->SetClearFlags(Camera::EClearFlags::eNothing);
            break;
        case EBackgroundClearModes::eLeaveAsIs:
            break;
    }
}

}  // namespace zp
