/*
 * Keeps the game type given when the table is turned on and combines it with each stored opponent
 * to make a button. The turn-on must come before the lines are built, because the badge is looked
 * up from the kept type.
 */
#include "frontend_screens/tables/TableOpponentSelect.h"

#include "app/utils/ZanthUtils.h"
#include "frontend_screens/tables/ChoiceTableLines.h"
#include "frontend_screens/tables/GameTypeEnumNames.h"
#include "platform/log/Log.h"

#include <string_view>

namespace zp {

namespace {

// "Rank3" is rank 3: the number after the word.
constexpr std::size_t d_RankPrefixLength = 4;

}  // namespace

std::vector<std::string> TableOpponentSelect::GetRequiredTableFieldsCSString() const {
    return {"Rank", "Name", "XP"};
}

void TableOpponentSelect::TurnOnOffInternal(bool bOn, const std::string& parameterString) {
    // Turning off keeps the game type until the next turn-on.
    if (!bOn) {
        return;
    }
    const std::string name = ZanthUtils::GetParameter(d_GameTypeParameter, parameterString);
    // An unknown name replaces the earlier type with eNone, so the badge of a previous turn-on is
    // not carried over.
    if (std::optional<GlobalsGame::EGameTypes> type = GameTypeEnumNames::FromName(name)) {
        m_eGameType = *type;
    } else {
        Log::Warning("TableOpponentSelect: turned on without a known game type (\"" + name + "\")");
        m_eGameType = GlobalsGame::EGameTypes::eNone;
    }
}

TableBase::TableLineDataForm TableOpponentSelect::GetTableLineData(int lineIndex, const Fields& fields,
                                                                   int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    const std::string& rank = fields[0];
    // The length check matters because substr throws when the text is shorter than the prefix.
    // "Rank3" gives 3, and "Rank" alone gives 0.
    const int rankNumber =
        rank.size() > d_RankPrefixLength ? ChoiceTableLines::ReadInt(std::string_view(rank).substr(d_RankPrefixLength)) : 0;
    // For "Rank3", part 0 takes the picture "Opponent_Rank3" and part 1 takes index 2 without a
    // picture, as ranks count from 1 and the index from 0. Part 2 takes the game type's badge.
    std::vector<TableButtonData::SetTextureDesc> textures{
        ChoiceTableLines::TexturePart(ChoiceTableLines::FindTexture("Opponent_" + rank), 0, -1, true),
        ChoiceTableLines::TexturePart(nullptr, 1, rankNumber - 1, true),
        ChoiceTableLines::TexturePart(
            ChoiceTableLines::FindTexture(GlobalsGame::ConvertGameTypeToBadgeTextureName(m_eGameType)), 2, -1, true)};
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(fields[1], 0, true),
                                                    TableButtonData::SetTextDesc("XP: " + fields[2], 1, true)};
    TableLineDataForm form;
    form.m_LineButtonDataList =
        std::vector<TableButtonData>{TableButtonData(rank, std::move(textures), std::move(texts), true, true, -1.0f, -1)};
    return form;
}

}  // namespace zp
