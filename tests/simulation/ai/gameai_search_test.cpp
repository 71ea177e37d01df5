// The computer opponent's shot search driven by hand: candidates are read from its command table
// and given scores directly, as the match controller would after playing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "gameai_geometry_fixture.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"

namespace zp::test {
namespace {

using Mode = GameAI::EShotSelectAITypes;

// Exposes the abilities that the tests vary: potting picks the pot list, safety the safety list,
// and snookers the step of the escape sweep. The second ability stays at 50.
PoolPlayer::PlayerInfo CpuInfo(int potting, int safety, int snookers, int rank = 5, int index = 0) {
    return PoolPlayer::PlayerInfo("Cpu", index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false, 1.0f,
                                  false, PoolPlayer::PlayerInfo::EBreakingSide::Left,
                                  PoolPlayer::AbilityInfo(potting, 50, safety, snookers));
}

// One tryout as read back from the posted commands. A pot posts no aim point, so an empty aim
// tells it from a safety or an escape.
struct Candidate {
    float power = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::string aim;  // the "SetAimPoint" posted with it, if any
};

// Splits a command at its colons and drops the part before the first one, so "A:0.5:0.4:0.5" gives
// 0.5, 0.4 and 0.5. A field that is not a number becomes -1, which keeps the later fields at their
// positions.
std::vector<float> Fields(const std::string& text) {
    std::vector<float> out;
    const auto fields = TextSplit::Split(text, ':');
    for (std::size_t i = 1; i < fields.size(); ++i) {
        out.push_back(NumberText::ParseFloat(fields[i]).value_or(-1.0f));
    }
    return out;
}

// Fixture that stands in for the controller: Start sets up a search and Run steps it to its end,
// handing back a score for each candidate. The best score and the found flag live here because the
// search updates them by reference from one candidate to the next. Run does not clear m_ModesSeen,
// so a test that indexes it from zero must call Run once.
class SearchTest : public GeometryFixture {
protected:
    // Plays the whole search, scoring candidate i with scores(i); returns the candidates in order.
    template <typename ScoreFn>
    std::vector<Candidate> Run(ScoreFn scores, int limit = 2000) {
        std::vector<Candidate> played;
        // The largest float lets the first candidate become the best whatever its score, short of
        // that same value.
        m_Best = std::numeric_limits<float>::max();
        m_Found = false;
        // The limit ends the loop should a search never finish, so that a broken one fails on its
        // counts instead of hanging.
        for (int i = 0; i < limit && AI().ShotSelectAI_IsActive(); ++i) {
            AI().ShotSelectAI_Process();
            Candidate c;
            // Reading takes the command away, so each candidate sees its own aim. The loop ends
            // without another read after the last score, which leaves the final "PlayIt" aim for
            // the test to collect.
            if (const auto aim = AI().GetCommunicationDataOneShot("SetAimPoint")) {
                c.aim = *aim;
            }
            const auto hit = AI().GetCommunicationDataOneShot("CueBallHit");
            EXPECT_TRUE(hit.has_value());
            // EXPECT_TRUE records the failure but carries on, so the loop must leave before the
            // empty optional is dereferenced.
            if (!hit) {
                break;
            }
            const std::vector<float> f = Fields(*hit);
            c.power = f.at(0), c.x = f.at(1), c.y = f.at(2);
            played.push_back(c);
            // Read before the score is handed in, because scoring the last foul of a pot search
            // can switch the mode to the restarted safety.
            m_ModesSeen.push_back(AI().ShotSelectAI_GetMode());
            AI().ShotSelectAI_CandidateScored(scores(static_cast<int>(played.size()) - 1), m_Best, m_Found);
        }
        return played;
    }
    // Score and clean flag are set separately: the score decides which candidate is kept, while
    // the flag decides whether a pot search restarts.
    static GameAI::TryoutScore Clean(float s) { return {s, true}; }
    static GameAI::TryoutScore Foul(float s) { return {s, false}; }

    // Leaves the last flag false; the test for giving the shot back calls Initialise itself to set
    // it.
    void Start(Mode mode, const PoolPlayer::PlayerInfo& info, bool quick = false, bool gold = false) {
        AI().ShotSelectAI_Initialise(mode, Handle(d_Cue), Handle(1), info, quick, gold, false);
    }

    float m_Best = 0.0f;
    bool m_Found = false;
    std::vector<Mode> m_ModesSeen;
};

// The safety counts are entries times contacts: 1 x 5 = 5, 2 x 7 = 14 and 3 x 9 = 27. The balls
// stand 1 ft apart, near enough that no spin entry is dropped from the pot lists.
TEST_F(SearchTest, CandidateCountsPerAbilityBandAndMode) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    struct Case {
        Mode mode;
        int potting;
        int safety;
        std::size_t expected;
    };
    // Pot lists 5/7/12 entries; safety lists 1/2/3 entries over contacts 0-4, 0-6 and 0-8.
    const Case cases[] = {
        {Mode::ePotAndPosition, 20, 50, 5},
        {Mode::ePotAndPosition, 50, 50, 7},
        {Mode::ePotAndPosition, 80, 50, 12},
        {Mode::eBattlePotToSafety, 20, 40, 5},
        {Mode::eBattlePotToSafety, 90, 80, 12},
        {Mode::eSafety, 50, 20, 5},
        {Mode::eSafety, 50, 50, 14},
        {Mode::eSafety, 50, 80, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 1000 + c.potting * 10 + c.safety);
        Start(c.mode, CpuInfo(c.potting, c.safety, 50));
        // Clean scores matter here: a pot search with nothing but fouls would go on as a safety
        // and add to the count.
        EXPECT_EQ(Run([](int) { return Clean(10.0f); }).size(), c.expected);
        EXPECT_FALSE(AI().ShotSelectAI_IsActive());
    }
}

TEST_F(SearchTest, SpinEntriesThatCannotReachTheObjectBallAreSkipped) {
    // 4 ft apart (16 square feet): back spin lasts 12.25 at medium power, 16 at high-medium, 36 at
    // high; top spin 9.8 at medium.
    Place({{d_Cue, 0.0f, -2.0f}, {1, 0.0f, 2.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(80, 50, 50));
    const std::vector<Candidate> played = Run([](int) { return Clean(10.0f); });
    // Four of the twelve entries of the top potting list drop out at this distance.
    ASSERT_EQ(played.size(), 8u);
    for (const Candidate& c : played) {
        // A y of 0.5 is a hit with neither top nor back spin, which has no reach to run out of. At
        // medium power, 0.5, both spins fall short of 16 square feet.
        if (c.y != 0.5f) {
            EXPECT_NE(c.power, 0.5f) << "a spin entry at medium power was played";
        }
    }
    EXPECT_EQ(GameAI::ShotSelectAI_GetMaxDistanceTopOrBackSpinWillLastInFeetSqr(
                  GameAI::ShotSelectAI_CueBallHitPowers::eMedium, GameAI::ETopBackSpinTypes::eTopSpin),
              9.8f);
    // A power outside the table's range falls back to 10 square feet.
    EXPECT_EQ(
        GameAI::ShotSelectAI_GetMaxDistanceTopOrBackSpinWillLastInFeetSqr(
            static_cast<GameAI::ShotSelectAI_CueBallHitPowers>(9), GameAI::ETopBackSpinTypes::eBackSpin),
        10.0f);
}

// Safety ability 90 would earn the 27-candidate list in a search begun as a safety. The restart
// uses the poor list regardless, so the total is 5 pots plus 5 safeties.
TEST_F(SearchTest, APotSearchWhoseCandidatesAllFoulRestartsAsASafety) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(20, 90, 50));
    const std::vector<Candidate> played = Run([](int) { return Foul(1000.0f); });
    // Five pot candidates, then the poor safety list (one entry) over contacts 0 to 4.
    ASSERT_EQ(played.size(), 10u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_ModesSeen[i], Mode::ePotAndPosition);
        EXPECT_TRUE(played[i].aim.empty());
    }
    std::set<std::string> aims;
    for (std::size_t i = 5; i < 10; ++i) {
        EXPECT_EQ(m_ModesSeen[i], Mode::eSafetyRestarted);
        // A search from position 0 that returns 0 means the text starts with the prefix.
        EXPECT_EQ(played[i].aim.rfind("TryOut:", 0), 0u) << played[i].aim;
        aims.insert(played[i].aim);
    }
    // With one spin entry, the five safeties can differ only by contact point, so five distinct
    // aims show that each contact was tried once.
    EXPECT_EQ(aims.size(), 5u);
    // Still the pot mode, although the last five candidates were tried as restarted safeties.
    EXPECT_EQ(AI().ShotSelectAI_GetMode_LastShot(), Mode::ePotAndPosition);
    // Every candidate tied: the first pot is kept, and played as a pot.
    EXPECT_EQ(AI().GetCommunicationDataOneShot("SetAimPoint"), std::optional<std::string>("PlayItPot"));
}

// The best score carries over the restart, so a safety must beat the pots to be played. At 1000 it
// ties and at 1200 it loses, and the pot stays. At 900 the candidate with index 7, the third
// safety after five pots, wins and must be played as a safety.
TEST_F(SearchTest, TheKeptCandidateIsPlayedAsItWasTriedAfterARestart) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    struct Case {
        float safetyScore;  // every safety candidate's; the pots all foul at 1000
        int safetyBeaten;   // the safety candidate scored 900, or -1
        std::size_t kept;
        const char* aimPrefix;
    };
    const Case cases[] = {
        {1000.0f, -1, 0, "PlayItPot"},
        {1200.0f, -1, 0, "PlayItPot"},
        {1000.0f, 7, 7, "PlayItSafety:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safetyBeaten * 10000 + static_cast<int>(c.safetyScore));
        Start(Mode::ePotAndPosition, CpuInfo(20, 90, 50));
        const std::vector<Candidate> played = Run([&c](int i) {
            // Indices 0 to 4 are the pots; the marked safety gets 900 and the remaining ones the
            // score of the case.
            return Foul(i < 5 ? 1000.0f : i == c.safetyBeaten ? 900.0f : c.safetyScore);
        });
        ASSERT_EQ(played.size(), 10u);
        const std::optional<std::string> aim = AI().GetCommunicationDataOneShot("SetAimPoint");
        ASSERT_TRUE(aim.has_value());
        EXPECT_EQ(aim->rfind(c.aimPrefix, 0), 0u) << *aim;
        EXPECT_EQ(AI().ShotSelectAI_GetBestPower(), played[c.kept].power);
        // What follows the prefix must be the same text in the tryout and in the final command, or
        // the shot played would not be the one that was scored.
        if (c.safetyBeaten >= 0) {
            // The safety's own contact point.
            EXPECT_EQ(aim->substr(std::string("PlayItSafety:").size()),
                      played[c.kept].aim.substr(std::string("TryOut:").size()));
        } else {
            EXPECT_EQ(*aim, "PlayItPot");
        }
    }
}

// Steps the search by hand and stops right after the fifth foul, at the moment of the restart.
// m_Best is still 0 here, so no pot beats it: the restart rests on the lack of a clean candidate,
// not on one having been kept.
TEST_F(SearchTest, RestartReportsProgressFromZero) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(20, 90, 50));
    for (int i = 0; i < 5; ++i) {
        AI().ShotSelectAI_Process();
        AI().ShotSelectAI_CandidateScored(Foul(1000.0f), m_Best, m_Found);
    }
    EXPECT_EQ(AI().ShotSelectAI_GetMode(), Mode::eSafetyRestarted);
    EXPECT_EQ(AI().GetCommunicationDataOneShot("CPUProgressFrac"), std::optional<std::string>("0"));
    // Five is the safety search alone, one entry over five contacts; the five pots already tried
    // are not added.
    EXPECT_EQ(AI().ShotSelectAI_GetNumTryoutsTotal(), 5);
    // The pot search's own final aim is withdrawn.
    EXPECT_FALSE(AI().GetCommunicationDataOneShot("SetAimPoint").has_value());
}

// A single clean pot is enough: the count stays at 5 instead of 10, and its 40 beats the fouls at
// 1000.
TEST_F(SearchTest, OneCleanCandidateKeepsThePotSearchFromRestarting) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(20, 90, 50));
    const auto played = Run([](int i) { return i == 3 ? Clean(40.0f) : Foul(1000.0f); });
    EXPECT_EQ(played.size(), 5u);
    EXPECT_EQ(AI().GetCommunicationDataOneShot("SetAimPoint"), std::optional<std::string>("PlayItPot"));
    EXPECT_EQ(AI().ShotSelectAI_GetBestPower(), played[3].power);
}

TEST_F(SearchTest, EqualScoresKeepTheEarlierCandidate) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(80, 50, 50));
    // Scores 30, 20, 20, 20 ...: the second candidate (low-medium power) stays the best.
    const auto played = Run([](int i) { return Clean(i == 0 ? 30.0f : 20.0f); });
    ASSERT_GT(played.size(), 2u);
    // A candidate must score strictly lower to take over. If ties replaced the best, the last
    // candidate would be kept instead.
    EXPECT_EQ(AI().ShotSelectAI_GetBestPower(), played[1].power);
    EXPECT_EQ(played[1].power, 0.4f);
}

TEST_F(SearchTest, ASearchThatKeepsNothingDoesNotPlayAnEarlierVisitsShot) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    Start(Mode::ePotAndPosition, CpuInfo(80, 50, 50));
    Run([](int i) { return Clean(i == 4 ? 1.0f : 20.0f); });
    // An assertion on the setup: the first search has to leave a power other than the default 0.5,
    // or the checks at the end could not tell a leftover shot from a reset one.
    ASSERT_EQ(AI().ShotSelectAI_GetBestPower(), 0.8f);
    // A later search whose candidates never beat the best it is handed keeps none of them.
    Start(Mode::ePotAndPosition, CpuInfo(80, 50, 50));
    // No candidate scoring 20 can beat -1, so this search ends without keeping one and must report
    // 0.5 for power and both tip positions.
    float best = -1.0f;
    bool found = false;
    while (AI().ShotSelectAI_IsActive()) {
        AI().ShotSelectAI_Process();
        AI().ShotSelectAI_CandidateScored(Clean(20.0f), best, found);
    }
    float x = 0.0f;
    float y = 0.0f;
    AI().ShotSelectAI_GetBestCueBallHitPos(x, y);
    EXPECT_EQ(AI().ShotSelectAI_GetBestPower(), 0.5f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
}

// Below 67 for snookers the sweep steps by 15 degrees, otherwise by 6. That gives at most 24 + 1 =
// 25 candidates, 12 + 24 + 1 = 37 with the quick flag, and 60 + 1 = 61 for the strong player.
TEST_F(SearchTest, EscapeSweepVisitsEachDirectionOncePerSweep) {
    Place({{d_Cue, 0.0f, -3.0f}, {1, 0.0f, 3.0f}});
    struct Case {
        bool quick;
        int snookers;
    };
    for (const Case c : {Case{false, 20}, Case{true, 20}, Case{false, 90}}) {
        SCOPED_TRACE(c.snookers + (c.quick ? 1000 : 0));
        Start(Mode::eEscapeFromSnooker, CpuInfo(50, 50, c.snookers), c.quick);
        const auto played = Run([](int) { return Clean(10.0f); });
        const int step = c.snookers < 67 ? 15 : 6;
        // One sweep (and a doubled one first with the quick flag); the ball in the way hides a
        // few directions.
        const std::size_t most = static_cast<std::size_t>(360 / step + (c.quick ? 360 / (2 * step) : 0)) + 1;
        EXPECT_LE(played.size(), most);
        // Up to six fewer are accepted, to allow for the directions hidden by the ball.
        EXPECT_GE(played.size(), most - 6);
        // Within each sweep no aim point repeats.
        const std::size_t firstSweep = c.quick ? static_cast<std::size_t>(360 / (2 * step)) : played.size();
        std::set<std::string> seen;
        for (std::size_t i = 0; i < firstSweep && i < played.size(); ++i) {
            if (played[i].aim.find(":0:") != std::string::npos) {
                continue;  // the foot-cushion fallback after an exhausted sweep
            }
            // Inserting into the set reports false for an aim already there, which marks a
            // repeated direction.
            EXPECT_TRUE(seen.insert(played[i].aim).second) << "revisited " << played[i].aim;
        }
        EXPECT_EQ(AI().GetCommunicationDataOneShot("SetAimPoint")->rfind("PlayItEscapeFromSnooker:", 0), 0u);
    }
}

// An aborted search still has to post the final aim of its own mode, so that there is a shot to
// play.
TEST_F(SearchTest, EverySearchStopsWhenAborted) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    struct Case {
        Mode mode;
        const char* finalAim;
    };
    for (const Case c : {Case{Mode::ePotAndPosition, "PlayItPot"}, Case{Mode::eSafety, "PlayItSafety:"},
                         Case{Mode::eEscapeFromSnooker, "PlayItEscapeFromSnooker:"}}) {
        SCOPED_TRACE(c.finalAim);
        Start(c.mode, CpuInfo(90, 90, 90));
        const auto played = Run([this](int i) {
            if (i == 1) {
                // The score function runs before CandidateScored is entered, so the abort is
                // already set when the second candidate's score arrives. That candidate is the
                // last one, hence two played.
                AI().ShotSelectAI_Abort();
            }
            // Fouls would otherwise restart a pot search as a safety.
            return Foul(1000.0f);
        });
        EXPECT_EQ(played.size(), 2u);
        EXPECT_EQ(AI().GetCommunicationDataOneShot("SetAimPoint")->rfind(c.finalAim, 0), 0u);
    }
}

// With the last flag set, Initialise settles the matter itself: the search is never active, the
// status command is posted at once and the power is 0.2, not the 0.5 of a search that kept
// nothing.
TEST_F(SearchTest, GiveItBackPlaysNoTryout) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}});
    AI().ShotSelectAI_Initialise(Mode::eEscapeFromSnooker, Handle(d_Cue), Handle(1), CpuInfo(50, 50, 50),
                                 false, false, true);
    EXPECT_FALSE(AI().ShotSelectAI_IsActive());
    EXPECT_EQ(AI().GetCommunicationDataOneShot("PushShotStatus"), std::optional<std::string>("GiveItBack"));
    EXPECT_EQ(AI().ShotSelectAI_GetBestPower(), 0.2f);
}

// A small seeded generator standing in for the platform's source.
struct Lcg {
    std::uint32_t state;
    float operator()() {
        // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same sequence on
        // any platform.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and divides by the largest 24-bit
        // value. Draws therefore run from 0 to 1 with both ends possible.
        return static_cast<float>(state >> 8) / 16777215.0f;
    }
};

// Break and lag choose their shot inside Initialise, so the results can be read straight after
// Start without stepping the search.
TEST_F(SearchTest, BreakAndLagDrawFromTheInjectedSourceWithinTheirLimits) {
    Place({{d_Cue, 0.0f, -3.0f}, {1, 0.0f, 2.0f}});
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        // Two passes from the same seed, each holding power, tip x and tip y. Exact equality
        // between them shows that nothing but the injected source feeds the shot.
        float results[2][3];
        for (auto& result : results) {
            AI().SetRandomDraw(Lcg{seed});
            Start(Mode::eBreak, CpuInfo(50, 50, 50));
            result[0] = AI().ShotSelectAI_GetBestPower();
            AI().ShotSelectAI_GetBestCueBallHitPos(result[1], result[2]);
        }
        EXPECT_EQ(results[0][0], results[1][0]);
        EXPECT_EQ(results[0][1], results[1][1]);
        EXPECT_EQ(results[0][2], results[1][2]);
        EXPECT_GE(results[0][0], 0.8f);
        EXPECT_LE(results[0][0], 1.0f);
        // Positional 0.4: the tip strays at most 0.6 * 0.3 from the centre.
        EXPECT_LE(std::fabs(results[0][1] - 0.5f), 0.18f + 1e-6f);

        // A fresh generator, so the lag draws from the start of the sequence and not from where
        // the break left off.
        AI().SetRandomDraw(Lcg{seed});
        Start(Mode::eLag, CpuInfo(50, 50, 50));
        EXPECT_FALSE(AI().ShotSelectAI_IsActive());
        // The power may stray by 0.075 either way, from 0.575 to 0.725.
        EXPECT_NEAR(AI().ShotSelectAI_GetBestPower(), 0.65f, 0.1f * 0.75f + 1e-6f);
    }
}

TEST(PotAimError, StaysWithinItsBoundsForEveryDraw) {
    const Vector3 cue(0.0f, 2.72f, -2.0f);
    const Vector3 aim(0.5f, 2.72f, 1.0f);
    const float length = (aim - cue).Magnitude();
    struct Case {
        float ability;
        float maxDegrees;
        float maxSide;
    };
    for (const Case c :
         {Case{1.0f, 0.03f, 0.0045f}, Case{0.0f, 0.13f, 0.0165f}, Case{0.5f, 0.08f, 0.0105f}}) {
        float largestSide = 0.0f;
        for (int i = 0; i <= 100; ++i) {
            // Steps of 25 include 0 and 100, the extreme draws where the side push is largest.
            for (int k = 0; k <= 100; k += 25) {
                const float q1 = static_cast<float>(i) / 100.0f;
                const float q2 = static_cast<float>(k) / 100.0f;
                const Vector3 result = GameAI::CalcAimPointWithPotError(cue, aim, c.ability, q1, q2);
                const float moved = (result - aim).Magnitude();
                // The turn moves the aim by at most length * angle; the side push adds its own.
                const float bound = length * c.maxDegrees * 3.14159265f / 180.0f + c.maxSide;
                // For ability 0 the line is about 3.04 ft long, so the turn allows about 0.0069
                // and the push 0.0165, roughly 0.0234 together. The factor 1.001 absorbs rounding.
                EXPECT_LE(moved, bound * 1.001f) << c.ability << " " << q1 << " " << q2;
                // At i = 50 the turn is zero, so what remains is the side push alone. Its largest
                // value must reach the limit, or an error that was far too small would pass the
                // bound above.
                if (i == 50) {
                    largestSide = std::max(largestSide, moved);
                }
            }
        }
        EXPECT_NEAR(largestSide, c.maxSide, 1e-4f);
    }
    EXPECT_EQ(GameAI::CalcAimPointWithPotError(cue, aim, 0.3f, 0.5f, 0.5f).x, aim.x);
}

}  // namespace
}  // namespace zp::test
