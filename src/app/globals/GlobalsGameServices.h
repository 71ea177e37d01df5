// The global settings' reach into the services of later subsystems: what its creation step, its
// start step, its tick and its tables ask of the texture and data caches, the audio service, the
// camera animations, the profile store and its key catalogue, the wallet, the help system and the
// touch screen. The program's composition root implements it with the real classes; tests
// implement it with spies. The base answers as if none of those services existed yet (nothing is
// stored, nothing is owned, there is no mouse), so a partial implementation stays honest.
// Installed once with GlobalsGame::InstallServices; main thread only.
#pragma once

#include "app/globals/TouchScreenMouseModes.h"
#include "platform/anim/AnimationInfo.h"
#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class HelpSystemPool;

class GlobalsGameServices {
public:
    // The touch screen's mouse modes.
    using EMouseModes = ETouchScreenMouseModes;

    GlobalsGameServices() = default;
    GlobalsGameServices(const GlobalsGameServices&) = delete;
    GlobalsGameServices& operator=(const GlobalsGameServices&) = delete;
    virtual ~GlobalsGameServices() = default;

    // --- Creation step, in the order it calls them ---
    // The engine-wide texture cache: its id, the game name and what it preloads.
    virtual void InitTextureCache(const std::string& cacheId, const std::string& gameName,
                                  const std::vector<std::string>& preloadResourceDirs,
                                  const std::vector<std::string>& preloadTextures) {
        (void)cacheId;
        (void)gameName;
        (void)preloadResourceDirs;
        (void)preloadTextures;
    }
    virtual void SetDataCacheGameName(const std::string& gameName) { (void)gameName; }
    virtual void LoadSFXAudioClips(const std::vector<AudioClipInfo>& clips) { (void)clips; }
    // False when the engine carries no camera animation controller.
    virtual bool InitCameraAnimations(const std::vector<AnimationInfo>& animations, const Vector3& centre,
                                      bool rotate180, const Vector3& positionOffsetScale) {
        (void)animations;
        (void)centre;
        (void)rotate180;
        (void)positionOffsetScale;
        return false;
    }
    // Registers the game's own profile keys with their defaults.
    virtual void DefineGameProfileKeys() {}
    // Starts the profile store (defaults on the first run or after a checksum failure) and tells
    // whether this is the first run on this device. Without a store nothing was ever stored.
    virtual bool InitPersistentData() { return true; }
    virtual void InitWallet(bool firstRun, int coins, int tickets, int chalkBoosts, int goldenChalks) {
        (void)firstRun;
        (void)coins;
        (void)tickets;
        (void)chalkBoosts;
        (void)goldenChalks;
    }
    // Makes the game's help system on the engine's help spotlight, initialises it and the
    // spotlight (animation controller, text colours). Empty when there is no spotlight. (The
    // root object's services tick it, GlobalsGame::ms_HelpSystem, once per frame.)
    virtual std::shared_ptr<HelpSystemPool> MakeHelpSystem(const std::string& animatorController,
                                                           const std::vector<Color>& colourTable) {
        (void)animatorController;
        (void)colourTable;
        return nullptr;
    }

    // --- Start step ---
    virtual EMouseModes GetMouseMode() { return EMouseModes::eInActive; }
    virtual void SetMouseMode(EMouseModes mode) { (void)mode; }

    // --- Profile values and the wallet, for the start step and the tables ---
    // nullopt when the value is not there (no store, or the key is not registered).
    virtual std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) {
        (void)threadName;
        (void)name;
        return std::nullopt;
    }
    // allowCreation false: only an existing key is written. False when nothing was stored.
    virtual bool SetProfileBool(std::string_view threadName, std::string_view name, bool value,
                                bool allowCreation) {
        (void)threadName;
        (void)name;
        (void)value;
        (void)allowCreation;
        return false;
    }
    virtual std::optional<int> GetProfileInt(std::string_view threadName, std::string_view name) {
        (void)threadName;
        (void)name;
        return std::nullopt;
    }
    virtual bool SetProfileInt(std::string_view threadName, std::string_view name, int value) {
        (void)threadName;
        (void)name;
        (void)value;
        return false;
    }
    // Whether the wallet holds the owned (non-consumable) item.
    virtual bool WalletOwnsNonConsumable(std::string_view purchaseType) {
        (void)purchaseType;
        return false;
    }

    // --- The coin shop, as the match's chalk-boost offer uses it ---
    // The products on offer whose id starts with the prefix, sorted by id.
    virtual std::vector<std::string> GetAvailableShopProductsFiltered(std::string_view prefix) {
        (void)prefix;
        return {};
    }
    // The product's price in coins; nullopt when it has none.
    virtual std::optional<int> IAP_GetCostInCoins(std::string_view productID) {
        (void)productID;
        return std::nullopt;
    }
    // Grants a bought (already paid) item; false when the id grants nothing.
    virtual bool IAP_AwardPurchase(std::string_view productID, bool coinsPurchase) {
        (void)productID;
        (void)coinsPurchase;
        return false;
    }
};

}  // namespace zp
