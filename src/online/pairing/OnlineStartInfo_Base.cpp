#include "online/pairing/OnlineStartInfo_Base.h"

namespace zp {

void OnlineStartInfo_Base::Invalidate() {
    m_LocationName.reset();
    m_FirstTo = -1;
}

void OnlineStartInfo_Base::SetUniqueIDOpponent(int uniqueIDOpponent) {
    // Only a buddy client pairs under another player's id.
    (void)uniqueIDOpponent;
}

std::string OnlineStartInfo_Base::CreateCompetitionNameForGameServer_Host() const {
    return std::string();
}

std::string OnlineStartInfo_Base::CreateCompetitionNameForGameServer_Client() const {
    return std::string();
}

bool OnlineStartInfo_Base::ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms) {
    // A kind whose options do not travel in the name has nothing to read.
    (void)competitionNameWithParms;
    return false;
}

}  // namespace zp
