// The venue ambience over simulated minutes with the seeded shared generator: the loop on channel
// 0, every venue's spot effects from its own table (silent first picks, the least gaps, volumes
// within their ranges), the stadium crowd's levels and ramps on channel 1, and a venue's ambience
// held by a scene object of its own.
#include "ui/effects_fixture.h"

#include "platform/time/Time.h"
#include "presentation/audio/AmbienceController_Stadium.h"
#include "presentation/audio/AmbienceControllerHost.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <map>
#include <set>

namespace zp {
namespace {

using ELevel = AmbienceController_Stadium::EBetweenFramesLevels;

// Plays venue ambiences against simulated frames and judges them by the recorded audio output. A
// controller is initialised, given its loop and started, and from then on its Tick after each
// frame picks spot effects with the shared random generator. The tests compare the recorded plays
// with each venue's table, for names, gaps and volumes. The stadium tests add a crowd loop whose
// volume follows match events. The sound service, the clock and the generator are shared state, so
// a test that runs several ambiences must silence one before it starts the next.
constexpr const char* d_Venues[] = {"AmbienceController_China",    "AmbienceController_GamesRoom",
                                    "AmbienceController_Garage",   "AmbienceController_GarageDay",
                                    "AmbienceController_Germany",  "AmbienceController_Penthouse",
                                    "AmbienceController_PoolClub", "AmbienceController_PoolHall"};

// Exposes the spot-effect trigger for the gap rule.
class TestAmbience : public AmbienceController_Base {
public:
    using AmbienceController_Base::AmbienceController_Base;
    using AmbienceController_Base::TriggerSfx;
};

// Gives every effect a clip named after it, so a recorded play tells which effect was picked. Both
// loops use the clip "Long" instead, which is how they are told apart from the effects.
class AmbienceTest : public EffectsFixture {
protected:
    AmbienceTest() {
        // Each effect plays a clip of its own name (a short one, so sources free up).
        std::vector<AudioClipInfo> clips{{"Loop", "Long", {}, 1.0f},
                                         {"Crowd_BetweenFrames", "Long", {}, 1.0f}};
        // The stadium's own reactions; the venues' effects are added from their tables. A set is
        // used because a name may turn up in several tables but needs registering only once.
        std::set<std::string> names{"Cheer_Small",     "Crowd_Applause",      "Crowd_Applause_Large",
                                    "Crowd_Ohh_Small", "Cheer_MixedReaction", "Crowd_Cough"};
        for (const char* venue : d_Venues) {
            for (const AmbienceSpotEffectTable::Row& row : AmbienceSpotEffectTable::ForClass(venue)) {
                names.insert(row.m_PlayName);
            }
        }
        for (const std::string& name : names) {
            AudioClipBank::Register(std::make_shared<AudioClip>(name, 0.5f));
            clips.push_back({name, name, {}, 1.0f});
        }
        m_Sfx->LoadSFXAudioClips(clips);
        Frame();
        // Drops whatever the set-up itself sent to the output, so the tests count only their own
        // plays.
        m_Audio.Clear();
    }

    // Ticks the controller after each frame, so it sees the new time. FramesFor alone does not
    // tick a controller the test owns, which lets a test trigger effects by hand with no random
    // picks between. The half added before the cast rounds to the nearest whole frame.
    void Run(AmbienceController_Base& ambience, double seconds) {
        const int frames = static_cast<int>(seconds / d_Step + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frame();
            ambience.Tick();
        }
    }
    // Both loops play "Long", so leaving that clip out keeps just the spot effects and crowd
    // reactions.
    std::vector<AudioOutputEvent> OneShots() const {
        std::vector<AudioOutputEvent> plays;
        for (const AudioOutputEvent& play : m_Audio.GetPlays()) {
            if (play.m_ClipName != "Long") {
                plays.push_back(play);
            }
        }
        return plays;
    }
};

TEST_F(AmbienceTest, AHostPlaysItsVenuesLoopAndSpotEffectsWhileItIsOn) {
    SceneObject& venue = m_Runtime.GetWorld().CreateObject("Venue");
    // Switched off while the component is added, so that the class and loop names are set before
    // the host creates its controller on activation.
    venue.SetActive(false);
    AmbienceControllerHost& host = venue.AddComponent<AmbienceControllerHost>();
    host.m_AmbienceClassName = "AmbienceController_Germany";
    host.m_AmbienceLoopName = "Loop";
    venue.SetActive(true);
    ASSERT_NE(host.GetController(), nullptr);
    EXPECT_EQ(host.GetController()->GetAmbienceClassName(), "AmbienceController_Germany");
    FramesFor(20.0);
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "Loop");
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(0));
    std::set<std::string> germany;
    for (const AmbienceSpotEffectTable::Row& row : AmbienceSpotEffectTable::ForClass("AmbienceController_Germany")) {
        germany.insert(row.m_PlayName);
    }
    const std::vector<AudioOutputEvent> spots = OneShots();
    EXPECT_FALSE(spots.empty()) << "spot effects every 1 to 2 s after the first 3 s";
    for (const AudioOutputEvent& play : spots) {
        EXPECT_TRUE(germany.count(play.m_ClipName) != 0) << play.m_ClipName;
    }

    venue.SetActive(false);
    // The controller goes away as soon as the object is switched off, but the loop is still
    // sounding until the next frame.
    EXPECT_EQ(host.GetController(), nullptr);
    Frame();  // the service's step carries the stop out
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0)) << "the loop stops with it";
    // Clears the earlier plays, so that the five quiet seconds are judged alone.
    m_Audio.Clear();
    FramesFor(5.0);
    EXPECT_TRUE(m_Audio.GetPlays().empty());
}

TEST_F(AmbienceTest, EveryVenuePlaysItsOwnSpotEffectsWithTheirGapsAndVolumes) {
    for (const char* venue : d_Venues) {
        SCOPED_TRACE(venue);
        // Maps a played clip back to its row. It stores pointers, so the table's rows must stay in
        // place for as long as the map is used. If a name had two rows, the first would be kept.
        std::map<std::string, const AmbienceSpotEffectTable::Row*> rowOf;
        for (const AmbienceSpotEffectTable::Row& row : AmbienceSpotEffectTable::ForClass(venue)) {
            rowOf.emplace(row.m_PlayName, &row);
        }
        ASSERT_FALSE(rowOf.empty());
        AmbienceController_Base ambience(venue);
        ambience.OnceOnlyInitialisation();
        // The loop is set before the start, as in every test here.
        ambience.SetBGAmbience("Loop", 1.0f);
        ambience.StartAmbience();
        // Simulated time runs on from venue to venue, so the first effects are measured from this
        // start and not from zero.
        const double start = Time::GetTimeAsDouble();
        Run(ambience, 900.0);  // fifteen minutes
        EXPECT_TRUE(m_Sfx->IsMusicPlaying(0));
        EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "Loop");

        std::map<std::string, double> lastPlay;
        std::map<std::string, int> counts;
        for (const AudioOutputEvent& play : OneShots()) {
            SCOPED_TRACE(play.m_ClipName);
            ASSERT_TRUE(rowOf.contains(play.m_ClipName)) << "not in this venue's table";
            const AmbienceSpotEffectTable::Row& row = *rowOf.at(play.m_ClipName);
            // Channel 0 is at 1 and every clip's volume is 1: the play's volume is the pick's.
            EXPECT_GE(play.m_Volume, row.m_VolumeBase - 1e-5f);
            EXPECT_LE(play.m_Volume, row.m_VolumeBase + row.m_VolumeRange + 1e-5f);
            // The first pick of a name only arms it: half its gap at least passes after the 3 s.
            const double earliest = lastPlay.contains(play.m_ClipName)
                                        ? lastPlay[play.m_ClipName] + row.m_GapBase
                                        : start + 3.0 + 0.5 * row.m_GapBase;
            // The small allowance covers rounding in the summed times.
            EXPECT_GE(play.m_Time, earliest - 1e-6);
            lastPlay[play.m_ClipName] = play.m_Time;
            ++counts[play.m_ClipName];
        }
        // Over fifteen minutes every row sounds (the rarest, 5 % of picks with a 30 s gap, too).
        for (const auto& [name, row] : rowOf) {
            EXPECT_GT(counts[name], 0) << name;
        }
        // Ends the loop and any effect still sounding, lets the service carry that out and forgets
        // the plays. Otherwise the next venue would be judged by this one's effects.
        ambience.StopAmbience();
        m_Sfx->StopSFX(0.0f);
        Frame(40);
        m_Audio.Clear();
    }
}

TEST_F(AmbienceTest, TheSameSeedGivesTheSameEffectsAtTheSameFrames) {
    std::vector<std::pair<std::string, int>> runs[2];
    for (auto& run : runs) {
        // The generator is shared and has moved on during the first run, so it is seeded again
        // before each one.
        Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(4242u, 77u));
        m_Audio.Clear();
        AmbienceController_Base ambience("AmbienceController_PoolHall");
        ambience.OnceOnlyInitialisation();
        ambience.SetBGAmbience("Loop", 1.0f);
        ambience.StartAmbience();
        const int startFrame = Time::GetFrameCount();
        Run(ambience, 120.0);
        for (const AudioOutputEvent& play : OneShots()) {
            // Frames are counted from each run's own start, because the clock is not reset between
            // the two.
            run.emplace_back(play.m_ClipName, play.m_Frame - startFrame);
        }
        ambience.StopAmbience();
        m_Sfx->StopSFX(0.0f);
        Frame(40);
    }
    // Two empty runs would be equal as well, so the comparison means something only if effects
    // were played.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(AmbienceTest, APickTooSoonAfterTheLastIsDroppedAndNothingPlaysUnwanted) {
    TestAmbience ambience("AmbienceController_Germany");
    ambience.OnceOnlyInitialisation();
    ambience.SetBGAmbience("Loop", 1.0f);
    ambience.StartAmbience();
    // The only tick in this test. Every later pick is made by hand, so the counts do not depend on
    // the random choice.
    ambience.Tick();
    ambience.TriggerSfx("GlassClink", 0.7f, 2.0f);  // the first pick only arms it: 1 to 1.5 s
    // Longer than the 1.5 s the arming can last, so the next pick must sound.
    FramesFor(1.6);
    ambience.TriggerSfx("GlassClink", 0.7f, 2.0f);
    EXPECT_EQ(m_Audio.GetPlays("GlassClink").size(), 1u);
    FramesFor(1.0);
    ambience.TriggerSfx("GlassClink", 0.7f, 2.0f);  // within 2 s of the last: dropped
    EXPECT_EQ(m_Audio.GetPlays("GlassClink").size(), 1u);
    // Makes 2.1 s since the last sound but only 1.1 s since the dropped pick. That the next one
    // plays shows that a dropped pick does not restart the gap.
    FramesFor(1.1);
    ambience.TriggerSfx("GlassClink", 0.7f, 2.0f);
    EXPECT_EQ(m_Audio.GetPlays("GlassClink").size(), 2u);

    // Unwanted, picks still move the times on but nothing sounds.
    ambience.PrepareForAmbienceStop();
    // The gap has passed again, so the silence comes from the stop being prepared and not from the
    // gap rule.
    FramesFor(2.1);
    ambience.TriggerSfx("GlassClink", 0.7f, 2.0f);
    EXPECT_EQ(m_Audio.GetPlays("GlassClink").size(), 2u);
}

TEST_F(AmbienceTest, TheMusicSliderAtZeroSilencesTheLoopAndTheSpotEffects) {
    TestAmbience ambience("AmbienceController_Germany");
    ambience.OnceOnlyInitialisation();
    ambience.SetBGAmbience("Loop", 0.8f);
    ambience.StartAmbience();
    // Past the 2 s fade but short of the 3 s before the first spot effect, so no random pick gets
    // in the way.
    Run(ambience, 2.5);
    EXPECT_NEAR(m_Sfx->GetChannelInfo(0)->m_MusicFadeVolumeCurr, 0.8f, 1e-4f);  // faded up over 2 s
    // Takes effect at once, without a frame in between: both the channel's current volume and the
    // last event sent to the output are already 0.
    ambience.SetMasterVolumeFrac(0.0f);
    EXPECT_FLOAT_EQ(m_Sfx->GetChannelInfo(0)->m_MusicFadeVolumeCurr, 0.0f);
    EXPECT_FLOAT_EQ(m_Audio.GetEvents().back().m_Volume, 0.0f);
    // Only arms the effect. With a gap of 0.1 s that lasts at most 0.075 s, so the pick 0.2 s
    // later does play. It is still recorded as a play, at volume 0.
    ambience.TriggerSfx("DoorClosing", 0.6f, 0.1f);
    FramesFor(0.2);
    ambience.TriggerSfx("DoorClosing", 0.6f, 0.1f);
    ASSERT_EQ(m_Audio.GetPlays("DoorClosing").size(), 1u);
    EXPECT_FLOAT_EQ(m_Audio.GetPlays("DoorClosing")[0].m_Volume, 0.0f);
}

TEST_F(AmbienceTest, TheLoopComesBackWhenAReleaseSilencedIt) {
    AmbienceController_Base ambience("AmbienceController_China");
    ambience.OnceOnlyInitialisation();
    ambience.SetBGAmbience("Loop", 1.0f);
    ambience.StartAmbience();
    Run(ambience, 0.5);
    ASSERT_TRUE(m_Sfx->IsMusicPlaying(0));
    m_Sfx->Release({{"Unused", "Hit", {}, 1.0f}});  // stops every sound; the channel keeps its name
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0));
    // The tick finds the channel silent while the loop is still wanted, and starts it again.
    Run(ambience, 0.1);
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(0));
    // A real stop also clears the channel's name, and the ticks that follow leave it silent.
    ambience.StopAmbience();
    Run(ambience, 0.1);
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0));
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "");
}

// A stadium controller that has already passed PreMatchStart and StartAmbience, so both loops are
// set before the test body. It is a member of the derived class, so the clips registered by the
// base constructor exist before it is used.
class StadiumAmbienceTest : public AmbienceTest {
protected:
    StadiumAmbienceTest() {
        m_Stadium.OnceOnlyInitialisation();
        m_Stadium.SetBGAmbience("Loop", 1.0f);
        m_Stadium.PreMatchStart();
        m_Stadium.StartAmbience();
    }
    float Crowd() const { return m_Stadium.GetCrowdVolumeModifierFrac(); }
    AmbienceController_Stadium m_Stadium;
};

TEST_F(StadiumAmbienceTest, TheCrowdRampsByLevelAndReachesItsChannelInSteps) {
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(1), "Crowd_BetweenFrames");
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(1));
    // Before the match the crowd rises to 1 at 0.5 a second; the lag brings it to 0.15.
    struct Step {
        const char* m_Event;  // "" none, else a match event first
        double m_Seconds;
        float m_Crowd;
        ELevel m_Level;
    };
    // The times add up from row to row. From 1 the lag falls at 0.2 a second: 0.6 after 2 s, then
    // the floor of 0.15. The won rack lifts it at 2/3 a second, to 0.35 after 0.3 s and 0.55 after
    // another 0.3 s. The last 0.05 takes 0.075 s, which leaves 0.125 s of falling at 0.0625 a
    // second, hence 0.6 - 0.0625 * 0.125. Four more seconds make that 4.125.
    const Step steps[] = {
        {"", 1.0, 0.5f, ELevel::eBetweenFramesLevel_BeforeMatchStart},
        {"", 1.1, 1.0f, ELevel::eBetweenFramesLevel_BeforeMatchStart},
        {"LagStart", 2.0, 0.6f, ELevel::eBetweenFramesLevel_LagStart},
        {"", 3.0, 0.15f, ELevel::eBetweenFramesLevel_LagStart},
        {"PlayerWonRack", 0.3, 0.35f, ELevel::eBetweenFramesLevel_BetweenRacks},
        // A potted cue ball mid-ramp: the level reads PlayerChange, the rise to 0.6 goes on.
        {"CueBallPotted", 0.3, 0.55f, ELevel::eBetweenFramesLevel_PlayerChange},
        {"", 0.2, 0.6f - 0.0625f * 0.125f, ELevel::eBetweenFramesLevel_PlayerChange},
        {"", 4.0, 0.6f - 0.0625f * 4.125f, ELevel::eBetweenFramesLevel_PlayerChange},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.m_Event) + " then " + std::to_string(step.m_Seconds) + " s");
        // An empty event only lets time pass, so a row can look at a ramp further along.
        if (*step.m_Event != '\0') {
            m_Stadium.GameSpecificEventTrigger(step.m_Event, 0.0f);
        }
        Run(m_Stadium, step.m_Seconds);
        EXPECT_NEAR(Crowd(), step.m_Crowd, 0.02f);
        EXPECT_EQ(m_Stadium.GetCrowdBetweenFramesLevel(), step.m_Level);
        // The channel gets the factor within 0.05 of it.
        EXPECT_NEAR(m_Sfx->GetChannelInfo(1)->m_MusicFadeVolumeDest, Crowd(), 0.0501f);
    }
    EXPECT_EQ(m_Audio.GetPlays("Crowd_Applause").size(), 1u);
    // The potted cue ball is answered by one of two reactions chosen at random, so only their sum
    // is fixed.
    EXPECT_EQ(m_Audio.GetPlays("Crowd_Ohh_Small").size() + m_Audio.GetPlays("Cheer_MixedReaction").size(),
              1u);
}

TEST_F(StadiumAmbienceTest, AWonMatchApplaudsAtOnceThenRisesAfterEightSecondsAndFallsOverTwentyFour) {
    m_Stadium.MatchStart();  // falls to 0 at 0.2 a second, with a small cheer
    EXPECT_EQ(m_Audio.GetPlays("Cheer_Small").size(), 1u);
    // Falling from as high as 1 would take 5 s, so 6 s always reaches 0.
    Run(m_Stadium, 6.0);
    EXPECT_NEAR(Crowd(), 0.0f, 1e-5f);
    m_Stadium.GameSpecificEventTrigger("PlayerWonMatch", 1.0f);
    EXPECT_EQ(m_Audio.GetPlays("Crowd_Applause_Large").size(), 1u);
    // Just short of the 8 s delay: the applause has sounded, but the level and the crowd have not
    // moved yet.
    Run(m_Stadium, 7.9);
    EXPECT_EQ(m_Stadium.GetCrowdBetweenFramesLevel(), ELevel::eBetweenFramesLevel_MatchStart);
    EXPECT_NEAR(Crowd(), 0.0f, 1e-5f);
    // Now 8.7 s after the win, so the crowd has risen for 0.7 s, to about 0.47.
    Run(m_Stadium, 0.2 + 0.6);
    EXPECT_EQ(m_Stadium.GetCrowdBetweenFramesLevel(), ELevel::eBetweenFramesLevel_AfterMatchFinished);
    EXPECT_TRUE(m_Stadium.IsCrowdBetweenFramesLevelSet(ELevel::eBetweenFramesLevel_AfterMatchFinished));
    EXPECT_NEAR(Crowd(), 0.45f, 0.05f);  // rising at 2/3 a second since 8 s
    // At 9.3 s the rise has already met its top of 0.8, reached after 1.2 s, and the slow fall has
    // begun.
    Run(m_Stadium, 0.6);
    EXPECT_NEAR(Crowd(), 0.8f, 0.03f);
    // Half of the 24 s fall takes away half of the 0.8.
    Run(m_Stadium, 12.0);
    EXPECT_NEAR(Crowd(), 0.4f, 0.03f);
    // Passes the end of the fall, where the level is cleared as well as the volume.
    Run(m_Stadium, 12.5);
    EXPECT_NEAR(Crowd(), 0.0f, 1e-5f);
    EXPECT_FALSE(m_Stadium.IsCrowdBetweenFramesLevelSet(ELevel::eBetweenFramesLevel_AfterMatchFinished));
}

TEST_F(StadiumAmbienceTest, StoppingEndsBothLoopsAndTheNextMatchStartsTheCrowdAgain) {
    Run(m_Stadium, 2.5);
    ASSERT_TRUE(m_Sfx->IsMusicPlaying(0));
    m_Stadium.StopAmbience();
    // The names are cleared at once, but the sources stop only with the next frame.
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "");
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(1), "");
    Frame();
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0));
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(1));
    // Starts the crowd loop by itself, without StartAmbience and without waiting for a frame.
    m_Stadium.PreMatchStart();
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(1));

    // The slider moves the crowd at once; leaving takes it to 0 within 0.7 s.
    Run(m_Stadium, 2.5);
    m_Stadium.SetMasterVolumeFrac(0.5f);
    // The channel's volume is the slider times the crowd's factor, so half the slider halves it
    // whatever the ramp is doing.
    EXPECT_NEAR(m_Sfx->GetChannelInfo(1)->m_MusicFadeVolumeCurr, 0.5f * Crowd(), 1e-5f);
    m_Stadium.PrepareForAmbienceStop();
    // A little longer than the 0.7 s fade. The ticks must go on during it, since they carry the
    // ramp down to 0.
    Run(m_Stadium, 0.75);
    EXPECT_NEAR(Crowd(), 0.0f, 1e-5f);
    EXPECT_FALSE(m_Stadium.GetIsAmbiencePlayingFlag());
}

}  // namespace
}  // namespace zp
