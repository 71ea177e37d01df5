#include "game/GlobalsGameServiceBindings.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "presentation/CameraMaxAnimationController.h"
#include "presentation/MusicAnd2DSFX.h"
#include "profile/DataCache.h"
#include "profile/PersistentDataContainer.h"
#include "profile/PersistentDataGame.h"
#include "profile/TextureCache.h"
#include "profile/WalletAndInventory.h"
#include "ui/HelpSystemPool.h"
#include "ui/HelpSystemSpotlight.h"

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

bool GlobalsGameServiceBindings::InitCameraAnimations(const std::vector<AnimationInfo>& animations,
                                                      const Vector3& centre, bool rotate180,
                                                      const Vector3& positionOffsetScale) {
    if (Engine::ms_CameraMaxAnimationController == nullptr) {
        return false;
    }
    Engine::ms_CameraMaxAnimationController->Init(animations, centre, rotate180, positionOffsetScale);
    return true;
}

void GlobalsGameServiceBindings::DefineGameProfileKeys() {
    if (Engine::ms_PersistentDataContainer) {
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*Engine::ms_PersistentDataContainer);
    }
}

bool GlobalsGameServiceBindings::InitPersistentData() {
    return Engine::ms_PersistentDataContainer ? Engine::ms_PersistentDataContainer->Init() : true;
}

void GlobalsGameServiceBindings::InitWallet(bool firstRun, int coins, int tickets, int chalkBoosts,
                                            int goldenChalks) {
    if (Engine::ms_WalletAndInventory) {
        Engine::ms_WalletAndInventory->Init(firstRun, coins, tickets, chalkBoosts, goldenChalks);
    }
}

std::shared_ptr<HelpSystemPool> GlobalsGameServiceBindings::MakeHelpSystem(
    const std::string& animatorController, const std::vector<Color>& colourTable) {
    if (Engine::ms_HelpSystemSpotlight == nullptr) {
        return nullptr;
    }
    auto helpSystem = std::make_shared<HelpSystemPool>(Engine::ms_HelpSystemSpotlight);
    helpSystem->Init();
    Engine::ms_HelpSystemSpotlight->Init(animatorController, colourTable);
    return helpSystem;
}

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

std::optional<bool> GlobalsGameServiceBindings::GetProfileBool(std::string_view threadName,
                                                               std::string_view name) {
    bool value = false;
    if (Engine::ms_PersistentDataContainer &&
        Engine::ms_PersistentDataContainer->TryGetBool(threadName, name, -1, value)) {
        return value;
    }
    return std::nullopt;
}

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

bool GlobalsGameServiceBindings::SetProfileInt(std::string_view threadName, std::string_view name,
                                               int value) {
    return Engine::ms_PersistentDataContainer &&
           Engine::ms_PersistentDataContainer->SetInt(threadName, name, value);
}

bool GlobalsGameServiceBindings::WalletOwnsNonConsumable(std::string_view purchaseType) {
    return Engine::ms_WalletAndInventory &&
           Engine::ms_WalletAndInventory->NonConsumableCheckForPurchased(purchaseType);
}

namespace {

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

const ShopProduct* FindProduct(std::string_view productID) {
    for (const ShopProduct& product : d_ShopProducts) {
        if (product.m_ID == productID) {
            return &product;
        }
    }
    return nullptr;
}

}  // namespace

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

std::optional<int> GlobalsGameServiceBindings::IAP_GetCostInCoins(std::string_view productID) {
    const ShopProduct* product = FindProduct(productID);
    return product != nullptr ? std::optional<int>(product->m_CostInCoins) : std::nullopt;
}

bool GlobalsGameServiceBindings::IAP_AwardPurchase(std::string_view productID, bool /*coinsPurchase*/) {
    const ShopProduct* product = FindProduct(productID);
    if (product == nullptr || !Engine::ms_WalletAndInventory) {
        return false;
    }
    Engine::ms_WalletAndInventory->ChalkBoostsAdd(product->m_ChalkBoosts);
    return true;
}

}  // namespace zp
