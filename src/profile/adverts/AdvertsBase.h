// An advert provider's interface, as a fixed stub: no provider derives from it and nothing calls
// it; the base shows nothing and reports shows as finished. Owned by its scene object; the
// surround marker is held by handle.
#pragma once

#include "app/helpers/AdSurround.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <limits>
#include <string>

namespace zp {

// Every virtual has a working default, so a provider overrides only what it supports. The one-shot
// and last-played readers are not virtual: they work on the public flags and times, which an
// override of a show or load has to keep up to date itself.
class AdvertsBase : public CloneableComponent<AdvertsBase> {
public:
    // The values 0 to 3 mean the same in all three status enums; banners have no final failed
    // state.
    enum class EBannerLoadStatusRetVals {
        eNotImplemented = 0,
        eLoadInProgress = 1,
        eAdvertLoaded = 2,
        eLoadFailedDoingRetries = 3
    };
    enum class EInterstitialLoadStatusRetVals {
        eNotImplemented = 0,
        eLoadInProgress = 1,
        eAdvertLoaded = 2,
        eLoadFailedDoingRetries = 3,
        eLoadFailed = 4,
    };
    // eLoadFailedDoingRetries and eLoadFailed are separate so that a caller can tell a load that
    // is still being retried from one that has ended.
    enum class ERewardedLoadStatusRetVals {
        eNotImplemented = 0,
        eLoadInProgress = 1,
        eAdvertLoaded = 2,
        eLoadFailedDoingRetries = 3,
        eLoadFailed = 4,
    };

    AdvertsBase() = default;
    AdvertsBase(const AdvertsBase& other) = default;

    bool m_NewUserFlag = false;
    // Set by Init and remapped when the component is cloned.
    Handle<AdSurround> m_AdSurround;
    std::string m_AppID;
    std::string m_BannerAdUnitID;
    std::string m_InterstitialPlacementID;
    std::string m_RewardedPlacementID;
    bool m_Consent_PersonalizedAdsAllowedFlag = false;
    bool m_Consent_DoNotSellFlag = false;
    // The base only ever clears this: on a load trigger, on a show and on the one-shot read.
    bool m_Interstitial_AdPaidFlag = false;
    // Stored by the load trigger; the base itself starts no retry.
    bool m_Interstitial_RetriesEnabledFlag = false;
    bool m_Rewarded_RewardEarned = false;
    bool m_Rewarded_RetriesEnabledFlag = false;
    // Zero until Init sets it to the lowest float; after that each base show stamps it with the
    // engine's real time.
    float m_Interstitial_LastPlayTime = 0.0f;
    float m_Rewarded_LastPlayTime = 0.0f;

    virtual void Init(AdSurround* adSurround, std::string appID, std::string bannerID,
                      std::string interstitialID, std::string rewardedID);
    // Stays false even after Init, since the base starts no advert service.
    virtual bool GetAdvertsInitialised() { return false; }
    virtual EBannerLoadStatusRetVals Banner_GetLoadStatus() {
        return EBannerLoadStatusRetVals::eNotImplemented;
    }
    virtual bool GetIfScreenBigEnoughForNormalBanners(const std::string& tag, bool& requiresLargerArea);
    virtual bool GetIfScreenBigEnoughForLeaderBoardBanners(const std::string& tag, bool& requiresLargerArea);
    virtual void Interstitial_TriggerLoad(bool retriesEnabled);
    virtual EInterstitialLoadStatusRetVals Interstitial_GetLoadStatus() {
        return EInterstitialLoadStatusRetVals::eNotImplemented;
    }
    virtual bool Interstitial_Show();
    virtual bool Interstitial_IsShowing() { return false; }
    // True even when nothing was ever shown, so code that waits for the end of a show does not
    // hang on the base.
    virtual bool Interstitial_IsShowFinished() { return true; }
    virtual void Rewarded_TriggerLoad(bool retriesEnabled);
    virtual ERewardedLoadStatusRetVals Rewarded_GetLoadStatus() {
        return ERewardedLoadStatusRetVals::eNotImplemented;
    }
    virtual bool Rewarded_Show();
    virtual bool Rewarded_IsShowing() { return false; }
    virtual bool Rewarded_IsShowFinished() { return true; }

    // Returns true once per time the flag is set; a second call in a row returns false.
    bool Interstitial_HasAdBeenPaid_OneShot();
    bool Rewarded_HasRewardBeenEarned_OneShot();
    float Interstitial_GetLastPlayedTime() const { return m_Interstitial_LastPlayTime; }
    float Rewarded_GetLastPlayedTime() const { return m_Rewarded_LastPlayTime; }

protected:
    // The copy constructor copies the handle as it is, so a clone would keep the source's marker
    // if it were not passed through the map here.
    void RemapReferences(const CloneMap& map) override { m_AdSurround = map.Map(m_AdSurround); }
};

}  // namespace zp
