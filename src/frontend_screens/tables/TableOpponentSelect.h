// The computer-opponent list: one line per opponent rank of a stored list (rank, name, experience),
// each a button named after the rank with the opponent's portrait, rank medal and the badge of the game
// type the front end turned the table on with ("GameType=e9Ball"), the name and "XP: <points>". A
// component on the table's object of the opponent screen.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "ui/tables/TableBase.h"

namespace zp {

class TableOpponentSelect : public CloneableComponent<TableOpponentSelect, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableOpponentSelect";
    static constexpr const char* d_GameTypeParameter = "GameType";

    TableOpponentSelect() = default;
    TableOpponentSelect(const TableOpponentSelect& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
    void TurnOnOffInternal(bool bOn, const std::string& parameterString) override;

    GlobalsGame::EGameTypes GetGameType() const { return m_eGameType; }

private:
    GlobalsGame::EGameTypes m_eGameType = GlobalsGame::EGameTypes::eNone;
};

}  // namespace zp
