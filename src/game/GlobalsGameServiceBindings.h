// The program's composition root for the global settings: the GlobalsGameServices that reach the
// real caches, audio service, camera animations, profile store, key catalogue, wallet, help
// system and touch screen through the root object's service slots. Used by the commands that run
// the game, installed next to EngineServiceBindings.
#pragma once

#include "app/globals/GlobalsGameServices.h"

namespace zp {

class GlobalsGameServiceBindings : public GlobalsGameServices {
public:
    void InitTextureCache(const std::string& cacheId, const std::string& gameName,
                          const std::vector<std::string>& preloadResourceDirs,
                          const std::vector<std::string>& preloadTextures) override;
    void SetDataCacheGameName(const std::string& gameName) override;
    void LoadSFXAudioClips(const std::vector<AudioClipInfo>& clips) override;
    bool InitCameraAnimations(const std::vector<AnimationInfo>& animations, const Vector3& centre,
                              bool rotate180, const Vector3& positionOffsetScale) override;
    void DefineGameProfileKeys() override;
    bool InitPersistentData() override;
    void InitWallet(bool firstRun, int coins, int tickets, int chalkBoosts, int goldenChalks) override;
    std::shared_ptr<HelpSystemPool> MakeHelpSystem(const std::string& animatorController,
                                                   const std::vector<Color>& colourTable) override;

    EMouseModes GetMouseMode() override;
    void SetMouseMode(EMouseModes mode) override;

    std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) override;
    bool SetProfileBool(std::string_view threadName, std::string_view name, bool value,
                        bool allowCreation) override;
    std::optional<int> GetProfileInt(std::string_view threadName, std::string_view name) override;
    bool SetProfileInt(std::string_view threadName, std::string_view name, int value) override;
    bool WalletOwnsNonConsumable(std::string_view purchaseType) override;
    // Until the shop catalogue exists only the two chalk-boost packs are on offer.
    std::vector<std::string> GetAvailableShopProductsFiltered(std::string_view prefix) override;
    std::optional<int> IAP_GetCostInCoins(std::string_view productID) override;
    bool IAP_AwardPurchase(std::string_view productID, bool coinsPurchase) override;
};

}  // namespace zp
