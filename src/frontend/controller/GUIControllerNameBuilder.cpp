// Display names: the name builder (state eNameBuilder, sub-states 56 to 69) with its name pack,
// the setting of a display name on the lobby, restore by PIN, the typed-name screen and the
// invalid-name messages of the online screens.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"

namespace zp {

void GUIController::NameBuilder_Enter() {}
void GUIController::ProcessScreen_NameBuilder() {}
void GUIController::ProcessButtonPresses_NameBuilder(const std::string& buttonPressedName,
                                                     const std::optional<std::string>& buttonPressedText) {
    (void)buttonPressedName;
    (void)buttonPressedText;
}

const GUIController::NameBuilderNamePack& GUIController::NameBuilder_GetCurrentNamePack() const {
    static const NameBuilderNamePack empty;
    return m_NameBuilder_NamePacks.empty() ? empty : m_NameBuilder_NamePacks.front();
}

bool GUIController::NameBuilderGetSelectorsStationary(int& lineNumP1, int& lineNumP2, int& lineNumP3) const {
    lineNumP1 = lineNumP2 = lineNumP3 = -1;
    return false;
}

std::string GUIController::NameBuilder_GetCurrentNameSelected() const { return {}; }

bool GUIController::NameBuilder_ConvertNamePartsToNamePackIndexes(const std::vector<std::string>& nameParts,
                                                                  std::array<int, 3>& namePartIndexes) const {
    (void)nameParts;
    namePartIndexes = {-1, -1, -1};
    return false;
}

void GUIController::NetworkSetDisplayNameOnServerWithPasswordTrigger(const std::string& displayName,
                                                                     bool changingDisplayName, bool requiresApproval,
                                                                     const std::string& preApprovalDisplayName) {
    (void)displayName;
    (void)changingDisplayName;
    (void)requiresApproval;
    (void)preApprovalDisplayName;
}

void GUIController::SetDisplayName_Tick(Engine::ELoginTypes eLoginTypeToSetOnSuccess, ESubStates eSubStateOnSuccess,
                                        ESubStates eSubStateOnFailure, ESubStates eSubStateOnExists,
                                        ESubStates eSubStateOnRejected) {
    (void)eLoginTypeToSetOnSuccess;
    (void)eSubStateOnSuccess;
    (void)eSubStateOnFailure;
    (void)eSubStateOnExists;
    (void)eSubStateOnRejected;
}

void GUIController::ProcessScreen_Online_EnterName() { (void)ProcessGameServerConnected(true); }
void GUIController::ProcessButtonPresses_Online_EnterName(const std::string& buttonPressedName) {
    (void)buttonPressedName;
}
void GUIController::Online_DisplayNameInvalidMessageAndReturnToMainMenu() {}
void GUIController::Online_DisplayNameBlockedMessageAndReturnToMainMenu() {}
void GUIController::Online_DisplayNameRejectedMessageAndReturnToMainMenu() {}
bool GUIController::IsRankHighEnoughToHaveCustomDisplayName() const { return Engine::GetRank() > 1; }
void GUIController::SetUniqueIDForDebugging() {}
void GUIController::SetDebugUniqueID(bool useSecond) { (void)useSecond; }

}  // namespace zp
