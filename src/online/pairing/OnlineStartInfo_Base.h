// The options of an online match being arranged, before either player reaches the table: the
// match's launch record is built from them, and for friendly and buddy games they travel to the
// other player inside the name the two are paired under on the game server.
#pragma once

#include <optional>
#include <string>

namespace zp {

class OnlineStartInfo_Base {
public:
    OnlineStartInfo_Base() { OnlineStartInfo_Base::Invalidate(); }
    virtual ~OnlineStartInfo_Base() = default;

    virtual void Invalidate();
    virtual void SetUniqueIDOpponent(int uniqueIDOpponent);
    // The names to pair under on the game server; empty when this kind has none.
    virtual std::string CreateCompetitionNameForGameServer_Host() const;
    virtual std::string CreateCompetitionNameForGameServer_Client() const;
    // Reads the options the paired name carries. A name outside the format changes nothing and
    // gives false, so a launch never uses half-read options.
    virtual bool ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms);

    const std::optional<std::string>& GetLocationName() const { return m_LocationName; }
    void SetLocationName(const std::string& locationName) { m_LocationName = locationName; }
    int GetFirstTo() const { return m_FirstTo; }
    void SetFirstTo(int firstTo) { m_FirstTo = firstTo; }

private:
    std::optional<std::string> m_LocationName;
    int m_FirstTo = -1;
};

}  // namespace zp
