// The championship's game-type list: the game-type line with the player's championship progress of
// that game type, a progress bar of one part per stage and the completed mark once every stage is won.
// The stages are the stored "SinglePlayer"/"Chall_Championship_<game type enum name>" (ten fields a
// stage), the progress its "_Progress" int. A badge name "UseMeshIndex:<n>" picks mesh n instead of a
// picture. A component on the table's object of the championship's list screen.
#pragma once

#include "ui/tables/TableBase.h"

#include <string_view>

namespace zp {

class TableGameTypeSelect_SP_Championship
    : public CloneableComponent<TableGameTypeSelect_SP_Championship, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableGameTypeSelect_SP_Championship";
    static constexpr std::string_view d_UseMeshIndexPrefix = "UseMeshIndex:";
    static constexpr const char* d_ChampionshipThread = "SinglePlayer";
    static constexpr const char* d_ChampionshipPrefix = "Chall_Championship_";
    static constexpr const char* d_ProgressSuffix = "_Progress";
    static constexpr int d_FieldsPerStage = 10;

    TableGameTypeSelect_SP_Championship() = default;
    TableGameTypeSelect_SP_Championship(const TableGameTypeSelect_SP_Championship& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;

    // The stages of a stored championship: its comma-separated parts divided by ten, so a trailing
    // comma does not count; 0 for an empty one.
    static int CountStages(std::string_view storedChampionship);
};

}  // namespace zp
