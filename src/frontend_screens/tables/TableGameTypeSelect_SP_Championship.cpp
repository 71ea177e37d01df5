/*
 * Builds a championship line from two sources: the list's fields give the button, and the player's
 * stored data gives the stage count and progress. Both stored values are found by one key made
 * from the game type, the progress with a suffix added.
 */
#include "frontend_screens/tables/TableGameTypeSelect_SP_Championship.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "frontend_screens/tables/ChoiceTableLines.h"
#include "frontend_screens/tables/GameTypeEnumNames.h"
#include "profile/store/PersistentDataContainer.h"

#include <algorithm>

namespace zp {

std::vector<std::string> TableGameTypeSelect_SP_Championship::GetRequiredTableFieldsCSString() const {
    return {"GameTypeName", "GameTypeTextureName", "GameTypeDisplayName"};
}

int TableGameTypeSelect_SP_Championship::CountStages(std::string_view storedChampionship) {
    if (storedChampionship.empty()) {
        return 0;
    }
    // There is one more part than commas, and the integer division drops an unfinished stage: 19
    // commas make 20 parts and 2 stages, while 9 parts make 0.
    const auto parts = static_cast<int>(std::count(storedChampionship.begin(), storedChampionship.end(), ',')) + 1;
    return parts / d_FieldsPerStage;
}

TableBase::TableLineDataForm TableGameTypeSelect_SP_Championship::GetTableLineData(int lineIndex,
                                                                                   const Fields& fields,
                                                                                   int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    const std::string& textureName = fields[1];
    std::shared_ptr<Texture2D> badge;
    int meshIndex = -1;
    // At most one of badge and meshIndex is set: "UseMeshIndex:2" leaves the picture null and
    // picks mesh 2.
    if (std::string_view(textureName).starts_with(d_UseMeshIndexPrefix)) {
        meshIndex = ChoiceTableLines::ReadInt(std::string_view(textureName).substr(d_UseMeshIndexPrefix.size()));
    } else {
        badge = ChoiceTableLines::FindTexture(textureName);
    }
    // The name goes through the enum and back, so the key is spelled by the enum's name and not by
    // the list's text.
    const std::string key = std::string(d_ChampionshipPrefix) +
                            GameTypeEnumNames::ToName(GlobalsGame::ConvertGameTypeStrToGameType(fields[0]));
    int stages = 0;
    int progress = 0;
    if (PersistentDataContainer* profile = Engine::ms_PersistentDataContainer.get()) {
        stages = CountStages(profile->GetString(d_ChampionshipThread, key));
        progress = profile->GetInt(d_ChampionshipThread, key + d_ProgressSuffix);
    }
    TableLineDataForm form;
    form.m_LineButtonDataList = std::vector<TableButtonData>{
        ChoiceTableLines::GameTypeButton(fields[0], badge, meshIndex, progress == stages, fields[2], -1)};
    // Without stages the bar stays at 0 instead of dividing by zero; 3 of 4 stages gives 0.75.
    const float fraction = stages > 0 ? static_cast<float>(progress) / static_cast<float>(stages) : 0.0f;
    form.m_LineProgressBarDataList = std::vector<TableProgressBarData>{TableProgressBarData(stages, fraction, true)};
    return form;
}

}  // namespace zp
