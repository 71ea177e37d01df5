// The review prompt's timing and the player's answers, and the fixed stubs beside it: consent,
// adverts, the advert callbacks and the gaming-services start.
#include "profile/profile_Fixture.h"

#include "app/helpers/AdSurround.h"
#include "app/root/Engine.h"
#include "app/root/engine_test_support.h"
#include "platform/runtime/GamingServices.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "profile/adverts/AdvertsBase.h"
#include "profile/adverts/AdvertsCallbackReceiver.h"
#include "profile/adverts/ConsentManagerNull.h"
#include "profile/device/GamingServicesComponent.h"
#include "profile/progress/UserReview.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using Status = UserReview::EReviewRequestStatus;
using Type = UserReview::EReviewType;

// The trophy notifier's state is set by the test.
class TestUserReview : public CloneableComponent<TestUserReview, UserReview> {
public:
    // Answers AreTrophyNotificationsActive, so a test can hold a request back without a real
    // notifier.
    bool m_NotificationShowing = false;

protected:
    bool AreTrophyNotificationsActive() const override { return m_NotificationShowing; }
};

class UserReviewTest : public ::testing::Test {
protected:
    // The profile is started and placed in the engine's slot before the review component is
    // created, so the component never runs without one.
    void SetUp() override {
        Engine::ResetClassState();
        m_Profile.Start();
        UseProfile(m_Profile.Profile());
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(0.1));
        m_Runtime->SetPacing(false);
        m_Review = &m_Runtime->GetWorld().CreateObject("Engine").AddComponent<TestUserReview>();
    }
    // The runtime and its world go first, while the engine's slot still leads to a living profile.
    // The slot is cleared next, and m_Profile is destroyed last, as a member.
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
    }
    void UseProfile(PersistentDataContainer& profile) {
        // A shared pointer that owns nothing: it shares an empty owner and merely points at the
        // profile. The profile's real owner must therefore outlive its stay in the slot.
        Engine::ms_PersistentDataContainer =
            std::shared_ptr<PersistentDataContainer>(std::shared_ptr<void>(), &profile);
    }
    // Sets the engine's time directly. These tests call Tick themselves and run no frames, so the
    // times are exactly those written in the steps.
    void At(float seconds) { Engine::ms_TimeUpdateStartTime = seconds; }

    test::ProfileOnFile m_Profile;
    std::unique_ptr<Runtime> m_Runtime;
    // Owned by the runtime's world and valid until TearDown destroys the runtime.
    TestUserReview* m_Review = nullptr;
};

// Two conditions must hold at once: more than 0.5 s since the trigger and no trophy notification
// showing. The delay goes on running during a notification, so at 12.1 the request matures at once
// instead of waiting another half second. Once triggered it stays so until it is answered.
TEST_F(UserReviewTest, RequestMaturesHalfASecondAfterItsTrigger) {
    struct Step {
        float time;
        bool notification;
        Status expected;
    };
    const Step steps[] = {
        {10.0f, false, Status::eRequestPending},  // the trigger frame
        {10.5f, false, Status::eRequestPending},  // not yet more than 0.5 s
        {10.6f, true, Status::eRequestPending},   // a trophy notification is showing
        {12.0f, true, Status::eRequestPending},
        {12.1f, false, Status::eRequestTriggered},  // the first frame after it is gone
        {13.0f, false, Status::eRequestTriggered},
    };
    At(10.0f);
    m_Review->TriggerReview(Type::eJustRatingIfPossibleOrAppPageOtherwise);
    EXPECT_EQ(m_Review->GetReviewType(), Type::eJustRatingIfPossibleOrAppPageOtherwise);
    for (const Step& step : steps) {
        At(step.time);
        m_Review->m_NotificationShowing = step.notification;
        EXPECT_EQ(m_Review->Tick(), step.expected) << "at " << step.time;
    }
}

TEST_F(UserReviewTest, TriggeringAgainWhilePendingRestartsTheDelay) {
    At(1.0f);
    m_Review->TriggerReview(Type::eAppPage);
    At(1.4f);
    m_Review->TriggerReview(Type::eAppPage);
    // 0.6 s after the first trigger but only 0.2 s after the second, so the request is still
    // pending. At 1.95 it is 0.55 s after the second and matures.
    At(1.6f);
    EXPECT_EQ(m_Review->Tick(), Status::eRequestPending);
    At(1.95f);
    EXPECT_EQ(m_Review->Tick(), Status::eRequestTriggered);
    // Ends this request without a lasting answer, unlike SetDontAskAgain and ReviewNow, so the
    // next trigger is accepted.
    m_Review->SetRemindLater();
    EXPECT_EQ(m_Review->GetStatus(), Status::eNone);
    m_Review->TriggerReview(Type::eAppPage);  // a later trigger asks again
    EXPECT_EQ(m_Review->GetStatus(), Status::eRequestPending);
}

TEST_F(UserReviewTest, AnsweredOnceNeverAsksAgainAlsoAfterARestart) {
    // Both answers are final. Each pass has a profile file of its own, so the answer stored in the
    // first pass cannot be the reason for the refusal in the second.
    for (const bool reviewNow : {false, true}) {
        SCOPED_TRACE(reviewNow ? "review now" : "don't ask again");
        test::ProfileOnFile profile;
        profile.Start();
        UseProfile(profile.Profile());
        m_Review->TriggerReview(Type::eJustRatingIfPossible);
        test::LogCapture log;
        if (reviewNow) {
            m_Review->ReviewNow();
            // Here the request only leaves a line in the log; the answer is stored all the same.
            EXPECT_EQ(log.Count(LogLevel::eInfo, "review request goes nowhere"), 1);
        } else {
            m_Review->SetDontAskAgain();
        }
        EXPECT_EQ(m_Review->GetStatus(), Status::eNone);
        m_Review->TriggerReview(Type::eJustRatingIfPossible);
        EXPECT_EQ(m_Review->GetStatus(), Status::eNone);

        profile.Start();  // a new start on the same profile
        // Start replaced the profile object and destroyed the one in the slot, so the slot must be
        // set again before the review reads it.
        UseProfile(profile.Profile());
        m_Review->TriggerReview(Type::eJustRatingIfPossible);
        EXPECT_EQ(m_Review->GetStatus(), Status::eNone);
        // The slot does not own the local profile, which is destroyed at the end of this pass.
        Engine::ms_PersistentDataContainer.reset();
    }
}

TEST_F(UserReviewTest, NoRequestDuringAScriptedTestRun) {
    // Only compared with null: a scripted run is in progress while the slot is set.
    alignas(std::max_align_t) static unsigned char sequencerStandIn[1];
    // The pointer is never followed, so any address that is not null will do. It is taken out
    // again right after the trigger, before anything else could use it.
    Engine::ms_SmokeTests_GUISequencer = reinterpret_cast<GUISequencer*>(sequencerStandIn);
    m_Review->TriggerReview(Type::eAppPage);
    Engine::ms_SmokeTests_GUISequencer = nullptr;
    EXPECT_EQ(m_Review->GetStatus(), Status::eNone);
    EXPECT_EQ(m_Review->TryOnDeviceAppRatingAndReview(Type::eAppPage),
              UserReview::ETryOnDeviceResults::eNotHandledUsingOnDeviceAPI);
}

// The component types are stubs with fixed answers, so the checks below mostly concern defaults
// and flags that clear themselves when read.
TEST_F(UserReviewTest, ConsentAndAdvertStubsAnswerAsFixed) {
    SceneObject& object = m_Runtime->GetWorld().CreateObject("Services");
    ConsentManagerNull& consent = object.AddComponent<ConsentManagerNull>();
    ConsentManagerBase& base = consent;
    EXPECT_FALSE(base.GetConsentFetchCompleted());
    EXPECT_FALSE(base.GetConsentRequiredForLocation());
    EXPECT_FALSE(base.GetConsentFormFromSettingsActive());
    consent.m_Consent_DirtyFlag = true;
    // Reading the flag clears it, so a change of consent is acted on once.
    EXPECT_TRUE(consent.GetConsentDirtyFlag_OneShot());
    EXPECT_FALSE(consent.GetConsentDirtyFlag_OneShot());

    AdSurround& surround = object.AddComponent<AdSurround>();
    AdvertsBase& adverts = object.AddComponent<AdvertsBase>();
    adverts.Init(&surround, "app", "banner", "interstitial", "rewarded");
    EXPECT_EQ(adverts.m_AdSurround.Get(), &surround);
    // The lowest float stands for "never played", so the time since the last advert comes out as
    // very long.
    EXPECT_EQ(adverts.Interstitial_GetLastPlayedTime(), std::numeric_limits<float>::lowest());
    EXPECT_FALSE(adverts.GetAdvertsInitialised());
    EXPECT_EQ(adverts.Banner_GetLoadStatus(), AdvertsBase::EBannerLoadStatusRetVals::eNotImplemented);
    // Starts as true so that the false below shows that the call really writes its output.
    bool larger = true;
    EXPECT_TRUE(adverts.GetIfScreenBigEnoughForLeaderBoardBanners("Menu", larger));
    EXPECT_FALSE(larger);
    adverts.m_Interstitial_AdPaidFlag = true;
    Engine::ms_TimeUpdateStartTimeReal = 42.0f;
    // Showing an interstitial clears the paid flag left from an earlier one and notes the real
    // time as the time last played. It counts as finished at once, since nothing is shown.
    EXPECT_TRUE(adverts.Interstitial_Show());
    EXPECT_FALSE(adverts.Interstitial_HasAdBeenPaid_OneShot());
    EXPECT_FLOAT_EQ(adverts.Interstitial_GetLastPlayedTime(), 42.0f);
    EXPECT_TRUE(adverts.Interstitial_IsShowFinished());
    adverts.m_Rewarded_RewardEarned = true;
    EXPECT_TRUE(adverts.Rewarded_HasRewardBeenEarned_OneShot());
    EXPECT_FALSE(adverts.Rewarded_HasRewardBeenEarned_OneShot());

    int received = 0;
    std::vector<std::string> failures;
    AdvertsCallbackReceiver& receiver = object.AddComponent<AdvertsCallbackReceiver>();
    receiver.OnBannerReceived();  // nobody subscribed: nothing happens
    // Subscriptions belong to the class and not to one receiver, so they would outlast this test.
    // The handlers capture local variables, which is why both are removed before the test ends.
    const auto onReceived = AdvertsCallbackReceiver::AddBannerReceived([&] { ++received; });
    const auto onFailed =
        AdvertsCallbackReceiver::AddInterstitialFailed([&](const std::string& e) { failures.push_back(e); });
    receiver.OnBannerReceived();
    receiver.OnInterstitialFailed("no fill");
    AdvertsCallbackReceiver::Remove(onReceived);
    AdvertsCallbackReceiver::Remove(onFailed);
    receiver.OnBannerReceived();
    // Of the three calls only the middle one counts; the first came before the subscription and
    // the last after its removal.
    EXPECT_EQ(received, 1);
    EXPECT_EQ(failures, std::vector<std::string>({"no fill"}));
}

TEST_F(UserReviewTest, GamingServicesStateAfterItsStart) {
    struct Case {
        const char* name;
        std::optional<std::string> error;
        GamingServicesComponent::EInitializationState expected;
    };
    const Case cases[] = {
        {"fails", std::string("offline"), GamingServicesComponent::EInitializationState::eInitializeFailed},
        {"starts", std::nullopt, GamingServicesComponent::EInitializationState::eInitialized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is static and still holds the result of the pass before, so it is reset for
        // each case.
        GamingServicesComponent::ResetInitializationState();
        std::shared_ptr<GamingServices::InitializeOperation> pending;
        std::string environment;
        // Keeps the operation instead of finishing it, which lets the test see the state in
        // between. The handler captures this pass's variables by reference, so it is replaced in
        // the next pass and removed after the loop before another component starts.
        GamingServices::SetBackend(
            [&](const std::string& env, std::shared_ptr<GamingServices::InitializeOperation> op) {
                environment = env;
                pending = std::move(op);
            });
        // Adding the component begins the start at once: the backend has its environment name
        // before any frame has run.
        m_Runtime->GetWorld().CreateObject("GamingServices").AddComponent<GamingServicesComponent>();
        EXPECT_EQ(environment, "production");
        EXPECT_EQ(GamingServicesComponent::GetInitializationStateCurrent(),
                  GamingServicesComponent::EInitializationState::eInitializeInProgress);
        pending->Finish(c.error);
        // The result is taken up in a later frame and not inside Finish, so frames must run before
        // the state is checked.
        m_Runtime->RunFrames(2);
        EXPECT_EQ(GamingServicesComponent::GetInitializationStateCurrent(), c.expected);
        m_Runtime->RunFrames(2);
        EXPECT_EQ(GamingServicesComponent::GetInitializationStateCurrent(),
                  c.expected);  // never back to eNone
    }
    // This platform has no gaming services: the start fails.
    GamingServices::SetBackend(nullptr);
    GamingServicesComponent::ResetInitializationState();
    m_Runtime->GetWorld().CreateObject("GamingServices").AddComponent<GamingServicesComponent>();
    m_Runtime->RunFrames(2);
    EXPECT_EQ(GamingServicesComponent::GetInitializationStateCurrent(),
              GamingServicesComponent::EInitializationState::eInitializeFailed);
}

}  // namespace
}  // namespace zp
