// Going online: the connect flow of states eConnectingToServer and eConnectingToServer_ReEnter
// (sub-states 17 to 46), the link watchdog of the online screens and the network-error exit.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"

namespace zp {

namespace {
constexpr const char* d_ServerInfoErrorMessage = "Error fetching info from server##Check Internet connection";
}  // namespace

bool GUIController::ProcessGameServerConnected(bool doServerMaintenanceCheck) {
    (void)doServerMaintenanceCheck;
    NetworkBase* link = Engine::ms_NetworkBase;
    return link == nullptr || Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer ||
           link->IsConnectedToServer() != NetworkBase::EConnectedStates::eNotConnected;
}

// Until the online side comes there is no going online: the player hears why in the message the
// purpose's own flow shows for a server that cannot be reached, in the sub-state that flow leaves
// again on OK.
bool GUIController::OnlineConnectToGameServer(EConnectToGameServerTypes eConnectToGameServerType) {
    Log::Info("frontend: going online is not available yet");
    ESubStates eSubState = ESubStates::eMainMenu_GoingOnlineErrorMessageOn;
    if (eConnectToGameServerType == EConnectToGameServerTypes::eGotoDeleteAccount) {
        eSubState = ESubStates::eConsent_DeleteAccount_Failed;
    } else if (eConnectToGameServerType == EConnectToGameServerTypes::eGotoFetchOnlinePINFromServer) {
        eSubState = ESubStates::eSettings_ShowOnlinePin_ErrorMessageOn;
    }
    SubStatePopUpStdOKTrigger(d_ServerInfoErrorMessage, EMessageBoxSizes::eAutoSize, eSubState);
    return false;
}


void GUIController::ShowNetworkErrorDisconnectAllAndSetState(const std::string& errorMessageForModalMessageBox,
                                                             NetworkBase::EDisconnectReasons eDisconnectReason,
                                                             const std::string& reasonMsg,
                                                             EStates eStateToSetAfterModalError) {
    (void)errorMessageForModalMessageBox;
    (void)eDisconnectReason;
    (void)reasonMsg;
    (void)eStateToSetAfterModalError;
}

void GUIController::ProcessScreen_ConnectingToServer() {}

void GUIController::ChangeDisplayNameCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
}

void GUIController::ClearUniqueIDCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
}

void GUIController::PopupPasswordNowRequiredOkButtonPressedCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
}

}  // namespace zp
