/*
 * Keeps the advert state that the base can hold without a provider: ids, flags and play times.
 * Triggering a load stores the retry choice and clears the old result flag; showing goes through
 * Show, which clears that flag again and stamps the time. The two one-shot readers hand a flag out
 * once through TakeFlag.
 */
#include "profile/adverts/AdvertsBase.h"

#include "app/root/Engine.h"
#include "profile/device/Stats.h"

namespace zp {

namespace {

// What showing an advert of either kind does in the base: the statistics event, the advert's flag
// cleared and its play time stamped.
bool Show(const char* eventName, bool& flag, float& lastPlayTime) {
    // Statistics are optional: without them the flag and the time are still updated and the show
    // still succeeds.
    if (Engine::ms_Stats) {
        Engine::ms_Stats->RecordEvent(eventName);
    }
    flag = false;
    lastPlayTime = Engine::ms_TimeUpdateStartTimeReal;
    return true;
}

// Reads and clears in one step, so a flag set once is reported to one caller only.
bool TakeFlag(bool& flag) {
    const bool value = flag;
    flag = false;
    return value;
}

}  // namespace

void AdvertsBase::Init(AdSurround* adSurround, std::string appID, std::string bannerID,
                       std::string interstitialID, std::string rewardedID) {
    m_AdSurround = adSurround;
    m_AppID = std::move(appID);
    m_BannerAdUnitID = std::move(bannerID);
    m_InterstitialPlacementID = std::move(interstitialID);
    m_RewardedPlacementID = std::move(rewardedID);
    // The lowest float makes the time since the last show come out huge, so a minimum-gap test
    // passes before the first one.
    m_Interstitial_LastPlayTime = std::numeric_limits<float>::lowest();
}

bool AdvertsBase::GetIfScreenBigEnoughForNormalBanners(const std::string& tag, bool& requiresLargerArea) {
    (void)tag;
    requiresLargerArea = false;
    return true;
}

bool AdvertsBase::GetIfScreenBigEnoughForLeaderBoardBanners(const std::string& tag,
                                                            bool& requiresLargerArea) {
    (void)tag;
    requiresLargerArea = false;
    return true;
}

void AdvertsBase::Interstitial_TriggerLoad(bool retriesEnabled) {
    m_Interstitial_RetriesEnabledFlag = retriesEnabled;
    // Clears the result of an earlier advert so that it can't be credited to this load.
    m_Interstitial_AdPaidFlag = false;
}

bool AdvertsBase::Interstitial_Show() {
    return Show("AdvertV3-Video-Show", m_Interstitial_AdPaidFlag, m_Interstitial_LastPlayTime);
}

void AdvertsBase::Rewarded_TriggerLoad(bool retriesEnabled) {
    m_Rewarded_RetriesEnabledFlag = retriesEnabled;
    m_Rewarded_RewardEarned = false;
}

bool AdvertsBase::Rewarded_Show() {
    return Show("AdvertV3-Rewarded-Show", m_Rewarded_RewardEarned, m_Rewarded_LastPlayTime);
}

bool AdvertsBase::Interstitial_HasAdBeenPaid_OneShot() {
    return TakeFlag(m_Interstitial_AdPaidFlag);
}

bool AdvertsBase::Rewarded_HasRewardBeenEarned_OneShot() {
    return TakeFlag(m_Rewarded_RewardEarned);
}

}  // namespace zp
