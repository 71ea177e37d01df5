// A friendly game: two players waiting for the same game type are paired; every other option is
// the fixed friendly default, so only the game type travels in the name ("pool_friendly_e9Ball").
#pragma once

#include "online/pairing/OnlineStartInfo_Pool.h"

namespace zp {

class OnlineStartInfo_Friendly : public OnlineStartInfo_Pool {
public:
    OnlineStartInfo_Friendly();

    std::string CreateCompetitionNameForGameServer_Host() const override;
    bool ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms) override;
};

}  // namespace zp
