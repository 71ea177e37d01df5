/*
 * Carries one review request through a small state machine. TriggerReview arms it and stamps the
 * frame time, Tick moves it from pending to triggered, and SetDontAskAgain drops it and stores a
 * flag that blocks later triggers. Time passing changes nothing by itself: the request matures
 * only inside a Tick call, and then stays triggered until an answer or a new trigger resets it.
 */
#include "profile/progress/UserReview.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"

namespace zp {

void UserReview::TriggerReview(EReviewType reviewType) {
    PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
    // With no store the flag counts as unset. A refused trigger leaves any earlier request as it
    // was.
    if ((store != nullptr && store->GetInt(d_DontAskAgainThread, d_DontAskAgainKey) != 0) ||
        Engine::GetSmokeTestActive()) {
        return;
    }
    m_ReviewRequestStatus = EReviewRequestStatus::eRequestPending;
    m_eReviewType = reviewType;
    m_ReviewRequestTriggerTime = Engine::ms_TimeUpdateStartTime;
}

UserReview::EReviewRequestStatus UserReview::Tick() {
    // The delay test is strict: triggered at 10.0 s, a request is still pending at 10.5 s.
    if (m_ReviewRequestStatus == EReviewRequestStatus::eRequestPending &&
        Engine::ms_TimeUpdateStartTime > m_ReviewRequestTriggerTime + d_RequestDelaySeconds &&
        !AreTrophyNotificationsActive()) {
        m_ReviewRequestStatus = EReviewRequestStatus::eRequestTriggered;
    }
    return m_ReviewRequestStatus;
}

void UserReview::SetDontAskAgain() {
    if (PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
        if (!store->SetBool(d_DontAskAgainThread, d_DontAskAgainKey, true)) {
            Log::Warning("UserReview: the profile store refused the don't-ask-again flag");
        }
    }
    // Cleared even if the flag could not be stored, so the current question ends either way.
    m_ReviewRequestStatus = EReviewRequestStatus::eNone;
}

void UserReview::ReviewNow() {
    SetDontAskAgain();
    Engine::RateApp_Trigger();
}

UserReview::ETryOnDeviceResults UserReview::TryOnDeviceAppRatingAndReview(EReviewType reviewType) {
    (void)reviewType;
    // Stops the build if the switch changes, since this body can only answer "not handled".
    static_assert(GlobalsGame::d_InAppUserReviewDisabled, "the on-device review is switched off");
    return ETryOnDeviceResults::eNotHandledUsingOnDeviceAPI;
}

bool UserReview::AreTrophyNotificationsActive() const {
    return Engine::ms_Achievements != nullptr && Engine::ms_Achievements->IsNotificationActive();
}

}  // namespace zp
