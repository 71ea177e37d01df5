/*
 * Supplies the dot count that the base list's GetTableLineData asks for on each line, so the two
 * lists differ in that number alone.
 */
#include "frontend_screens/tables/TableGameTypeSelect_Online.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"

namespace zp {

int TableGameTypeSelect_Online::DotCountForGameType(const std::string& gameTypeName) {
    ButtonDotSystem* counter = GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server.get();
    return counter != nullptr ? counter->DotCountTryGet(gameTypeName) : -1;
}

}  // namespace zp
