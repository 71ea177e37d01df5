// The online game-type list: the game-type list whose buttons carry the number of unseen online
// competitions of their game type as a badge (none while the server's list is missing). A component on
// the table's object of an online list screen.
#pragma once

#include "frontend_screens/tables/TableGameTypeSelect.h"

namespace zp {

class TableGameTypeSelect_Online : public CloneableComponent<TableGameTypeSelect_Online, TableGameTypeSelect> {
public:
    static constexpr const char* d_TypeName = "TableGameTypeSelect_Online";

protected:
    int DotCountForGameType(const std::string& gameTypeName) override;
};

}  // namespace zp
