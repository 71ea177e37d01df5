// The scene-file loaders of the choice tables ("TableGameTypeSelect", "TableGameTypeSelect_Online",
// "TableGameTypeSelect_SP_Championship", "TableGameTypeSelect_SP_Patt", "TableLocationSelect",
// "TableOpponentSelect", "TableNameBuilder", "TableSettings", "TableBlueToothHostList"), of the summary
// card's "OnlineTableSummaryController", and of the scene's own texture cache
// ("TextureCacheComponent", whose pictures are PNG files of the data folder, named after the file),
// where the tables find the pictures their lines name. The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class ChoiceTableContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
