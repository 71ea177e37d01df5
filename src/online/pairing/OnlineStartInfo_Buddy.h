// A buddy game: the host chooses every option and pairs under a name that carries them; the friend
// pairs under the host's unique id and reads the options from the host's name once paired.
#pragma once

#include "online/pairing/OnlineStartInfo_Pool.h"

namespace zp {

class OnlineStartInfo_Buddy : public OnlineStartInfo_Pool {
public:
    OnlineStartInfo_Buddy() = default;

    void SetUniqueIDOpponent(int uniqueIDOpponent) override { m_UniqueIDOpponent = uniqueIDOpponent; }
    int GetUniqueIDOpponent() const { return m_UniqueIDOpponent; }
    // "pool_buddy_<own id>_<game type>_<location>_<first to>_<lag>_<three fouls>_<three points>_<who breaks>_<shot clock>".
    std::string CreateCompetitionNameForGameServer_Host() const override;
    // "pool_buddy_<host id>".
    std::string CreateCompetitionNameForGameServer_Client() const override;
    bool ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms) override;

private:
    int m_UniqueIDOpponent = 0;
};

}  // namespace zp
