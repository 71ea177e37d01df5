/*
 * Passes global-settings calls on to the services held in Engine's static slots and keeps no state
 * in the object itself. Slots are looked up anew on each call, so a service may be installed or
 * removed between calls; an absent one turns the call into a no-op or a fallback result such as
 * false, null or an empty optional. Web data and the server date are split into a request and a
 * separate read that the caller repeats until it yields a value. The shop calls work from a small
 * constant table, and awards go into the wallet.
 */
#include "game/GlobalsGameServiceBindings.h"

#include "game/AchievementNotifierBinding.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "online/lobby/NetworkLobby.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/camera/CameraClipPaths.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/venue/Stadium.h"
#include "profile/progress/Achievements.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/DataCache.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "profile/textures/TextureCache.h"
#include "simulation/physics/Table.h"
#include "game/HelpSystemBinding.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/help/HelpSystemSpotlight.h"

#include <cstdint>

namespace zp {

void GlobalsGameServiceBindings::InitTextureCache(const std::string& cacheId, const std::string& gameName,
                                                  const std::vector<std::string>& preloadResourceDirs,
                                                  const std::vector<std::string>& preloadTextures) {
    if (Engine::ms_TextureCacheEngine) {
        Engine::ms_TextureCacheEngine->Init(cacheId, gameName, preloadResourceDirs, preloadTextures);
    }
}

void GlobalsGameServiceBindings::SetDataCacheGameName(const std::string& gameName) {
    if (Engine::ms_DataCache) {
        Engine::ms_DataCache->SetGameName(gameName);
    }
}

void GlobalsGameServiceBindings::LoadSFXAudioClips(const std::vector<AudioClipInfo>& clips) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->LoadSFXAudioClips(clips);
    }
}

// True tells only that a controller was there to take the records; the outcome of
// InitFromClipPaths is not examined.
bool GlobalsGameServiceBindings::InitCameraAnimations(const std::vector<AnimationInfo>& animations,
                                                      const Vector3& centre, bool rotate180,
                                                      const Vector3& positionOffsetScale) {
    if (Engine::ms_CameraMaxAnimationController == nullptr) {
        return false;
    }
    // The clips are made once from the match table (every venue has the same one); the scene's
    // records come first, so they may alias a made clip.
    static const Table table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet,
                             Stadium::d_TableLengthInFeet);
    // Both statics are constructed on the first call that gets past the null check and last until
    // the program ends. The table has to be declared first, since the paths are made from it; it
    // is also destroyed after them.
    static const CameraClipPaths paths(table);
    Engine::ms_CameraMaxAnimationController->InitFromClipPaths(paths, animations, centre, rotate180,
                                                               positionOffsetScale);
    return true;
}

void GlobalsGameServiceBindings::DefineGameProfileKeys() {
    if (Engine::ms_PersistentDataContainer) {
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*Engine::ms_PersistentDataContainer);
    }
}

bool GlobalsGameServiceBindings::InitPersistentData() {
    // Without a profile store the run counts as a first run. The result is taken before the
    // achievements are registered, so that step cannot alter it.
    const bool firstRun =
        Engine::ms_PersistentDataContainer ? Engine::ms_PersistentDataContainer->Init() : true;
    // The trophies' flags are late keys of the profile: they are registered once its check is done.
    AchievementNotifierBinding::InitAchievements();
    return firstRun;
}

void GlobalsGameServiceBindings::InitWallet(bool firstRun, int coins, int tickets, int chalkBoosts,
                                            int goldenChalks) {
    if (Engine::ms_WalletAndInventory) {
        Engine::ms_WalletAndInventory->Init(firstRun, coins, tickets, chalkBoosts, goldenChalks);
    }
}

// Returns null when there is no spotlight, so the caller has to check. Otherwise the new pool is
// built on the same spotlight that then receives the animator controller and colour table.
std::shared_ptr<HelpSystemPool> GlobalsGameServiceBindings::MakeHelpSystem(
    const std::string& animatorController, const std::vector<Color>& colourTable) {
    if (Engine::ms_HelpSystemSpotlight == nullptr) {
        return nullptr;
    }
    auto helpSystem = std::make_shared<HelpSystemPool>(Engine::ms_HelpSystemSpotlight);
    helpSystem->Init();
    Engine::ms_HelpSystemSpotlight->Init(HelpSystemBinding::FindAnimatorController(animatorController), colourTable);
    return helpSystem;
}

// The fallback is an ordinary mode value, so a caller cannot tell a missing touch screen from one
// that reports eInActive.
GlobalsGameServices::EMouseModes GlobalsGameServiceBindings::GetMouseMode() {
    if (!Engine::ms_TouchScreen) {
        return EMouseModes::eInActive;
    }
    return Engine::ms_TouchScreen->GetMouseMode();
}

void GlobalsGameServiceBindings::SetMouseMode(EMouseModes mode) {
    if (Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->SetMouseMode(mode);
    }
}

// An empty result means there is no store or the lookup failed. A stored false comes back as an
// optional holding false, so callers must test for a value before reading it.
std::optional<bool> GlobalsGameServiceBindings::GetProfileBool(std::string_view threadName,
                                                               std::string_view name) {
    bool value = false;
    if (Engine::ms_PersistentDataContainer &&
        Engine::ms_PersistentDataContainer->TryGetBool(threadName, name, -1, value)) {
        return value;
    }
    return std::nullopt;
}

// False means that nothing was handed to a store or that the store refused the value; the two
// cases look alike here.
bool GlobalsGameServiceBindings::SetProfileBool(std::string_view threadName, std::string_view name,
                                                bool value, bool allowCreation) {
    return Engine::ms_PersistentDataContainer &&
           Engine::ms_PersistentDataContainer->SetBool(threadName, name, value, allowCreation);
}

std::optional<int> GlobalsGameServiceBindings::GetProfileInt(std::string_view threadName,
                                                             std::string_view name) {
    std::int32_t value = 0;
    if (Engine::ms_PersistentDataContainer &&
        Engine::ms_PersistentDataContainer->TryGetInt(threadName, name, -1, value)) {
        return value;
    }
    return std::nullopt;
}

// Unlike SetProfileBool this has no allowCreation argument, so the container's own default decides
// what happens to an unknown key.
bool GlobalsGameServiceBindings::SetProfileInt(std::string_view threadName, std::string_view name,
                                               int value) {
    return Engine::ms_PersistentDataContainer &&
           Engine::ms_PersistentDataContainer->SetInt(threadName, name, value);
}

// Also false when there is no wallet, so false alone does not prove that the item was never
// bought.
bool GlobalsGameServiceBindings::WalletOwnsNonConsumable(std::string_view purchaseType) {
    return Engine::ms_WalletAndInventory &&
           Engine::ms_WalletAndInventory->NonConsumableCheckForPurchased(purchaseType);
}

namespace {

// The id is a view, which is fine for the string literals in the table below because they live as
// long as the program; an id built at run time would need owned storage.
struct ShopProduct {
    std::string_view m_ID;
    int m_CostInCoins;
    int m_ChalkBoosts;
};

// Sorted by id, as the shop lists them.
constexpr ShopProduct d_ShopProducts[] = {
    {"kelvara.chalkboost15", 1000, 15},
    {"kelvara.chalkboost50", 2500, 50},
};

// Matches the whole id, case included. The pointer refers to the constant table, so it stays
// valid, and it is null for an unknown id.
const ShopProduct* FindProduct(std::string_view productID) {
    for (const ShopProduct& product : d_ShopProducts) {
        if (product.m_ID == productID) {
            return &product;
        }
    }
    return nullptr;
}

}  // namespace

// An empty prefix selects the whole table. substr clamps its length, so a 25-character prefix
// against a 20-character id simply compares unequal instead of throwing.
std::vector<std::string> GlobalsGameServiceBindings::GetAvailableShopProductsFiltered(
    std::string_view prefix) {
    std::vector<std::string> products;
    for (const ShopProduct& product : d_ShopProducts) {
        if (product.m_ID.substr(0, prefix.size()) == prefix) {
            products.emplace_back(product.m_ID);
        }
    }
    return products;
}

// Only looks the price up: it neither needs a wallet nor checks the balance. An unknown id gives
// an empty optional, not a price of 0.
std::optional<int> GlobalsGameServiceBindings::IAP_GetCostInCoins(std::string_view productID) {
    const ShopProduct* product = FindProduct(productID);
    return product != nullptr ? std::optional<int>(product->m_CostInCoins) : std::nullopt;
}

// Both checks come before the wallet is touched, so false means nothing was added. There is no
// guard against repeats: two calls for the 15-boost pack add 30. No coins are deducted here, and
// the second argument has no effect.
bool GlobalsGameServiceBindings::IAP_AwardPurchase(std::string_view productID, bool /*coinsPurchase*/) {
    const ShopProduct* product = FindProduct(productID);
    if (product == nullptr || !Engine::ms_WalletAndInventory) {
        return false;
    }
    Engine::ms_WalletAndInventory->ChalkBoostsAdd(product->m_ChalkBoosts);
    return true;
}

// An empty optional means there is no achievements service, which differs from a count of 0.
std::optional<int> GlobalsGameServiceBindings::GetNumAchievementsUnseen() {
    if (!Engine::ms_Achievements) {
        return std::nullopt;
    }
    return Engine::ms_Achievements->GetNumAchievementsUnseen();
}

void GlobalsGameServiceBindings::RequestCachedData(const std::string& dataName, int maxAgeInSeconds) {
    if (Engine::ms_DataCache) {
        Engine::ms_DataCache->RequestData(dataName, false, maxAgeInSeconds, false);
    }
}

std::optional<std::string> GlobalsGameServiceBindings::GetCachedDataText(const std::string& dataName) {
    const std::vector<std::uint8_t>* data =
        Engine::ms_DataCache ? Engine::ms_DataCache->GetData(dataName) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    // The bytes are copied as they are, with no change of encoding and any zero bytes kept, so the
    // text does not depend on the cache's buffer afterwards. Present but empty data gives an empty
    // string, not an empty optional.
    return std::string(data->begin(), data->end());
}

void GlobalsGameServiceBindings::RequestServerDate() {
    if (Engine::ms_NetworkLobby != nullptr) {
        Engine::ms_NetworkLobby->GetDateFromWebServer_Request();
    }
}

// Gives nothing until a fetch has succeeded and left a date, so it can be polled after
// RequestServerDate. The result is midnight UTC at the start of that day: 2 January 1970 would
// give 86400 seconds.
std::optional<std::chrono::sys_seconds> GlobalsGameServiceBindings::GetServerDate() {
    const NetworkLobby* lobby = Engine::ms_NetworkLobby;
    if (lobby == nullptr ||
        lobby->GetDateFromWebServer_GetFetchStatus() !=
            NetworkLobby::EGetDateFromServer_FetchStatus::eSuccess ||
        !lobby->GetDateFromServer_GetDate()) {
        return std::nullopt;
    }
    const NetworkLobby::Date& date = *lobby->GetDateFromServer_GetDate();
    const std::chrono::year_month_day day{std::chrono::year(date.m_Year),
                                          std::chrono::month(static_cast<unsigned>(date.m_Month)),
                                          std::chrono::day(static_cast<unsigned>(date.m_Day))};
    // Must come before the conversion below, which would roll an impossible day over: 31 April
    // would turn into 1 May.
    if (!day.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_seconds(std::chrono::sys_days(day));
}

// A key that already exists keeps its value; only a missing one is added, starting as the text
// "False".
void GlobalsGameServiceBindings::RegisterProfileBool(std::string_view threadName, std::string_view name) {
    PersistentDataContainer* profile = Engine::ms_PersistentDataContainer.get();
    // Once per key: a counted item asks at every count, and the store keeps every late key.
    if (profile != nullptr &&
        !profile->DoesKeyExist(threadName, name, PersistentDataCheckSumEntry::d_TypeBool, -1)) {
        profile->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            std::string(threadName), std::string(name), std::string(PersistentDataCheckSumEntry::d_TypeBool),
            "False", false));
    }
}

}  // namespace zp
