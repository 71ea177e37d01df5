// The lobby's requests and the dispatch of their replies.
#include "online/lobby/NetworkLobby.h"

namespace zp {

void NetworkLobby::Start() {}
bool NetworkLobby::StartLobbyServiceAndGameServer() { return false; }
void NetworkLobby::StopLobbyService() {}
void NetworkLobby::ResetRequests() {}
void NetworkLobby::MessageInFromNetwork(const std::string& messageType, const std::vector<std::string>& fields,
                                        const std::vector<std::uint8_t>& messageData) {
    (void)messageType;
    (void)fields;
    (void)messageData;
}

void NetworkLobby::CreateUniqueIDRequest() {}
void NetworkLobby::SetPasswordHash_Request(const std::string&, const std::string&) {}
void NetworkLobby::SendUserInfo(const std::string&, const std::string&, int) {}
void NetworkLobby::SendUserInfo_DisplayNameAcceptedCheck_Request_AchievementsPending_Request(const std::string&,
                                                                                             const std::string&, int,
                                                                                             const std::string&) {}
void NetworkLobby::AchievementsPending_Request(const std::string&, const std::string&) {}
void NetworkLobby::SearchForUniqueIDRequest(const std::string&, const std::string&) {}
void NetworkLobby::UniqueIDRequestInfo(const std::string&, const std::vector<std::string>&) {}
void NetworkLobby::GetPIN_SendRequest(const std::string&, const std::string&, const std::string&) {}
void NetworkLobby::RestoreUniqueID(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, bool) {}
void NetworkLobby::DeleteAccount(const std::string&, const std::string&, const std::string&, const std::string&) {}
void NetworkLobby::StandardInfoRequest(const std::string&) {}
void NetworkLobby::DisplayNameValidRequest(const std::string&, const std::string&, const std::string&) {}
void NetworkLobby::SetDisplayName(const std::string&, const std::string&, const std::string&, const std::string&,
                                  bool, bool, const std::string&, const std::string&) {}
void NetworkLobby::NameBuilder_CheckNameExists(const std::string&, const std::string&, const std::string&) {}
void NetworkLobby::NameBuilder_RandomName_Request() {}
void NetworkLobby::NameBuilder_Add_Request(const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::string&, const std::string&) {}
void NetworkLobby::Buddy_GetHostName_Request(const std::string&, const std::string&) {}
void NetworkLobby::CompetitionAddToSpecifiedCompetition(const std::string&, const std::string&, int,
                                                        const std::string&, int) {}
void NetworkLobby::CompetitionInfoRequest(const std::string&, const std::string&) {}
void NetworkLobby::CompetitionsJoinedRequest(const std::string&, const std::string&) {}
void NetworkLobby::UpdateLeagueTable(const std::string&, const std::string&, int, int) {}
void NetworkLobby::RequestTable(const std::string&, const std::vector<std::string>&) {}
void NetworkLobby::RequestTableCapped(const std::string&, const std::vector<std::string>&, int, bool) {}
void NetworkLobby::TableSizeRequest(const std::string&) {}
void NetworkLobby::OnlineStatusListForAllPlayersInTableRequest(const std::string&) {}
NetworkLobby::EClientOnlineStatus NetworkLobby::OnlineStatusForAllPlayersInTableGetForUniqueID(
    const std::string&) const {
    return EClientOnlineStatus::OffLine;
}
std::int64_t NetworkLobby::OnlineStatusForAllPlayersInTableGetStatusChangedTimeEpoch(const std::string&) const {
    return 0;
}
std::optional<std::string> NetworkLobby::OnlineStatusForAllPlayersInTableGetUniqueIDOther(const std::string&) const {
    return std::nullopt;
}
std::optional<std::string> NetworkLobby::OnlineStatusForAllPlayersInTableGetCompetitionNameCurrentlyPlaying(
    const std::string&) const {
    return std::nullopt;
}
void NetworkLobby::GameOver_Send(const std::vector<std::string>&) {}
bool NetworkLobby::GameOver_GetSuccess() const { return false; }
void NetworkLobby::ConnectEnd_Send(NetworkBase::EDisconnectReasons) {}
void NetworkLobby::Get_ChainServer_NumConnected(NetworkBase&, int) {}
NetworkLobby::EServerRequestStatus NetworkLobby::Get_ChainServer_NumConnected_Status(int) const {
    return EServerRequestStatus::eNotStarted;
}
int NetworkLobby::Get_ChainServer_NumConnected_GetNumConnected(int) const { return 0; }
int NetworkLobby::Get_ChainServer_NumConnected_GetRoundTripTime(int) const { return 0; }
void NetworkLobby::RequestDLCTexture(const std::string&, TextureLoadedCallback) {}
bool NetworkLobby::RequestDLCTextureLoadFinished() { return true; }
void NetworkLobby::RequestDLCRemoveFromQueue(const std::string&) {}

}  // namespace zp
