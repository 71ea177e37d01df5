// The trophy notifier over the real template, animator wrapper and engine object pool: grants
// queue notifications that slide in one after the other on one borrowed copy, each after the
// previous slide ended; a delayed one waits; the copy goes back to the pool when the queue is
// empty, and AreNotificationsActive follows it. The ping sounds once per slide.
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/AchievementNotifierBinding.h"
#include "game/GlobalsGameServiceBindings.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// A power of two is exact in binary, so frame times add up without rounding and a frame count
// converts to seconds exactly: 32 frames are 1 second.
constexpr double d_Step = 1.0 / 32.0;

// The real view, recording when it shows and pings.
class RecordingView : public AchievementNotifierBinding {
public:
    // The base call comes first, so the real copy gets its text and icon and the tests can read
    // both back from the scene. The time noted is the engine's update start time, which the
    // fixture's hook refreshes just before Process, so it is the time of the frame that showed the
    // notification.
    void Show(SceneObject& notifier, const std::string& text, int iconMeshIndex) override {
        AchievementNotifierBinding::Show(notifier, text, iconMeshIndex);
        m_Shown.push_back({Engine::ms_TimeUpdateStartTime, text, &notifier});
    }
    // Replaces the base method without calling it: the name is kept and nothing is passed on to be
    // played.
    void PlaySfxOneShot(std::string_view name) override { m_Pings.emplace_back(name); }

    struct Shown {
        float m_Time;
        std::string m_Text;
        // Kept for its identity: equal pointers in two records mean the same pooled copy was used
        // again.
        SceneObject* m_Notifier;
    };
    std::vector<Shown> m_Shown;
    std::vector<std::string> m_Pings;
};

class AchievementNotifierTest : public ::testing::Test {
protected:
    // The class state is reset before the trophies flag is set, so a test starts from the same
    // engine statics whatever ran before it. The pool and the view are handed over before Init,
    // which receives the three definitions and the notifier's template. The icon indices 2, 8 and
    // 7 all differ, so an icon read back tells which trophy is shown.
    AchievementNotifierTest() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)), m_Profile(m_Store) {
        Engine::ResetClassState();
        Engine::ms_AchivementsActive = true;
        AnimationSystem::Attach(m_Runtime);
        SceneObject& poolObject = m_Runtime.GetWorld().CreateObject("ObjectPool");
        m_Pool = &poolObject.AddComponent<ObjectPool>();
        m_Profile.Init();
        m_Achievements.SetObjectPool(m_Pool);
        m_Achievements.SetNotifierView(&m_View);
        m_Achievements.Init({{"Trophy_BreakAndRun", std::nullopt, 2},
                             {"Trophy_Legend", std::nullopt, 8},
                             {"Trophy_Major", std::nullopt, 7}},
                            &AchievementNotifierBinding::MakeTemplate(m_Runtime.GetWorld()));
        // The order inside the hook matters: Process has to see this frame's time, not the last
        // one's, or delays and recorded times would lag by a frame.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            Engine::RefreshUpdateStartTimes();
            m_Achievements.Process();
        });
        // One frame runs the hook once, so the engine time is already set when a test reads it or
        // grants a trophy.
        m_Runtime.RunFrame();
    }
    // The engine's slots are static and outlive the fixture, so they are cleared for the next
    // test.
    ~AchievementNotifierTest() override { Engine::ResetClassState(); }

    // Frames until the notifier is given back, at most limit; -1 when it is still held.
    int FramesUntilInactive(int limit) {
        // A frame is run before each check, so the result counts the frames run: a notifier given
        // back in the very first one gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            m_Runtime.RunFrame();
            if (!m_Achievements.AreNotificationsActive()) {
                return frame;
            }
        }
        return -1;
    }

    // Declaration order is construction order: the store is needed by the profile and the profile
    // by the trophies. Destruction runs backwards, so the runtime, whose world owns the pool
    // object, goes last.
    Runtime m_Runtime;
    MemoryPrefStore m_Store;
    PersistentDataContainer m_Profile;
    Achievements m_Achievements{m_Profile};
    RecordingView m_View;
    ObjectPool* m_Pool = nullptr;
};

TEST_F(AchievementNotifierTest, ThreeGrantsInOneFrameSlideInOneAfterTheOtherOnOneCopy) {
    EXPECT_FALSE(m_Achievements.AreNotificationsActive());
    for (const char* name : {"Trophy_BreakAndRun", "Trophy_Legend", "Trophy_Major"}) {
        ASSERT_TRUE(m_Achievements.RegisterAchievementAchieved(std::string(name) + "#AWARDED", name,
                                                               std::nullopt, 0.0f, true));
    }
    // Granting only queues. Nothing is shown until the hook calls Process in the next frame, which
    // then starts one of the three.
    EXPECT_EQ(m_Achievements.GetNumNotificationsPending(), 3u);
    m_Runtime.RunFrame();
    ASSERT_TRUE(m_Achievements.AreNotificationsActive());
    ASSERT_EQ(m_View.m_Shown.size(), 1u);
    SceneObject* notifier = m_View.m_Shown[0].m_Notifier;
    EXPECT_TRUE(notifier->IsActiveSelf());
    EXPECT_EQ(m_View.GetIconMeshIndex(*notifier), 2);
    const auto textMeshes = notifier->GetComponentsInChildren<TextMesh>(true);
    ASSERT_EQ(textMeshes.size(), 1u);
    // The '#' in the granted text has become a line break on the mesh, while the recorded text at
    // the end of the test still has it.
    EXPECT_EQ(textMeshes[0]->GetText(), "Trophy_BreakAndRun\nAWARDED");

    // The limit of 600 frames is 18.75 seconds at this step; it ends the wait if the copy is never
    // given back.
    const int frames = FramesUntilInactive(600);
    ASSERT_GT(frames, 0);
    ASSERT_EQ(m_View.m_Shown.size(), 3u);
    const float slide = AchievementNotifierBinding::d_ClipLengthInSeconds;
    for (std::size_t i = 0; i < m_View.m_Shown.size(); ++i) {
        EXPECT_EQ(m_View.m_Shown[i].m_Notifier, notifier) << i;
        if (i > 0) {
            // Start to start, two notifications must be at least one whole clip apart, so no slide
            // cuts off the one before it.
            EXPECT_GE(m_View.m_Shown[i].m_Time - m_View.m_Shown[i - 1].m_Time, slide) << i;
        }
    }
    EXPECT_EQ(m_View.m_Shown[2].m_Text, "Trophy_Major#AWARDED");
    // The count begins after the frame that showed the first notification, and each handover may
    // cost some frames, hence the tolerance of a second, or 32 frames.
    EXPECT_NEAR(frames * d_Step, 3 * slide, 1.0);
    EXPECT_EQ(m_Pool->GetNumEntries(), 1);
    EXPECT_FALSE(notifier->IsActiveSelf());
    EXPECT_EQ(m_View.m_Pings, (std::vector<std::string>(3, "AchievementPing")));
    // Once back in the pool the copy shows no icon, so the next borrower does not start with the
    // last trophy's.
    EXPECT_EQ(m_View.GetIconMeshIndex(*notifier), -1);
}

TEST_F(AchievementNotifierTest, ADelayedNotificationWaitsAndAHiddenOneIsNeverShown) {
    const float granted = Engine::ms_TimeUpdateStartTime;
    ASSERT_TRUE(m_Achievements.RegisterAchievementAchieved("NEW RANK#AWARDED", "Trophy_Legend", std::nullopt,
                                                           2.0f, true));
    // The last argument turns the announcement off: the trophy is granted, but no notification may
    // follow from it.
    ASSERT_TRUE(m_Achievements.RegisterAchievementAchieved("", "Trophy_Major", std::nullopt, 0.0f, false));
    // 1.9 / d_Step is 60.8, cut to 60 frames or 1.875 seconds, just short of the delay. The later
    // 0.2 / d_Step is 6.4, cut to 6 frames, which makes 66 frames or 2.0625 seconds, just past it.
    m_Runtime.RunFrames(static_cast<int>(1.9 / d_Step));
    EXPECT_FALSE(m_Achievements.AreNotificationsActive());
    EXPECT_TRUE(m_View.m_Shown.empty());
    m_Runtime.RunFrames(static_cast<int>(0.2 / d_Step));
    ASSERT_EQ(m_View.m_Shown.size(), 1u);
    EXPECT_GE(m_View.m_Shown[0].m_Time - granted, 2.0f);
    EXPECT_TRUE(m_Achievements.AreNotificationsActive());
    EXPECT_GT(FramesUntilInactive(200), 0);
    EXPECT_EQ(m_View.m_Shown.size(), 1u);
}

TEST_F(AchievementNotifierTest, TheProfilesStartUpCheckInitialisesTheRootObjectsTrophies) {
    MemoryPrefStore store;
    // This test leaves the fixture's own trophies alone and fills the engine's slots instead,
    // since the start-up check works on those. The pool is the fixture's, so the template can be
    // looked for in it afterwards.
    Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(store);
    Engine::ms_Achievements = std::make_shared<Achievements>();
    Engine::ms_ObjectPoolEngine = m_Pool;
    GlobalsGameServiceBindings bindings;
    bindings.InitPersistentData();
    ASSERT_TRUE(Engine::ms_Achievements->IsInitialised());
    EXPECT_EQ(Engine::ms_Achievements->GetAchievements().size(), 18u);
    EXPECT_TRUE(m_Pool->Contains(AchievementNotifierBinding::d_TemplateName));
    EXPECT_EQ(bindings.GetNumAchievementsUnseen(), 0);

    // The match controller's grant at the end of a frame: stored, counted, announced.
    EXPECT_TRUE(Engine::ms_Achievements->RegisterAchievementAchieved(
        "ACHIEVEMENT#AWARDED", "Trophy_BreakAndRun", std::nullopt, 0.0f, true));
    EXPECT_TRUE(Engine::ms_PersistentDataContainer->GetBool("Engine", "Trophy_BreakAndRun"));
    EXPECT_EQ(bindings.GetNumAchievementsUnseen(), 1);
    // The fixture's hook processes only its own trophies, so the root object's service needs a
    // second one. It reads the slot on every frame, so no frame may run once the slot has been
    // emptied below.
    m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::ms_Achievements->Process(); });
    m_Runtime.RunFrame();
    EXPECT_TRUE(Engine::ms_Achievements->AreNotificationsActive());
    // The profile was built on the store local to this test. Both slots are emptied here, while
    // that store still exists, because the fixture's destructor would get to them only after it is
    // gone.
    Engine::ms_Achievements.reset();
    Engine::ms_PersistentDataContainer.reset();
}

}  // namespace
}  // namespace zp
