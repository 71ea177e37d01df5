// The game's key catalogue: every profile key registered before the start-up check, with its
// type and default. The root object's own keys come first (registered when the profile store is
// made), then the game's catalogue (registered when the global settings start). Static only.
#pragma once

#include "profile/store/PersistentDataCheckSumEntry.h"

#include <string>
#include <vector>

namespace zp {

class PersistentDataContainer;

class PersistentDataGame {
public:
    PersistentDataGame() = delete;

    // The root object's own keys (Engine::d_EngineProfileKeys), in registration order.
    static std::vector<PersistentDataCheckSumEntry> EngineKeys();
    // The game's catalogue, in registration order: settings, identity and wallet counters, owned
    // items, statistics, then the catalogue texts.
    static std::vector<PersistentDataCheckSumEntry> GameKeys();

    // Registers the root object's keys with the given store; writes nothing.
    static void DefineEngineKeys(PersistentDataContainer& store);
    // Registers the game's catalogue with the given store in one call; writes nothing (the
    // start-up check writes the defaults).
    static void DefineAllKeysAndSetDefaultValues(PersistentDataContainer& store);
    // The same with the root object's store (Engine::ms_PersistentDataContainer), when it exists.
    static void DefineAllKeysAndSetDefaultValues();

    // The built-in catalogue texts, for readers and tests.
    static std::string ShopChalksText();
    static std::string ChallPacksText();
    static std::string ChampionshipText();
    static std::string PracticePatternGameTypesText();
    static std::string GameTypeRowsA();
    static std::string GameTypeRowsB();
    static std::string PracticeOpponentsText();
    static std::string LocationRowsText();
};

}  // namespace zp
