// The one request to ask the player for an app-store review (Engine::ms_UserReview, a component of
// the engine object). The front end triggers it when the experience bar fills, polls Tick on its
// main menus, asks its own question once the request has matured and reports the answer. Once the
// player said "don't ask again" (or reviewed), no request is made again on that profile.
#pragma once

#include "platform/scene/Component.h"

#include <string_view>

namespace zp {

class UserReview : public CloneableComponent<UserReview> {
public:
    enum class EReviewRequestStatus { eNone = 0, eRequestPending = 1, eRequestTriggered = 2 };
    enum class EReviewType {
        eJustRatingIfPossible = 0,
        eJustRatingIfPossibleOrAppPageOtherwise = 1,
        eAppPage = 2
    };
    enum class ETryOnDeviceResults { eHandledUsingOnDeviceAPI = 0, eNotHandledUsingOnDeviceAPI = 1 };

    static constexpr std::string_view d_DontAskAgainThread = "Engine";
    static constexpr std::string_view d_DontAskAgainKey = "UserReview_DontAskAgain";
    // A request matures this long after its trigger.
    static constexpr float d_RequestDelaySeconds = 0.5f;

    UserReview() = default;
    UserReview(const UserReview& other) : CloneableComponent<UserReview>(other) {}

    void TriggerReview(EReviewType reviewType);
    // Matures a pending request; returns the status.
    EReviewRequestStatus Tick();
    void SetDontAskAgain();
    void SetRemindLater() { m_ReviewRequestStatus = EReviewRequestStatus::eNone; }
    void ReviewNow();
    ETryOnDeviceResults TryOnDeviceAppRatingAndReview(EReviewType reviewType);

    EReviewRequestStatus GetStatus() const { return m_ReviewRequestStatus; }
    EReviewType GetReviewType() const { return m_eReviewType; }
    bool IsRequestPending() const { return m_ReviewRequestStatus == EReviewRequestStatus::eRequestPending; }

protected:
    // Whether a trophy notification is on screen (the question waits for it).
    virtual bool AreTrophyNotificationsActive() const;

private:
    EReviewRequestStatus m_ReviewRequestStatus = EReviewRequestStatus::eNone;
    EReviewType m_eReviewType = EReviewType::eJustRatingIfPossible;
    float m_ReviewRequestTriggerTime = 0.0f;
};

}  // namespace zp
